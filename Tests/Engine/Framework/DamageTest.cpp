/*
 * Checks how damage travels from the two apply functions of UGameplayStatics into an actor's
 * TakeDamage and how the amount taken comes back. A probe actor notes the event it receives,
 * passes it to the base class and scales the base's answer, so a test can compare both the call
 * and the result. The tests cover zero and negative amounts, receivers that cannot be damaged,
 * null or destroyed receivers, and a receiver that destroys itself during the call. They run on a
 * map without actors or a default pawn and spawn what they need.
 */
#include "Shared/EngineFixture.h"

#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "Framework/PointDamageEvent.h"

#include <optional>

// Records what reached it; can destroy itself on the hit and reports a chosen amount.
class ADamageProbeActor : public AActor
{
    GF_CLASS(ADamageProbeActor, AActor)
public:
    ADamageProbeActor() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
    // Notes everything before asking the base class, so a call is counted even when the base
    // refuses the damage: a probe that cannot be damaged ends with Calls at 1 and a result of 0.
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override
    {
        ++Calls;
        bSawPoint = DamageEvent.IsOfType(FPointDamageEvent::ClassID);
        DamageTypeSeen = DamageEvent.DamageTypeClass.Get();
        // The cast is valid only after the type check. The event is copied because the reference
        // is only good for the length of the call; a later plain event leaves the copy as it was.
        if (bSawPoint)
            Point = static_cast<const FPointDamageEvent&>(DamageEvent);
        Causer = DamageCauser;
        const float Base = Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
        // Comes after the base call, so the amount is already worked out and is still returned by
        // an actor that has just been destroyed.
        if (bDestroyOnHit)
            Destroy();
        return Base * Scale;
    }
    int32 Calls = 0;
    bool bSawPoint = false;
    bool bDestroyOnHit = false;
    float Scale = 1.f;
    UClass* DamageTypeSeen = nullptr;
    // Empty until a point event arrives, which tells "none came" apart from an event with default
    // values.
    std::optional<FPointDamageEvent> Point;
    AActor* Causer = nullptr;
};
GF_IMPLEMENT_CLASS(ADamageProbeActor, "/Script/Tests")

class UTestFireDamage : public UDamageType
{
    // Adds nothing to the plain type; only its class matters, to tell a type that was passed on
    // from the default one.
    GF_CLASS(UTestFireDamage, UDamageType)
};
GF_IMPLEMENT_CLASS(UTestFireDamage, "/Script/Tests")

class DamageTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        // The map file has to exist before the engine starts, because StartEngine loads it by
        // name.
        WriteContentFile("Maps/L_DamageTest.json", R"({ "GameMode": { "DefaultPawnClass": "None" }, "Actors": [] })");
        ASSERT_TRUE(StartEngine("L_DamageTest"));
    }
};

TEST_F(DamageTest, ApplyDamageAndApplyPointDamageReturnWhatTheReceiverTakes)
{
    struct FCase
    {
        const char* Name;
        bool bPoint;
        float Amount;
        bool bCanBeDamaged;
        float ReceiverScale;  // the receiver reports Amount × this
        int32 ExpectedCalls;
        float ExpectedResult;
    };
    // Calls and result are checked apart because a result of 0 has two causes: zero damage never
    // reaches the receiver (0 calls), while one that cannot be damaged is called and answers 0.
    const FCase Cases[] = {
        {"plain", false, 25.f, true, 1.f, 1, 25.f},
        {"point", true, 25.f, true, 1.f, 1, 25.f},
        {"plain zero damage", false, 0.f, true, 1.f, 0, 0.f},
        {"point zero damage", true, 0.f, true, 1.f, 0, 0.f},
        {"plain cannot be damaged", false, 25.f, false, 1.f, 1, 0.f},
        {"point cannot be damaged", true, 25.f, false, 1.f, 1, 0.f},
        {"receiver takes half", false, 30.f, true, 0.5f, 1, 15.f},
        {"negative damage passes through", false, -10.f, true, 1.f, 1, -10.f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Fresh probes for each case, so the count starts at 0 and nothing recorded carries over.
        auto* Probe = World()->SpawnActor<ADamageProbeActor>();
        auto* Causer = World()->SpawnActor<ADamageProbeActor>();
        Probe->SetCanBeDamaged(Case.bCanBeDamaged);
        Probe->Scale = Case.ReceiverScale;
        FHitResult Hit(FVector(0, 0, 0), FVector(100, 0, 0));
        Hit.ImpactPoint = FVector(50, 0, 10);
        const float Result = Case.bPoint ? UGameplayStatics::ApplyPointDamage(Probe, Case.Amount, FVector(1, 0, 0), Hit, nullptr, Causer, nullptr)
                                         : UGameplayStatics::ApplyDamage(Probe, Case.Amount, nullptr, Causer, nullptr);
        EXPECT_FLOAT_EQ(Result, Case.ExpectedResult);
        EXPECT_EQ(Probe->Calls, Case.ExpectedCalls);
        // Without a call the recorded fields still hold their initial values and say nothing.
        if (Case.ExpectedCalls > 0)
        {
            EXPECT_EQ(Probe->bSawPoint, Case.bPoint);
            EXPECT_EQ(Probe->DamageTypeSeen, UDamageType::StaticClass());  // an empty type is the plain one
            EXPECT_EQ(Probe->Causer, Causer);
        }
    }
}

// The shot direction is along Y while the hit's trace runs along X, so a direction taken from the
// trace instead of the argument would fail here.
TEST_F(DamageTest, PointDamageCarriesTheShotDirectionHitAndDamageType)
{
    auto* Probe = World()->SpawnActor<ADamageProbeActor>();
    FHitResult Hit(FVector(0, 0, 0), FVector(100, 0, 0));
    Hit.ImpactPoint = FVector(50, 0, 10);
    Hit.bBlockingHit = true;
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyPointDamage(Probe, 12.f, FVector(0, 1, 0), Hit, nullptr, nullptr, UTestFireDamage::StaticClass()), 12.f);
    ASSERT_TRUE(Probe->Point.has_value());
    EXPECT_EQ(Probe->Point->ShotDirection, FVector(0, 1, 0));
    EXPECT_EQ(Probe->Point->HitInfo.ImpactPoint, FVector(50, 0, 10));
    EXPECT_TRUE(Probe->Point->HitInfo.bBlockingHit);
    EXPECT_FLOAT_EQ(Probe->Point->Damage, 12.f);
    EXPECT_EQ(Probe->DamageTypeSeen, UTestFireDamage::StaticClass());
}

TEST_F(DamageTest, NullOrDestroyedReceiversAreIgnoredAndDestroyingInsideTakeDamageIsSafe)
{
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(nullptr, 10.f, nullptr, nullptr, nullptr), 0.f);
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyPointDamage(nullptr, 10.f, FVector(1, 0, 0), FHitResult(), nullptr, nullptr, nullptr), 0.f);

    auto* Probe = World()->SpawnActor<ADamageProbeActor>();
    Probe->bDestroyOnHit = true;
    // Destroy does not clear the raw pointer, so only a weak one can show that the actor has gone.
    TWeakObjectPtr<ADamageProbeActor> Weak(Probe);
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Probe, 40.f, nullptr, nullptr, nullptr), 40.f);
    EXPECT_FALSE(Weak.IsValid());
    // A second hit in the same frame (the memory still lives) reaches nothing.
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyPointDamage(Probe, 40.f, FVector(1, 0, 0), FHitResult(), nullptr, nullptr, nullptr), 0.f);
    EXPECT_EQ(Probe->Calls, 1);
    // Probe must not be used from here on, as the frames that pass may free it.
    Tick(2);
}

TEST_F(DamageTest, BasePawnTakesTheAmountUnlessItCannotBeDamaged)
{
    auto* Pawn = World()->SpawnActor<APawn>();
    const FDamageEvent Event;
    // TakeDamage is called directly to show that the check for damageable actors is made by the
    // receiver, not just by the apply functions.
    EXPECT_FLOAT_EQ(Pawn->TakeDamage(7.f, Event, nullptr, nullptr), 7.f);
    Pawn->SetCanBeDamaged(false);
    EXPECT_FLOAT_EQ(Pawn->TakeDamage(7.f, Event, nullptr, nullptr), 0.f);
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Pawn, 7.f, nullptr, nullptr, nullptr), 0.f);
}
