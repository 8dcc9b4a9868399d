// The crate wall: its grid and collider, the minimum damage, the accepted hits and the smash.
#include "CourseGameplayFixture.h"

#include "Framework/BoxComponent.h"

class BreakableTest : public FCourseGameplayFixture
{
protected:
    // Spawning is deferred so that both settings are in place before FinishSpawning, when the wall
    // takes its shape from them; a reinforced wall ends up with 102 parts where a plain one has
    // 42.
    AGlimmerfenBreakable* SpawnWall(bool bReinforced = false, float MinimumDamage = 0.f)
    {
        const FTransform At(FRotator::ZeroRotator, FVector(3000, 0, 300), FVector::OneVector);
        auto* Wall = World()->SpawnActorDeferred<AGlimmerfenBreakable>(AGlimmerfenBreakable::StaticClass(), At);
        Wall->bReinforced = bReinforced;
        Wall->MinimumDamage = MinimumDamage;
        Wall->FinishSpawning(At);
        return Wall;
    }
    // Returns the damage the wall accepted, not the damage offered: with a minimum of 25, a hit of
    // 24.9 returns 0 and a hit of 25 returns 25.
    float Hit(AGlimmerfenBreakable* Wall, float Damage) { return UGameplayStatics::ApplyDamage(Wall, Damage, nullptr, Hero, nullptr); }
    size_t CountText(const char* Text) const
    {
        const auto Texts = FloatingTexts();
        return size_t(std::count(Texts.begin(), Texts.end(), Text));
    }
};

// The half extents count 75 for each column and row, so 150 by 225 means two crates wide and three
// high. Six crates at seven parts each give the 42 plain parts, and reinforcing adds 60 more.
TEST_F(BreakableTest, TheDefaultGridItsColliderAndPartCounts)
{
    AGlimmerfenBreakable* Plain = SpawnWall();
    ExpectVectorNear(Plain->GetCollision()->GetUnscaledBoxExtent(), FVector(75, 150, 225), 0.0);
    EXPECT_EQ(Plain->GetVisualParts().size(), 42u);
    EXPECT_EQ(Plain->GetMaterialCount(), 3u) << "wood, light wood, band";
    AGlimmerfenBreakable* Reinforced = SpawnWall(true);
    EXPECT_EQ(Reinforced->GetVisualParts().size(), 102u);
    EXPECT_EQ(Reinforced->GetMaterialCount(), 5u) << "plus iron and brass";

    // A second rebuild destroys the first one's parts and reuses the materials.
    std::vector<TWeakObjectPtr<UStaticMeshComponent>> Old(Plain->GetVisualParts().begin(), Plain->GetVisualParts().end());
    Plain->RebuildCrates();
    EXPECT_EQ(Plain->GetVisualParts().size(), 42u);
    EXPECT_EQ(Plain->GetMaterialCount(), 3u);
    for (const auto& Part : Old)
        EXPECT_FALSE(Part.IsValid());
}

// Zero columns are raised to one, while the two rows stay: two crates of seven parts make 14, and
// the half extents become 75 across and 150 up.
TEST_F(BreakableTest, ARecordWithNoColumnsBuildsOneAndSaysSo)
{
    ACourseGameplayProbe* Course = SpawnBareCourse();
    Course->Breakables.push_back({FVector(2000, 0, 300), 0, 2, 40.f, 0.f, false});
    Course->SpawnGameplay();
    const auto Walls = SpawnedOf<AGlimmerfenBreakable>(*Course);
    ASSERT_EQ(Walls.size(), 1u);
    EXPECT_EQ(Walls[0]->CratesWide, 1);
    EXPECT_EQ(Walls[0]->GetVisualParts().size(), 14u);
    ExpectVectorNear(Walls[0]->GetCollision()->GetUnscaledBoxExtent(), FVector(75, 75, 150), 0.0);
}

TEST_F(BreakableTest, HitsBelowTheMinimumOnlyShakeAndHintAtMostEveryHalfSecond)
{
    AGlimmerfenBreakable* Wall = SpawnWall(true, 25.f);
    std::vector<int32> Sounds = SoundsOf([&] { EXPECT_FLOAT_EQ(Hit(Wall, 24.9f), 0.f); });
    EXPECT_FLOAT_EQ(Wall->Health, 40.f);
    EXPECT_FLOAT_EQ(Wall->GetShakeAmount(), 0.35f);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CrateHit), 1);
    EXPECT_EQ(CountText("TOO TOUGH! CHARGE IT!"), 1u);

    Tick(6);  // 0.1 s: the hint does not repeat yet
    Sounds = SoundsOf([&] { Hit(Wall, 10.f); });
    EXPECT_TRUE(Sounds.empty());
    EXPECT_FLOAT_EQ(Wall->GetShakeAmount(), 0.35f) << "it still shakes";
    EXPECT_EQ(CountText("TOO TOUGH! CHARGE IT!"), 1u);
    // With the six ticks above this makes 36, or 0.6 s since the first hint, so the half second
    // has passed and the sound may play again.
    Tick(30);
    Sounds = SoundsOf([&] { Hit(Wall, 10.f); });
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CrateHit), 1);

    EXPECT_FLOAT_EQ(Hit(Wall, 25.f), 25.f) << "the minimum itself is accepted";
    // The three refused hits cost nothing, so 25 comes off the full 40.
    EXPECT_FLOAT_EQ(Wall->Health, 15.f);
    EXPECT_FLOAT_EQ(Wall->GetShakeAmount(), 1.f);
}

TEST_F(BreakableTest, FortyHealthTakesFifteenFifteenAndTenThenSmashesAndIsGone)
{
    AGlimmerfenBreakable* Wall = SpawnWall();
    // The raw pointer serves while the smashed wall still exists, hidden and without collision;
    // after the ticks at the end, which free the actor, the weak one has to be asked.
    TWeakObjectPtr<AGlimmerfenBreakable> Weak(Wall);
    std::vector<int32> Sounds = SoundsOf([&] { EXPECT_FLOAT_EQ(Hit(Wall, 15.f), 15.f); });
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CrateHit), 1);
    Sounds = SoundsOf([&] { Hit(Wall, 15.f); });
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CrateHit), 1);
    // The two hits of 15 left 10, so this one brings the health to exactly zero and the break
    // sound replaces the hit sound.
    Sounds = SoundsOf([&] { Hit(Wall, 10.f); });
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CrateHit), 0);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::CrateBreak), 1);
    EXPECT_TRUE(Wall->IsSmashed());
    EXPECT_EQ(Wall->GetCollision()->GetCollisionEnabledFlag(), ECollisionEnabled::NoCollision) << "the way is open at once";
    EXPECT_TRUE(Wall->IsHidden());
    EXPECT_EQ(CountText("SMASH!"), 1u);
    EXPECT_FLOAT_EQ(Hit(Wall, 30.f), 0.f) << "a smashed wall takes no more hits";

    Tick(15);  // 0.25 s
    EXPECT_FALSE(Weak.IsValid());
}

TEST_F(BreakableTest, TheShakeDecaysToTheRestPose)
{
    AGlimmerfenBreakable* Wall = SpawnWall();
    Hit(Wall, 5.f);
    Tick(6);
    EXPECT_GT(Wall->GetShakeAmount(), 0.f);
    EXPECT_LT(Wall->GetVisualRoot()->GetRelativeScale3D().X, 1.0);
    Tick(30);
    // The shake has to reach zero, not merely come close: this comparison tolerates only a few
    // rounding steps.
    EXPECT_FLOAT_EQ(Wall->GetShakeAmount(), 0.f);
    ExpectVectorNear(Wall->GetVisualRoot()->GetRelativeScale3D(), FVector::OneVector, 1e-6);
    EXPECT_NEAR(Wall->GetVisualRoot()->GetRelativeRotation().Pitch, 0.0, 1e-6);
}
