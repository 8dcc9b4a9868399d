// The components a world ticks after their actor: only registered ones that can tick, in component
// order, following registration, unregistration and destruction, also in the middle of a frame.
#include "Shared/EngineFixture.h"

#include "Framework/ActorComponent.h"
#include "Framework/StaticMeshComponent.h"

#include <string>
#include <vector>

namespace
{
// One list shared by all the test components; it lives for the whole run, so SetUp and TickOnce
// clear it.
std::vector<std::string>& TickLog()
{
    static std::vector<std::string> Log;
    return Log;
}
}  // namespace

// Logs its name whenever it ticks and can destroy another component from inside that tick, which
// changes the actor's components while the frame is under way.
class UTickListTestComponent : public UActorComponent
{
    GF_CLASS(UTickListTestComponent, UActorComponent)
public:
    // Set in the constructor, so it already holds when the component is registered.
    UTickListTestComponent() { PrimaryComponentTick.bCanEverTick = true; }
    void TickComponent(float, ELevelTick, FActorComponentTickFunction*) override
    {
        TickLog().push_back(GetName().Str());
        if (UActorComponent* Victim = DestroyInTick)
        {
            // Cleared before the victim is destroyed, so the order is carried out once and a later
            // tick does not touch the same pointer again.
            DestroyInTick = nullptr;
            Victim->DestroyComponent();
        }
    }
    UActorComponent* DestroyInTick = nullptr;
};

// Root, a mesh (never ticks), A, B, C; D is made but not registered until a test registers it.
class ATickListTestActor : public AActor
{
    GF_CLASS(ATickListTestActor, AActor)
public:
    ATickListTestActor()
    {
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
        Mesh = CreateDefaultSubobject<UStaticMeshComponent>("Mesh");
        A = CreateDefaultSubobject<UTickListTestComponent>("A");
        B = CreateDefaultSubobject<UTickListTestComponent>("B");
        C = CreateDefaultSubobject<UTickListTestComponent>("C");
    }
    void BeginPlay() override
    {
        Super::BeginPlay();
        // Made at play rather than as a default subobject, since those are registered along with
        // the actor; D belongs to the actor but waits for RegisterComponent.
        D = NewObject<UTickListTestComponent>(this, FName("D"));
    }
    UStaticMeshComponent* Mesh = nullptr;
    UTickListTestComponent* A = nullptr;
    UTickListTestComponent* B = nullptr;
    UTickListTestComponent* C = nullptr;
    UTickListTestComponent* D = nullptr;
};

GF_IMPLEMENT_CLASS(UTickListTestComponent, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(ATickListTestActor, "/Script/FrameworkTest")

class ComponentTickListTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        ASSERT_TRUE(StartEngineOnBareMap());
        Actor = World()->SpawnActor<ATickListTestActor>();
        ASSERT_NE(Actor, nullptr);
        TickLog().clear();
    }
    // Clears first, so the result covers just this one frame; it is a copy that a later tick does
    // not change.
    std::vector<std::string> TickOnce()
    {
        TickLog().clear();
        Tick();
        return TickLog();
    }
    using FNames = std::vector<std::string>;
    ATickListTestActor* Actor = nullptr;
};

// Follows one actor through each change of its components. B leaves and returns to second place,
// not to the end behind D; C, once destroyed, is gone from the list as well as from the log.
TEST_F(ComponentTickListTest, OnlyRegisteredTickingComponentsAreListedAndTickInComponentOrder)
{
    EXPECT_EQ(Actor->GetTickableComponents(), (std::vector<UActorComponent*>{Actor->A, Actor->B, Actor->C}));
    EXPECT_EQ(TickOnce(), (FNames{"A", "B", "C"}));

    Actor->D->RegisterComponent();
    EXPECT_EQ(TickOnce(), (FNames{"A", "B", "C", "D"}));

    Actor->B->UnregisterComponent();
    EXPECT_EQ(TickOnce(), (FNames{"A", "C", "D"}));
    Actor->B->RegisterComponent();
    EXPECT_EQ(TickOnce(), (FNames{"A", "B", "C", "D"})) << "registered again, it takes its place in component order";

    Actor->C->DestroyComponent();
    EXPECT_EQ(TickOnce(), (FNames{"A", "B", "D"}));
    EXPECT_EQ(Actor->GetTickableComponents(), (std::vector<UActorComponent*>{Actor->A, Actor->B, Actor->D}));
}

// A ticks first and removes B while the frame is still going through the components. C must tick
// in that same frame: a removal that shifted the positions under a running index would skip it.
TEST_F(ComponentTickListTest, AComponentDestroyedByAnEarlierTickDoesNotTickAndTheRestStillDo)
{
    Actor->A->DestroyInTick = Actor->B;
    EXPECT_EQ(TickOnce(), (FNames{"A", "C"}));
    // Destroying a component that never ticks leaves the list as it was.
    Actor->A->DestroyInTick = Actor->Mesh;
    // The mesh is destroyed during this frame; the frame after it shows that the list is still
    // right once the mesh has gone.
    EXPECT_EQ(TickOnce(), (FNames{"A", "C"}));
    EXPECT_EQ(TickOnce(), (FNames{"A", "C"}));
}

// Unlike unregistering, disabling needs no new registration to undo: B ticks again in second place
// as soon as it is enabled.
TEST_F(ComponentTickListTest, ADisabledTickIsSkippedWithoutLeavingTheList)
{
    Actor->B->SetComponentTickEnabled(false);
    EXPECT_EQ(TickOnce(), (FNames{"A", "C"}));
    Actor->B->SetComponentTickEnabled(true);
    EXPECT_EQ(TickOnce(), (FNames{"A", "B", "C"}));
}
