// The widgets' share of one game-thread frame at 1920x1080: the heads-up display over the play
// level with the boss bar shown, the zone banner and a toast animating, and the end screen on top
// with its 46 confetti, ticked, laid out and drawn into an overlay draw list. The world itself is
// not ticked. Target: at most 50 us per frame, and no text measured in a frame where no text
// changed (the counter "measures_per_frame": the zone banner and toast change their texts only a
// few times a minute).
#include "Core/Paths.h"
#include "Framework/GameEngine.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "GlimmerFen/GlimmerfenPlayerHUD.h"
#include "GlimmerFen/UI/GlimmerfenEndScreen.h"
#include "UI/WidgetViewport.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{
constexpr float FrameDelta = 1.f / 60.f;  // s
constexpr int32 Width = 1920, Height = 1080;

// A boss that always fights, for the boss bar.
class ABenchBoss : public AActor, public IGlimmerfenHudBoss
{
    GF_CLASS(ABenchBoss, AActor)
public:
    bool IsEngaged() const override { return true; }
    float GetHealthPercent() const override { return 0.5f; }
    FText GetBossName() const override { return FText::FromString("THE GRUMBLEKIN KING"); }
    bool IsPhaseTwo() const override { return false; }
};
}  // namespace
GF_IMPLEMENT_CLASS(ABenchBoss, "/Script/Bench")

static void BM_WidgetFrame(benchmark::State& State)
{
    const auto UserDir = std::filesystem::temp_directory_path() / "gf_bench_widgets";
    std::filesystem::create_directories(UserDir);
    FPaths::SetUserDir(UserDir.string());
    UGameEngine* Engine = NewObject<UGameEngine>(nullptr);
    if (!Engine->Start("/Game/Maps/L_Play") || !UGlimmerfenPlayerHUD::GetCurrentHUD())
    {
        State.SkipWithError("could not open the play map with its HUD");
        return;
    }
    UWorld* World = Engine->GetCurrentWorld();
    World->SpawnActor<ABenchBoss>();
    // The zone changes every 5 s, so the banner keeps announcing.
    double Clock = 0.0;
    UGlimmerfenPlayerHUD::SetZoneTextSource([&Clock](const UObject*, const FVector&, FText& Title, FText& Subtitle) {
        Title = FText::FromString(int64(Clock / 5.0) % 2 ? "MOSSWHISPER WOODS" : "THE SUNNY SHORE");
        Subtitle = FText::FromString("Zone");
        return true;
    });
    UGlimmerfenEndScreen::ShowEndScreen(World->GetFirstPlayerController(), 754.f, 5, 7);
    FWidgetViewport& Viewport = FWidgetViewport::Get();
    FOverlayDrawList Overlay;
    auto Frame = [&]() {
        Clock += FrameDelta;
        // A toast every 3 s, each new one restarting the animation with the same text.
        if (int64(Clock / FrameDelta) % 180 == 0)
            UGlimmerfenPlayerHUD::ShowToast(World, FText::FromString("CAMPFIRE LIT"), FText::FromString("Progress saved"), FLinearColor(1.f, 0.7f, 0.2f, 1.f), 2.5f);
        Viewport.Tick(FrameDelta, Width, Height);
        Overlay.Reset();
        Viewport.Paint(Overlay, Width, Height);
    };
    for (int32 I = 0; I < 60; ++I)
        Frame();  // the first measures of every text

    const int64 MeasuresBefore = UTextBlock::GetMeasureCount();
    int64 Frames = 0;
    for (auto _ : State)
    {
        Frame();
        ++Frames;
    }
    State.counters["measures_per_frame"] = double(UTextBlock::GetMeasureCount() - MeasuresBefore) / double(std::max<int64>(Frames, 1));
    State.counters["draw_items"] = double(Overlay.GetItems().size());
    UGlimmerfenPlayerHUD::SetZoneTextSource({});
    Engine->Shutdown();
    Engine->ConditionalDestroy();
    Viewport.Reset();
    std::error_code Ec;
    std::filesystem::remove_all(UserDir, Ec);
}
BENCHMARK(BM_WidgetFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
