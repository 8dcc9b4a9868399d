// AGlimmerfenCourse::RespawnPlayer: back to the respawn campfire, or to the start, after the sea or
// a long fall. Health, the hero's action, the enemies and the boss are left as they are.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenCheckpoint.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenToast.h"

#include "Framework/CharacterMovementComponent.h"
#include "Framework/Controller.h"
#include "Framework/World.h"

// Gives the start spot in world space, the fallback of RespawnPlayer when no campfire is set. A
// StartTransform already in world space is returned unchanged; a course-local one goes through the
// course's placement.
FTransform AGlimmerfenCourse::GetStartWorldTransform() const
{
    if (bStartTransformIsWorld)
        return StartTransform;
    // The course-local default: placed and turned with the course.
    const USceneComponent* Root = GetRootComponent();
    // The right-hand rotation applies first, so the start's own turn comes before the course's: a
    // start yaw of 0 in a course yawed by 90 faces world yaw 90.
    const FQuat Rotation = Root ? Root->GetComponentQuat() * StartTransform.GetRotation() : StartTransform.GetRotation();
    return FTransform(Rotation, LocalToWorld(StartTransform.GetLocation()), FVector::OneVector);
}

// bWater picks only the splash and the toast's title, not the destination. The splash has to come
// before the teleport, because it reads where the hero still is.
void AGlimmerfenCourse::RespawnPlayer(AGlimmerFenCharacter* Hero, bool bWater)
{
    if (!Hero)
        return;
    const FLinearColor Foam(0.9f, 0.97f, 1.f, 1.f);
    if (bWater)
    {
        // The splash on the water surface straight at the hero.
        FVector Surface = WorldToLocal(Hero->GetActorLocation());
        // The height is swapped in course space because WaterHeight is a course-local Z; X and Y
        // stay the hero's.
        Surface.Z = WaterHeight;
        const FVector S = LocalToWorld(Surface);
        AGlimmerfenFX::SpawnBurst(this, S, Foam, 22, 650.f, 0.16f, 0.8f, -1400.f, 1.2f, EGlimmerfenFXShape::Sphere);
        AGlimmerfenFX::SpawnRing(this, S + FVector(0, 0, 5), Foam, 40.f, 420.f, 0.6f, 0.22f, 22, FRotator::ZeroRotator);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::WaterSplash, S);
    }

    FTransform Destination = GetStartWorldTransform();
    FText Subtitle = FText::Localized("Glimmerfen", "BackToStart", "Back to the beach");
    if (const AGlimmerfenCheckpoint* Campfire = RespawnCampfire.Get())
    {
        Destination = Campfire->GetRespawnTransform();
        Subtitle = FText::Format(FText::Localized("Glimmerfen", "BackToCampfire", "Back to {0}"), Campfire->CheckpointName);
    }

    const FVector Location = Destination.GetLocation();
    const FRotator Facing = Destination.GetRotation().Rotator();
    Hero->TeleportTo(Location, Facing);
    // Drops the speed of the fall, which would otherwise carry on at the destination.
    if (UCharacterMovementComponent* Movement = Hero->GetCharacterMovement())
        Movement->StopMovementImmediately();
    // The control rotation is separate from the actor's, so turning the hero alone could leave the
    // player's view in its old direction.
    if (AController* Controller = Hero->GetController())
        Controller->SetControlRotation(Facing);

    LastSafeLocation = Location;
    // A deadline in game time, one second ahead: at 42.0 s it becomes 43.0. Without a world the
    // old deadline stays.
    if (const UWorld* World = GetWorld())
        RespawnBlockedUntil = World->GetTimeSeconds() + 1.0;

    AGlimmerfenFX::SpawnBurst(this, Location, FLinearColor::White, 16, 350.f, 0.14f, 0.5f, 200.f, 0.5f, EGlimmerfenFXShape::Sphere);
    UGlimmerfenAudioSubsystem::PlaySound2D(this, EGlimmerfenSound::Respawn);
    AGlimmerfenFX::SpawnRing(this, Location - FVector(0, 0, 80), FLinearColor(1.f, 0.85f, 0.4f, 1.f), 30.f, 260.f, 0.4f, 0.18f, 18, FRotator::ZeroRotator);

    FGlimmerfenToast::ShowToast(this, bWater ? FText::Localized("Glimmerfen", "Splash", "SPLASH!") : FText::Localized("Glimmerfen", "Whoops", "WHOOPS!"), Subtitle,
                                FLinearColor(0.5f, 0.85f, 1.f, 1.f), 1.8f);
}
