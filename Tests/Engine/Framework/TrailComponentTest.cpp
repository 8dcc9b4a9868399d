// The trail of fading puffs content switches on and off: puffs left where the owner was, shrinking
// as they age, none after the trail is off and the last ones faded, and never more than the pool.
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/GameplayStatics.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TrailComponent.h"
#include "Shared/EngineFixture.h"

class TrailComponentTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        ASSERT_TRUE(StartEngineOnBareMap());
        Runner = World()->SpawnActor<AActor>(FVector(0, 0, 300), FRotator::ZeroRotator);
        auto* Root = NewObject<USceneComponent>(Runner, FName("Root"));
        Runner->SetRootComponent(Root);
        Root->RegisterComponent();
        Runner->SetActorLocation(FVector(0, 0, 300));
    }
    std::vector<UStaticMeshComponent*> ShownPuffs() const
    {
        std::vector<UStaticMeshComponent*> Out;
        for (UActorComponent* C : Runner->GetComponents())
            if (auto* Mesh = Cast<UStaticMeshComponent>(C); Mesh && Mesh->IsVisible())
                Out.push_back(Mesh);
        return Out;
    }
    AActor* Runner = nullptr;
};

TEST_F(TrailComponentTest, PuffsStayWhereTheOwnerWasShrinkAndStopWithTheTrail)
{
    UGameplayStatics::SetActorTrail(Runner, false, FLinearColor::White);
    EXPECT_EQ(Runner->FindComponentByClass<UTrailComponent>(), nullptr) << "turning off makes no trail";

    UGameplayStatics::SetActorTrail(Runner, true, FLinearColor(1.f, 0.f, 0.f, 1.f));
    auto* Trail = Runner->FindComponentByClass<UTrailComponent>();
    ASSERT_NE(Trail, nullptr);
    // Run along +X at 600 cm/s for a quarter of a second.
    for (int32 Frame = 0; Frame < 15; ++Frame)
    {
        Runner->SetActorLocation(Runner->GetActorLocation() + FVector(10, 0, 0));
        Tick();
    }
    const std::vector<UStaticMeshComponent*> Puffs = ShownPuffs();
    ASSERT_GE(Puffs.size(), 5u);
    EXPECT_EQ(int32(Puffs.size()), Trail->GetLivePuffCount());
    // Behind the runner, spread along its path, older ones smaller.
    double MinX = 1e9, MaxX = -1e9;
    for (UStaticMeshComponent* Puff : Puffs)
    {
        const FVector P = Puff->GetComponentLocation();
        EXPECT_LE(P.X, Runner->GetActorLocation().X + 0.1);
        EXPECT_NEAR(P.Z, 300.0, 0.1);
        MinX = std::min(MinX, P.X), MaxX = std::max(MaxX, P.X);
        for (UStaticMeshComponent* Other : Puffs)
        {
            if (Other->GetComponentLocation().X < P.X - 1.0)
            {
                EXPECT_LT(Other->GetComponentScale().X, Puff->GetComponentScale().X) << "the older puff is smaller";
            }
        }
    }
    EXPECT_GT(MaxX - MinX, 60.0);
    // The newest puff has the trail's colour.
    const auto Newest = std::max_element(Puffs.begin(), Puffs.end(), [](UStaticMeshComponent* A, UStaticMeshComponent* B) {
        return A->GetComponentLocation().X < B->GetComponentLocation().X;
    });
    FLinearColor Shown(0.f, 0.f, 0.f, 0.f);
    ASSERT_NE((*Newest)->GetMaterial(0), nullptr);
    ASSERT_TRUE((*Newest)->GetMaterial(0)->GetVectorParameterValue(FName("Color"), Shown));
    EXPECT_GT(Shown.R, 0.9f);
    EXPECT_LT(Shown.G, 0.3f);
    EXPECT_LE(Puffs.front()->GetComponentScale().X, double(Trail->PuffScale));

    // A long run never makes more than the pool.
    for (int32 Frame = 0; Frame < 600; ++Frame)
        Tick(1, 1.f / 500.f);
    EXPECT_LE(ShownPuffs().size(), size_t(UTrailComponent::MaxPuffs));

    UGameplayStatics::SetActorTrail(Runner, false, FLinearColor::White);
    Tick(int32(Trail->PuffLifetime * 60.f) + 2);
    EXPECT_EQ(Trail->GetLivePuffCount(), 0);
    EXPECT_TRUE(ShownPuffs().empty());
}
