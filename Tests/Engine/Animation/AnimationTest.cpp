// The skeletal mesh's pose and parts, montages (sections, links, notifies, end delegates, blends)
// and root motion driving the character's movement.
#include "Shared/EngineFixture.h"
#include "Object/Reflect.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimNotify.h"
#include "Core/Log.h"
#include "Core/LogCapture.h"
#include "Framework/Assets/SkeletalMesh.h"
#include "Framework/Character.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Object/ObjectLoading.h"

#include <string>
#include <vector>

namespace
{
// Plays montages on a flying character with a three-bone mesh and checks, after a counted number
// of frames, where sockets, parts and the actor have gone and which callbacks ran. Most montages
// are assembled in code by the fixture's helpers; the last test loads one from a content file. A
// test notify appends its mark to a global list, which the fixture clears before each test, and
// end delegates append to a local record. Frames are 1/60 s, so 30 ticks are 0.5 s of play.
std::vector<std::string> GNotified;

class UAnimNotify_TestMark : public UAnimNotify
{
    GF_CLASS(UAnimNotify_TestMark, UAnimNotify)
public:
    // Makes Mark settable by name, so the "Mark" key in a notify's JSON properties reaches the
    // field.
    static void StaticReflect(UClass& C) { C.AddProperty("Mark", &UAnimNotify_TestMark::Mark, CPF_Edit); }
    void Notify(USkeletalMeshComponent* MeshComp, UAnimMontage* Animation) override
    {
        // The suffix shows whether the notify was handed a mesh component that has an owner:
        // "first" becomes "first@owner".
        GNotified.push_back(Mark.Str() + (MeshComp && MeshComp->GetOwner() ? "@owner" : "@none"));
    }
    FString Mark;
};
}  // namespace
GF_IMPLEMENT_CLASS(UAnimNotify_TestMark, "/Script/Engine")

namespace
{
struct FEndRecord
{
    std::vector<std::pair<UAnimMontage*, bool>> Ends;
    // The lambda keeps a pointer to this record, so the record must stay alive and in place until
    // the montage has ended.
    FOnMontageEnded Delegate()
    {
        FOnMontageEnded D;
        D.BindLambda([this](UAnimMontage* M, bool bInterrupted) { Ends.emplace_back(M, bInterrupted); });
        return D;
    }
};

class FAnimationTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        GNotified.clear();
        ASSERT_TRUE(StartEngineOnBareMap());
        Mesh = NewObject<USkeletalMesh>(nullptr);
        const auto Bone = [](const char* Name, const char* Parent, const FVector& Location, const char* Shape) {
            FSkeletalBone B;
            B.Name = FName(Name);
            B.Parent = FName(Parent);
            B.Location = Location;
            B.Shape = FName(Shape);
            return B;
        };
        // Each location is relative to the parent, and parents stand before their children. With
        // the actor at Z 500 the hand ends up at (50, 0, 540).
        Mesh->SetBones({Bone("pelvis", "", FVector::ZeroVector, "Cube"), Bone("spine", "pelvis", FVector(0, 0, 40), "Sphere"),
                        Bone("hand", "spine", FVector(50, 0, 0), "")});  // the hand has no part
        Character = World()->SpawnActor<ACharacter>(FVector(0, 0, 500), FRotator::ZeroRotator);
        // Flying keeps gravity from pulling the character down, so the expected heights hold over
        // any number of ticks.
        Character->GetCharacterMovement()->SetMovementMode(MOVE_Flying);
        Character->GetMesh()->SetSkeletalMesh(Mesh);
        Character->GetMesh()->SetAnimInstanceClass(UAnimInstance::StaticClass());
        // Fetched last: the anim instance exists only once the component has been given its class.
        Anim = Cast<UAnimInstance>(Character->GetMesh()->GetAnimInstance());
    }

    // Without blend times the montage takes full effect at once and ends without a fade, which
    // keeps the expected poses and times exact.
    UAnimMontage* MakeMontage(float Length, float BlendIn = 0.f, float BlendOut = 0.f)
    {
        auto* M = NewObject<UAnimMontage>(nullptr);
        M->Length = Length;
        M->BlendInTime = BlendIn;
        M->BlendOutTime = BlendOut;
        return M;
    }

    // A section; Next null runs on, "" ends the montage there, a name links to that section.
    static FMontageSection Section(const char* Name, float Start, const char* Next = nullptr)
    {
        FMontageSection S;
        S.Name = FName(Name);
        S.Start = Start;
        // Next alone can't tell "run on" from "end here", as neither names a section; this flag
        // carries the difference.
        S.bHasNext = Next != nullptr;
        S.Next = Next ? FName(Next) : FName();
        return S;
    }

    void AddNotify(UAnimMontage* M, float Time, const char* Mark)
    {
        FMontageNotifyEvent Event;
        Event.Time = Time;
        Event.ClassName = "AnimNotify_TestMark";
        // The key must match the name under which the notify class registers its property.
        Event.Properties = std::make_shared<const nlohmann::json>(nlohmann::json{{"Mark", Mark}});
        M->Notifies.push_back(Event);
    }

    USkeletalMesh* Mesh = nullptr;
    ACharacter* Character = nullptr;
    UAnimInstance* Anim = nullptr;
};
}  // namespace

TEST_F(FAnimationTest, BonesChainTheirParentsAndPartsFollowThePose)
{
    USkeletalMeshComponent* Comp = Character->GetMesh();
    EXPECT_EQ(Comp->GetNumBones(), 3);
    // The hand hangs 50 cm in front of the spine, 40 cm above the pelvis, at the actor's place.
    EXPECT_NEAR(Comp->GetSocketLocation(FName("hand")).X, 50.0, 1e-3);
    EXPECT_NEAR(Comp->GetSocketLocation(FName("hand")).Z, 540.0, 1e-3);
    // An unknown socket is the component itself.
    EXPECT_NEAR(Comp->GetSocketLocation(FName("tail")).Z, 500.0, 1e-3);
    // Two bones carry a part; the hand draws nothing.
    ASSERT_NE(Comp->GetPartComponent(0), nullptr);
    ASSERT_NE(Comp->GetPartComponent(1), nullptr);
    EXPECT_EQ(Comp->GetPartComponent(2), nullptr);
    EXPECT_EQ(Comp->GetPartComponent(1)->GetAttachParent(), Comp);
    // Parts only draw; with collision they could get in the way of the character that carries
    // them.
    EXPECT_FALSE(Comp->GetPartComponent(1)->IsCollisionEnabled());

    // A montage turning the spine 90° in yaw swings the hand to the side, and the part with it.
    UAnimMontage* Turn = MakeMontage(1.f);
    FMontageBoneTrack Track;
    Track.Bone = FName("spine");
    // A single key holds its rotation for the whole montage. The hand's offset from the spine,
    // (50, 0, 0), turned by 90° becomes (0, 50, 0).
    Track.Keys.resize(1);
    Track.Keys[0].Rotation = FRotator(0, 90, 0);
    Turn->Tracks.push_back(Track);
    EXPECT_FLOAT_EQ(Anim->Montage_Play(Turn), 1.f);
    // The pose is checked after a frame, once the new montage has been evaluated.
    Tick();
    EXPECT_NEAR(Comp->GetSocketLocation(FName("hand")).X, 0.0, 1e-2);
    EXPECT_NEAR(Comp->GetSocketLocation(FName("hand")).Y, 50.0, 1e-2);
    EXPECT_NEAR(Comp->GetPartComponent(1)->GetComponentRotation().Yaw, 90.0, 1e-2);
}

TEST_F(FAnimationTest, PlayReturnsTheLengthOrZeroWhenNothingPlays)
{
    EXPECT_FLOAT_EQ(Anim->Montage_Play(nullptr), 0.f);
    // A montage of zero length is refused just as null is, so callers can take 0 to mean that
    // nothing started.
    EXPECT_FLOAT_EQ(Anim->Montage_Play(MakeMontage(0.f)), 0.f);
    EXPECT_FALSE(Anim->Montage_IsPlaying(nullptr));
    UAnimMontage* M = MakeMontage(0.8f);
    EXPECT_FLOAT_EQ(Anim->Montage_Play(M), 0.8f);
    EXPECT_TRUE(Anim->Montage_IsPlaying(M));
    EXPECT_EQ(Anim->GetCurrentActiveMontage(), M);
}

TEST_F(FAnimationTest, EndDelegateRunsAfterTheBlendOutAndTellsInterruptions)
{
    struct FCase
    {
        const char* Name;
        int32 How;  // 0 run to the end, 1 stop, 2 replaced by another montage
        bool bInterrupted;
    };
    // Only running to the end counts as not interrupted; a stop and a replacement both report
    // true.
    for (const FCase& Case : {FCase{"end", 0, false}, FCase{"stop", 1, true}, FCase{"replace", 2, true}})
    {
        SCOPED_TRACE(Case.Name);
        UAnimMontage* M = MakeMontage(0.5f, 0.f, 0.2f);
        FEndRecord Record;
        FOnMontageEnded D = Record.Delegate();
        ASSERT_GT(Anim->Montage_Play(M), 0.f);
        // Set after Montage_Play, because the delegate belongs to the playing montage and not to
        // the asset.
        Anim->Montage_SetEndDelegate(D, M);
        if (Case.How == 1)
            Anim->Montage_Stop(0.2f, M);
        // At 5 s the replacement outlasts the 73 frames that follow, so its own end can't disturb
        // the case.
        if (Case.How == 2)
            Anim->Montage_Play(MakeMontage(5.f));
        if (Case.How == 0)
            Tick(30);  // 0.5 s: the end is reached, the blend-out begins
        // A montage that is blending out no longer counts as playing, although its delegate is
        // still to come.
        EXPECT_FALSE(Anim->Montage_IsPlaying(M));
        EXPECT_TRUE(Record.Ends.empty()) << "the delegate waits for the blend-out";
        // 13 frames are about 0.217 s, just over the blend-out of 0.2 s.
        Tick(13);  // a little over 0.2 s of blend-out
        ASSERT_EQ(Record.Ends.size(), 1u);
        EXPECT_EQ(Record.Ends[0].first, M);
        EXPECT_EQ(Record.Ends[0].second, Case.bInterrupted);
        Tick(60);
        EXPECT_EQ(Record.Ends.size(), 1u) << "once";
        // Ends the replacement without a blend, so the next case starts with nothing playing.
        Anim->Montage_Stop(0.f);
        Tick();
    }
}

TEST_F(FAnimationTest, NotifiesFireOnceAsThePlayheadPassesThemAndSectionsLinkAndJump)
{
    // Sections: Start [0, 0.5) -> Loop [0.5, 1.0) looping on itself, End [1.0, 1.5).
    UAnimMontage* M = MakeMontage(1.5f);
    // Start has no link and runs on into Loop. Loop links to itself, so End is reached only by a
    // jump.
    M->Sections = {Section("Start", 0.f), Section("Loop", 0.5f, "Loop"), Section("End", 1.0f)};
    AddNotify(M, 0.f, "first");
    AddNotify(M, 0.75f, "loop");
    AddNotify(M, 1.25f, "end");
    ASSERT_GT(Anim->Montage_Play(M), 0.f);
    // A notify at time 0 fires too, though the playhead starts on it rather than crossing it.
    Tick(12);  // 0.2 s
    EXPECT_EQ(GNotified, (std::vector<std::string>{"first@owner"}));
    // 12 + 66 = 78 frames are 1.3 s. The playhead passes 0.75 at 0.75 s, returns to 0.5 at 1.0 s
    // and passes 0.75 again at 1.25 s.
    Tick(66);  // to 1.3 s of play: the loop passed its notify twice, never reaching End
    EXPECT_EQ(GNotified, (std::vector<std::string>{"first@owner", "loop@owner", "loop@owner"}));
    EXPECT_EQ(Anim->Montage_GetCurrentSection(M), FName("Loop"));
    // A jump skips what lies between and runs on from the section's start.
    Anim->Montage_JumpToSection(FName("End"), M);
    EXPECT_NEAR(Anim->Montage_GetPosition(M), 1.0f, 1e-6);
    Anim->Montage_JumpToSection(FName("Nowhere"), M);
    // An unknown section leaves the playhead where it was.
    EXPECT_NEAR(Anim->Montage_GetPosition(M), 1.0f, 1e-6);
    // 20 frames take the playhead from 1.0 to about 1.33, past the notify at 1.25.
    Tick(20);
    EXPECT_EQ(GNotified.back(), "end@owner");
    EXPECT_EQ(GNotified.size(), 4u);
    // 40 frames since the jump are about 0.67 s, more than the 0.5 s that End lasts.
    Tick(20);
    EXPECT_FALSE(Anim->Montage_IsPlaying(M));
    EXPECT_EQ(GNotified.size(), 4u);

    // An empty link ends the montage at that section's end.
    UAnimMontage* Short = MakeMontage(1.f);
    Short->Sections = {Section("A", 0.f, ""), Section("B", 0.5f)};
    AddNotify(Short, 0.75f, "never");
    ASSERT_GT(Anim->Montage_Play(Short), 0.f);
    // 45 frames are 0.75 s: A ended at 0.5 s, while a montage that ran on into B would still be
    // playing.
    Tick(45);
    EXPECT_FALSE(Anim->Montage_IsPlaying(Short));
    EXPECT_EQ(GNotified.size(), 4u);
}

TEST_F(FAnimationTest, RootMotionDrivesTheCharacterAndStopsWithTheMontage)
{
    // 300 cm forward in 0.5 s, the character facing +Y: it moves along +Y; once the montage ends
    // the movement's own braking (made strong here) takes over again.
    Character->SetActorRotation(FRotator(0, 90, 0));
    // The dash moves at 300 / 0.5 = 600 cm/s. This braking takes off about 1667 cm/s per frame, so
    // any speed left over is gone in one frame.
    Character->GetCharacterMovement()->BrakingDecelerationFlying = 100000.f;
    UAnimMontage* Dash = MakeMontage(0.5f);
    // Given in the character's own space: forward is +X here and becomes +Y in the world through
    // the yaw of 90°.
    Dash->RootMotion = {{0.f, FVector::ZeroVector}, {0.5f, FVector(300, 0, 0)}};
    const FVector Start = Character->GetActorLocation();
    ASSERT_GT(Anim->Montage_Play(Dash), 0.f);
    // 0.75 s, which is 0.25 s beyond the dash. Had the speed been kept, the character would drift
    // another 150 cm, far outside the tolerance of 15.
    Tick(45);
    const FVector Moved = Character->GetActorLocation() - Start;
    EXPECT_NEAR(Moved.Y, 300.0, 15.0);
    EXPECT_NEAR(Moved.X, 0.0, 1.0);
    EXPECT_NEAR(Moved.Z, 0.0, 1.0);
}

TEST_F(FAnimationTest, MontageAndMeshLoadFromContentAndBadNotifiesAreSkipped)
{
    WriteContentFile("Anim/AM_Test.json", R"({"Class": "AnimMontage", "Properties": {
        "Length": 1.0, "BlendInTime": 0.1, "BlendOutTime": 0.1,
        "Sections": [{"Name": "Default", "Start": 0}],
        "Tracks": [{"Bone": "spine", "Keys": [{"Time": 0, "Rotation": [0, 0, 0]}, {"Time": 1, "Rotation": [0, 90, 0]}]}],
        "RootMotion": [{"Time": 0, "Location": [0, 0, 0]}, {"Time": 1, "Location": [100, 0, 0]}],
        "Notifies": [{"Time": 0.5, "Class": "AnimNotify_TestMark", "Properties": {"Mark": "half"}},
                     {"Time": 0.6, "Class": "NoSuchNotify"}]}})");
    // The arm names a parent that isn't in the list. The mesh still loads, with the arm hung on
    // bone 0 and a warning logged.
    WriteContentFile("Anim/SK_Test.json", R"({"Class": "SkeletalMesh", "Properties": {"Bones": [
        {"Name": "root", "Shape": "Cube"}, {"Name": "arm", "Parent": "missing", "Location": [0, 10, 0]}]}})");
    // Must exist before the loads, as the warning about the parent is logged while the mesh is
    // read.
    FLogCapture Log;
    auto* M = LoadObject<UAnimMontage>(nullptr, "/Game/Anim/AM_Test.AM_Test");
    auto* Loaded = LoadObject<USkeletalMesh>(nullptr, "/Game/Anim/SK_Test.SK_Test");
    ASSERT_NE(M, nullptr);
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->GetParentIndex(1), 0);
    EXPECT_TRUE(Log.Contains(LogTemp, ELogVerbosity::Warning, "no earlier parent"));
    ASSERT_GT(Anim->Montage_Play(M), 0.f);
    // The unknown notify class is only warned about: the montage plays on and its other notify
    // still fires.
    EXPECT_TRUE(Log.Contains(LogTemp, ELogVerbosity::Warning, "NoSuchNotify"));
    // 40 frames are about 0.67 s, past both notify times, 0.5 and 0.6.
    Tick(40);
    EXPECT_EQ(GNotified, (std::vector<std::string>{"half@owner"}));
    // Root motion is interpolated linearly between keys: a quarter of the way from 0 to 100 is 25.
    EXPECT_NEAR(M->GetRootMotionAt(0.25f).X, 25.0, 1e-4);
}
