// The hero as the game tests see it: the real class, its protected state and parts readable and
// writable by the tests that drive it. Spawn it (or name "HeroProbe" as a map's pawn class) wherever a
// test reads the hero's inner state.
#pragma once

#include "GlimmerFen/GlimmerFenCharacter.h"

// Opens the hero's protected members to tests by naming them again in a public section; it adds no
// fields and changes no behaviour, so a probe acts just as the real hero does. Each
// using-declaration refers to the base class's own member and not to a copy, so a test that writes
// through it changes what the hero's code reads next. A member has to be listed here before a test
// can reach it, and one that is private in the base class can't be listed at all. Renaming or
// removing a listed member in the hero breaks this header.
class AHeroProbe : public AGlimmerFenCharacter
{
    GF_CLASS(AHeroProbe, AGlimmerFenCharacter)
public:
    // The same state on a hero that is not a probe (a map's own pawn):
    // AHeroProbe::Of(*Hero, &AHeroProbe::InvulnerableUntil) = 0.
    template <class T>
    static T& Of(AGlimmerFenCharacter& Hero, T AGlimmerFenCharacter::*Member)
    {
        // This works on a hero that is not a probe because a using-declaration changes who may
        // name a member, not which class it belongs to. &AHeroProbe::InvulnerableUntil is
        // therefore a pointer to a member of AGlimmerFenCharacter, and applies to any such hero
        // without a cast to AHeroProbe, which would be wrong for an object of another class. The
        // result is a reference into the hero itself: assigning to it changes the hero, and it
        // must not be kept once the hero is destroyed.
        return Hero.*Member;
    }

    using AGlimmerFenCharacter::bIsDashing;
    using AGlimmerFenCharacter::NextDashTime;
    using AGlimmerFenCharacter::InvulnerableUntil;
    using AGlimmerFenCharacter::DashDirection;
    using AGlimmerFenCharacter::DashTimerHandle;
    using AGlimmerFenCharacter::BaseWalkSpeed;
    using AGlimmerFenCharacter::BaseFlySpeed;
    using AGlimmerFenCharacter::BaseBrakingDecelerationFlying;
    using AGlimmerFenCharacter::BaseCameraLocation;
    using AGlimmerFenCharacter::bModelVisible;
    using AGlimmerFenCharacter::AirAmount;
    using AGlimmerFenCharacter::HurtFlash;
    using AGlimmerFenCharacter::HurtFlashColor;
    using AGlimmerFenCharacter::HealGlow;
    using AGlimmerFenCharacter::CurrentPose;
    using AGlimmerFenCharacter::bPoseInitialized;
    using AGlimmerFenCharacter::RunPhase;
    using AGlimmerFenCharacter::RunAmount;
    using AGlimmerFenCharacter::Squash;
    using AGlimmerFenCharacter::FlipTime;
    using AGlimmerFenCharacter::HurtAmount;
    using AGlimmerFenCharacter::NextBlinkTime;
    using AGlimmerFenCharacter::BlinkEndTime;
    using AGlimmerFenCharacter::DeathTime;
    using AGlimmerFenCharacter::LastStepSign;
    using AGlimmerFenCharacter::BaseModelScale;
    using AGlimmerFenCharacter::BaseEyeScale;
    using AGlimmerFenCharacter::BasePupilScale;
    using AGlimmerFenCharacter::CurrentAction;
    using AGlimmerFenCharacter::ActionStartTime;
    using AGlimmerFenCharacter::ActionDuration;
    using AGlimmerFenCharacter::bActionEventFired;
    using AGlimmerFenCharacter::bAttackBuffered;
    using AGlimmerFenCharacter::bChargeHeld;
    using AGlimmerFenCharacter::ChargeStartTime;
    using AGlimmerFenCharacter::ChargedSlashPower;
    using AGlimmerFenCharacter::NextSparkTime;
    using AGlimmerFenCharacter::CameraShake;
    using AGlimmerFenCharacter::HitStopEndRealTime;
    using AGlimmerFenCharacter::bHitStopActive;
    using AGlimmerFenCharacter::bFinisherSlamFired;
    using AGlimmerFenCharacter::bFullChargeReached;
    using AGlimmerFenCharacter::ComboContinueUntil;
    using AGlimmerFenCharacter::NextComboStep;
    using AGlimmerFenCharacter::HitActorsThisSwing;
    using AGlimmerFenCharacter::PrevSwordPoints;
    using AGlimmerFenCharacter::bHasPrevSwordPoints;
    using AGlimmerFenCharacter::NextProjectileTime;
    using AGlimmerFenCharacter::NextHealTime;
    using AGlimmerFenCharacter::DeathTimerHandle;
    using AGlimmerFenCharacter::JumpAction;
    using AGlimmerFenCharacter::MoveAction;
    using AGlimmerFenCharacter::LookAction;
    using AGlimmerFenCharacter::MouseLookAction;
    using AGlimmerFenCharacter::AnimRoot;
    using AGlimmerFenCharacter::ModelRoot;
    using AGlimmerFenCharacter::BodyPivot;
    using AGlimmerFenCharacter::HeadPivot;
    using AGlimmerFenCharacter::LeftShoulder;
    using AGlimmerFenCharacter::RightShoulder;
    using AGlimmerFenCharacter::LeftHip;
    using AGlimmerFenCharacter::RightHip;
    using AGlimmerFenCharacter::ScarfTailPivot;
    using AGlimmerFenCharacter::SwordPivot;
    using AGlimmerFenCharacter::SwordBlade;
    using AGlimmerFenCharacter::LeftHand;
    using AGlimmerFenCharacter::SwordLight;
    using AGlimmerFenCharacter::LeftEye;
    using AGlimmerFenCharacter::RightEye;
    using AGlimmerFenCharacter::LeftPupil;
    using AGlimmerFenCharacter::RightPupil;
    using AGlimmerFenCharacter::ModelParts;
    using AGlimmerFenCharacter::BladeParts;
};
