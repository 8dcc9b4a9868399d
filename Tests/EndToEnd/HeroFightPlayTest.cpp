// The hero's fight and death in the play level, through the same input path the devices use: the
// combo kills an enemy, a slam hurts, death reloads the progress saved at a campfire.
#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenGameInstance.h"
#include "GlimmerFen/GlimmerfenSaveGame.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "Input/PlayerInput.h"

// A stand-in enemy of 60 health that destroys itself when it dies.
class AHeroFightDummy : public APawn
{
    GF_CLASS(AHeroFightDummy, APawn)
public:
    AHeroFightDummy()
    {
        Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
        Capsule->InitCapsuleSize(34.f, 88.f);
        Capsule->SetCollisionProfileName(FName("Pawn"), false);
        RootComponent = Capsule;
    }
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override
    {
        const float Taken = Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
        Health -= Taken;
        ++Hits;
        if (Health <= 0.f)
            Destroy();
        return Taken;
    }
    UCapsuleComponent* Capsule = nullptr;
    float Health = 60.f;
    int32 Hits = 0;
};
GF_IMPLEMENT_CLASS(AHeroFightDummy, "/Script/Tests")

class HeroFightPlayTest : public FEngineFixture
{
protected:
    AGlimmerFenCharacter* Hero() const { return Cast<AGlimmerFenCharacter>(UGameplayStatics::GetPlayerCharacter(World(), 0)); }
    UGlimmerfenGameInstance* Instance() const { return Cast<UGlimmerfenGameInstance>(World()->GetGameInstance()); }
};

TEST_F(HeroFightPlayTest, TheHeroKillsWithTheComboTakesASlamDiesAndComesBackAtItsSavedProgress)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    Tick(60);  // land on the beach
    AGlimmerFenCharacter* Hero = this->Hero();
    ASSERT_NE(Hero, nullptr);
    ASSERT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
    const FTransform Checkpoint = Hero->GetActorTransform();
    ASSERT_TRUE(Instance()->SaveProgressAt(Checkpoint));  // as a campfire does

    // An enemy just ahead; the left button swings the combo until it falls.
    const FVector Ahead = Hero->GetActorLocation() + Hero->GetActorForwardVector() * 120.0;
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    const TWeakObjectPtr<AHeroFightDummy> Enemy(World()->SpawnActor<AHeroFightDummy>(Ahead, FRotator::ZeroRotator, Params));
    ASSERT_TRUE(Enemy.IsValid());
    UPlayerInput* Input = UPlayerInput::ForController(UGameplayStatics::GetPlayerController(World(), 0));
    int32 Frames = 0;
    while (Enemy.IsValid() && Frames < 400)
    {
        if (Frames % 15 == 0)
        {
            Input->InputKey(EKeys::LeftMouseButton, IE_Pressed);
            Input->InputKey(EKeys::LeftMouseButton, IE_Released);
        }
        Tick(1);
        ++Frames;
    }
    EXPECT_FALSE(Enemy.IsValid()) << "18 + 18 + the finisher's 30 fell the 60-health enemy";
    Tick(60);

    // A slam: damage and a push, as the enemies deal them.
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Hero, 35.f, nullptr, nullptr, UDamageType::StaticClass()), 35.f);
    Hero->LaunchCharacter(FVector(-500, 0, 400), true, true);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 65.f);
    Tick(60);
    EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Hero, 100.f, nullptr, nullptr, UDamageType::StaticClass()), 65.f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Dead);

    const UWorld* Before = World();
    const TWeakObjectPtr<AGlimmerFenCharacter> OldHero(Hero);
    Tick(100);  // 1.67 s
    ASSERT_NE(World(), Before) << "the saved level was reopened";
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World(), true), "L_Play");
    // The level's begin-play call put the new hero at the saved place and the record is used up.
    EXPECT_EQ(Instance()->LoadedProgress, nullptr);
    EXPECT_TRUE(Instance()->HasCheckpointThisRun());
    AGlimmerFenCharacter* NewHero = this->Hero();
    ASSERT_NE(NewHero, nullptr);
    EXPECT_FALSE(OldHero.IsValid()) << "a new hero (the old one's memory may be reused)";
    EXPECT_NEAR(FVector::Dist(NewHero->GetActorLocation(), Checkpoint.GetLocation()), 0.0, 1.0);
    EXPECT_FLOAT_EQ(NewHero->CurrentHealth, NewHero->MaxHealth);
}
