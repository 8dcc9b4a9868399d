/*
 * Runs a world frame by frame and checks the order in which actors and components are constructed,
 * begin play, tick and end, along with timers, level travel, attached transforms and map loading.
 * The actor and component classes here append a line to one shared list from their callbacks, and
 * tests drive frames with Tick and then compare that list or look for an entry in it. The list
 * outlives a single test, so it has to be emptied before a test reads it. WorldTest starts on a
 * ready map and spawns actors by hand, while MapLoadTest writes its own JSON content first and
 * starts the engine afterwards.
 */
#include "Shared/EngineFixture.h"

#include "Object/Reflect.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Object/ObjectLoading.h"

#include "Framework/ActorComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/WorldSettings.h"

#include <string>
#include <vector>

namespace
{
// The static is built on first use and then shared by the whole process, so entries stay until
// someone clears them. The order of entries is the order in which the callbacks ran.
std::vector<std::string>& Events()
{
    static std::vector<std::string> E;
    return E;
}
}  // namespace

// Logs its owner's name with ".comp", so a component's tick can be told from the ".tick" its owner
// logs. It needs an owner, since the name is read through GetOwner().
class UTestTickComponent : public UActorComponent
{
    GF_CLASS(UTestTickComponent, UActorComponent)
public:
    UTestTickComponent() { PrimaryComponentTick.bCanEverTick = true; }
    void TickComponent(float, ELevelTick, FActorComponentTickFunction*) override { Events().push_back(GetOwner()->GetName().Str() + ".comp"); }
};

// Logs each of its life-cycle callbacks under its own name. The two flags let a test make the
// actor destroy itself or spawn another actor from inside its tick, where ordering matters most.
class ATestActor : public AActor
{
    GF_CLASS(ATestActor, AActor)
public:
    ATestActor()
    {
        PrimaryActorTick.bCanEverTick = true;
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
        Comp = CreateDefaultSubobject<UTestTickComponent>("Comp");
    }
    // These names are what the map files use under "Properties". Power is registered as editable,
    // so a map can set it; Comp is only visible, and the broken-map cases expect a map that writes
    // it to be refused.
    static void StaticReflect(UClass& C)
    {
        C.AddProperty("Power", &ATestActor::Power, CPF_Edit);
        C.AddProperty("Comp", &ATestActor::Comp, CPF_VisibleAnywhere | CPF_Instanced);
    }

    // The value of Power is part of the entry, so a test can see whether a property was already
    // set when construction ran: "power=1" is the default, any other number was written earlier.
    void OnConstruction(const FTransform&) override { Events().push_back(GetName().Str() + ".construct power=" + std::to_string(Power)); }
    void BeginPlay() override
    {
        Super::BeginPlay();
        Events().push_back(GetName().Str() + ".begin power=" + std::to_string(Power));
    }
    void Tick(float DeltaSeconds) override
    {
        LastDelta = DeltaSeconds;
        // Logged before the flags are acted on, so "Doomed.tick" comes ahead of the
        // "Doomed.destroyed" and "Doomed.end0" entries that Destroy() causes.
        Events().push_back(GetName().Str() + ".tick");
        if (bDestroySelfInTick)
            Destroy();
        if (bSpawnInTick)
        {
            // Cleared before the spawn so that only one "Child" is made. The child starts with its
            // own flag false and spawns nothing in turn.
            bSpawnInTick = false;
            FActorSpawnParameters P;
            P.Name = "Child";
            GetWorld()->SpawnActor<ATestActor>(FVector::ZeroVector, FRotator::ZeroRotator, P);
        }
    }
    void EndPlay(EEndPlayReason::Type Reason) override
    {
        // The reason is logged as its number: the tests expect "end0" after an explicit Destroy
        // and "end1" after level travel.
        Events().push_back(GetName().Str() + ".end" + std::to_string(int(Reason)));
        Super::EndPlay(Reason);
    }
    void Destroyed() override
    {
        Events().push_back(GetName().Str() + ".destroyed");
        Super::Destroyed();
    }

    UTestTickComponent* Comp = nullptr;
    int32 Power = 1;
    float LastDelta = 0;
    bool bDestroySelfInTick = false;
    bool bSpawnInTick = false;
};

// Moves both the actor and its component to a later tick group, so neither runs among the entries
// of a plain ATestActor.
class ATestLateActor : public ATestActor
{
    GF_CLASS(ATestLateActor, ATestActor)
public:
    ATestLateActor()
    {
        PrimaryActorTick.TickGroup = TG_PostUpdateWork;
        // The base constructor has already run and created Comp, so the pointer can be used here.
        // The component has a tick group of its own, which is set separately from the actor's.
        Comp->PrimaryComponentTick.TickGroup = TG_PostUpdateWork;
    }
};

class ATestPawn : public APawn
{
    GF_CLASS(ATestPawn, APawn)
public:
    ATestPawn() { RootComponent = CreateDefaultSubobject<USceneComponent>("Root"); }
};

// Has no component that can tick until its first tick adds one in a later group.
class ATestComponentAdder : public AActor
{
    GF_CLASS(ATestComponentAdder, AActor)
public:
    ATestComponentAdder()
    {
        PrimaryActorTick.bCanEverTick = true;
        RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    }
    void Tick(float) override
    {
        Events().push_back(GetName().Str() + ".tick");
        if (bAdded)
            return;
        // Set on the first tick, so later ticks only log and the actor keeps a single added
        // component.
        bAdded = true;
        auto* Comp = NewObject<UTestTickComponent>(this);
        // The group is chosen before RegisterComponent, so the component joins the world already
        // belonging to the later group and can still run in the frame that adds it.
        Comp->PrimaryComponentTick.TickGroup = TG_PostPhysics;
        Comp->RegisterComponent();
    }
    bool bAdded = false;
};

// Registering the classes lets map files name them: the map tests refer to ATestActor both as
// "TestActor" and as "ATestActor".
GF_IMPLEMENT_CLASS(ATestPawn, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(ATestComponentAdder, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(UTestTickComponent, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(ATestActor, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(ATestLateActor, "/Script/FrameworkTest")

class WorldTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        // Cleared before the engine starts, so nothing from an earlier test is left. The
        // deferred-spawn test depends on this, as it expects an empty list without clearing it
        // again.
        Events().clear();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    }
    // Spawns at the origin with no rotation. The name becomes the prefix of the actor's log
    // entries, and Class has to be ATestActor or a class derived from it.
    ATestActor* Spawn(const char* Name, UClass* Class = ATestActor::StaticClass())
    {
        FActorSpawnParameters P;
        P.Name = Name;
        return World()->SpawnActor<ATestActor>(Class, FVector::ZeroVector, FRotator::ZeroRotator, P);
    }
};

TEST_F(WorldTest, AComponentAddedMidFrameToAnActorWithNoTickingOnesTicksInALaterGroupThatFrame)
{
    FActorSpawnParameters P;
    P.Name = "Adder";
    World()->SpawnActor<ATestComponentAdder>(FVector::ZeroVector, FRotator::ZeroRotator, P);
    Tick();  // first tick of the new actor is next frame
    Events().clear();
    Tick();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Adder.tick", "Adder.comp"})) << "added in pre-physics, ticked in post-physics";
    // On the second frame the actor returns early from its tick, so the one ".comp" entry comes
    // from the component added a frame before and shows that it keeps ticking once per frame.
    Events().clear();
    Tick();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Adder.tick", "Adder.comp"}));
}

TEST_F(WorldTest, TicksByGroupWithComponentsAfterOwnersAndNewActorsNextFrame)
{
    // Late is spawned before Early, the reverse of the expected tick order, so the result can only
    // come from the tick groups and not from the order of spawning.
    Spawn("Late", ATestLateActor::StaticClass());
    ATestActor* Early = Spawn("Early");
    Early->bSpawnInTick = true;
    Events().clear();
    Tick();
    // Child is spawned from within Early's tick, so its construct and begin entries fall between
    // "Early.tick" and "Early.comp". It has no tick entry in this frame.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Early.tick", "Child.construct power=1", "Child.begin power=1", "Early.comp", "Late.tick", "Late.comp"}))
        << "an actor spawned mid-frame begins play at once but first ticks next frame";
    Events().clear();
    Tick();
    // Child now ticks after Early, within the same group, while Late stays last although it was
    // spawned first.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Early.tick", "Early.comp", "Child.tick", "Child.comp", "Late.tick", "Late.comp"}));
}

TEST_F(WorldTest, DeferredSpawnShowsPropertiesToConstructionAndBeginPlay)
{
    // A deferred spawn returns the actor before construction runs, which is why the list is still
    // empty on the next line and Power can be changed in between.
    auto* A = World()->SpawnActorDeferred<ATestActor>(ATestActor::StaticClass(), FTransform(FRotator::ZeroRotator, FVector(10, 0, 0), FVector::OneVector));
    EXPECT_TRUE(Events().empty());
    A->Power = 7;
    // Handing back the actor's own transform keeps the location given at the deferred spawn, which
    // the last check reads as (10, 0, 0).
    A->FinishSpawning(A->GetActorTransform());
    // No name was requested, so the expected entries are built from the one the actor received.
    const std::string Name = A->GetName().Str();
    EXPECT_EQ(Events(), (std::vector<std::string>{Name + ".construct power=7", Name + ".begin power=7"}));
    EXPECT_EQ(A->GetActorLocation(), FVector(10, 0, 0));
}

TEST_F(WorldTest, DestroyIsDeferredSafeInTickAndWeakPointersReadNullAtOnce)
{
    ATestActor* A = Spawn("Doomed");
    ATestActor* B = Spawn("Stays");
    // Both weak pointers are taken while the actor is alive. The one to the component shows that
    // it goes invalid along with its owner.
    TWeakObjectPtr<ATestActor> Weak(A);
    TWeakObjectPtr<UTestTickComponent> WeakComp(A->Comp);
    int32 DestroyedCount = 0;
    A->OnDestroyed.AddLambda([&](AActor*) { ++DestroyedCount; });

    A->bDestroySelfInTick = true;
    Events().clear();
    Tick();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Doomed.tick", "Doomed.destroyed", "Doomed.end0", "Stays.tick", "Stays.comp"}))
        << "destroyed in its own tick: its component no longer ticks";
    EXPECT_EQ(DestroyedCount, 1);
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(WeakComp.IsValid());

    // Doomed is gone from the walk and Stays remains, so exactly one actor of this class is
    // counted.
    int32 Seen = 0;
    for (TActorIterator<ATestActor> It(World()); It; ++It)
        ++Seen;
    EXPECT_EQ(Seen, 1);
    EXPECT_TRUE(B->Destroy());
    EXPECT_TRUE(B->Destroy()) << "destroying twice is harmless";
}

TEST_F(WorldTest, IteratorWalksSpawnOrderAndSkipsActorsBeingDestroyed)
{
    std::vector<ATestActor*> Spawned;
    // Pushed in spawn order, so index 2 is "C".
    for (const char* N : {"A", "B", "C", "D"})
        Spawned.push_back(Spawn(N));
    World()->GetTimerManager().SetTimerForNextTick([] {});
    std::vector<std::string> Order;
    // C is destroyed while the iterator stands on B. The iterator therefore has to check an
    // actor's state as it reaches it; a list of live actors fixed at the start would still return
    // C.
    for (TActorIterator<ATestActor> It(World()); It; ++It)
    {
        Order.push_back(It->GetName().Str());
        if (It->GetName() == "B")
            Spawned[2]->Destroy();  // C, later in the list, is skipped
    }
    EXPECT_EQ(Order, (std::vector<std::string>{"A", "B", "D"}));
}

TEST_F(WorldTest, TimersRunOnDilatedGameTimeStopWhenPausedAndRearmingReplaces)
{
    int32 Fired = 0;
    FTimerHandle Handle;
    FTimerManager& Timers = World()->GetTimerManager();
    // This callback adds 100 and its replacement adds 1, so a first timer that survived the
    // re-arming would show up as 101 instead of 1 in the later check.
    Timers.SetTimer(Handle, [&] { Fired += 100; }, 0.5f);
    Timers.SetTimer(Handle, [&] { ++Fired; }, 1.0f);  // replaces the first

    // With a dilation of 0.5, the 60 frames of 1/60 s below advance game time by 0.5 s, which is
    // only half of the timer's 1 s.
    UGameplayStatics::SetGlobalTimeDilation(World(), 0.5f);
    Tick(60, 1.f / 60.f);  // one real second = half a game second
    EXPECT_EQ(Fired, 0);
    EXPECT_NEAR(World()->GetTimeSeconds(), 0.5, 1e-4);

    UGameplayStatics::SetGamePaused(World(), true);
    Tick(120, 1.f / 60.f);
    EXPECT_EQ(Fired, 0) << "paused: game time and timers stop";
    EXPECT_NEAR(World()->GetTimeSeconds(), 0.5, 1e-4);

    UGameplayStatics::SetGamePaused(World(), false);
    // Dilation is still 0.5, so 61 frames add about 0.508 s to the 0.5 s already run, 1.008 s in
    // all. The one frame beyond the exact 60 keeps rounding from deciding whether the timer fires.
    Tick(61, 1.f / 60.f);
    EXPECT_EQ(Fired, 1);
    EXPECT_FALSE(Timers.IsTimerActive(Handle));
    // Real time counts the frames of all three runs at full length: 60 + 120 + 61 = 241 frames of
    // 1/60 s.
    EXPECT_NEAR(World()->GetRealTimeSeconds(), 241.0 / 60.0, 1e-3) << "real time runs through dilation and pause";

    // A looping timer on the same handle, cleared before a frame runs. If ClearTimer left it
    // active, Fired would rise above 1.
    Timers.SetTimer(Handle, [&] { ++Fired; }, 0.1f, true);
    Timers.ClearTimer(Handle);
    Tick(30);
    EXPECT_EQ(Fired, 1);
}

TEST_F(WorldTest, LifeSpanDestroysAfterGameTimeAndKillZCallsFellOutOfWorld)
{
    // Spawned deferred so that InitialLifeSpan is in place before the actor begins play.
    auto* A = World()->SpawnActorDeferred<ATestActor>(ATestActor::StaticClass(), FTransform::Identity);
    A->InitialLifeSpan = 0.5f;
    A->FinishSpawning(FTransform::Identity);
    TWeakObjectPtr<ATestActor> Weak(A);
    // 25 steps of 0.02 s make 0.5 s, the whole life span, and the actor is still expected to be
    // alive there. Two more steps reach 0.54 s, past the limit.
    Tick(25, 0.02f);
    EXPECT_TRUE(Weak.IsValid());
    Tick(2, 0.02f);
    EXPECT_FALSE(Weak.IsValid());

    APawn* Pawn = World()->SpawnActor<ATestPawn>();
    ASSERT_NE(Pawn, nullptr);
    TWeakObjectPtr<APawn> WeakPawn(Pawn);
    // Placed 10 units below the world's own KillZ, so the check holds whatever height the loaded
    // map sets. The fall is noticed during the next tick, not by the move itself.
    Pawn->SetActorLocation(FVector(0, 0, World()->GetWorldSettings()->KillZ - 10));
    Tick();
    EXPECT_FALSE(WeakPawn.IsValid()) << "the default FellOutOfWorld destroys the pawn";
}

TEST_F(WorldTest, OpenLevelIsDeferredAndAnUnknownMapFallsBackToTheDefault)
{
    ATestActor* A = Spawn("Old");
    TWeakObjectPtr<ATestActor> Weak(A);
    int32 DestroyedCount = 0;
    A->OnDestroyed.AddLambda([&](AActor*) { ++DestroyedCount; });

    // The call only records the request, so A and the current level can still be used until the
    // next Tick carries out the travel.
    UGameplayStatics::OpenLevel(A, FName("L_MainMenu"));
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(A), "L_Play") << "nothing changes until the call returns";
    Tick();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(DestroyedCount, 0) << "level travel is not explicit destruction";
    // Searched for rather than compared as a whole list, since the list also holds the entries
    // from spawning the actor.
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Old.end1"), Events().end()) << "EndPlay with LevelTransition";
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), "L_MainMenu");

    UGameplayStatics::OpenLevel(World(), FName("L_DoesNotExist"));
    // Capture starts after the request and before the tick, so the single message counted comes
    // from the travel and not from the OpenLevel call.
    FLogCapture Log;
    Tick();
    EXPECT_EQ(Log.CountMessage("L_DoesNotExist"), 1);
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), "L_MainMenu");
}

TEST_F(WorldTest, CurrentLevelNameDropsTheStreamingPrefixOnlyWhenAsked)
{
    // The level name starts with exactly this prefix, so by default "PIE_0_L_Play" reads as
    // "L_Play"; passing false returns the map name unchanged.
    World()->SetStreamingLevelsPrefix("PIE_0_");
    World()->SetMapName("PIE_0_L_Play");
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), "L_Play");
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World(), false), "PIE_0_L_Play");
}

TEST_F(WorldTest, SceneComponentsComposeAttachedTransformsAndSkipUnchangedOnes)
{
    ATestActor* A = Spawn("Parent");
    auto* Child = NewObject<USceneComponent>(A, FName("Child"));
    Child->SetupAttachment(A->GetRootComponent());
    Child->RegisterComponent();
    Child->SetRelativeLocation(FVector(100, 0, 0));
    // The parent's 90 degree yaw turns the child's (100, 0, 0) into (0, 100, 0), and the parent's
    // location adds 50 in Z, which gives (0, 100, 50).
    A->SetActorLocationAndRotation(FVector(0, 0, 50), FRotator(0, 90, 0));
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(0, 100, 50), 1e-6));

    // The child's revision is watched through two repeated writes, one to the child itself and one
    // to its parent, so an unchanged parent must not push an update down either.
    const uint64 Revision = Child->GetTransformRevision();
    Child->SetRelativeLocation(FVector(100, 0, 0));
    A->SetActorLocation(FVector(0, 0, 50));
    EXPECT_EQ(Child->GetTransformRevision(), Revision) << "setting the same transform costs nothing";

    // A world location is stored as a relative one: the origin lies 50 below the parent, and the
    // parent's yaw does not affect an offset along Z, so the result is (0, 0, -50).
    Child->SetWorldLocation(FVector(0, 0, 0));
    EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(0, 0, -50), 1e-6));
    // The child's relative rotation is still zero. Read as absolute it becomes the world rotation,
    // and the parent's 90 degrees no longer count.
    Child->SetUsingAbsoluteRotation(true);
    EXPECT_TRUE(Child->GetComponentRotation().Equals(FRotator::ZeroRotator, 1e-6));
}

// Has no set-up of its own: a test writes its content files first, then starts the engine, and
// clears Events() itself if it reads them.
class MapLoadTest : public FEngineFixture
{
};

TEST_F(MapLoadTest, MapFilesSetReflectedPropertiesAndRunContentCalls)
{
    // Strong sets a location, a property and a tag, while Weak gives only its class and name. The
    // begin-play call finds Weak by that name and passes its arguments as a JSON array.
    WriteContentFile("Maps/L_Test.json", R"({
      "WorldSettings": { "KillZ": -1234 },
      "Actors": [
        { "Class": "TestActor", "Name": "Strong", "Location": [1, 2, 3], "Properties": { "Power": 9, "Tags": ["Big"] } },
        { "Class": "ATestActor", "Name": "Weak" }
      ],
      "OnBeginPlay": [ { "Target": "Weak", "Function": "SetLifeSpan", "Args": [0.5] } ]
    })");
    Events().clear();
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Test.L_Test"));
    EXPECT_FLOAT_EQ(World()->GetWorldSettings()->KillZ, -1234.f);
    // The actor's name in the map file is also the name it is found by among the objects the world
    // owns.
    auto* Strong = Cast<ATestActor>(World()->FindOwnedObject("Strong"));
    ASSERT_NE(Strong, nullptr);
    EXPECT_EQ(Strong->GetActorLocation(), FVector(1, 2, 3));
    EXPECT_TRUE(Strong->ActorHasTag("Big"));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Strong.construct power=9"), Events().end()) << "map values are set before construction";
    auto* Weak = Cast<ATestActor>(World()->FindOwnedObject("Weak"));
    ASSERT_NE(Weak, nullptr);
    EXPECT_GT(Weak->GetLifeSpan(), 0.f) << "the map's begin-play call ran";
}

TEST_F(MapLoadTest, BrokenMapsFailWithAReasonNamingTheFileAndTheProblem)
{
    struct FCase
    {
        // Serves as the file name, as the argument to LoadMap and as text the error has to
        // contain.
        const char* Map;
        const char* Text;
        // A part of the expected message, not the whole of it, so the wording around it may
        // differ.
        const char* Reason;
    };
    // Each row breaks one thing. "element 1" counts from zero and means the second number, 1e39,
    // which is beyond the range of a float (about 3.4e38). The scale row uses the raw-string
    // delimiter "json" because its text contains a closing parenthesis followed by a quote, which
    // would end a plain raw string early.
    const FCase Cases[] = {
        {"L_BadClass", R"({"Actors": [{"Class": "NoSuchActor"}]})", "unknown actor class 'NoSuchActor'"},
        {"L_BadProperty", R"({"Actors": [{"Class": "TestActor", "Properties": {"Pwer": 3}}]})", "no property 'Pwer'"},
        {"L_BadValue", R"({"Actors": [{"Class": "TestActor", "Properties": {"Power": "lots"}}]})", "'lots' is not a number"},
        {"L_BadJson", R"({"Actors": [)", "not a valid map file"},
        {"L_BadTransform", R"({"Actors": [{"Class": "TestActor", "Location": [1]}]})", "Location"},
        {"L_BadComponent", R"({"Actors": [{"Class": "StaticMeshActor", "Components": {"Nope": {}}}]})", "no component 'Nope'"},
        {"L_BadComponentClass", R"({"Actors": [{"Class": "StaticMeshActor", "AddComponents": [{"Class": "NoSuchComponent"}]}]})",
         "unknown component class 'NoSuchComponent'"},
        {"L_BadComponentValue", R"({"Actors": [{"Class": "StaticMeshActor", "Components": {"StaticMeshComponent0": {"StaticMesh": 3}}}]})",
         "component 'StaticMeshComponent0'"},
        // What only the constructor may set is refused, with the actor and the property named.
        {"L_ReadOnlyNull", R"({"Actors": [{"Class": "TestActor", "Name": "Ro", "Properties": {"Comp": null}}]})",
         "'Ro' (TestActor): property 'Comp' of TestActor is not editable"},
        {"L_ReadOnlyNone", R"({"Actors": [{"Class": "TestActor", "Properties": {"Comp": "None"}}]})", "property 'Comp' of TestActor is not editable"},
        // Numbers that are not finite, or do not fit a float, are refused wherever the file gives them.
        {"L_NanKillZ", R"({"WorldSettings": {"KillZ": "nan"}})", "WorldSettings: property 'KillZ': nan is not a finite number"},
        {"L_InfDilation", R"({"WorldSettings": {"TimeDilation": "inf"}})", "inf is not a finite number"},
        {"L_HugeFloat", R"({"WorldSettings": {"KillZ": 1e300}})", "is not a finite number"},
        {"L_NanInt", R"({"Actors": [{"Class": "TestActor", "Properties": {"Power": "-nan"}}]})", "is not a finite number"},
        {"L_HugeLocation", R"({"Actors": [{"Class": "TestActor", "Location": [0, 1e39, 0]}]})", "element 1 is not a finite number"},
        {"L_NanScale", R"json({"Actors": [{"Class": "TestActor", "Scale": "(X=nan,Y=1,Z=1)"}]})json", "is not a finite number"},
        // A name with a line break reaches the log escaped.
        {"L_ForgedName", "{\"Actors\": [{\"Class\": \"TestActor\", \"Properties\": {\"Pwer\\nLogMap: Error: forged\": 1}}]}",
         "no property 'Pwer\\nLogMap: Error: forged'"},
    };
    for (const FCase& Case : Cases)
        WriteContentFile(std::string("Maps/") + Case.Map + ".json", Case.Text);
    // Starts on a map that loads, so there is a current level that must still be in place after
    // each failure.
    ASSERT_TRUE(StartEngine("L_Play"));
    for (const FCase& Case : Cases)
    {
        FString Error;
        EXPECT_FALSE(Engine->LoadMap(Case.Map, Error)) << Case.Map;
        EXPECT_TRUE(Error.Contains(Case.Map)) << Error;
        EXPECT_TRUE(Error.Contains(Case.Reason)) << Error;
        EXPECT_EQ(World()->GetMapName(), "L_Play") << "a broken map leaves the current level in place";
    }
    // Names that climb out of the maps folder, are absolute, or climb after a valid map name. Only
    // the refusal is checked here, not the text of the error.
    FString Error;
    for (const char* Unsafe : {"../Config/DefaultEngine", "/etc/passwd", "L_Play/../../x"})
        EXPECT_FALSE(Engine->LoadMap(Unsafe, Error)) << Unsafe;
}

TEST_F(MapLoadTest, DeeplyNestedOrOversizedMapsAreRefusedBeforeTheyAreParsed)
{
    // Begin-play arguments nested 90,000 deep once overflowed the stack; 64 levels is the limit.
    const auto Nested = [](int32 Depth) { return std::string(size_t(Depth), '[') + std::string(size_t(Depth), ']'); };
    WriteContentFile("Maps/L_Deep.json", R"({"OnBeginPlay": [{"Target": "GameMode", "Function": "F", "Args": )" + Nested(90000) + "}]}");
    // The arguments sit inside the root object, the OnBeginPlay array and the call object, so 60
    // nested arrays reach a depth of 63, just within the limit of 64.
    WriteContentFile("Maps/L_DeepEnough.json", R"({"OnBeginPlay": [{"Target": "GameMode", "Function": "F", "Args": )" + Nested(60) + "}]}");
    // A sparse file just over the limit: refused before a byte of it is read.
    WriteContentFile("Maps/L_Big.json", "{}");
    // resize_file needs an existing file, which is why a small one is written first. One byte over
    // the maximum is the smallest size that has to be refused.
    std::filesystem::resize_file(TempContent / "Maps/L_Big.json", FPaths::MaxMapFileBytes + 1);
    ASSERT_TRUE(StartEngine("L_Play"));
    FString Error;
    EXPECT_FALSE(Engine->LoadMap("L_Deep", Error));
    EXPECT_TRUE(Error.Contains("L_Deep.json: not a valid map file (nested deeper than 64 levels)")) << Error;
    EXPECT_FALSE(Engine->LoadMap("L_Big", Error));
    EXPECT_TRUE(Error.Contains("L_Big.json: cannot be read: it is too large")) << Error;
    // Tried last, because a load that succeeds replaces the L_Play level that the two refusals
    // leave in place.
    EXPECT_TRUE(Engine->LoadMap("L_DeepEnough", Error)) << Error;
}

// The world settings actor lives as long as the world: a map that gives it a life span once freed
// the actor the world reads every tick (a use after free under the sanitizer build).
TEST_F(MapLoadTest, WorldSettingsOutliveALifeSpanAndADestroyCall)
{
    // The life span is far shorter than the ten frames run below, so it runs out while the world
    // is still ticking.
    WriteContentFile("Maps/L_ShortLived.json", R"({
      "WorldSettings": { "InitialLifeSpan": 0.001, "KillZ": -777 },
      "OnBeginPlay": [ { "Target": "PlayerPawn", "Function": "Destroy" } ]
    })");
    ASSERT_TRUE(StartEngine("L_ShortLived"));
    AWorldSettings* Settings = World()->GetWorldSettings();
    ASSERT_NE(Settings, nullptr);
    FLogCapture Log;
    Tick(10);
    // Destroy returns false here to report the refusal, while for an ordinary actor it returns
    // true even on a second call.
    EXPECT_FALSE(Settings->Destroy());
    Tick(2);
    // The settings are fetched again from the world, and the KillZ check then shows that they
    // still hold the value from the map and were not replaced by a default object.
    ASSERT_TRUE(IsValid(World()->GetWorldSettings()));
    EXPECT_FLOAT_EQ(World()->GetWorldSettings()->KillZ, -777.f);
    EXPECT_TRUE(Log.ContainsMessage("cannot be destroyed"));
}

// Parts made on an actor after its Destroy never join the world: they would stay in the physics
// scene after the actor is freed.
TEST_F(WorldTest, ComponentsMadeOnAnActorBeingDestroyedAreNeverRegistered)
{
    ATestActor* Actor = Spawn("Doomed");
    // Destruction is deferred, so the actor can still serve as the owner of a new component until
    // the world next ticks.
    ASSERT_TRUE(Actor->Destroy());
    auto* Late = NewObject<UStaticMeshComponent>(Actor);
    Late->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
    Late->RegisterComponent();
    EXPECT_FALSE(Late->IsRegistered());
    TWeakObjectPtr<UStaticMeshComponent> WeakLate(Late);
    // The component was never registered, yet it still belongs to the actor and has to go away
    // with it.
    Tick(2);
    EXPECT_FALSE(WeakLate.IsValid());
}

TEST_F(MapLoadTest, MapsSetComponentValuesAndAddMovers)
{
    WriteContentFile("Materials/M_Test.json", R"({"Class": "Material", "Properties": {"VectorParameters": [{"Name": "Color", "Value": [0, 1, 0, 1]}]}})");
    // "Components" sets values on a part the actor class already has, found by its name, while
    // "AddComponents" creates a new one. The mover gets two control points 100 units apart and a
    // duration of 1 s.
    WriteContentFile("Maps/L_Parts.json", R"({
      "Actors": [
        { "Class": "StaticMeshActor", "Name": "Lift", "Location": [0, 0, 0],
          "Components": { "StaticMeshComponent0": { "StaticMesh": "/Engine/BasicShapes/Cube.Cube",
                                                    "OverrideMaterials": ["/Game/Materials/M_Test"] } },
          "AddComponents": [ { "Class": "InterpToMovementComponent", "Name": "Mover",
                               "Properties": { "Duration": 1, "BehaviourType": "PingPong",
                                               "ControlPoints": [ { "PositionControlPoint": [0, 0, 0] },
                                                                  { "PositionControlPoint": [100, 0, 0] } ] } } ] }
      ]
    })");
    ASSERT_TRUE(StartEngine("L_Parts"));
    auto* Lift = Cast<AStaticMeshActor>(World()->FindOwnedObject("Lift"));
    ASSERT_NE(Lift, nullptr);
    UStaticMeshComponent* Mesh = Lift->GetStaticMeshComponent();
    EXPECT_EQ(Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
    FLinearColor Color;
    ASSERT_NE(Mesh->GetMaterial(0), nullptr);
    ASSERT_TRUE(Mesh->GetMaterial(0)->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor(0, 1, 0, 1));
    // The map gives no collision profile, so this one comes from the actor's defaults and must
    // survive the other values being set on the same component.
    EXPECT_EQ(Mesh->GetCollisionProfileName(), FName("BlockAll"));

    // Ping-pong over 1 s each way, along the control points.
    const struct
    {
        // Counted from the end of the previous step, not from the start.
        int32 Frames;
        double X;
    } Steps[] = {{30, 50}, {30, 100}, {30, 50}, {30, 0}, {15, 25}};
    // The steps end at 0.5, 1, 1.5, 2 and 2.25 s. The lift reaches 100 at 1 s, is back at 0 at 2
    // s, and a quarter of a second into the next trip stands at 25, which shows that the motion
    // repeats.
    for (const auto& Step : Steps)
    {
        Tick(Step.Frames, 1.f / 60.f);
        EXPECT_NEAR(Lift->GetActorLocation().X, Step.X, 0.01) << "after " << World()->GetTimeSeconds() << " s";
    }
}
