// AGlimmerfenCourse at the summit: the boss encounter from the intro to the victory and the end
// screen.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenCheckpoint.h"
#include "GlimmerFen/GlimmerfenEndScreenHook.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenToast.h"

#include "Framework/Audio/AudioComponent.h"
#include "Framework/World.h"

namespace
{
constexpr int32 ArenaRingGate = 100;   // the crystal ring round the arena
constexpr int32 TreasureGate = 101;    // the chest lid and the beam of light
// Also the time the gates, fireworks and music fade have to play out, because the timer set at the
// victory fires once after this delay.
constexpr float VictoryDelay = 4.f;    // s from the victory to the end screen

// The fireworks' colours, used in turn.
constexpr FLinearColor FireworkColors[] = {
    {1.f, 0.3f, 0.4f, 1.f}, {1.f, 0.8f, 0.2f, 1.f}, {0.3f, 0.8f, 1.f, 1.f}, {0.5f, 1.f, 0.4f, 1.f}, {0.8f, 0.4f, 1.f, 1.f},
};
}  // namespace

// Null when no boss was spawned or when the spawned one no longer exists.
AGlimmerfenBoss* AGlimmerfenCourse::GetSpawnedBoss() const { return SpawnedBoss.Get(); }

// Called last in UpdatePlayerInteractions, and skipped on a frame that respawns the hero.
// bBossIntroStarted and bVictory split the encounter into waiting, fighting and won. Neither flag
// is cleared here, so the steps run forwards only.
void AGlimmerfenCourse::UpdateBossEncounter(AGlimmerFenCharacter* Hero, const FVector& LocalLocation)
{
    // After the victory every later call stops here, so the heal, the timer and the fireworks
    // happen once.
    if (bVictory)
        return;
    AGlimmerfenBoss* Boss = SpawnedBoss.Get();
    // A null pointer counts as down as well. The waiting branch uses IsStale to tell a boss that
    // was removed from one that was never spawned.
    const bool bBossDown = !Boss || Boss->IsDead();
    if (!bBossIntroStarted)
    {
        // A boss that fell (or was removed) before the hero reached the arena still ends the run.
        if (bBossDown && (Boss || SpawnedBoss.IsStale()))
            bBossIntroStarted = true;
        else
        {
            // Squared distances avoid a square root: with an ArenaRadius of 2000 the hero must
            // come within 1650 of the centre. The height limit ignores a hero more than 100 cm
            // below the arena. A boss that was never spawned ends here too, with neither an intro
            // nor a victory.
            const double Dx = LocalLocation.X - ArenaCenter.X;
            const double Dy = LocalLocation.Y - ArenaCenter.Y;
            if (!(Dx * Dx + Dy * Dy < double(ArenaRadius - 350.f) * double(ArenaRadius - 350.f) && LocalLocation.Z > ArenaCenter.Z - 100.0) ||
                bBossDown)
                return;
            bBossIntroStarted = true;
            SetMoverActive(ArenaRingGate, true);
            Boss->AlertTo(Hero, false);
            UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BossIntro, LocalToWorld(ArenaCenter), 1.f, 1.f);
            // A loop that is still playing is kept, so two copies of the music never overlap.
            if (!BossMusic.IsValid())
                BossMusic = UGlimmerfenAudioSubsystem::PlayLoop(this, EGlimmerfenLoop::BossMusic, nullptr, 0.5f, 2.5f);
            AGlimmerfenFX::SpawnFlash(this, LocalToWorld(ArenaCenter + FVector(0, 0, 300)), FLinearColor(0.65f, 0.35f, 1.f, 1.f), 300.f, 4000.f, 0.6f);
            FGlimmerfenToast::ShowToast(this, FText::Localized("Glimmerfen", "BossIntro", "THE GRUMBLEKIN KING"),
                                        FText::Localized("Glimmerfen", "BossIntroSub", "He will not give up his mountain!"), FLinearColor(0.8f, 0.5f, 1.f, 1.f),
                                        3.f);
            // The boss is alive on this path, so the check for his defeat starts with the next
            // frame. The branch for a boss already down falls through and wins at once.
            return;
        }
    }
    if (!bBossDown)
        return;

    bVictory = true;
    // The ring travels back to its base pose while the treasure gate starts its own move.
    // UpdateMovers carries both out over the next frames.
    SetMoverActive(ArenaRingGate, false);
    SetMoverActive(TreasureGate, true);
    if (Hero)
        Hero->CurrentHealth = Hero->MaxHealth;
    FGlimmerfenToast::ShowToast(this, FText::Localized("Glimmerfen", "Victory", "SUMMIT CONQUERED!"),
                                FText::Localized("Glimmerfen", "VictorySub", "The mountain is free!"), FLinearColor(1.f, 0.8f, 0.2f, 1.f), 3.6f);
    if (UAudioComponent* Music = BossMusic.Get())
        Music->FadeOut(2.f, 0.f, EAudioFaderCurve::Linear);
    BossMusic = nullptr;
    if (UWorld* World = GetWorld())
        World->GetTimerManager().SetTimer(VictoryTimer, this, &AGlimmerfenCourse::ShowVictoryScreen, VictoryDelay, false);
    // Ten bursts on a ring 600 from the centre, 500 above it, all in this frame.
    for (int32 I = 0; I < 10; ++I)
    {
        // Steps of 36 degrees: I = 0 points along course-local +X and I = 5 along -X.
        const FVector D = FRotator(0.0, 36.0 * I, 0.0).RotateVector(FVector(1, 0, 0));
        const FVector W = LocalToWorld(ArenaCenter + D * 600.0 + FVector(0, 0, 500));
        AGlimmerfenFX::SpawnBurst(this, W, FireworkColors[I % 5], 18, 700.f, 0.1f, 2.2f, -500.f, 0.8f, EGlimmerfenFXShape::Cube);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::Fireworks, W, 1.f, 1.f);
    }
}

// Fired once by VictoryTimer. It needs a world and a first player controller, and without them it
// leaves the sound and the screen alone.
void AGlimmerfenCourse::ShowVictoryScreen()
{
    UWorld* World = GetWorld();
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    if (!Controller)
        return;
    // Counts every checkpoint actor in the world and not just those in SpawnedActors, so one
    // placed by other means also raises the total.
    int32 Total = 0;
    int32 Lit = 0;
    for (TActorIterator<AGlimmerfenCheckpoint> It(World); It; ++It)
    {
        ++Total;
        Lit += It->IsActivated() ? 1 : 0;
    }
    // The loops are turned down and not stopped. Entries whose component is gone are skipped.
    for (const TWeakObjectPtr<UAudioComponent>& Loop : AmbientLoops)
        if (UAudioComponent* Component = Loop.Get())
            Component->AdjustVolume(1.5f, 0.4f, EAudioFaderCurve::Linear);
    // The time is the world's clock, so it includes the VictoryDelay seconds since the boss fell.
    FGlimmerfenEndScreenHook::ShowEndScreen(Controller, float(World->GetTimeSeconds()), Lit, Total);
}
