// Course tests: a headless engine on an empty map, a course probe that opens the builders to tests,
// and a snapshot of a build (every generated component and every record) to compare builds.
#pragma once

#include "Shared/EngineFixture.h"

#include "GlimmerFen/Level/GlimmerfenCourse.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/PointLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"

#include <sstream>
#include <string>
#include <unordered_map>

// Opens the course's builders and primitives to tests.
class ACourseProbe : public AGlimmerfenCourse
{
    GF_CLASS(ACourseProbe, AGlimmerfenCourse)
public:
    using AGlimmerfenCourse::AddArea;
    using AGlimmerfenCourse::AddCampfire;
    using AGlimmerfenCourse::AddMover;
    using AGlimmerfenCourse::AddPart;
    using AGlimmerfenCourse::AddPivot;
    using AGlimmerfenCourse::AddScatterArea;
    using AGlimmerfenCourse::BaseMaterial;
    using AGlimmerfenCourse::BuildCloud;
    using AGlimmerfenCourse::BuildMushroom;
    using AGlimmerfenCourse::BuildPalm;
    using AGlimmerfenCourse::BuildPineTree;
    using AGlimmerfenCourse::BuildPlankBridge;
    using AGlimmerfenCourse::BuildScatter;
    using AGlimmerfenCourse::BuildTerrace;
    using AGlimmerfenCourse::BuildThornPatch;
};

// Spawns a course of class T in World; it builds at once (BeginPlay) with these settings.
template <class T>
T* SpawnCourseActor(UWorld* World, bool bScenery, const FTransform& Transform, bool bSpawnGameplay)
{
    // Deferred spawning leaves a gap between creating the actor and its BeginPlay. The build runs
    // in BeginPlay, so both flags must be set in that gap; set after FinishSpawning, they would
    // come too late for this build.
    auto* Course = World->SpawnActorDeferred<T>(T::StaticClass(), Transform);
    // A refused spawn is handed on as null, which CourseZonesTest::SetUp turns into a failed
    // assertion.
    if (!Course)
        return nullptr;
    Course->bBuildScenery = bScenery;
    Course->bSpawnGameplay = bSpawnGameplay;
    // Takes the same transform as the deferred spawn, so the course is finished where it was first
    // placed.
    Course->FinishSpawning(Transform);
    return Course;
}

// Starts the engine on a map without actors, so the courses in the world are the ones a test
// spawns. The static helpers read a finished course through its generated components and public
// records, and also work on a plain AGlimmerfenCourse.
class FCourseFixture : public FEngineFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, then the map is written, then the engine starts: StartEngine
        // asks for the map by path, so the file has to exist by then.
        FEngineFixture::SetUp();
        WriteContentFile("Maps/L_CourseTest.json", R"({ "Actors": [] })");
        ASSERT_TRUE(StartEngine("/Game/Maps/L_CourseTest"));
    }

    // Spawns a probe course in the playing world; it builds at once (BeginPlay).
    ACourseProbe* SpawnCourse(bool bScenery = true, const FTransform& Transform = FTransform::Identity, bool bSpawnGameplay = true)
    {
        return SpawnCourseActor<ACourseProbe>(World(), bScenery, Transform, bSpawnGameplay);
    }

    // A course with nothing built, for exercising one builder at a time.
    ACourseProbe* SpawnEmptyCourse(bool bScenery = true)
    {
        // The spawn has already run a whole build, with gameplay on by default. Clear must
        // therefore come before the test calls a builder, or that builder's output would be mixed
        // with the full course.
        ACourseProbe* Course = SpawnCourse(bScenery);
        Course->Clear();
        return Course;
    }

    // Reads the "Color" parameter from the dynamic material in slot 0 of the part.
    static FLinearColor PartColor(const UStaticMeshComponent* Part)
    {
        // Minus one in each channel marks "no colour found". A null part or a material that is not
        // a dynamic instance leaves it untouched, so a caller can tell that case from black.
        FLinearColor C(-1.f, -1.f, -1.f, -1.f);
        if (Part)
            if (auto* M = Cast<UMaterialInstanceDynamic>(Part->GetMaterial(0)))
                M->GetVectorParameterValue(FName("Color"), C);
        return C;
    }

    // The parts (static meshes) among the generated components, in creation order.
    static std::vector<UStaticMeshComponent*> Parts(const AGlimmerfenCourse& Course)
    {
        // Lights, texts and bare pivots fail the cast and are left out. The rest keep their order,
        // which lets tests compare parts index by index.
        std::vector<UStaticMeshComponent*> Out;
        for (USceneComponent* C : Course.GetGenerated())
            if (auto* Part = Cast<UStaticMeshComponent>(C))
                Out.push_back(Part);
        return Out;
    }

    // Counts generated components that are a T or derive from it, since Cast also accepts
    // subclasses.
    template <class T>
    static size_t CountOf(const AGlimmerfenCourse& Course)
    {
        size_t N = 0;
        for (USceneComponent* C : Course.GetGenerated())
            if (Cast<T>(C))
                ++N;
        return N;
    }

    // Everything a build produced, as text: one line per component (class, parent, transform,
    // colour key, collision) and one per record. Two identical builds give identical snapshots.
    static std::string Snapshot(const AGlimmerfenCourse& Course)
    {
        std::ostringstream S;
        // Nine significant digits are enough to tell two different floats apart, while doubles are
        // rounded to that length. The stream's default of six would write 61780.26 as 61780.3 and
        // hide small shifts this far along the course.
        S.precision(9);
        const auto Gen = Course.GetGenerated();
        // Components are written as their position in the generated list. Pointers would differ
        // from one build to the next even when the builds match.
        std::unordered_map<const USceneComponent*, long> Index;
        for (size_t I = 0; I < Gen.size(); ++I)
            Index.emplace(Gen[I], static_cast<long>(I));
        // Gives the list position of a generated component, -1 for the course root and -2 for
        // anything else, such as an unset reference. The negative values cannot clash with a real
        // position.
        auto IndexOf = [&](const USceneComponent* C) -> long {
            if (auto It = Index.find(C); C && It != Index.end())
                return It->second;
            return C == Course.GetCourseRoot() ? -1 : -2;
        };
        // Both writers end with a space, so the next field can follow without its own separator.
        auto V = [&S](const FVector& A) { S << A.X << ',' << A.Y << ',' << A.Z << ' '; };
        auto R = [&S](const FRotator& A) { S << A.Pitch << ',' << A.Yaw << ',' << A.Roll << ' '; };
        // Lines follow creation order, so two builds with the same components in another order
        // give different snapshots.
        for (USceneComponent* C : Gen)
        {
            // The transform is relative, so the parent's index has to stand beside it: the same
            // offset under another pivot is another place.
            S << *C->GetClass()->GetName() << ' ' << IndexOf(C->GetAttachParent()) << ' ';
            V(C->GetRelativeLocation());
            R(C->GetRelativeRotation());
            V(C->GetRelativeScale3D());
            // A part without a dynamic material sends the -1 colour through the key function, so
            // it still writes a value in the colour column.
            if (auto* Part = Cast<UStaticMeshComponent>(C))
                S << GetCourseColorKey(PartColor(Part)) << ' ' << int(Part->GetCollisionEnabledFlag()) << ' ' << Part->CastShadow;
            // Sign text may hold line breaks, so one text component can spread over several lines.
            // Compare snapshots as whole strings rather than by line number.
            if (auto* Text = Cast<UTextRenderComponent>(C))
                S << *Text->GetText().ToString();
            S << '\n';
        }
        // Writes the settings a mover was built with. Progress and Target, which change as gates
        // run, are left out.
        for (const FCourseMover& M : Course.Movers)
        {
            // The type is written as its number, so reordering the enum changes the snapshot text.
            S << "mover " << IndexOf(M.Component.Get()) << ' ' << int(M.Type) << ' ';
            V(M.BaseLocation);
            V(M.MoveOffset);
            R(M.RotateOffset);
            S << M.Period << ' ' << M.Phase << ' ' << M.Id << ' ' << M.Speed << ' ' << IndexOf(M.FloeBody.Get()) << ' ' << IndexOf(M.HammerHead.Get()) << ' '
              << M.HammerRadius << '\n';
        }
        // Each record line starts with its own word, so records of different kinds with equal
        // numbers cannot be mistaken for each other.
        for (const FCourseThornPatch& T : Course.ThornPatches)
        {
            S << "thorns ";
            V(T.Min);
            V(T.Max);
            S << T.Damage << '\n';
        }
        for (const FCourseMushroom& M : Course.Mushrooms)
        {
            S << "mushroom " << IndexOf(M.Cap.Get()) << ' ';
            V(M.Top);
            V(M.LaunchVelocity);
            S << M.Radius << '\n';
        }
        for (const FCourseFireVent& F : Course.FireVents)
        {
            S << "vent " << IndexOf(F.Flame.Get()) << ' ' << IndexOf(F.Light.Get()) << ' ';
            V(F.Location);
            S << F.Phase << ' ' << F.Period << '\n';
        }
        for (const FCourseEnemySpawn& E : Course.EnemySpawns)
        {
            S << "enemy ";
            V(E.Location);
            S << E.Yaw << ' ' << E.bRanged << '\n';
        }
        // Writes the display string of the name, so its text and not its localisation key is
        // compared.
        for (const FCourseCampfire& C : Course.Campfires)
        {
            S << "campfire ";
            V(C.Location);
            S << *C.Name.ToString() << '\n';
        }
        for (const FCourseBreakable& B : Course.Breakables)
        {
            S << "crates ";
            V(B.Location);
            S << B.CratesWide << ' ' << B.CratesHigh << ' ' << B.Health << ' ' << B.MinimumDamage << ' ' << B.bReinforced << '\n';
        }
        // Named R2 because R is the rotator writer above.
        for (const FCourseRuneSwitch& R2 : Course.RuneSwitches)
        {
            S << "rune ";
            V(R2.Location);
            S << R2.GateId << '\n';
        }
        for (const FCourseArea& A : Course.GroundAreas)
        {
            S << "area ";
            V(A.Center);
            S << A.Radius << '\n';
        }
        for (const FVector& F : Course.FireSoundSpots)
        {
            S << "fire ";
            V(F);
            S << '\n';
        }
        return S.str();
    }
};

// Checks each axis by itself, so a failure names the axis that is off, and the test goes on. A
// tolerance of 0.0 asks for exact equality.
inline void ExpectVectorNear(const FVector& A, const FVector& B, double Tolerance = 1e-3)
{
    EXPECT_NEAR(A.X, B.X, Tolerance);
    EXPECT_NEAR(A.Y, B.Y, Tolerance);
    EXPECT_NEAR(A.Z, B.Z, Tolerance);
}

// Alpha is compared too. The default tolerance is far below one step of an 8-bit channel, which is
// about 0.0039.
inline void ExpectColorNear(const FLinearColor& A, const FLinearColor& B, float Tolerance = 1e-4f)
{
    EXPECT_NEAR(A.R, B.R, Tolerance);
    EXPECT_NEAR(A.G, B.G, Tolerance);
    EXPECT_NEAR(A.B, B.B, Tolerance);
    EXPECT_NEAR(A.A, B.A, Tolerance);
}
