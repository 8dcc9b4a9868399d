/*
 * Builds user widgets from JSON files and shows them. CreateWidgetFromAsset reads the file and
 * makes the user widget, BuildTreeAndBind creates its WidgetTree, and BuildWidget recurses through
 * the "Root" object, applying properties, children, slot settings and click calls. Reflected
 * members are then bound to widgets of the same name, and Initialize runs last.
 * BuildContentWidgetTree reuses the same building step for a widget that already exists, taking
 * the file from its class chain. Bad widgets, properties and slot settings are logged and passed
 * over, so one mistake in an asset costs that entry rather than the whole widget.
 */
#include "UI/WidgetAsset.h"

#include "Object/Reflect.h"
#include "Core/Log.h"
#include "Framework/Assets/AssetManager.h"
#include "Framework/GameInstance.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "UI/Border.h"
#include "UI/Button.h"
#include "UI/CanvasPanel.h"
#include "UI/Image.h"
#include "UI/ProgressBar.h"
#include "UI/SizeBox.h"
#include "UI/TextBlock.h"
#include "UI/Texture2D.h"
#include "UI/UserWidget.h"
#include "UI/VerticalBox.h"
#include "UI/WidgetBlueprintLibrary.h"
#include "UI/WidgetTree.h"
#include "UI/WidgetViewport.h"

#include <nlohmann/json.hpp>

#include <fstream>

DEFINE_LOG_CATEGORY_STATIC(LogWidgetAsset, Log, All);

GF_IMPLEMENT_CLASS(UWidgetBlueprintLibrary, "/Script/UMG")

namespace
{
using FJson = nlohmann::json;

// Reads an asset's values, warning once per bad value with the file and widget named.
struct FReader
{
    // File and Widget serve only to name the culprit in warnings.
    FString File;
    FString Widget;

    void Warn(const char* Key, const char* Why) const { GF_LOG(LogWidgetAsset, Warning, "%s: widget '%s': \"%s\" %s; ignored.", *File, *Widget, Key, Why); }

    // Out needs room for Count values. It is filled as the loop goes, so after a failure it may be
    // partly written; the helpers below read into a local array and touch their own Out only on
    // success.
    bool Numbers(const FJson& V, const char* Key, size_t Count, double* Out) const
    {
        if (!V.is_array() || V.size() != Count)
        {
            Warn(Key, "needs an array of numbers of the right length");
            return false;
        }
        for (size_t I = 0; I < Count; ++I)
        {
            if (!V[I].is_number())
            {
                Warn(Key, "needs numbers");
                return false;
            }
            Out[I] = V[I].get<double>();
        }
        return true;
    }
    bool Vec2(const FJson& V, const char* Key, FVector2D& Out) const
    {
        double N[2];
        if (!Numbers(V, Key, 2, N))
            return false;
        Out = FVector2D(N[0], N[1]);
        return true;
    }
    bool Margin(const FJson& V, const char* Key, FMargin& Out) const
    {
        double N[4];
        if (!Numbers(V, Key, 4, N))
            return false;
        Out = FMargin(float(N[0]), float(N[1]), float(N[2]), float(N[3]));
        return true;
    }
    bool Color(const FJson& V, const char* Key, FLinearColor& Out) const
    {
        // Alpha starts at 1, so the three-number form [1, 0, 0] gives an opaque red. Any other
        // shape, even a non-array, goes through the four-number check, which does the warning.
        double N[4] = {0, 0, 0, 1};
        if (V.is_array() && V.size() == 3 ? !Numbers(V, Key, 3, N) : !Numbers(V, Key, 4, N))
            return false;
        Out = FLinearColor(float(N[0]), float(N[1]), float(N[2]), float(N[3]));
        return true;
    }
    bool Number(const FJson& V, const char* Key, float& Out) const
    {
        // Whole numbers pass as well as fractions, so 1 and 1.0 are both accepted.
        if (!V.is_number())
        {
            Warn(Key, "needs a number");
            return false;
        }
        Out = V.get<float>();
        return true;
    }
    // One of Names (case-insensitive); its index, or -1 with a Warning.
    int32 Choice(const FJson& V, const char* Key, std::initializer_list<const char*> Names) const
    {
        // The result is a position in Names, and callers cast it straight to an enum. Each list
        // must therefore stay in the enum's order: with {"Left", "Center", "Right"}, "center"
        // gives 1.
        if (V.is_string())
        {
            int32 I = 0;
            for (const char* N : Names)
            {
                if (FString(V.get<std::string>()).Equals(N, true))
                    return I;
                ++I;
            }
        }
        Warn(Key, "is not one of the known names");
        return -1;
    }
    // A null result is still handed on by the callers, so a bad "Texture" value replaces the
    // brush's texture with none instead of leaving the earlier one.
    UTexture2D* Texture(const FJson& V, const char* Key) const
    {
        if (!V.is_string())
        {
            Warn(Key, "needs an asset path");
            return nullptr;
        }
        return UTexture2D::LoadFromPath(FString(V.get<std::string>()));
    }
};

// Tries the settings every widget shares, then the branch of the widget's class. A shared key
// whose value does not fit is not consumed and goes on to the class branch. Supporting another
// widget class means adding a branch before the last else.
void ApplyProperty(UWidget* W, const std::string& Key, const FJson& V, const FReader& R)
{
    const char* K = Key.c_str();
    // Scratch values: the && chains below fill one and use it only when the read succeeded.
    FVector2D V2;
    FLinearColor C;
    FMargin M;
    float F = 0.f;
    if (Key == "Visibility")
    {
        // A failed choice returns -1 and leaves the visibility as it was; the same test guards the
        // other named choices.
        if (const int32 I = R.Choice(V, K, {"Visible", "Collapsed", "Hidden", "HitTestInvisible", "SelfHitTestInvisible"}); I >= 0)
            W->SetVisibility(ESlateVisibility(I));
    }
    else if (Key == "RenderOpacity" && R.Number(V, K, F))
        W->SetRenderOpacity(F);
    else if (Key == "IsEnabled" && V.is_boolean())
        W->SetIsEnabled(V.get<bool>());
    else if (Key == "RenderTransformPivot" && R.Vec2(V, K, V2))
        W->SetRenderTransformPivot(V2);
    else if (auto* T = Cast<UTextBlock>(W))
    {
        // Text takes two forms. A string is shown as written, while an object such as
        // {"Namespace": "Menu", "Key": "Play", "Source": "Play"} makes localized text; Source is
        // required and the other two default to empty. FontSize is cut to a whole number, so 14.9
        // becomes 14.
        if (Key == "Text" && V.is_string())
            T->SetText(FText::FromString(FString(V.get<std::string>())));
        else if (Key == "Text" && V.is_object() && V.contains("Source") && V["Source"].is_string())
            T->SetText(FText::Localized(FString(V.value("Namespace", std::string())), FString(V.value("Key", std::string())), FString(V["Source"].get<std::string>())));
        else if (Key == "FontSize" && R.Number(V, K, F))
            T->Font.Size = int32(F);
        else if (Key == "Typeface" && V.is_string())
            T->Font.TypefaceFontName = FName(FString(V.get<std::string>()));
        else if (Key == "Color" && R.Color(V, K, C))
            T->SetColorAndOpacity(C);
        else if (Key == "Justification")
        {
            if (const int32 I = R.Choice(V, K, {"Left", "Center", "Right"}); I >= 0)
                T->SetJustification(ETextJustify::Type(I));
        }
        else
            R.Warn(K, "is not a text property or has a bad value");
    }
    else if (auto* I = Cast<UImage>(W))
    {
        if (Key == "Texture")
            I->SetBrushFromTexture(R.Texture(V, K));
        else if (Key == "Color" && R.Color(V, K, C))
            I->SetColorAndOpacity(C);
        else if (Key == "ImageSize" && R.Vec2(V, K, V2))
            I->Brush.ImageSize = V2;
        else if (Key == "DrawAs")
        {
            // The index is cast to ESlateBrushDrawType, which decides how DrawBrush treats the
            // image: nothing, rounded box, or image or plain rectangle.
            if (const int32 D = R.Choice(V, K, {"NoDrawType", "Box", "Image", "RoundedBox"}); D >= 0)
                I->Brush.DrawAs = ESlateBrushDrawType(D);
        }
        else
            R.Warn(K, "is not an image property or has a bad value");
    }
    else if (auto* B = Cast<UBorder>(W))
    {
        if (Key == "Color" && R.Color(V, K, C))
            B->SetBrushColor(C);
        else if (Key == "Padding" && R.Margin(V, K, M))
            B->SetPadding(M);
        else if (Key == "Texture")
            B->Background.ResourceObject = R.Texture(V, K);
        else
            R.Warn(K, "is not a border property or has a bad value");
    }
    else if (auto* P = Cast<UProgressBar>(W))
    {
        if (Key == "Percent" && R.Number(V, K, F))
            P->SetPercent(F);
        else if (Key == "FillColor" && R.Color(V, K, C))
            P->SetFillColorAndOpacity(C);
        else
            R.Warn(K, "is not a progress bar property or has a bad value");
    }
    else if (auto* S = Cast<USizeBox>(W))
    {
        if (Key == "Width" && R.Number(V, K, F))
            S->SetWidthOverride(F);
        else if (Key == "Height" && R.Number(V, K, F))
            S->SetHeightOverride(F);
        else
            R.Warn(K, "is not a size box property or has a bad value");
    }
    else if (auto* Btn = Cast<UButton>(W))
    {
        // Click behaviour is not a property: BuildWidget reads it from "OnClicked" beside
        // "Properties".
        if (Key == "Color" && R.Color(V, K, C))
            Btn->SetBackgroundColor(C);
        else
            R.Warn(K, "is not a button property or has a bad value");
    }
    else
        R.Warn(K, "is not a property of this widget");
}

// The accepted keys depend on the slot class, which the parent panel chose in AddChild. For a slot
// that is neither canvas nor vertical box the settings are passed over without a message.
void ApplySlot(UPanelSlot* Slot, const FJson& J, const FReader& R)
{
    if (!J.is_object())
        return;
    if (auto* S = Cast<UCanvasPanelSlot>(Slot))
    {
        // The JSON library keeps object keys sorted, so settings apply alphabetically and not in
        // file order. Where both are given, "Offsets" is applied before "Position" and "Size".
        for (const auto& [Key, V] : J.items())
        {
            const char* K = Key.c_str();
            FVector2D V2;
            FMargin M;
            double N[4];
            // Anchors come as two numbers or as four. Numbers does its own warning, which is why
            // the last branch leaves this key out.
            if (Key == "Anchors" && V.is_array() && V.size() == 2 && R.Numbers(V, K, 2, N))
                S->SetAnchors(FAnchors(float(N[0]), float(N[1])));
            else if (Key == "Anchors" && R.Numbers(V, K, 4, N))
                S->SetAnchors(FAnchors(float(N[0]), float(N[1]), float(N[2]), float(N[3])));
            else if (Key == "Offsets" && R.Margin(V, K, M))
                S->SetOffsets(M);
            else if (Key == "Position" && R.Vec2(V, K, V2))
                S->SetPosition(V2);
            else if (Key == "Size" && R.Vec2(V, K, V2))
                S->SetSize(V2);
            else if (Key == "Alignment" && R.Vec2(V, K, V2))
                S->SetAlignment(V2);
            else if (Key == "AutoSize" && V.is_boolean())
                S->SetAutoSize(V.get<bool>());
            else if (Key == "ZOrder" && V.is_number_integer())
                S->SetZOrder(V.get<int32>());
            else if (Key != "Anchors")
                R.Warn(K, "is not a canvas slot setting or has a bad value");
        }
    }
    else if (auto* S = Cast<UVerticalBoxSlot>(Slot))
    {
        for (const auto& [Key, V] : J.items())
        {
            FMargin M;
            if (Key == "Padding" && R.Margin(V, Key.c_str(), M))
                S->SetPadding(M);
            else if (Key == "HAlign")
            {
                // "Fill" is index 0 and "Center" is 2, the same numbering AlignInRoom uses.
                if (const int32 I = R.Choice(V, "HAlign", {"Fill", "Left", "Center", "Right"}); I >= 0)
                    S->SetHorizontalAlignment(EHorizontalAlignment(I));
            }
            else if (Key == "VAlign")
            {
                if (const int32 I = R.Choice(V, "VAlign", {"Fill", "Top", "Center", "Bottom"}); I >= 0)
                    S->SetVerticalAlignment(EVerticalAlignment(I));
            }
            else
                R.Warn(Key.c_str(), "is not a vertical box slot setting or has a bad value");
        }
    }
}

// Runs a button's click calls.
void RunCalls(UUserWidget* Owner, const FJson& Calls, const FString& File)
{
    // The calls run in file order, and one that fails is logged without stopping those after it.
    const FPropertyContext Context;
    for (const FJson& Call : Calls)
    {
        // An entry without a function name is passed over silently.
        if (!Call.is_object() || !Call.contains("Function") || !Call["Function"].is_string())
            continue;
        // A call with no "Target" goes to the user widget that owns the button.
        const FString TargetName(Call.value("Target", std::string("Widget")));
        const FName Function(FString(Call["Function"].get<std::string>()));
        const FJson Args = Call.contains("Args") ? Call["Args"] : FJson::array();
        // Three names stand for live objects, looked up at click time, so a player or world that
        // changed since the build is picked up. If the object is null, the name goes on to the
        // class lookup below.
        UObject* Target = nullptr;
        if (TargetName.Equals("Widget", true))
            Target = Owner;
        else if (TargetName.Equals("PlayerController", true))
            Target = Owner->GetOwningPlayer();
        else if (TargetName.Equals("GameInstance", true))
            Target = Owner->GetWorld() ? Owner->GetWorld()->GetGameInstance() : nullptr;
        FString Error;
        if (Target)
        {
            if (!CallFunctionByName(Target, Function, Args, Context, &Error))
                GF_LOG(LogWidgetAsset, Warning, "%s: click call %s: %s.", *File, *Function.ToString(), *Error);
            continue;
        }
        // Any other target is taken as a class name. Only static functions qualify, since there is
        // no instance to call; Owner is passed to Invoke in its place. This is how a button can
        // reach ShowWidget, which is registered as static below.
        UClass* Class = UClass::FindClass(TargetName.Str());
        const UFunction* Static = Class ? Class->FindFunctionByName(Function) : nullptr;
        if (!Static || !Static->IsStatic())
            GF_LOG(LogWidgetAsset, Warning, "%s: click call %s: no target '%s'.", *File, *Function.ToString(), *TargetName);
        else if (!Static->Invoke(Owner, Args, Context, Error))
            GF_LOG(LogWidgetAsset, Warning, "%s: click call %s.%s: %s.", *File, *TargetName, *Function.ToString(), *Error);
    }
}

// Builds one widget with everything under it and returns null when the entry is unusable. A caller
// simply skips a null, so the siblings are still built.
UWidget* BuildWidget(UUserWidget* Owner, UWidgetTree* Tree, const FJson& J, const FString& File)
{
    if (!J.is_object() || !J.contains("Class") || !J["Class"].is_string())
    {
        GF_LOG(LogWidgetAsset, Warning, "%s: a widget needs a \"Class\"; skipped.", *File);
        return nullptr;
    }
    const FString ClassName(J["Class"].get<std::string>());
    UClass* Class = UClass::FindClass(ClassName.Str());
    // The class must be a concrete widget class. User widget classes are refused here, so an asset
    // cannot nest one as a child.
    if (!Class || !Class->IsChildOf(UWidget::StaticClass()) || Class->IsChildOf(UUserWidget::StaticClass()) || !Class->CanInstantiate())
    {
        GF_LOG(LogWidgetAsset, Warning, "%s: '%s' is not a widget class; skipped.", *File, *ClassName);
        return nullptr;
    }
    const FString Name(J.value("Name", std::string()));
    // The name given here is what FindWidget, and so member binding and ShowWidget's focus lookup,
    // goes by. An unnamed widget passes an empty FName.
    UWidget* W = Tree->ConstructWidgetOfClass(Class, Name.IsEmpty() ? FName() : FName(Name));
    // Warnings name the widget, or its class when it has no name.
    const FReader R{File, Name.IsEmpty() ? ClassName : Name};
    if (J.contains("Properties") && J["Properties"].is_object())
        for (const auto& [Key, V] : J["Properties"].items())
            ApplyProperty(W, Key, V, R);
    if (J.contains("Children") && J["Children"].is_array())
    {
        auto* Panel = Cast<UPanelWidget>(W);
        for (const FJson& ChildJson : J["Children"])
        {
            // Panel is null when the widget cannot hold children, and a content widget takes one.
            // The count covers children actually added, so if the first entry fails to build, the
            // second can still fill the place. Breaking out gives one warning however many entries
            // are left.
            if (!Panel || (Cast<UContentWidget>(Panel) && Panel->GetChildrenCount() > 0))
            {
                GF_LOG(LogWidgetAsset, Warning, "%s: widget '%s' has no room for another child; skipped.", *File, *R.Widget);
                break;
            }
            // The slot does not exist until AddChild returns it, so its settings must be applied
            // after attaching, though they are written in the child's JSON.
            if (UWidget* Child = BuildWidget(Owner, Tree, ChildJson, File))
                if (UPanelSlot* Slot = Panel->AddChild(Child); Slot && ChildJson.contains("Slot"))
                    ApplySlot(Slot, ChildJson["Slot"], FReader{File, Child->GetName()});
        }
    }
    if (auto* Button = Cast<UButton>(W); Button && J.contains("OnClicked") && J["OnClicked"].is_array())
    {
        // The handler outlives this build, so it holds its own copies of the calls and the file
        // name; J belongs to the caller and is gone by the time of a click. The owner is held
        // weakly and checked again on each click, so the button does not keep it alive.
        TWeakObjectPtr<UUserWidget> WeakOwner(Owner);
        Button->OnClicked.AddWeakLambda(Owner, [WeakOwner, Calls = J["OnClicked"], File]() {
            if (UUserWidget* Live = WeakOwner.Get())
                RunCalls(Live, Calls, File);
        });
    }
    return W;
}
}  // namespace

namespace
{
// Declared ahead because both callers come before the body, which sits in a later block of the
// same unnamed namespace.
void BuildTreeAndBind(UUserWidget* Widget, const FJson& J, const FString& File);
}

// Returns null, with a warning, when the path, the JSON or the parent class is unusable. Problems
// further down in the tree still give a widget, possibly one with an empty tree.
UUserWidget* CreateWidgetFromAsset(APlayerController* OwningPlayer, const FString& AssetPath)
{
    const FString File = FAssetManager::Get().ResolveContentFile(AssetPath, "json");
    if (File.IsEmpty())
    {
        GF_LOG(LogWidgetAsset, Warning, "Widget asset path '%s' is not a safe /Game/ path.", *AssetPath);
        return nullptr;
    }
    std::ifstream In(File.Str());
    // With exceptions turned off, the parser reports bad input as a discarded value, so a missing
    // file and broken JSON both end in the check below.
    FJson J = FJson::parse(In, nullptr, false);
    if (!In.is_open() || J.is_discarded() || !J.is_object())
    {
        GF_LOG(LogWidgetAsset, Warning, "%s: missing or not a JSON object; no widget.", *File);
        return nullptr;
    }
    // An asset that names no parent becomes a plain UserWidget.
    const FString ParentName(J.value("ParentClass", std::string("UserWidget")));
    UClass* Class = UClass::FindClass(ParentName.Str());
    if (!Class || !Class->IsChildOf(UUserWidget::StaticClass()) || !Class->CanInstantiate())
    {
        GF_LOG(LogWidgetAsset, Warning, "%s: ParentClass '%s' is not a user widget class; no widget.", *File, *ParentName);
        return nullptr;
    }
    auto* Widget = NewObject<UUserWidget>(OwningPlayer, Class);
    // The order matters: the player is set and the tree built and bound before Initialize, so code
    // run from there finds its widgets and bound members in place.
    Widget->SetOwningPlayer(OwningPlayer);
    BuildTreeAndBind(Widget, J, File);
    Widget->Initialize();
    return Widget;
}

bool BuildContentWidgetTree(UUserWidget* Widget)
{
    // The nearest content class of the widget's that has a file with a tree.
    for (const UClass* Class = Widget ? Widget->GetClass() : nullptr; Class && Class->IsContentClass(); Class = Class->GetSuperClass())
    {
        const FString File = FAssetManager::Get().ResolveContentFile(Class->GetPackagePath(), "json");
        if (File.IsEmpty())
            continue;
        std::ifstream In(File.Str());
        const FJson J = FJson::parse(In, nullptr, false);
        // Not having a usable tree is no error here: the search moves on to the parent class
        // without a warning.
        if (!In.is_open() || J.is_discarded() || !J.is_object() || !J.contains("Root"))
            continue;
        BuildTreeAndBind(Widget, J, File);
        return true;
    }
    return false;
}

namespace
{
void BuildTreeAndBind(UUserWidget* Widget, const FJson& J, const FString& File)
{
    UClass* Class = Widget->GetClass();
    // The tree's outer must be the user widget, because GetLogicalParent finds the owner of a root
    // widget through it.
    Widget->WidgetTree = NewObject<UWidgetTree>(Widget, FName("WidgetTree"));
    if (J.contains("Root"))
        Widget->WidgetTree->RootWidget = BuildWidget(Widget, Widget->WidgetTree, J["Root"], File);
    // Bind reflected widget members to the widgets of the same name.
    UWidgetTree* Tree = Widget->WidgetTree;
    FPropertyContext Context;
    // Turns a name into a widget of this tree while properties are imported. A widget of the wrong
    // class resolves to null, so it cannot end up in a member of another type.
    Context.ResolveObject = [Tree](const FString& Reference, UClass* Expected) -> UObject* {
        UWidget* Found = Tree->FindWidget(FName(Reference));
        return Found && Expected && Found->IsA(Expected) ? Found : nullptr;
    };
    Class->ForEachProperty([&](FProperty& Property) {
        // Members with no widget of their name are left alone. WidgetTree is excluded so that a
        // widget carrying that name cannot replace the tree pointer itself.
        if (Property.GetFName() == FName("WidgetTree") || !Tree->FindWidget(Property.GetFName()))
            return;
        FString Error;
        // The property's own name is passed as its JSON value: a member ScoreText imports the
        // string "ScoreText", which ResolveObject turns into the widget so named.
        if (!Property.ImportJson(Widget, FJson(Property.GetFName().ToString().Str()), Context, Error))
            GF_LOG(LogWidgetAsset, Warning, "%s: widget '%s' does not fit the property of that name (%s); left unbound.", *File,
                   *Property.GetFName().ToString(), *Error);
    });
}
}  // namespace

// Registration by name is what lets click calls in an asset invoke ShowWidget.
void UWidgetBlueprintLibrary::StaticReflect(UClass& C) { C.AddStaticFunction("ShowWidget", &UWidgetBlueprintLibrary::ShowWidget); }

void UWidgetBlueprintLibrary::ShowWidget(UObject* WorldContextObject, FString AssetPath, int32 ZOrder, FString InputMode, FString FocusWidget)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    // The widget goes to the world's first player, whichever object the call came from.
    APlayerController* PC = World ? World->GetFirstPlayerController() : nullptr;
    if (!PC)
    {
        GF_LOG(LogWidgetAsset, Warning, "ShowWidget %s: no player to show it to.", *AssetPath);
        return;
    }
    UUserWidget* Widget = CreateWidgetFromAsset(PC, AssetPath);
    if (!Widget)
        return;
    Widget->AddToViewport(ZOrder);
    // An empty FocusWidget gives null. The lookup needs the finished tree, so it comes after
    // creation.
    UWidget* Focus = FocusWidget.IsEmpty() || !Widget->WidgetTree ? nullptr : Widget->WidgetTree->FindWidget(FName(FocusWidget));
    // An empty InputMode keeps the current mode and cursor, and then FocusWidget has no effect. An
    // unknown mode does the same with a warning, and the widget stays on screen.
    if (InputMode.Equals("UIOnly", true))
    {
        FInputModeUIOnly Mode;
        Mode.SetWidgetToFocus(Focus);
        PC->SetInputMode(Mode);
        PC->bShowMouseCursor = true;
    }
    else if (InputMode.Equals("GameAndUI", true))
    {
        FInputModeGameAndUI Mode;
        Mode.SetWidgetToFocus(Focus);
        PC->SetInputMode(Mode);
        PC->bShowMouseCursor = true;
    }
    else if (InputMode.Equals("GameOnly", true))
    {
        // Game-only input hides the cursor and ignores FocusWidget, so the widget is shown without
        // taking focus.
        PC->SetInputMode(FInputModeGameOnly());
        PC->bShowMouseCursor = false;
    }
    else if (!InputMode.IsEmpty())
        GF_LOG(LogWidgetAsset, Warning, "ShowWidget %s: unknown input mode '%s'.", *AssetPath, *InputMode);
}
