/*
 * Turns a map reference into parsed JSON, and that into spawned and configured actors. Read checks
 * the name against the maps folder and fills an FMapFile, which Populate, ApplyGameModeProperties
 * and RunBeginPlayCalls then consume; all three resolve object references through the context
 * built by MakeContext. A reference to an actor by name sees only what the world holds at that
 * moment, so Populate has to run before the other two if they name actors of the map. Loading
 * stops at the first error with a reason, while begin-play calls log a warning and carry on.
 */
#include "Framework/MapLoader.h"
#include "Object/Reflect.h"

#include "Core/Log.h"
#include "Core/Paths.h"
#include "Framework/GameInstance.h"
#include "Framework/GameModeBase.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "Framework/WorldSettings.h"
#include "Object/JsonText.h"
#include "Object/ObjectLoading.h"

#include <algorithm>
#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogMap, Log, All);

namespace
{
FString MapsDir() { return FPaths::Combine(FPaths::ContentDir(), "Maps"); }

// Object references in a map: asset paths load through the asset manager; other names are actors of
// the same map spawned before this one.
FPropertyContext MakeContext(UWorld& World)
{
    // The resolver captures World by reference, so the context must not outlive it. It reads the
    // actor list afresh on each call, so a context made before spawning also finds actors spawned
    // later.
    FPropertyContext Context;
    Context.ResolveObject = [&World](const FString& Ref, UClass* Expected) -> UObject* {
        if (Ref.StartsWith("/"))
            return StaticLoadObject(Expected, Ref, true);
        // A name that was never registered cannot belong to an actor, so it ends here without a
        // search.
        const FName Name = FName::FindExisting(Ref.Str());
        if (Name.IsNone())
            return nullptr;
        for (AActor* A : World.GetActorList())
            if (A->GetFName() == Name)
                return A;
        return nullptr;
    };
    return Context;
}

// nlohmann::json keeps object members sorted by key, so values are applied in key order and not in
// file order: "B" written before "A" in the file is still set second. The first failure stops the
// loop and leaves the values set before it in place.
bool ApplyProperties(UObject& Object, const nlohmann::json& Properties, const FPropertyContext& Context, FString& OutError)
{
    if (Properties.is_null())
        return true;
    if (!Properties.is_object())
    {
        OutError = "\"Properties\" must be an object";
        return false;
    }
    for (auto It = Properties.begin(); It != Properties.end(); ++It)
    {
        // Names from the file are looked up without growing the name table.
        const FName Name = FName::FindExisting(It.key());
        // The comma expression stores the message and then returns false; ApplyComponents and
        // ReadTransform use the same form.
        if (Name.IsNone() || !Object.GetClass()->FindPropertyByName(Name))
            return OutError = FString::Printf("no property '%s' on %s", *FString::ForLog(It.key()), *Object.GetClass()->GetName()), false;
        if (!SetPropertyByName(&Object, Name, *It, Context, &OutError))
            return false;
    }
    return true;
}

// "Components": values for the actor's own components, by component name; "AddComponents": new
// components of a class, with a name and values, attached to the root when they have a transform.
bool ApplyComponents(AActor& Actor, const nlohmann::json& Entry, const FPropertyContext& Context, FString& OutError)
{
    // Existing components come first, so "Components" cannot address one that "AddComponents"
    // creates in the same entry; that one takes its values from its own "Properties".
    if (Entry.contains("Components"))
    {
        const nlohmann::json& Components = Entry["Components"];
        if (!Components.is_object())
            return OutError = "\"Components\" must be an object", false;
        for (auto It = Components.begin(); It != Components.end(); ++It)
        {
            const FName ComponentName = FName::FindExisting(It.key());
            UActorComponent* Component = ComponentName.IsNone() ? nullptr : Actor.FindComponentByName(ComponentName);
            if (!Component)
                return OutError = FString::Printf("no component '%s'", It.key().c_str()), false;
            FString Error;
            if (!ApplyProperties(*Component, *It, Context, Error))
                return OutError = FString::Printf("component '%s': %s", It.key().c_str(), *Error), false;
        }
    }
    if (Entry.contains("AddComponents"))
    {
        const nlohmann::json& Added = Entry["AddComponents"];
        if (!Added.is_array())
            return OutError = "\"AddComponents\" must be an array", false;
        for (const nlohmann::json& Item : Added)
        {
            // The order of the tests matters: operator[] on a const value requires the key to
            // exist, and get<std::string>() throws on a value that is not a string.
            if (!Item.is_object() || !Item.contains("Class") || !Item["Class"].is_string())
                return OutError = "an added component needs a \"Class\" name", false;
            const std::string ClassName = Item["Class"].get<std::string>();
            UClass* Class = UClass::FindClass(ClassName);
            if (!Class || !Class->IsChildOf(UActorComponent::StaticClass()) || !Class->CanInstantiate())
                return OutError = FString::Printf("unknown component class '%s'", ClassName.c_str()), false;
            FName Name;
            // A missing or non-string name leaves Name as none, which skips the duplicate check
            // below; Populate instead rejects a non-string actor name.
            if (Item.contains("Name") && Item["Name"].is_string())
                Name = FName(FString(Item["Name"].get<std::string>()));
            if (!Name.IsNone() && Actor.FindComponentByName(Name))
                return OutError = FString::Printf("a component named '%s' already exists", *Name.ToString()), false;
            auto* Component = NewObject<UActorComponent>(&Actor, Class, Name);
            if (!Component)
                return OutError = FString::Printf("component class '%s' could not be made", ClassName.c_str()), false;
            // Attachment comes before the properties, so these are set on a component already in
            // the hierarchy. Without a root the component stays unattached, and the last test
            // keeps it from being attached to itself.
            if (auto* Scene = Cast<USceneComponent>(Component); Scene && Actor.GetRootComponent() && Scene != Actor.GetRootComponent())
                Scene->SetupAttachment(Actor.GetRootComponent());
            FString Error;
            if (Item.contains("Properties") && !ApplyProperties(*Component, Item["Properties"], Context, Error))
                return OutError = FString::Printf("component '%s': %s", *Component->GetName(), *Error), false;
        }
    }
    return true;
}

// Parts missing from the entry keep identity values: an entry with only a "Location" gets no
// rotation and a scale of 1 on each axis. Out is written only when every part present was read.
bool ReadTransform(const nlohmann::json& Entry, FTransform& Out, FString& OutError)
{
    // Vectors and rotators hold no object references, so a context without a resolver is enough.
    FPropertyContext None;
    FVector Location = FVector::ZeroVector, Scale = FVector::OneVector;
    FRotator Rotation = FRotator::ZeroRotator;
    if (Entry.contains("Location") && !TPropertyTraits<FVector>::Import(Location, Entry["Location"], None, OutError))
        return OutError = FString("Location: ") + std::string_view(OutError), false;
    if (Entry.contains("Rotation") && !TPropertyTraits<FRotator>::Import(Rotation, Entry["Rotation"], None, OutError))
        return OutError = FString("Rotation: ") + std::string_view(OutError), false;
    if (Entry.contains("Scale") && !TPropertyTraits<FVector>::Import(Scale, Entry["Scale"], None, OutError))
        return OutError = FString("Scale: ") + std::string_view(OutError), false;
    Out = FTransform(Rotation, Location, Scale);
    return true;
}
}  // namespace

// For "/Game/Maps/L_Play.L_Play" the 11 characters of the prefix go, the dot is found at index 6,
// both halves are "L_Play", and that is the result. "L_Play.Other" gives an empty name, as do
// "L_Play.", other paths starting with a slash, and names with inner spaces.
FString FMapLoader::ToShortName(const FString& MapReference)
{
    FString Name = MapReference.TrimStartAndEnd();
    if (Name.StartsWith("/Game/Maps/", false))
        Name = Name.Mid(11);
    else if (Name.StartsWith("/"))
        return FString();
    // "L_Play.L_Play" names the object inside the package.
    if (const size_t Dot = Name.Str().find('.'); Dot != std::string::npos)
    {
        const FString Object = Name.Mid(int32(Dot) + 1);
        Name = Name.Left(int32(Dot));
        if (!Object.Equals(Name.Str(), true))
            return FString();
    }
    if (Name.IsEmpty() || !FPaths::IsSafeFileName(Name.Str()) || Name.Contains(" "))
        return FString();
    return Name;
}

std::vector<FString> FMapLoader::GetKnownMaps()
{
    std::vector<FString> Maps;
    std::error_code Ec;
    // With an error code the iterator's constructor yields an empty range for a missing folder
    // instead of throwing, so no folder means no known maps. Subfolders are not entered.
    for (const auto& Entry : std::filesystem::directory_iterator(MapsDir().Str(), Ec))
        if (Entry.is_regular_file(Ec) && Entry.path().extension() == ".json")
            Maps.emplace_back(Entry.path().stem().string());
    // Directory order is unspecified, so sorting keeps the list stable between runs.
    std::sort(Maps.begin(), Maps.end());
    return Maps;
}

bool FMapLoader::Read(const FString& MapReference, FMapFile& Out, FString& OutError)
{
    const FString Name = ToShortName(MapReference);
    if (Name.IsEmpty())
    {
        OutError = FString::Printf("'%s' is not a map name", *FString::ForLog(MapReference.Str()));
        return false;
    }
    const std::vector<FString> Known = GetKnownMaps();
    const auto Found = std::find_if(Known.begin(), Known.end(), [&](const FString& K) { return K.Equals(Name.Str(), true); });
    if (Found == Known.end())
    {
        OutError = FString::Printf("unknown map '%s' (no file %s/%s.json)", *FString::ForLog(MapReference.Str()), *MapsDir(), *Name);
        return false;
    }
    // From here on the name is the one from the folder listing, not the caller's text, and the
    // path is built from it.
    Out.Name = *Found;
    Out.FilePath = FPaths::Combine(MapsDir(), Out.Name + ".json");
    FString Text;
    FString Error;
    if (!FPaths::LoadFileToString(Out.FilePath.Str(), Text, FPaths::MaxMapFileBytes, &Error))
    {
        OutError = FString::Printf("%s: cannot be read: it %s", *Out.FilePath, *Error);
        return false;
    }
    if (!ParseJsonText(Text.Str(), Out.Json, Error) || !Out.Json.is_object())
    {
        // Error is empty when the text parsed but its top level is something else, such as an
        // array. Json is reset below so that the caller is not left with a value that is not an
        // object.
        OutError = FString::Printf("%s: not a valid map file (%s)", *Out.FilePath, Error.IsEmpty() ? "not a JSON object" : *Error);
        Out.Json = nlohmann::json();
        return false;
    }
    return true;
}

// On failure the actors spawned so far stay in the world; nothing here removes them.
bool FMapLoader::Populate(UWorld& World, const FMapFile& Map, FString& OutError)
{
    const FPropertyContext Context = MakeContext(World);
    const nlohmann::json& J = Map.Json;

    // Deferred spawning leaves the settings unfinished until FinishSpawning, so the map's values
    // are in place before construction completes. The actors below follow the same pattern.
    auto* Settings = World.SpawnActorDeferred<AWorldSettings>(AWorldSettings::StaticClass(), FTransform::Identity);
    FString Error;
    if (J.contains("WorldSettings") && !ApplyProperties(*Settings, J["WorldSettings"], Context, Error))
    {
        OutError = FString::Printf("%s: WorldSettings: %s", *Map.FilePath, *Error);
        return false;
    }
    Settings->FinishSpawning(FTransform::Identity, true);
    World.SetWorldSettings(Settings);

    if (!J.contains("Actors"))
        return true;
    if (!J["Actors"].is_array())
    {
        OutError = FString::Printf("%s: \"Actors\" must be an array", *Map.FilePath);
        return false;
    }
    size_t Index = 0;
    for (const nlohmann::json& Entry : J["Actors"])
    {
        // Index counts from 0 and advances for every entry, so "actor 2" is the third element of
        // the array.
        const FString Where = FString::Printf("%s: actor %zu", *Map.FilePath, Index++);
        if (!Entry.is_object() || !Entry.contains("Class") || !Entry["Class"].is_string())
        {
            OutError = Where + ": needs a \"Class\" name";
            return false;
        }
        const std::string ClassName = Entry["Class"].get<std::string>();
        UClass* Class = UClass::FindClass(ClassName);
        if (!Class || !Class->IsChildOf(AActor::StaticClass()) || !Class->CanInstantiate())
        {
            OutError = FString::Printf("%s: unknown actor class '%s'", *Where, ClassName.c_str());
            return false;
        }
        FTransform Transform;
        if (!ReadTransform(Entry, Transform, Error))
        {
            OutError = Where + ": " + std::string_view(Error);
            return false;
        }
        FActorSpawnParameters Params;
        Params.bDeferConstruction = true;
        if (Entry.contains("Name"))
        {
            if (!Entry["Name"].is_string() || Entry["Name"].get_ref<const std::string&>().empty())
            {
                OutError = Where + ": \"Name\" must be a non-empty string";
                return false;
            }
            Params.Name = FName(FString(Entry["Name"].get<std::string>()));
        }
        AActor* Actor = World.SpawnActor<AActor>(Class, Transform, Params);
        if (!Actor)
        {
            OutError = FString::Printf("%s: class '%s' could not be spawned", *Where, ClassName.c_str());
            return false;
        }
        // The || stops at the first failure, so Error still holds the reason for it when the
        // message is built.
        if ((Entry.contains("Properties") && !ApplyProperties(*Actor, Entry["Properties"], Context, Error)) || !ApplyComponents(*Actor, Entry, Context, Error))
        {
            OutError = FString::Printf("%s '%s' (%s): %s", *Where, *FString::ForLog(Actor->GetName().Str()), *Class->GetName(), *Error);
            return false;
        }
        // This actor is finished before the next entry is spawned, so later entries that refer to
        // it by name get a finished actor.
        Actor->FinishSpawning(Transform);
    }
    return true;
}

// Names are looked up in the game mode's own world, so the game mode must already belong to one.
bool FMapLoader::ApplyGameModeProperties(AGameModeBase& GameMode, const FMapFile& Map, FString& OutError)
{
    if (!Map.Json.contains("GameMode"))
        return true;
    FString Error;
    if (!ApplyProperties(GameMode, Map.Json["GameMode"], MakeContext(*GameMode.GetWorld()), Error))
    {
        OutError = FString::Printf("%s: GameMode: %s", *Map.FilePath, *Error);
        return false;
    }
    return true;
}

void FMapLoader::RunBeginPlayCalls(UWorld& World, const FMapFile& Map)
{
    if (!Map.Json.contains("OnBeginPlay"))
        return;
    const nlohmann::json& Calls = Map.Json["OnBeginPlay"];
    if (!Calls.is_array())
    {
        GF_LOG(LogMap, Warning, "%s: \"OnBeginPlay\" must be an array; ignored.", *Map.FilePath);
        return;
    }
    const FPropertyContext Context = MakeContext(World);
    for (const nlohmann::json& Call : Calls)
    {
        if (!Call.is_object() || !Call.contains("Function") || !Call["Function"].is_string())
        {
            GF_LOG(LogMap, Warning, "%s: an OnBeginPlay entry needs a \"Function\" name; ignored.", *Map.FilePath);
            continue;
        }
        // A missing or non-string "Target" means the game mode.
        const FString TargetName = Call.contains("Target") && Call["Target"].is_string() ? FString(Call["Target"].get<std::string>()) : FString("GameMode");
        UObject* Target = nullptr;
        // The four fixed names are tested first, so an actor of the map that bears one of them
        // cannot be reached by name here.
        if (TargetName.Equals("GameInstance", true))
            Target = World.GetGameInstance();
        else if (TargetName.Equals("GameMode", true))
            Target = World.GetAuthGameMode();
        else if (TargetName.Equals("PlayerController", true))
            Target = World.GetFirstPlayerController();
        else if (TargetName.Equals("PlayerPawn", true))
            Target = World.GetFirstPlayerController() ? World.GetFirstPlayerController()->GetPawn() : nullptr;
        else
            Target = Context.ResolveObject(TargetName, AActor::StaticClass());
        const FString Function = Call["Function"].get<std::string>();
        FString Error;
        // A class name with a static function of that name: called with the level's first player
        // controller as its world context.
        if (!Target)
            if (UClass* Class = UClass::FindClass(TargetName.Str()))
                if (const UFunction* Static = Class->FindFunctionByName(FName(Function)); Static && Static->IsStatic())
                {
                    // Without a player controller the world itself serves as the context object.
                    // The cast gives both branches of the conditional one type.
                    UObject* ContextObject = World.GetFirstPlayerController() ? static_cast<UObject*>(World.GetFirstPlayerController()) : &World;
                    if (!Static->Invoke(ContextObject, Call.contains("Args") ? Call["Args"] : nlohmann::json::array(), Context, Error))
                        GF_LOG(LogMap, Warning, "%s: OnBeginPlay %s.%s: %s.", *Map.FilePath, *TargetName, *Function, *Error);
                    // The static call counts as handled even when it failed and was logged, so the
                    // code below does not warn a second time.
                    continue;
                }
        // Target is still null when no object and no class with such a static function was found,
        // for example "PlayerPawn" while the controller has no pawn.
        if (!Target)
            GF_LOG(LogMap, Warning, "%s: OnBeginPlay %s: no target '%s'.", *Map.FilePath, *Function, *TargetName);
        else if (!CallFunctionByName(Target, FName(Function), Call.contains("Args") ? Call["Args"] : nlohmann::json::array(), Context, &Error))
            GF_LOG(LogMap, Warning, "%s: OnBeginPlay %s: %s.", *Map.FilePath, *Function, *Error);
    }
}
