// Test world for the hero's fights: a flat floor, the hero possessed by the player controller and
// stand-in enemies (pawns with a capsule) that record the damage reaching them, can die and can
// destroy themselves inside the damage call.
#pragma once

#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerFenCharacter.h"
#include "Game/HeroProbe.h"
#include "Framework/BoxComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/Controller.h"
#include "Framework/DamageEvent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/PointDamageEvent.h"

class AHeroTestEnemy : public APawn
{
    GF_CLASS(AHeroTestEnemy, APawn)
public:
    AHeroTestEnemy()
    {
        Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
        Capsule->InitCapsuleSize(34.f, 88.f);
        Capsule->SetCollisionProfileName(FName("Pawn"), false);
        RootComponent = Capsule;
    }
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override
    {
        if (Health <= 0.f)
            return 0.f;
        const float Taken = Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
        ++Hits;
        Damages.push_back(Taken);
        bLastWasPoint = DamageEvent.IsOfType(FPointDamageEvent::ClassID);
        LastCauser = DamageCauser;
        LastInstigator = EventInstigator;
        Health -= Taken;
        if (Health <= 0.f)
        {
            SetCanBeDamaged(false);  // dead: neither targeted nor struck again
            if (bDestroyOnDeath)
                Destroy();
        }
        return Taken;
    }
    UCapsuleComponent* Capsule = nullptr;
    float Health = 1000.f;
    bool bDestroyOnDeath = false;
    int32 Hits = 0;
    std::vector<float> Damages;
    bool bLastWasPoint = false;
    AActor* LastCauser = nullptr;
    AController* LastInstigator = nullptr;
};

class AHeroTestBlock : public AActor
{
    GF_CLASS(AHeroTestBlock, AActor)
public:
    AHeroTestBlock()
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        Box->SetCollisionProfileName(FName("BlockAll"), false);
        RootComponent = Box;
    }
    UBoxComponent* Box = nullptr;
};

class FHeroCombatFixture : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        WriteContentFile("Maps/L_HeroArena.json", ArenaMap);
        ASSERT_TRUE(StartEngine("L_HeroArena"));
        SpawnArena();
    }

    static constexpr const char* ArenaMap = R"({ "WorldSettings": { "KillZ": -100000 }, "GameMode": { "DefaultPawnClass": "None" }, "Actors": [] })";

    // A floor whose top is at Z = 0 and the hero standing on it at the origin, facing +X.
    void SpawnArena()
    {
        AHeroTestBlock* Floor = World()->SpawnActor<AHeroTestBlock>(FVector(0, 0, -50), FRotator::ZeroRotator);
        Floor->Box->SetBoxExtent(FVector(4000, 4000, 50));
        Hero = World()->SpawnActor<AHeroProbe>(FVector(0, 0, HeroZ), FRotator::ZeroRotator);
        ASSERT_NE(Hero, nullptr);
        Controller = World()->GetFirstPlayerController();
        ASSERT_NE(Controller, nullptr);
        Controller->Possess(Hero);
        Controller->SetControlRotation(FRotator::ZeroRotator);
        Tick(3);
    }

    // A stand-in enemy at (X, Y), its centre Z above the hero's.
    AHeroTestEnemy* AddEnemy(double X, double Y, double Z = 0)
    {
        return World()->SpawnActor<AHeroTestEnemy>(FVector(X, Y, Hero->GetActorLocation().Z + Z), FRotator::ZeroRotator);
    }

    double Now() const { return World()->GetTimeSeconds(); }

    // Steps until Done() holds or Limit seconds of world time passed; returns the world time
    // since the start of the call (negative when Done never held).
    double StepUntil(const std::function<bool()>& Done, float Step = 1.f / 240.f, double Limit = 3.0)
    {
        const double Start = Now();
        while (Now() - Start < Limit)
        {
            Tick(1, Step);
            if (Done())
                return Now() - Start;
        }
        return -1.0;
    }

    // Clears a running hit-stop so the next step runs at normal speed.
    void EndHitStop()
    {
        Hero->bHitStopActive = false;
        Hero->HitStopEndRealTime = 0;
        UGameplayStatics::SetGlobalTimeDilation(World(), 1.f);
    }

    static constexpr double HeroZ = 97.0;
    AHeroProbe* Hero = nullptr;
    APlayerController* Controller = nullptr;
};
