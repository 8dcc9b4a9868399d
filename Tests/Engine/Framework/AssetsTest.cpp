/*
 * Tests for asset loading, the built-in shapes, content files and dynamic material instances, run
 * against the engine's real, process-wide asset manager. Loads go through LoadObject or
 * FAssetManager, and the results are checked by pointer identity, by property values and by the
 * log lines an FLogCapture collects. Because found assets and missed paths are both remembered for
 * the life of the process, NextRunNumber feeds names and folders that no earlier run has used. The
 * file-based tests point the content directory at a temporary folder before they load anything,
 * and put the old directory back afterwards.
 */
#include "Core/LogCapture.h"
#include "Object/Reflect.h"
#include "Core/Paths.h"
#include "Framework/Assets/AssetManager.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/Material.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/StaticMesh.h"
#include "Object/ObjectLoading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

// A content class with a few reflected properties of the kinds asset files set.
class UAssetsTestFixture : public UObject
{
    GF_CLASS(UAssetsTestFixture, UObject)
public:
    // The strings registered here are the keys a JSON file uses under "Properties". A key that
    // isn't registered, such as "NoSuchProperty" in a later test, gives a warning and leaves the
    // object as it was.
    static void StaticReflect(UClass& C)
    {
        C.AddProperty("Speed", &UAssetsTestFixture::Speed, CPF_Edit);
        C.AddProperty("Count", &UAssetsTestFixture::Count, CPF_Edit);
        C.AddProperty("Label", &UAssetsTestFixture::Label, CPF_Edit);
        C.AddProperty("Mesh", &UAssetsTestFixture::Mesh, CPF_Edit);
        C.AddProperty("Other", &UAssetsTestFixture::Other, CPF_Edit);
    }

    // The initial values are part of the tests: a rejected "Speed" has to leave 1 here and a
    // rejected "Mesh" has to leave null, so changing a default changes what those tests expect.
    float Speed = 1.f;
    int32 Count = 0;
    FString Label = "default";
    UStaticMesh* Mesh = nullptr;
    // Typed as plain UObject so that two fixture assets can point at each other in the cycle test.
    UObject* Other = nullptr;
};

// The JSON files below name this class "AssetsTestFixture", without the leading U.
GF_IMPLEMENT_CLASS(UAssetsTestFixture, "/Script/EngineTests")

namespace
{
// Paths resolve once per process, so every test below uses paths of its own, fresh on every run
// of the test (a repeated run in the same process must not see the first run's objects).
int32 NextRunNumber()
{
    // The count is shared by every caller in the process, so the numbers one test sees across
    // repeated runs rise but need not be consecutive. The first value handed out is 1.
    static int32 Runs = 0;
    return ++Runs;
}

// Not a quiet load, so a missing mesh is also logged.
UStaticMesh* LoadMesh(const char* Path) { return LoadObject<UStaticMesh>(nullptr, Path); }

// Signed volume enclosed by the triangles: positive when they all face outward, and equal to the
// solid's volume only when the surface is closed.
double EnclosedVolume(const FStaticMeshGeometry& G)
{
    double Volume = 0.0;
    // Each triangle forms a tetrahedron with the origin, of signed volume A.(BxC)/6, and the parts
    // outside the solid cancel out. On the 100 cm cube a triangle covering half a face has area
    // 5000 and lies 50 from the origin, giving 5000 x 50 / 3 = 83333.3, and twelve of them add up
    // to 1000000. The I + 2 test keeps a leftover index or two from reading past the end.
    for (size_t I = 0; I + 2 < G.Indices.size(); I += 3)
    {
        const FVector& A = G.Vertices[G.Indices[I]].Position;
        const FVector& B = G.Vertices[G.Indices[I + 1]].Position;
        const FVector& C = G.Vertices[G.Indices[I + 2]].Position;
        Volume += (A | (B ^ C)) / 6.0;
    }
    return Volume;
}

// One row of the table below: the asset to load and the box, collision shape and volume its mesh
// must have.
struct FShapeCase
{
    const char* Path;
    FVector Min, Max;
    EMeshCollisionShape Collision;
    // Both limits are exclusive, since the test compares with greater-than and less-than. A solid
    // of exactly the ideal volume would fail, except for the cube, whose range is widened by 1 on
    // each side.
    double MinVolume, MaxVolume;  // cm^3: the faceted solid sits inside the ideal one
};

constexpr double Cube = 100.0 * 100.0 * 100.0;
// About 523598.8 for the sphere and 785398.2 for the cylinder. These stay above ShapeCases because
// the table reads them while it is being initialised, and namespace-scope variables in one source
// file are initialised in the order they are written.
const double IdealSphere = 4.0 / 3.0 * PI * 50.0 * 50.0 * 50.0;
const double IdealCylinder = PI * 50.0 * 50.0 * 100.0;

// A cone fills a third of its cylinder, so its range is about 259181 to 261799. For the chamfered
// cube the bevels take 12 x 12.5 x 90 = 13500 and the corners less than 8 x 125 = 1000, which
// leaves a range of 985500 to 986500.
const FShapeCase ShapeCases[] = {
    // path                   min                     max                  collision                          volume range
    {BasicShapeCubePath,     FVector(-50, -50, -50), FVector(50, 50, 50), EMeshCollisionShape::Box,        Cube - 1.0, Cube + 1.0},
    {BasicShapeSpherePath,   FVector(-50, -50, -50), FVector(50, 50, 50), EMeshCollisionShape::Sphere,     0.97 * IdealSphere, IdealSphere},
    {BasicShapeCylinderPath, FVector(-50, -50, -50), FVector(50, 50, 50), EMeshCollisionShape::Cylinder,   0.99 * IdealCylinder, IdealCylinder},
    {BasicShapeConePath,     FVector(-50, -50, -50), FVector(50, 50, 50), EMeshCollisionShape::ConvexHull, 0.99 * IdealCylinder / 3.0, IdealCylinder / 3.0},
    // The 12 bevels take 12 x (5 x 5 / 2) x 90; the 8 corner cuts take less than 5 x 5 x 5 each.
    {ChamferCubePath,        FVector(-50, -50, -50), FVector(50, 50, 50), EMeshCollisionShape::ConvexHull, Cube - 13500.0 - 8 * 125.0, Cube - 13500.0},
};

// Runs the same checks over every row of ShapeCases. The cheap structural checks come first and
// use ASSERT where a later loop depends on them, because that loop indexes the arrays without
// checking again.
TEST(BasicShapesTest, EveryShapeIsAClosedOutwardSurfaceOfTheEngineDimensions)
{
    // Loaded once up front so that each mesh's material slot can be compared with it by pointer,
    // which proves the shapes share one material object.
    UMaterialInterface* BasicMaterial = LoadObject<UMaterialInterface>(nullptr, BasicShapeMaterialPath);
    ASSERT_NE(BasicMaterial, nullptr);
    for (const FShapeCase& Case : ShapeCases)
    {
        SCOPED_TRACE(Case.Path);
        UStaticMesh* Mesh = LoadMesh(Case.Path);
        ASSERT_NE(Mesh, nullptr);
        const FStaticMeshGeometry& G = Mesh->GetGeometry();

        const FBox Box = Mesh->GetBoundingBox();
        // The corners of a box that holds no points mean nothing, so validity is asserted before
        // Min and Max are compared.
        ASSERT_TRUE(Box.IsValid);
        EXPECT_TRUE(Box.Min.Equals(Case.Min, 1e-9)) << *Box.Min.ToString();
        EXPECT_TRUE(Box.Max.Equals(Case.Max, 1e-9)) << *Box.Max.ToString();
        // The bounds are half sizes: a box from -50 to 50 gives 50 on each axis.
        EXPECT_TRUE(Mesh->GetBounds().Equals(FVector(50.0), 1e-9));

        ASSERT_FALSE(G.Indices.empty());
        EXPECT_EQ(G.Indices.size() % 3, 0u);
        // An index past the vertex array has to end the test here, because the triangle loop and
        // EnclosedVolume use each index directly.
        for (const uint32 Index : G.Indices)
            ASSERT_LT(Index, G.Vertices.size());

        for (const FStaticMeshVertex& V : G.Vertices)
        {
            // Unit length is checked before direction, so the dot products below can be read as
            // plain signs with no tiny or zero normal hiding behind them.
            EXPECT_NEAR(V.Normal.Size(), 1.0, 1e-9);
            // Every shape is convex around its pivot, so an outward normal points away from it.
            EXPECT_GT(V.Normal | V.Position, 0.0) << *V.Position.ToString() << " normal " << *V.Normal.ToString();
            EXPECT_GE(V.UV.X, 0.0);
            EXPECT_LE(V.UV.X, 1.0);
            EXPECT_GE(V.UV.Y, 0.0);
            EXPECT_LE(V.UV.Y, 1.0);
        }
        for (int32 T = 0; T < G.GetNumTriangles(); ++T)
        {
            // The face vector's length shrinks to zero along with the triangle's area, so a
            // near-zero size means that corners coincide or lie on one line. Such a triangle has
            // no facing, and the sign tests below would tell nothing about it.
            const FVector Face = G.GetTriangleFaceVector(T);
            ASSERT_GT(Face.Size(), 1e-6) << "degenerate triangle " << T;
            const FStaticMeshVertex& A = G.Vertices[G.Indices[3 * T]];
            const FStaticMeshVertex& B = G.Vertices[G.Indices[3 * T + 1]];
            const FStaticMeshVertex& C = G.Vertices[G.Indices[3 * T + 2]];
            // The winding and the vertex normals agree, and both face away from the centre.
            EXPECT_GT(Face | (A.Normal + B.Normal + C.Normal), 0.0) << "triangle " << T;
            // The sum of the corners is three times the triangle's centre. Skipping the division
            // leaves the sign of the dot product unchanged.
            EXPECT_GT(Face | (A.Position + B.Position + C.Position), 0.0) << "triangle " << T;
        }
        // The per-triangle checks can't notice a hole. A missing triangle lowers this total, and
        // on the cube even one would take away 83333, far outside the allowed 1.
        const double Volume = EnclosedVolume(G);
        EXPECT_GT(Volume, Case.MinVolume);
        EXPECT_LT(Volume, Case.MaxVolume);

        EXPECT_EQ(Mesh->GetCollision().Shape, Case.Collision);
        EXPECT_EQ(Mesh->GetNumMaterials(), 1);
        EXPECT_EQ(Mesh->GetMaterial(0), BasicMaterial);
        // Slot 1 is one past the only material, and asking for it has to give null.
        EXPECT_EQ(Mesh->GetMaterial(1), nullptr);
    }
}

// Checks exact radii and heights, which the bounding boxes alone don't settle: a cube also fits a
// box from -50 to 50.
TEST(BasicShapesTest, RoundShapesHaveTheirRadiusAndHeight)
{
    const UStaticMesh* Sphere = LoadMesh(BasicShapeSpherePath);
    ASSERT_NE(Sphere, nullptr);
    for (const FStaticMeshVertex& V : Sphere->GetGeometry().Vertices)
        EXPECT_NEAR(V.Position.Size(), 50.0, 1e-9);
    // Fine enough to look round: no facet sinks more than a centimetre below the surface.
    const FStaticMeshGeometry& SG = Sphere->GetGeometry();
    // Stepping by three without a remainder check relies on the index count being a multiple of
    // three, which the test above verifies.
    for (size_t I = 0; I < SG.Indices.size(); I += 3)
    {
        // The average of three corners lies in the flat facet, so its distance from the centre
        // shows how far the facet dips. With the corners at radius 50, an equilateral facet with
        // edges of about 17.2 cm would sit at sqrt(2500 - 99) = 49 and just reach the limit.
        const FVector Centroid = (SG.Vertices[SG.Indices[I]].Position + SG.Vertices[SG.Indices[I + 1]].Position + SG.Vertices[SG.Indices[I + 2]].Position) / 3.0;
        EXPECT_GT(Centroid.Size(), 49.0);
    }
    EXPECT_NEAR(Sphere->GetCollision().Radius, 50.0, 1e-9);

    const UStaticMesh* Cylinder = LoadMesh(BasicShapeCylinderPath);
    ASSERT_NE(Cylinder, nullptr);
    // Every vertex is on a cap's plane, either on the rim or at the cap's centre.
    for (const FStaticMeshVertex& V : Cylinder->GetGeometry().Vertices)
    {
        EXPECT_NEAR(FMath::Abs(V.Position.Z), 50.0, 1e-9) << *V.Position.ToString();
        // Size2D leaves Z out, so this is the distance from the vertical axis.
        const double Radial = V.Position.Size2D();
        EXPECT_TRUE(FMath::IsNearlyEqual(Radial, 50.0, 1e-9) || FMath::IsNearlyEqual(Radial, 0.0, 1e-9)) << *V.Position.ToString();
    }
    EXPECT_NEAR(Cylinder->GetCollision().Radius, 50.0, 1e-9);
    EXPECT_NEAR(Cylinder->GetCollision().HalfHeight, 50.0, 1e-9);

    // The cone stands on its base: rim of radius 50 at Z = -50, apex on the axis at Z = +50.
    const UStaticMesh* Cone = LoadMesh(BasicShapeConePath);
    ASSERT_NE(Cone, nullptr);
    // A maximum is kept because base vertices may also lie at the centre, with radius 0. Starting
    // from 0 means that a cone with no base vertices fails the check after the loop.
    double RimRadius = 0.0;
    for (const FStaticMeshVertex& V : Cone->GetGeometry().Vertices)
    {
        // The small margin keeps a base vertex that rounding has lifted a hair above -50 from
        // being taken for the apex.
        if (V.Position.Z > -50.0 + 1e-9)
        {
            EXPECT_NEAR(V.Position.Z, 50.0, 1e-9) << "only the apex is above the base";
            EXPECT_NEAR(V.Position.Size2D(), 0.0, 1e-9);
        }
        else
            RimRadius = FMath::Max(RimRadius, V.Position.Size2D());
    }
    EXPECT_NEAR(RimRadius, 50.0, 1e-9);
    const std::vector<FVector>& Hull = Cone->GetCollision().HullPoints;
    // An empty hull has no corners worth comparing, so the test ends here rather than building a
    // box from nothing.
    ASSERT_FALSE(Hull.empty());
    EXPECT_TRUE(FBox(Hull).Min.Equals(FVector(-50.0), 1e-9));
    EXPECT_TRUE(FBox(Hull).Max.Equals(FVector(50.0), 1e-9));
}

// Checks the position of each vertex, then that the collision hull contains the same points.
TEST(BasicShapesTest, ChamferCubeBevelsEveryEdgeAndCollidesAsItsHull)
{
    const UStaticMesh* Chamfer = LoadMesh(ChamferCubePath);
    ASSERT_NE(Chamfer, nullptr);
    // Bevelled: a vertex touches exactly one face plane of the 100 cm cube, 5 cm in from its edges.
    for (const FStaticMeshVertex& V : Chamfer->GetGeometry().Vertices)
    {
        // Counts the axes on which the vertex reaches a face plane. (50, 45, -45) counts 1 and
        // passes, while (50, 50, 45), a point on an edge that was left sharp, counts 2 and fails.
        int32 OnFace = 0;
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            const double A = FMath::Abs(V.Position[Axis]);
            if (FMath::IsNearlyEqual(A, 50.0, 1e-9))
                ++OnFace;
            else
                EXPECT_NEAR(A, 45.0, 1e-9) << *V.Position.ToString();
        }
        EXPECT_EQ(OnFace, 1) << *V.Position.ToString();
    }
    // The hull holds every drawn vertex.
    const FStaticMeshCollision& Collision = Chamfer->GetCollision();
    ASSERT_EQ(Collision.Shape, EMeshCollisionShape::ConvexHull);
    for (const FStaticMeshVertex& V : Chamfer->GetGeometry().Vertices)
    {
        // Each vertex is searched for among all hull points with a tolerance, so neither order nor
        // number has to match. Hull points that no vertex uses would go unnoticed.
        bool bFound = false;
        for (const FVector& P : Collision.HullPoints)
            bFound = bFound || P.Equals(V.Position, 1e-9);
        EXPECT_TRUE(bFound) << *V.Position.ToString();
    }
}

TEST(BasicShapesTest, BasicShapeMaterialIsWhiteByDefault)
{
    const UMaterial* Material = LoadObject<UMaterial>(nullptr, BasicShapeMaterialPath);
    ASSERT_NE(Material, nullptr);
    FLinearColor Color;
    // Asked for in lower case here and as "Color" in later tests of the same material. Both have
    // to find the parameter, since names match regardless of case.
    ASSERT_TRUE(Material->GetVectorParameterValue(FName("color"), Color));
    EXPECT_EQ(Color, FLinearColor::White);
    // A plain material ends the parent chain, so its base is itself. Instances walk up to this
    // same object.
    EXPECT_EQ(Material->GetBaseMaterial(), Material);
}

// ------------------------------------------------------------------------------------------------

TEST(AssetManagerTest, EveryFormOfAPathGivesTheSameSharedObject)
{
    // This local mesh pointer hides the volume constant of the same name inside this test.
    UStaticMesh* Cube = LoadMesh(BasicShapeCubePath);
    ASSERT_NE(Cube, nullptr);
    // The forms cover a full path, one without the object name, one in different case, one wrapped
    // in a class name and quotes, and the engine's own spelling.
    const FString Forms[] = {
        "/Engine/BasicShapes/Cube.Cube",
        "/Engine/BasicShapes/Cube",
        "/engine/basicshapes/CUBE.cube",
        "StaticMesh'/Engine/BasicShapes/Cube.Cube'",
        Cube->GetPathName(),  // how a reference to it is written out
    };
    for (const FString& Form : Forms)
    {
        SCOPED_TRACE(*Form);
        EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, Form), Cube);
        // LoadObject and the manager's own call have to reach the same cached object, even when
        // the caller asks only for a UObject.
        EXPECT_EQ(FAssetManager::Get().LoadAsset<UObject>(Form), Cube);
    }
    // The path reported is the full form with the original case, whichever form the asset was
    // loaded by.
    EXPECT_EQ(FAssetManager::Get().GetAssetPath(Cube), "/Engine/BasicShapes/Cube.Cube");
    // Owned by its package under the asset package, so nothing else frees it.
    ASSERT_NE(Cube->GetOuter(), nullptr);
    EXPECT_EQ(Cube->GetOuter()->GetOuter(), FAssetManager::Get().GetAssetPackage());
}

TEST(AssetManagerTest, MissesAreNullQuietWhenAskedAndReportedOtherwise)
{
    // Four different ways to miss: an unknown built-in, a known package with the wrong object
    // name, a content file that doesn't exist, and a root other than /Engine and /Game.
    const char* const Missing[] = {
        "/Engine/BasicShapes/Pyramid.Pyramid",
        "/Engine/BasicShapes/Cube.NotTheCube",
        "/Game/NoSuchFolder/NoSuchAsset",
        "/Plugin/Whatever/Thing",
    };
    for (const char* Path : Missing)
    {
        SCOPED_TRACE(Path);
        {
            // The inner block ends this capture before the second one starts, so the lines of the
            // quiet load and the reporting load are counted apart.
            FLogCapture Capture;
            EXPECT_EQ(LoadObject<UObject>(nullptr, Path, /*bQuiet=*/true), nullptr);
            // The message after the comparison is evaluated only when the check fails, and then at
            // least one line exists, so index 0 is valid.
            EXPECT_TRUE(Capture.Lines().empty()) << *Capture.Lines()[0].Message;
        }
        FLogCapture Capture;
        EXPECT_EQ(LoadObject<UObject>(nullptr, Path), nullptr);
        // The quiet load above has already missed this path. The report is still expected here, so
        // a remembered miss must not swallow the message of a later caller who wants it.
        EXPECT_EQ(Capture.CountMessage(Path), 1);
    }

    // The right path as the wrong class is a miss too, and quiet stays quiet.
    FLogCapture Capture;
    EXPECT_EQ(LoadObject<UMaterial>(nullptr, BasicShapeCubePath, true), nullptr);
    EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, BasicShapeMaterialPath, true), nullptr);
    EXPECT_TRUE(Capture.Lines().empty());
    // Asking for a base class of the asset's real class is a match, unlike the two unrelated
    // classes above.
    EXPECT_NE(LoadObject<UMaterialInterface>(nullptr, BasicShapeMaterialPath, true), nullptr);
}

TEST(AssetManagerTest, BuiltInsRegisteredLaterReplaceAnEarlierMiss)
{
    // For run 7 the path becomes /Engine/Tests/LateBuiltIn7.LateBuiltIn7. A fixed name would
    // already be registered on a repeated run, and the first load would then succeed.
    const FString Name = FString::Printf("LateBuiltIn%d", NextRunNumber());
    const FString Path = "/Engine/Tests/" + Name + "." + Name.Str();
    EXPECT_EQ(LoadObject<UMaterial>(nullptr, Path, true), nullptr);
    int32 Made = 0;
    // The factory counts its calls through a reference to a local of this test, so it may run only
    // while the test does. Registering alone must not call it: the object is made by the first
    // load.
    ASSERT_TRUE(FAssetManager::Get().RegisterBuiltIn(Path, [&Made](UObject* Outer, FName Name) -> UObject* {
        ++Made;
        return NewObject<UMaterial>(Outer, nullptr, Name);
    }));
    // Loaded by the short form, then below by the full form. Both belong to the one registration,
    // so the factory runs once.
    UMaterial* Material = LoadObject<UMaterial>(nullptr, "/Engine/Tests/" + Name);
    ASSERT_NE(Material, nullptr);
    EXPECT_EQ(Material->GetName(), Name);
    EXPECT_EQ(LoadObject<UMaterial>(nullptr, Path), Material);
    EXPECT_EQ(Made, 1);

    FLogCapture Capture;
    // The first call is refused because the path is taken, the second because the path contains a
    // ".." step. Each refusal logs one warning, which makes the two counted below.
    EXPECT_FALSE(FAssetManager::Get().RegisterBuiltIn(Path, [](UObject*, FName) -> UObject* { return nullptr; }));
    EXPECT_FALSE(FAssetManager::Get().RegisterBuiltIn("/Engine/../Escape", [](UObject*, FName) -> UObject* { return nullptr; }));
    EXPECT_EQ(Capture.Count(LogAssets, ELogVerbosity::Warning), 2);
}

TEST(AssetManagerTest, ABuiltInThatNeedsItselfGetsNullInsteadOfRecursing)
{
    const FString Path = FString::Printf("/Engine/Tests/SelfLoading%d", NextRunNumber());
    int32 Calls = 0;
    bool bInnerWasNull = false;
    // The factory asks for the very path that is being built. That inner load has to return null
    // at once, or the factory would call itself without end. The outer load still finishes with
    // the new material.
    ASSERT_TRUE(FAssetManager::Get().RegisterBuiltIn(Path, [&](UObject* Outer, FName Name) -> UObject* {
        ++Calls;
        bInnerWasNull = LoadObject<UObject>(nullptr, Path, true) == nullptr;
        return NewObject<UMaterial>(Outer, nullptr, Name);
    }));
    FLogCapture Capture;
    EXPECT_NE(LoadObject<UMaterial>(nullptr, Path), nullptr);
    EXPECT_EQ(Calls, 1);
    EXPECT_TRUE(bInnerWasNull);
    // The inner load was quiet, yet one warning is expected: a built-in that depends on itself is
    // reported however it is asked for.
    EXPECT_EQ(Capture.Count(LogAssets, ELogVerbosity::Warning), 1);
}

// A temporary content folder for the test, restored afterwards. Assets go in a folder of their own
// for each run ("/Game/Run<N>/...").
class AssetContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Folder = "Run" + std::to_string(NextRunNumber());
        // Saved before the assertion that can end SetUp early, because TearDown runs even then and
        // needs the real directory to restore.
        PreviousContentDir = FPaths::ContentDir();
        std::string Template = (std::filesystem::temp_directory_path() / "gf-assets-XXXXXX").string();
        // mkdtemp creates the folder and writes its final name over the X characters in place, so
        // it needs a writable buffer, and Root may be taken from Template only after the call.
        ASSERT_NE(mkdtemp(Template.data()), nullptr);
        Root = Template;
        Content = Root / "Content";
        std::filesystem::create_directories(Content);
        FPaths::SetContentDir(FString(Content.string()));
    }
    void TearDown() override
    {
        // The old directory goes back before the temporary one is deleted, so the process is never
        // left pointing at a removed folder.
        FPaths::SetContentDir(PreviousContentDir);
        std::error_code Ignored;
        // The error code overload reports a failed delete without throwing, so leftover files
        // can't turn a finished test into a failure.
        std::filesystem::remove_all(Root, Ignored);
    }
    // Writes a file under this run's folder (under the temporary root, outside the content folder,
    // with bOutside).
    void Write(const std::string& Relative, const std::string& Text, bool bOutside = false)
    {
        // Relative may itself contain "..": the map test uses "../Maps/" to reach a folder beside
        // this run's own.
        const std::filesystem::path File = (bOutside ? Root : Content / Folder) / Relative;
        std::filesystem::create_directories(File.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // any load that follows. An existing file is overwritten.
        std::ofstream(File) << Text;
    }

    // The asset path of a file of this run: "Tests/DA_X" -> "/Game/Run<N>/Tests/DA_X".
    FString Asset(const std::string& Relative) const { return FString("/Game/" + Folder + "/" + Relative); }

    // "Run<N>", used both as a directory under Content and as the first part of the asset paths,
    // so the two have to stay in step.
    std::string Folder;
    FString PreviousContentDir;
    // The whole temporary tree. Content lies one level below it, which leaves room for files that
    // are outside the content directory but still get cleaned up.
    std::filesystem::path Root;
    std::filesystem::path Content;
};

TEST_F(AssetContentTest, JsonAssetLoadsWithItsPropertiesAndIsShared)
{
    Write("Tests/DA_Loaded.json", R"({"Class": "AssetsTestFixture",
        "Properties": {"Speed": 12.5, "Count": 3, "Label": "hello", "Mesh": "/Engine/BasicShapes/Cone.Cone"}})");
    auto* Loaded = LoadObject<UAssetsTestFixture>(nullptr, Asset("Tests/DA_Loaded.DA_Loaded"));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_FLOAT_EQ(Loaded->Speed, 12.5f);
    EXPECT_EQ(Loaded->Count, 3);
    EXPECT_EQ(Loaded->Label, "hello");
    // The text path in the file has to end up as the same shared cone that a direct load returns,
    // not as a second copy.
    EXPECT_EQ(Loaded->Mesh, LoadMesh(BasicShapeConePath));
    EXPECT_EQ(Loaded->GetName(), "DA_Loaded");
    EXPECT_EQ(FAssetManager::Get().GetAssetPath(Loaded), Asset("Tests/DA_Loaded.DA_Loaded"));

    // Read once: a later edit of the file does not reach the shared object.
    Write("Tests/DA_Loaded.json", R"({"Class": "AssetsTestFixture", "Properties": {"Count": 99}})");
    // The file now says Count 99. Getting the same pointer with Count still 3 shows that the
    // second load came from memory and not from the file.
    EXPECT_EQ(LoadObject<UAssetsTestFixture>(nullptr, Asset("Tests/DA_Loaded")), Loaded);
    EXPECT_EQ(Loaded->Count, 3);
    // The file's class is checked against the requested one.
    EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, Asset("Tests/DA_Loaded"), true), nullptr);
}

TEST_F(AssetContentTest, AMissIsCachedEvenWhenTheFileAppearsLater)
{
    EXPECT_EQ(LoadObject<UAssetsTestFixture>(nullptr, Asset("Tests/DA_Late"), true), nullptr);
    // The file is now present and valid, so a null from the next load can only come from the
    // remembered miss. Built-ins differ: registering one replaces an earlier miss.
    Write("Tests/DA_Late.json", R"({"Class": "AssetsTestFixture"})");
    EXPECT_EQ(LoadObject<UAssetsTestFixture>(nullptr, Asset("Tests/DA_Late"), true), nullptr);
}

TEST_F(AssetContentTest, BadPropertiesAreSkippedWithAWarningAndTheObjectKept)
{
    // Three faulty entries, a wrong type, an unknown name and a reference to an asset that doesn't
    // exist, next to one good entry that must still be applied.
    Write("Tests/DA_BadProps.json", R"({"Class": "AssetsTestFixture",
        "Properties": {"Speed": "fast", "NoSuchProperty": 1, "Mesh": "/Engine/BasicShapes/Nothing", "Count": 2}})");
    FLogCapture Capture;
    auto* Loaded = LoadObject<UAssetsTestFixture>(nullptr, Asset("Tests/DA_BadProps"));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Count, 2);
    EXPECT_FLOAT_EQ(Loaded->Speed, 1.f);
    EXPECT_EQ(Loaded->Mesh, nullptr);
    EXPECT_EQ(Capture.Count(LogAssets, ELogVerbosity::Warning), 3);
    for (const char* Problem : {"Speed", "NoSuchProperty", "Mesh"})
    {
        SCOPED_TRACE(Problem);
        bool bNamed = false;
        // The warnings may come in any order. A problem counts as reported when a single line
        // holds both the property and the file name, not when they are spread over two lines.
        for (const FLogLine& Line : Capture.Lines())
            bNamed = bNamed || (Line.Message.Contains(Problem, false) && Line.Message.Contains("DA_BadProps.json", false));
        EXPECT_TRUE(bNamed) << "a warning names the file and the property";
    }
}

TEST_F(AssetContentTest, BrokenFilesGiveNullAndAWarningNamingTheFile)
{
    struct FCase
    {
        const char* Name;
        const char* Text;
        const char* Problem;  // part of the warning
    };
    // One row for each stage at which a load can fail: parsing, the top-level type, a missing
    // class, an unknown class, an abstract class, and properties that aren't an object.
    const FCase Cases[] = {
        {"DA_NotJson",      R"({"Class": "AssetsTestFixture", )",           "not valid JSON"},
        {"DA_Array",        R"([1, 2, 3])",                                 "JSON object"},
        {"DA_NoClass",      R"({"Properties": {}})",                        "\"Class\""},
        {"DA_UnknownClass", R"({"Class": "NoSuchClassAnywhere"})",          "NoSuchClassAnywhere"},
        {"DA_Abstract",     R"({"Class": "MaterialInterface"})",            "cannot be instantiated"},
        {"DA_PropsArray",   R"({"Class": "AssetsTestFixture", "Properties": [1]})", "\"Properties\""},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Every case writes a file of its own, since a failed path is remembered and reusing one
        // name would test only the first case.
        Write(std::string("Broken/") + Case.Name + ".json", Case.Text);
        FLogCapture Capture;
        // Quiet callers still hear about broken content: it is a content bug, not a miss.
        EXPECT_EQ(LoadObject<UObject>(nullptr, Asset(std::string("Broken/") + Case.Name), true), nullptr);
        // An ASSERT, because the next line reads the first captured message, which has to exist.
        ASSERT_EQ(Capture.Count(LogAssets, ELogVerbosity::Warning), 1);
        const FString Message = Capture.Lines()[0].Message;
        EXPECT_TRUE(Message.Contains(std::string(Case.Name) + ".json", false)) << *Message;
        EXPECT_TRUE(Message.Contains(Case.Problem, false)) << *Message;
    }
}

// Neither object can be completed before the other exists, so one is referred to while its own
// load is unfinished. Unlike a built-in that loads itself, this has to give the real object, with
// no warning.
TEST_F(AssetContentTest, AssetsThatReferToEachOtherResolveToEachOther)
{
    Write("Tests/DA_CycleA.json", R"({"Class": "AssetsTestFixture", "Properties": {"Other": ")" + Asset("Tests/DA_CycleB").Str() + R"("}})");
    // Refers back by the full form, while the file above uses the short one, so both spellings
    // must lead to the same object being loaded.
    Write("Tests/DA_CycleB.json", R"({"Class": "AssetsTestFixture", "Properties": {"Other": ")" + Asset("Tests/DA_CycleA.DA_CycleA").Str() + R"("}})");
    FLogCapture Capture;
    auto* A = LoadObject<UAssetsTestFixture>(nullptr, Asset("Tests/DA_CycleA"));
    auto* B = LoadObject<UAssetsTestFixture>(nullptr, Asset("Tests/DA_CycleB"));
    ASSERT_NE(A, nullptr);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(A->Other, B);
    EXPECT_EQ(B->Other, A);
    EXPECT_TRUE(Capture.Lines().empty());
}

TEST_F(AssetContentTest, ContentMaterialsListTheirParameters)
{
    // Parameters are lists of name and value pairs, with a colour given as four numbers. [1, 0, 0,
    // 1] has to compare equal to FLinearColor::Red.
    Write("Materials/M_Red.json", R"({"Class": "Material", "Properties": {
        "VectorParameters": [{"Name": "Color", "Value": [1, 0, 0, 1]}],
        "ScalarParameters": [{"Name": "Roughness", "Value": 0.25}]}})");
    const auto* Material = LoadObject<UMaterialInterface>(nullptr, Asset("Materials/M_Red"));
    ASSERT_NE(Material, nullptr);
    FLinearColor Color;
    float Roughness = 0.f;
    ASSERT_TRUE(Material->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor::Red);
    ASSERT_TRUE(Material->GetScalarParameterValue(FName("Roughness"), Roughness));
    EXPECT_FLOAT_EQ(Roughness, 0.25f);
}

TEST_F(AssetContentTest, UnsafePathsAreRefusedWithAWarning)
{
    // A real file outside the content folder that an escaping path would reach.
    Write("Escaped.json", R"({"Class": "AssetsTestFixture"})", /*bOutside=*/true);
    // The same file name exists inside the run's folder too. The load at the end of the test uses
    // this one, which shows that the refusals come from the form of the path and not from the
    // name.
    Write("Escaped.json", R"({"Class": "AssetsTestFixture"})");
    // Content is Root/Content, so "/Game/../Escaped" would lead to Root/Escaped.json, and
    // "/Game/Run1/../../Escaped" would climb two levels to the same file. Other rows cover empty
    // or dotted parts, backslashes, colons, a second object name and a missing root or name.
    const char* const Unsafe[] = {
        "/Game/../Escaped",
        "/Game/Run1/../../Escaped",
        "/Game/./Escaped",
        "/Game//Escaped",
        "/Game/Escaped/",
        "Game/Escaped",
        "/Game/Sub\\Escaped",
        "/Game/C:/Escaped",
        "/Game/Escaped.Escaped.Escaped",
        "/Game/.Escaped",
        "StaticMesh'/Game/../Escaped'",
        "/Game",
        "",
    };
    for (const char* Path : Unsafe)
    {
        SCOPED_TRACE(Path);
        // These two checks run before the capture opens, so anything they log isn't counted with
        // the load's single warning.
        EXPECT_FALSE(FAssetManager::IsSafeAssetPath(Path));
        EXPECT_TRUE(FAssetManager::Get().ResolveContentFile(Path, "json").IsEmpty());
        FLogCapture Capture;
        EXPECT_EQ(LoadObject<UObject>(nullptr, Path, true), nullptr);
        // A refused path warns even for a quiet caller. The paths are the same on every run, so a
        // repeated run expects the warning again, not a silent remembered miss.
        EXPECT_EQ(Capture.Count(LogAssets, ELogVerbosity::Warning), 1);
    }
    // A file inside the content folder loads through a safe path.
    EXPECT_TRUE(FAssetManager::IsSafeAssetPath(Asset("Escaped")));
    EXPECT_NE(LoadObject<UAssetsTestFixture>(nullptr, Asset("Escaped")), nullptr);
}

TEST_F(AssetContentTest, MapsAreLeftToTheWorldLoaderButResolveToTheirFile)
{
    // Written straight into the content folder's Maps/, not this run's folder.
    const std::string Map = "L_" + Folder;
    // The leading ".." climbs from Content/Run<N> to Content/Maps. The run number is in the map's
    // own name instead, since the path no longer contains the run's folder.
    Write("../Maps/" + Map + ".json", R"({"Class": "AssetsTestFixture"})");
    FLogCapture Capture;
    // The file exists and names a loadable class, so the null comes from the path being under
    // /Game/Maps. It counts as an ordinary miss, hence no log line even though nothing was loaded.
    EXPECT_EQ(LoadObject<UObject>(nullptr, FString("/Game/Maps/" + Map), true), nullptr);
    EXPECT_TRUE(Capture.Lines().empty());

    const FString Expected = FString(Content.string() + "/Maps/" + Map + ".json");
    EXPECT_EQ(FAssetManager::Get().ResolveContentFile(FString("/Game/Maps/" + Map), "json"), Expected);
    // An object name after the dot is dropped, and the extension may be given with or without its
    // own dot.
    EXPECT_EQ(FAssetManager::Get().ResolveContentFile(FString("/Game/Maps/" + Map + "." + Map), ".json"), Expected);
    // No such file was written: resolving only builds the path and doesn't check that the file is
    // there.
    EXPECT_EQ(FAssetManager::Get().ResolveContentFile("/Game/Input/IA_Jump.IA_Jump", "json"), FString(Content.string()) + "/Input/IA_Jump.json");
    // Engine assets are built in and have no content file, so the answer is an empty string.
    EXPECT_TRUE(FAssetManager::Get().ResolveContentFile("/Engine/BasicShapes/Cube", "json").IsEmpty());
}

// ------------------------------------------------------------------------------------------------

TEST(MaterialInstanceDynamicTest, ReadsItsOwnValuesElseItsParents)
{
    UMaterialInterface* Base = LoadObject<UMaterialInterface>(nullptr, BasicShapeMaterialPath);
    ASSERT_NE(Base, nullptr);
    // An instance needs a parent to fall back on, so creating one without it gives null.
    EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);

    UMaterialInstanceDynamic* Red = UMaterialInstanceDynamic::Create(Base, nullptr);
    UMaterialInstanceDynamic* Plain = UMaterialInstanceDynamic::Create(Base, nullptr);
    ASSERT_NE(Red, nullptr);
    ASSERT_NE(Plain, nullptr);
    EXPECT_EQ(Red->GetParent(), Base);
    EXPECT_EQ(Red->GetBaseMaterial(), Base);
    EXPECT_TRUE(Red->HasAnyFlags(RF_Transient));

    FLinearColor Color;
    ASSERT_TRUE(Red->GetVectorParameterValue(FName("Color"), Color));
    // Nothing has been set on the instance yet, so this white is the parent's value. It is checked
    // first so that the change to red below is known to come from the override.
    EXPECT_EQ(Color, FLinearColor::White);
    Red->SetVectorParameterValue(FName("Color"), FLinearColor::Red);
    ASSERT_TRUE(Red->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor::Red);
    // Neither the shared parent nor a sibling instance sees the override.
    ASSERT_TRUE(Base->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor::White);
    ASSERT_TRUE(Plain->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor::White);

    // Parameters the parent lacks are kept and read back.
    float Glow = 0.f;
    EXPECT_FALSE(Red->GetScalarParameterValue(FName("Glow"), Glow));
    Red->SetScalarParameterValue(FName("Glow"), 2.5f);
    ASSERT_TRUE(Red->GetScalarParameterValue(FName("Glow"), Glow));
    EXPECT_FLOAT_EQ(Glow, 2.5f);
    // Glow now lives on the instance alone. Setting it must not add the parameter to the shared
    // material.
    EXPECT_FALSE(Base->GetScalarParameterValue(FName("Glow"), Glow));

    // An instance of an instance falls through both.
    UMaterialInstanceDynamic* Child = UMaterialInstanceDynamic::Create(Red, nullptr, FName("ChildOfRed"));
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Child->GetName(), "ChildOfRed");
    // The chain is Child, then Red, then Base, and the base material is its far end, not the
    // direct parent.
    EXPECT_EQ(Child->GetBaseMaterial(), Base);
    ASSERT_TRUE(Child->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor::Red);
    ASSERT_TRUE(Child->GetScalarParameterValue(FName("Glow"), Glow));
    EXPECT_FLOAT_EQ(Glow, 2.5f);

    // Content can set values through the reflected setter.
    ASSERT_TRUE(CallFunctionByName(Child, FName("SetVectorParameterValue"), nlohmann::json::array({"Color", {0, 1, 0, 1}}), FPropertyContext{}));
    ASSERT_TRUE(Child->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor::Green);

    // Clearing drops only the child's own green. The lookup then stops at Red's override, so the
    // result is red and not the white of the base material.
    Child->ClearParameterValues();
    ASSERT_TRUE(Child->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor::Red);

    // Once the parent is gone the fallback is gone too.
    Red->ConditionalDestroy();
    // The child has to notice that its parent was destroyed and report null, and with no values of
    // its own the lookup then fails instead of reading a dead object.
    EXPECT_EQ(Child->GetParent(), nullptr);
    EXPECT_FALSE(Child->GetVectorParameterValue(FName("Color"), Color));
    // Only the objects made by this test are destroyed. Base is the shared asset that other tests
    // also load.
    Child->ConditionalDestroy();
    Plain->ConditionalDestroy();
}

TEST(MaterialInstanceDynamicTest, RevisionMovesOnlyWhenAReportedValueChanges)
{
    // Uses a material of its own because the steps change its defaults, which would disturb other
    // tests if done to the shared one.
    UMaterial* Parent = NewObject<UMaterial>(nullptr, FName("RevisionTestParent"));
    ASSERT_NE(Parent, nullptr);
    Parent->SetVectorParameterDefault(FName("Color"), FLinearColor::White);
    Parent->SetScalarParameterDefault(FName("Opacity"), 1.f);
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Parent, Parent);
    ASSERT_NE(Instance, nullptr);

    uint32 Seen = Instance->GetRevision();
    // Reports whether the revision moved since the last call and takes the new value as the next
    // starting point. It has to be called once after each step, or a change would be charged to
    // the wrong one.
    const auto Changed = [&] {
        const uint32 Now = Instance->GetRevision();
        const bool bChanged = Now != Seen;
        Seen = Now;
        return bChanged;
    };

    struct FStep
    {
        const char* What;
        std::function<void()> Do;
        bool bChanges;
    };
    // The steps build on one another and must stay in order. Setting white moves nothing because
    // the parent already reports white. Glow set to 0 does count, because the lookup goes from
    // failing to succeeding. Clearing moves the revision because Color returns from red to white,
    // Opacity from 0.5 to 1, and Glow disappears.
    const FStep Steps[] = {
        {"parent's own colour value",       [&] { Instance->SetVectorParameterValue(FName("Color"), FLinearColor::White); }, false},
        {"new colour",                      [&] { Instance->SetVectorParameterValue(FName("Color"), FLinearColor::Red); }, true},
        {"same colour again",               [&] { Instance->SetVectorParameterValue(FName("Color"), FLinearColor::Red); }, false},
        {"same colour, other spelling",     [&] { Instance->SetVectorParameterValue(FName("COLOR"), FLinearColor::Red); }, false},
        {"parent's own scalar value",       [&] { Instance->SetScalarParameterValue(FName("Opacity"), 1.f); }, false},
        {"new scalar",                      [&] { Instance->SetScalarParameterValue(FName("Opacity"), 0.5f); }, true},
        {"same scalar again",               [&] { Instance->SetScalarParameterValue(FName("Opacity"), 0.5f); }, false},
        {"a parameter the parent lacks",    [&] { Instance->SetScalarParameterValue(FName("Glow"), 0.f); }, true},
        {"parent default changes",          [&] { Parent->SetScalarParameterDefault(FName("Roughness"), 0.3f); }, true},
        {"parent default set to the same",  [&] { Parent->SetScalarParameterDefault(FName("Roughness"), 0.3f); }, false},
        {"nothing",                         [&] {}, false},
        {"clearing the overrides",          [&] { Instance->ClearParameterValues(); }, true},
        {"clearing with none left",         [&] { Instance->ClearParameterValues(); }, false},
    };
    for (const FStep& Step : Steps)
    {
        Step.Do();
        EXPECT_EQ(Changed(), Step.bChanges) << Step.What;
    }
    Parent->ConditionalDestroy();
}

// More overrides than an instance keeps inline: every one reads back, changes in place, moves the
// revision only when its value changes, and clearing drops them all.
TEST(MaterialInstanceDynamicTest, ManyOverridesBehaveLikeFew)
{
    UMaterial* Parent = NewObject<UMaterial>(nullptr, FName("ManyOverridesParent"));
    ASSERT_NE(Parent, nullptr);
    Parent->SetVectorParameterDefault(FName("Color"), FLinearColor::White);
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Parent, Parent);
    ASSERT_NE(Instance, nullptr);

    // Only Color and Opacity share names with parameters used elsewhere, and only Color has a
    // default on this parent. The other overrides have nothing to fall back on once they are
    // cleared.
    const char* VectorNames[] = {"Color", "Tint", "Rim", "Glow", "Edge"};
    const char* ScalarNames[] = {"Opacity", "Rough", "Metal", "Pulse"};
    // The second round writes different values to the same names, so each must replace its first
    // entry. Pulse, at index 3, goes from 30 to 31, and Edge, at index 4, goes from (4, 0, 0, 1)
    // to (4, 1, 0, 1).
    for (int32 Round = 0; Round < 2; ++Round)
        for (int32 I = 0; I < 5; ++I)
        {
            Instance->SetVectorParameterValue(FName(VectorNames[I]), FLinearColor(float(I), float(Round), 0.f, 1.f));
            if (I < 4)
                Instance->SetScalarParameterValue(FName(ScalarNames[I]), float(10 * I + Round));
        }
    for (int32 I = 0; I < 5; ++I)
    {
        FLinearColor Color;
        ASSERT_TRUE(Instance->GetVectorParameterValue(FName(VectorNames[I]), Color)) << VectorNames[I];
        EXPECT_EQ(Color, FLinearColor(float(I), 1.f, 0.f, 1.f)) << VectorNames[I] << ": the second write replaced the first";
    }
    for (int32 I = 0; I < 4; ++I)
    {
        float Value = 0.f;
        ASSERT_TRUE(Instance->GetScalarParameterValue(FName(ScalarNames[I]), Value)) << ScalarNames[I];
        // The second round left 10 x I + 1, so 1, 11, 21 and 31 are expected. A value ending in 0
        // would mean that the first write was still being found.
        EXPECT_EQ(Value, float(10 * I + 1)) << ScalarNames[I];
    }

    uint32 Seen = Instance->GetRevision();
    // Edge and Pulse are the last names in their lists, so a comparison that looked only at the
    // first few entries would miss them and move the revision.
    Instance->SetVectorParameterValue(FName("EDGE"), FLinearColor(4.f, 1.f, 0.f, 1.f));
    Instance->SetScalarParameterValue(FName("Pulse"), 31.f);
    EXPECT_EQ(Instance->GetRevision(), Seen) << "the same values again, the last ones stored";
    Instance->SetScalarParameterValue(FName("Pulse"), 32.f);
    EXPECT_NE(Instance->GetRevision(), Seen);

    Seen = Instance->GetRevision();
    Instance->ClearParameterValues();
    EXPECT_NE(Instance->GetRevision(), Seen);
    FLinearColor Color;
    // Color falls back to the parent's white, while Edge and Pulse below must fail outright.
    // Together they show that both the early and the late entries are gone.
    ASSERT_TRUE(Instance->GetVectorParameterValue(FName("Color"), Color));
    EXPECT_EQ(Color, FLinearColor::White);
    EXPECT_FALSE(Instance->GetVectorParameterValue(FName("Edge"), Color));
    float Value = 0.f;
    EXPECT_FALSE(Instance->GetScalarParameterValue(FName("Pulse"), Value));

    // The cleared instance fills up again from the start.
    Instance->SetVectorParameterValue(FName("Edge"), FLinearColor::Green);
    // Also shows that clearing leaves the instance usable, with no old entry hiding the new green.
    ASSERT_TRUE(Instance->GetVectorParameterValue(FName("Edge"), Color));
    EXPECT_EQ(Color, FLinearColor::Green);
    Parent->ConditionalDestroy();
}
}  // namespace
