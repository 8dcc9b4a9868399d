// Course parts, pivots, the palette's colour keys and materials, and the record adders.
#include "CourseTestFixture.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Object/ObjectLoading.h"

// Checks how a course turns colours, sizes and records into components, materials and lists. The
// tests call the course's adders directly on a probe that starts empty, and only the last one runs
// the full build. Parts draw their materials from a cache kept by the course and keyed by a
// quantised colour, so the key, the cache and the parts are tested in that order. The adders also
// append to lists that later stages read, such as ground and scatter areas, and the tests check
// those records without spawning any gameplay.
class CoursePartsTest : public FCourseFixture
{
};

// The key packs alpha, red, green and blue from the top byte down. Each channel is clamped to
// 0..1, multiplied by 255, raised by 0.5 and truncated, so 0.3 gives 77 (0x4D) and 0.02 gives 5.
TEST(CourseColorKeyTest, QuantisesLikeAnEightBitColour)
{
    struct FCase
    {
        FLinearColor Color;
        uint32 Key;
    };
    const FCase Cases[] = {
        {{1.f, 0.f, 0.f, 1.f}, 0xFFFF0000u},
        {{0.f, 0.f, 1.f, 0.f}, 0x000000FFu},
        {{2.f, -1.f, 0.5f, 1.f}, 0xFFFF0080u},        // clamped; 0.5 * 255 + 0.5 = 128
        {{1.f, 0.3f, 0.02f, 1.f}, 0xFFFF4D05u},       // 77.0, 5.6 -> 77, 5
        {{0.001f, 0.0019f, 0.0015f, 1.f}, 0xFF000000u},  // below half a step
        {{0.f, 0.f, 0.003f, 1.f}, 0xFF000001u},        // 0.765 + 0.5 -> 1
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(GetCourseColorKey(C.Color), C.Key) << C.Color.R << ' ' << C.Color.G << ' ' << C.Color.B << ' ' << C.Color.A;
}

// The first two colours differ only in the fourth decimal and land on the same bytes: 0.123 and
// 0.1231 both give 31, 0.456 and 0.4559 both give 116, 0.789 and 0.7891 both give 201. The third
// differs in alpha alone, 204 against 255.
TEST_F(CoursePartsTest, ColoursThatQuantiseAlikeShareOneMaterial)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    // Counting from here keeps the test independent of materials the course may already hold.
    // Three requests must then add exactly two entries.
    const size_t Before = Course->GetColorMaterialCount();
    const FLinearColor Exact(0.123f, 0.456f, 0.789f, 1.f);
    UMaterialInstanceDynamic* A = Course->GetColorMaterial(Exact);
    UMaterialInstanceDynamic* B = Course->GetColorMaterial(FLinearColor(0.1231f, 0.4559f, 0.7891f, 1.f));
    UMaterialInstanceDynamic* C = Course->GetColorMaterial(FLinearColor(0.123f, 0.456f, 0.789f, 0.8f));
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A, B);
    EXPECT_NE(A, C) << "alpha takes part in the key";
    EXPECT_EQ(Course->GetColorMaterialCount(), Before + 2);
    // The material carries the exact colour first asked for, with the course as its outer.
    FLinearColor Stored;
    ASSERT_TRUE(A->GetVectorParameterValue(FName("Color"), Stored));
    // The tolerance is zero because quantising serves only the lookup. The material must hold
    // 0.123 itself, not 31/255, which is about 0.1216.
    ExpectColorNear(Stored, Exact, 0.f);
    EXPECT_EQ(A->GetOuter(), Course);

    // The palette's fire and a near copy share, as the build relies on.
    EXPECT_EQ(Course->GetColorMaterial(FLinearColor(1.f, 0.3f, 0.02f, 1.f)), Course->GetColorMaterial(FLinearColor(1.f, 0.3f, 0.021f, 1.f)));
    EXPECT_NE(Course->GetColorMaterial(FLinearColor(1.f, 0.3f, 0.02f, 1.f)), Course->GetColorMaterial(FLinearColor(1.f, 0.3f, 0.02f, 0.8f)));
}

// A part's scale is its size in centimetres divided by 100, with each axis raised to at least 1 cm
// first. A size of (0.5, 200, 1) therefore gives (0.01, 2, 0.01), and a negative size ends at the
// floor instead of mirroring the mesh.
TEST_F(CoursePartsTest, PartSizesHaveAOneCentimetreFloor)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    struct FCase
    {
        FVector Size;
        FVector Scale;
    };
    const FCase Cases[] = {
        {{0, 0, 0}, {0.01, 0.01, 0.01}},
        {{0.5, 200, 1}, {0.01, 2, 0.01}},
        {{-30, 100, 2500}, {0.01, 1, 25}},
    };
    for (const FCase& C : Cases)
    {
        UStaticMeshComponent* Part = Course->AddPart(ECourseShape::Cube, FVector::ZeroVector, C.Size, CoursePalette::Stone);
        ExpectVectorNear(Part->GetRelativeScale3D(), C.Scale, 1e-12);
    }
}

TEST_F(CoursePartsTest, PartsCarryShapeMaterialCollisionAndParent)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    USceneComponent* Pivot = Course->AddPivot(FVector(100, 0, 0), FRotator(0, 90, 0));
    UStaticMeshComponent* Solid = Course->AddPart(ECourseShape::Rounded, FVector(10, 20, 30), FVector(100, 100, 100), CoursePalette::Gold,
                                                  FRotator(0, 45, 0), true, nullptr);
    UStaticMeshComponent* Ghost = Course->AddPart(ECourseShape::Cone, FVector(50, 0, 0), FVector(100, 100, 100), CoursePalette::Gold, FRotator::ZeroRotator,
                                                  false, Pivot);

    // A null parent means the course root, while a given pivot becomes the direct parent and the
    // part's location is read in the pivot's frame.
    EXPECT_EQ(Solid->GetAttachParent(), Course->GetCourseRoot());
    EXPECT_EQ(Ghost->GetAttachParent(), Pivot);
    // The offset (50, 0, 0) turned by 90 degrees of yaw becomes (0, 50, 0), and the pivot's (100,
    // 0, 0) is added to it.
    ExpectVectorNear(Ghost->GetComponentLocation(), FVector(100, 50, 0), 1e-9);  // turned by the pivot's yaw

    EXPECT_EQ(Solid->GetCollisionProfileName(), FName("BlockAll"));
    EXPECT_EQ(Solid->GetCollisionEnabledFlag(), ECollisionEnabled::QueryAndPhysics);
    EXPECT_EQ(Ghost->GetCollisionEnabledFlag(), ECollisionEnabled::NoCollision);
    EXPECT_FALSE(Ghost->CanEverAffectNavigation());
    EXPECT_FALSE(Ghost->GetGenerateOverlapEvents());

    EXPECT_EQ(Solid->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FString(ChamferCubePath), false));
    EXPECT_EQ(Ghost->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, FString(BasicShapeConePath), false));
    EXPECT_EQ(Solid->GetMaterial(0), Ghost->GetMaterial(0)) << "one material per colour";
    EXPECT_EQ(Solid->GetMaterial(0), Course->GetColorMaterial(CoursePalette::Gold));

    // An unknown shape gives a part with no mesh that is still placed and remembered.
    UStaticMeshComponent* NoMesh = Course->AddPart(static_cast<ECourseShape>(9), FVector(1, 2, 3), FVector(10, 10, 10), CoursePalette::Gold);
    EXPECT_EQ(NoMesh->GetStaticMesh(), nullptr);
    EXPECT_EQ(Course->GetGenerated().back(), NoMesh);
    // The four entries are the pivot and the three parts, so pivots are remembered in the same
    // list as parts.
    EXPECT_EQ(Course->GetGenerated().size(), 4u);
}

TEST_F(CoursePartsTest, WithoutABaseMaterialPartsKeepTheMeshMaterial)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    UStaticMeshComponent* Reference = Course->AddPart(ECourseShape::Sphere, FVector::ZeroVector, FVector(10), FLinearColor(0.2f, 0.3f, 0.4f, 1.f));
    // This material has to be made while the base material is still set, because the cached lookup
    // further down is compared with it.
    UMaterialInterface* Coloured = Reference->GetMaterial(0);
    Course->BaseMaterial = nullptr;
    // This colour was never asked for before, so there is no cached entry to return and nothing to
    // make a new one from.
    EXPECT_EQ(Course->GetColorMaterial(FLinearColor(0.9f, 0.1f, 0.1f, 1.f)), nullptr);
    // A colour already cached is still handed out.
    EXPECT_EQ(Course->GetColorMaterial(FLinearColor(0.2f, 0.3f, 0.4f, 1.f)), Coloured);
    UStaticMeshComponent* Plain = Course->AddPart(ECourseShape::Sphere, FVector::ZeroVector, FVector(10), FLinearColor(0.9f, 0.1f, 0.1f, 1.f));
    EXPECT_NE(Plain->GetMaterial(0), Coloured);
    // The part is still created, but its material is not a dynamic instance, which shows that no
    // colour was applied.
    EXPECT_EQ(Cast<UMaterialInstanceDynamic>(Plain->GetMaterial(0)), nullptr);
}

TEST_F(CoursePartsTest, MoverRecordsTheComponentsCurrentRelativeTransform)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    USceneComponent* Pivot = Course->AddPivot(FVector(10, 20, 30), FRotator(5, 10, 15));
    // The pivot is moved and scaled after its creation so that the record can't pass by copying
    // the values given to AddPivot. The base location must be (-4, 8, 12), not (10, 20, 30), while
    // the rotation was left as created.
    Pivot->SetRelativeLocation(FVector(-4, 8, 12));
    Pivot->SetRelativeScale3D(FVector(2, 3, 4));
    FCourseMover& Mover = Course->AddMover(Pivot, ECourseMoverType::Gate);
    EXPECT_EQ(Mover.Component.Get(), Pivot);
    EXPECT_EQ(Mover.Type, ECourseMoverType::Gate);
    ExpectVectorNear(Mover.BaseLocation, FVector(-4, 8, 12), 0.0);
    EXPECT_EQ(Mover.BaseRotation, FRotator(5, 10, 15));
    ExpectVectorNear(Mover.BaseScale, FVector(2, 3, 4), 0.0);
    // The rest are the record's defaults.
    EXPECT_FLOAT_EQ(Mover.Period, 4.f);
    EXPECT_EQ(Mover.Id, -1);
    EXPECT_FLOAT_EQ(Mover.Speed, 1.f);
    EXPECT_FLOAT_EQ(Mover.StandTime, -1.f);
    EXPECT_FLOAT_EQ(Mover.SinkTime, -1.f);
}

TEST_F(CoursePartsTest, AddersAppendTheirGroundAreas)
{
    ACourseProbe* Course = SpawnEmptyCourse();
    Course->AddCampfire(FVector(1000, 0, 0), FText::Localized("Glimmerfen", "CPX", "Test Fire"));
    ASSERT_EQ(Course->Campfires.size(), 1u);
    EXPECT_FLOAT_EQ(Course->Campfires[0].Yaw, 0.f);
    EXPECT_EQ(Course->Campfires[0].Name.GetKey(), FString("CPX"));
    ASSERT_EQ(Course->GroundAreas.size(), 1u);
    // With a yaw of 0 the area's centre lies 80 cm along X from the fire, hence 1000 + 80 = 1080.
    ExpectVectorNear(Course->GroundAreas[0].Center, FVector(1080, 0, 0), 0.0);
    EXPECT_FLOAT_EQ(Course->GroundAreas[0].Radius, 420.f);

    Course->AddScatterArea(FVector::ZeroVector, FVector2D(100, 100), 3, 1, 7, 50.f);
    EXPECT_EQ(Course->ScatterAreas.size(), 1u);
}

// The arguments match the scatter call of the previous test, which did store a record, so the flag
// given to the spawn is the only difference that can empty the list.
TEST_F(CoursePartsTest, ScatterAreasAreIgnoredWithoutScenery)
{
    ACourseProbe* Course = SpawnEmptyCourse(false);
    Course->AddScatterArea(FVector::ZeroVector, FVector2D(100, 100), 3, 1, 7, 50.f);
    EXPECT_TRUE(Course->ScatterAreas.empty());
}

TEST_F(CoursePartsTest, TheBuildUsesOnlyAFewMaterials)
{
    ACourseProbe* Course = SpawnCourse();
    // One material per distinct colour, not per part.
    EXPECT_LT(Course->GetColorMaterialCount(), 120u);
    // Both limits are loose so that the course can gain colours and parts. With 100 materials, for
    // instance, the build must have generated more than 1000 components.
    EXPECT_GT(Course->GetGenerated().size(), 10 * Course->GetColorMaterialCount());
}
