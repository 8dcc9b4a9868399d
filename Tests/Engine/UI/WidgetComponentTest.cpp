// UWidgetComponent: the widget of a content widget class made at begin play, laid out centred on
// the component's point as the player's camera projects it, left out when behind the camera or
// hidden (by itself, a parent or the owner), and gone with the component. One offscreen picture
// checks that a life bar sits above its actor.
#include "Shared/WidgetFixture.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/WorldRenderGatherer.h"
#include "Object/ObjectLoading.h"
#include "Object/Reflect.h"
#include "Render/RenderUtils.h"
#include "Shared/OffscreenRenderer.h"
#include "UI/ProgressBar.h"
#include "UI/WidgetComponent.h"
#include "UI/WidgetTree.h"

#include <cmath>
#include <functional>

// An actor with a bar on an arm: Root <- Arm <- Bar, all at the actor's location unless moved;
// with an optional cube drawn at the root.
class AWidgetComponentTestActor : public AActor
{
    GF_CLASS(AWidgetComponentTestActor, AActor)
public:
    AWidgetComponentTestActor()
    {
        Root = CreateDefaultSubobject<USceneComponent>("Root");
        RootComponent = Root;
        Arm = CreateDefaultSubobject<USceneComponent>("Arm");
        Arm->SetupAttachment(Root);
        Bar = CreateDefaultSubobject<UWidgetComponent>("Bar");
        Bar->SetupAttachment(Arm);
        Body = CreateDefaultSubobject<UStaticMeshComponent>("Body");
        Body->SetupAttachment(Root);
    }
    void BeginPlay() override
    {
        Super::BeginPlay();
        SeenAtBeginPlay = Bar->GetUserWidgetObject();  // as a character finds its life bar
    }
    USceneComponent* Root = nullptr;
    USceneComponent* Arm = nullptr;
    UWidgetComponent* Bar = nullptr;
    UStaticMeshComponent* Body = nullptr;
    UUserWidget* SeenAtBeginPlay = nullptr;
};
GF_IMPLEMENT_CLASS(AWidgetComponentTestActor, "/Script/Tests")

class FWidgetComponentTest : public FWidgetTestFixture
{
protected:
    void SetUp() override
    {
        FWidgetTestFixture::SetUp();
        ASSERT_TRUE(StartEngineOnBareMap());
        // A content widget class and a content actor class that puts it on the bar.
        WriteContentFile("UI/WBP_TestLifeBar.json", R"({"ParentClass": "UserWidget",
            "Root": {"Class": "ProgressBar", "Name": "Fill", "Properties": {"Percent": 0.75, "FillColor": [1, 0, 0, 1]}}})");
        WriteContentFile("Blueprints/BP_TestBarActor.json", R"({"ParentClass": "WidgetComponentTestActor",
            "Components": {"Bar": {"WidgetClass": "/Game/UI/WBP_TestLifeBar", "DrawSize": [200, 20]}}})");
        Width = 1280, Height = 720;
        Frames();
    }
    AWidgetComponentTestActor* SpawnBarActor(const FVector& Location)
    {
        UClass* Class = UClass::FindClass("/Game/Blueprints/BP_TestBarActor");
        EXPECT_NE(Class, nullptr);
        return World()->SpawnActor<AWidgetComponentTestActor>(Class, Location, FRotator::ZeroRotator);
    }
    const FMinimalViewInfo& View() const { return PC()->PlayerCameraManager->GetCameraCacheView(); }
    // A point seen at (A, B) in normalised device coordinates (-1..1, +B up), Depth cm ahead, in a
    // view of Aspect (width / height; 0: the whole screen's).
    FVector PointAt(double A, double B, double Depth, double Aspect = 0.0) const
    {
        const FQuat Q(View().Rotation);
        const double TanH = std::tan(double(View().FOV) * 0.5 * 3.14159265358979 / 180.0);
        const double TanV = TanH / (Aspect > 0.0 ? Aspect : double(Width) / double(Height));
        return View().Location + Q.GetAxisX() * Depth + Q.GetAxisY() * (A * Depth * TanH) + Q.GetAxisZ() * (B * Depth * TanV);
    }
    // The centre of the widget as last laid out, px.
    FVector2D CentrePx(const UUserWidget* Widget) const
    {
        const FGeometry& G = Widget->GetCachedGeometry();
        const double Scale = FWidgetViewport::GetDpiScale(Width, Height);
        return FVector2D((G.Position.X + G.Size.X * 0.5) * Scale, (G.Position.Y + G.Size.Y * 0.5) * Scale);
    }
    static bool OnScreen(const UUserWidget* Widget)
    {
        for (const UUserWidget* W : UUserWidget::GetWidgetsOnScreen())
            if (W == Widget)
                return true;
        return false;
    }
};

TEST_F(FWidgetComponentTest, AContentClassGivesTheWidgetItsClassTreeAndSizeAndItGoesWithTheComponent)
{
    AWidgetComponentTestActor* Actor = SpawnBarActor(PointAt(0, 0, 600));
    ASSERT_NE(Actor, nullptr);
    UUserWidget* Widget = Actor->Bar->GetUserWidgetObject();
    ASSERT_NE(Widget, nullptr) << "made when play began";
    EXPECT_EQ(Actor->SeenAtBeginPlay, Widget) << "there once the actor's own BeginPlay has run the engine's";
    EXPECT_TRUE(Widget->IsA(UClass::FindClass("/Game/UI/WBP_TestLifeBar")));
    auto* Fill = Cast<UProgressBar>(Widget->WidgetTree ? Widget->WidgetTree->RootWidget : nullptr);
    ASSERT_NE(Fill, nullptr) << "the tree comes from the class's file";
    EXPECT_FLOAT_EQ(Fill->GetPercent(), 0.75f);
    EXPECT_EQ(Actor->Bar->GetDrawSize(), FVector2D(200, 20));
    EXPECT_EQ(Widget->GetOwningPlayer(), PC());
    Frames();
    EXPECT_TRUE(OnScreen(Widget));

    // A new class replaces the widget at once; destroying the actor takes it off the screen.
    TWeakObjectPtr<UUserWidget> First(Widget);
    Actor->Bar->SetWidgetClass(UUserWidget::StaticClass());
    UUserWidget* Plain = Actor->Bar->GetUserWidgetObject();
    ASSERT_NE(Plain, nullptr);
    EXPECT_FALSE(First.IsValid()) << "the first widget is gone";
    EXPECT_EQ(Plain->GetClass(), UUserWidget::StaticClass());
    Frames();
    EXPECT_TRUE(OnScreen(Plain));
    TWeakObjectPtr<UUserWidget> Weak(Plain);
    Actor->Destroy();
    Frames();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_TRUE(UUserWidget::GetWidgetsOnScreen().empty());
}

TEST_F(FWidgetComponentTest, AMapSetsTheClassOnAPlacedActorAndOnAComponentItAdds)
{
    StopEngine();
    WriteContentFile("Maps/L_WidgetComponents.json", R"({"GameMode": {"DefaultPawnClass": "Pawn"}, "Actors": [
        {"Class": "PlayerStart", "Location": [0, 0, 100]},
        {"Class": "WidgetComponentTestActor", "Name": "Placed", "Location": [600, 0, 100],
         "Components": {"Bar": {"WidgetClass": "/Game/UI/WBP_TestLifeBar", "DrawSize": [90, 12]}}},
        {"Class": "Actor", "Name": "Bare", "Location": [600, 200, 100],
         "AddComponents": [{"Class": "WidgetComponent", "Name": "Tag", "Properties": {"WidgetClass": "/Game/UI/WBP_TestLifeBar"}}]}]})");
    ASSERT_TRUE(StartEngine("L_WidgetComponents"));
    Frames();
    UClass* BarClass = UClass::FindClass("/Game/UI/WBP_TestLifeBar");
    int32 Found = 0;
    for (AActor* Actor : World()->GetActorList())
        for (UActorComponent* C : Actor->GetComponents())
            if (auto* Bar = Cast<UWidgetComponent>(C))
            {
                SCOPED_TRACE(Actor->GetName().Str());
                ++Found;
                ASSERT_NE(Bar->GetUserWidgetObject(), nullptr);
                EXPECT_TRUE(Bar->GetUserWidgetObject()->IsA(BarClass));
                EXPECT_TRUE(OnScreen(Bar->GetUserWidgetObject()));
            }
    EXPECT_EQ(Found, 2);
}

TEST_F(FWidgetComponentTest, TheWidgetIsCentredWhereTheCameraProjectsThePoint)
{
    AWidgetComponentTestActor* Actor = SpawnBarActor(PointAt(0, 0, 600));
    UUserWidget* Widget = Actor->Bar->GetUserWidgetObject();
    ASSERT_NE(Widget, nullptr);
    const struct
    {
        double A, B, Depth;
    } Cases[] = {{0, 0, 600}, {0.5, 0, 800}, {-0.5, 0.5, 400}, {0.9, -0.8, 1500}, {-0.2, 0.3, 50}};
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(testing::Message() << C.A << ", " << C.B << " at " << C.Depth);
        Actor->SetActorLocation(PointAt(C.A, C.B, C.Depth));
        Frames();
        ASSERT_TRUE(OnScreen(Widget));
        EXPECT_NEAR(CentrePx(Widget).X, (1.0 + C.A) * Width * 0.5, 0.5);
        EXPECT_NEAR(CentrePx(Widget).Y, (1.0 - C.B) * Height * 0.5, 0.5);
        EXPECT_NEAR(Widget->GetCachedGeometry().Size.X, 200.0, 1e-6);
        EXPECT_NEAR(Widget->GetCachedGeometry().Size.Y, 20.0, 1e-6);
    }

    // The projection itself, by hand: a camera at the origin looking along +Y (yaw 90) with a 90
    // degree field of view on a 1000 x 500 viewport; its right is -X.
    FMinimalViewInfo Side;
    Side.Rotation = FRotator(0, 90, 0);
    Side.FOV = 90.f;
    const struct
    {
        FVector Point;
        bool bSeen;
        FVector2D Screen;
    } Hand[] = {
        {{0, 1000, 0}, true, {500, 250}},
        {{-500, 1000, 0}, true, {750, 250}},
        {{0, 1000, 250}, true, {500, 125}},
        {{1000, 1000, -500}, true, {0, 500}},
        {{0, -100, 0}, false, {}},
        {{300, 0, 0}, false, {}},  // on the camera's plane
    };
    for (const auto& H : Hand)
    {
        SCOPED_TRACE(testing::Message() << H.Point.X << ", " << H.Point.Y << ", " << H.Point.Z);
        FVector2D Screen(-1, -1);
        EXPECT_EQ(UWidgetComponent::ProjectWorldToScreen(Side, H.Point, FVector2D(1000, 500), Screen), H.bSeen);
        if (H.bSeen)
        {
            EXPECT_NEAR(Screen.X, H.Screen.X, 1e-6);
            EXPECT_NEAR(Screen.Y, H.Screen.Y, 1e-6);
        }
    }
}

TEST_F(FWidgetComponentTest, OnASharedScreenTheWidgetIsProjectedIntoItsPlayersBand)
{
    AWidgetComponentTestActor* Actor = SpawnBarActor(PointAt(0, 0, 600));
    UUserWidget* Widget = Actor->Bar->GetUserWidgetObject();
    ASSERT_NE(Widget, nullptr);
    ASSERT_NE(UGameplayStatics::CreatePlayer(World(), -1, true), nullptr);
    Frames();
    // The first player has the top half: its camera keeps its horizontal field of view across the
    // band, at the band's aspect.
    const double BandW = Width, BandH = Height * 0.5;
    const struct
    {
        double A, B;
    } Cases[] = {{0, 0}, {0.5, 0.5}, {-0.6, -0.4}};
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(testing::Message() << C.A << ", " << C.B);
        Actor->SetActorLocation(PointAt(C.A, C.B, 700.0, BandW / BandH));
        Frames();
        ASSERT_TRUE(OnScreen(Widget));
        EXPECT_NEAR(CentrePx(Widget).X, (1.0 + C.A) * BandW * 0.5, 0.5);
        EXPECT_NEAR(CentrePx(Widget).Y, (1.0 - C.B) * BandH * 0.5, 0.5);
    }
}

TEST_F(FWidgetComponentTest, BehindTheCameraOrHiddenTheWidgetIsLeftOut)
{
    AWidgetComponentTestActor* Actor = SpawnBarActor(PointAt(0, 0, 600));
    UUserWidget* Widget = Actor->Bar->GetUserWidgetObject();
    ASSERT_NE(Widget, nullptr);
    const FVector Ahead = PointAt(0, 0, 600);
    const struct
    {
        const char* Name;
        std::function<void()> Do, Undo;
    } Cases[] = {
        {"behind the camera", [&] { Actor->SetActorLocation(PointAt(0, 0, -600)); }, [&] { Actor->SetActorLocation(Ahead); }},
        {"the root hidden with its children", [&] { Actor->Root->SetHiddenInGame(true, true); }, [&] { Actor->Root->SetHiddenInGame(false, true); }},
        {"a parent made invisible with its children", [&] { Actor->Arm->SetVisibility(false, true); }, [&] { Actor->Arm->SetVisibility(true, true); }},
        {"the bar itself hidden", [&] { Actor->Bar->SetHiddenInGame(true); }, [&] { Actor->Bar->SetHiddenInGame(false); }},
        {"the owner hidden", [&] { Actor->SetActorHiddenInGame(true); }, [&] { Actor->SetActorHiddenInGame(false); }},
    };
    for (const auto& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        Frames();
        ASSERT_TRUE(OnScreen(Widget));
        C.Do();
        Frames();
        EXPECT_FALSE(OnScreen(Widget));
        EXPECT_TRUE(Widget->IsLeftOutOfFrame());
        Overlay.Reset();
        FWidgetViewport::Get().Paint(Overlay, Width, Height);
        EXPECT_EQ(FWidgetViewport::Get().HitTest(float(Width) * 0.5f, float(Height) * 0.5f), nullptr) << "nothing to hit where it was";
        C.Undo();
        Frames();
        EXPECT_TRUE(OnScreen(Widget));
    }
    // A parent's own flags do not carry down: a capsule hidden in game keeps the bar on it.
    Actor->Arm->SetHiddenInGame(true);
    Actor->Root->SetVisibility(false);
    Frames();
    EXPECT_TRUE(OnScreen(Widget));
}

// ----- the picture -----

class FWidgetComponentPictureTest : public FWidgetComponentTest
{
protected:
    static void SetUpTestSuite() { Offscreen.Start(); }
    static void TearDownTestSuite()
    {
        FWidgetViewport::Get().SetRenderer(nullptr);
        Offscreen.Stop();
    }
    void SetUp() override
    {
        if (!Offscreen.Renderer)
            GTEST_SKIP() << "no OpenGL 3.3 context on this machine (SDL offscreen driver with Mesa needed)";
        FWidgetComponentTest::SetUp();
        FWidgetViewport::Get().SetRenderer(Offscreen.Renderer.get());
    }
    static FOffscreenRenderer Offscreen;
};
FOffscreenRenderer FWidgetComponentPictureTest::Offscreen;

TEST_F(FWidgetComponentPictureTest, ALifeBarSitsAboveItsActor)
{
    // A 1 m cube 6 m ahead of the camera with the bar 120 cm above its centre.
    AWidgetComponentTestActor* Actor = SpawnBarActor(PointAt(0, -0.2, 600));
    Actor->Body->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
    Actor->Arm->SetRelativeLocation(FVector(0, 0, 120));
    Frames(2);
    FWorldRenderGatherer Gatherer(*Offscreen.Renderer);
    FRenderScene Scene;
    Gatherer.Gather(*World(), Scene);
    Offscreen.Renderer->RenderFrame(Width, Height, Scene, Overlay);
    std::vector<uint8> Pixels;
    int32 W = 0, H = 0;
    ASSERT_TRUE(Offscreen.Renderer->ReadPixels(Pixels, W, H));
    ASSERT_EQ(W, Width);
    WritePng("widget-component-lifebar.png", W, H, Pixels);

    // Rows holding the bar's red fill, and the cube: around the middle column, what differs from
    // the sky and ground of the same row far to the left and is neither the fill nor the bar's
    // white background.
    int32 BarTop = H, BarBottom = -1, CubeTop = H;
    const auto At = [&](int32 X, int32 Y) { return &Pixels[(size_t(Y) * size_t(W) + size_t(X)) * 4]; };
    for (int32 Y = 0; Y < H; ++Y)
        for (int32 X = W / 2 - 40; X < W / 2 + 40; ++X)
        {
            const uint8* P = At(X, Y);
            const uint8* Back = At(W / 2 - 300, Y);
            const int Diff = std::abs(int(P[0]) - int(Back[0])) + std::abs(int(P[1]) - int(Back[1])) + std::abs(int(P[2]) - int(Back[2]));
            if (P[0] > 180 && P[1] < 80 && P[2] < 80)
                BarTop = std::min(BarTop, Y), BarBottom = std::max(BarBottom, Y);
            else if (Diff > 30 && !(P[0] > 240 && P[1] > 240 && P[2] > 240))
                CubeTop = std::min(CubeTop, Y);
        }
    ASSERT_LT(BarTop, H) << "the bar's fill is drawn";
    ASSERT_LT(CubeTop, H) << "the cube is drawn";
    EXPECT_LT(BarBottom, CubeTop) << "the bar is above the cube";
    FVector2D Expected;
    ASSERT_TRUE(UWidgetComponent::ProjectWorldToScreen(View(), Actor->Bar->GetComponentLocation(), FVector2D(W, H), Expected));
    EXPECT_NEAR((BarTop + BarBottom) * 0.5, Expected.Y, 3.0);
}
