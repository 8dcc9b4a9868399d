// The figures built from body tables: every row's component is where its row says, under the pivot
// it names, in the shape and the slot colour it names, and the part lists hold exactly the table's
// parts in row order.
#include "Enemies/EnemyTestFixture.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/StaticMesh.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Enemies/GlimmerfenRangedEnemy.h"
#include "GlimmerFen/GlimmerfenBodyTable.h"
#include "Object/ObjectLoading.h"

#include <map>
#include <string>
#include <vector>

namespace
{
const char* MeshPathOf(EGlimmerfenBodyShape Shape)
{
    switch (Shape)
    {
    case EGlimmerfenBodyShape::Sphere: return BasicShapeSpherePath;
    case EGlimmerfenBodyShape::Cube: return BasicShapeCubePath;
    case EGlimmerfenBodyShape::Cylinder: return BasicShapeCylinderPath;
    case EGlimmerfenBodyShape::Cone: return BasicShapeConePath;
    case EGlimmerfenBodyShape::Pivot: break;
    }
    return nullptr;
}

FLinearColor ColorOf(const UMaterialInstanceDynamic* Material)
{
    FLinearColor C(-1.f, -1.f, -1.f, -1.f);
    if (Material)
        Material->GetVectorParameterValue(FName("Color"), C);
    return C;
}

// Checks Actor against its tables (a base's first): each named component exists under its parent;
// a part has the row's mesh, transform and slot colour (the last row naming a part wins, as a
// re-placing row does); pivots keep the row's transform unless bPivotsMoveLater. Parts lists
// each part once, in the order the rows first name them. Returns the number of parts.
template <class SlotType, class FPart, class FSlotColor>
size_t ExpectBodyFollowsRows(const AActor& Actor, const std::vector<std::span<const TGlimmerfenBodyRow<SlotType>>>& Tables, const std::vector<FPart>& Parts,
                             FSlotColor&& SlotColor, bool bPivotsMoveLater)
{
    std::vector<std::string> PartOrder;
    std::map<std::string, const TGlimmerfenBodyRow<SlotType>*> LastRow;
    for (const auto& Rows : Tables)
        for (const TGlimmerfenBodyRow<SlotType>& Row : Rows)
        {
            const bool bPart = Row.Shape != EGlimmerfenBodyShape::Pivot;
            if (bPart && !LastRow.count(Row.Name))
                PartOrder.push_back(Row.Name);
            LastRow[Row.Name] = &Row;
        }

    for (const auto& [Name, Row] : LastRow)
    {
        SCOPED_TRACE(Name);
        const USceneComponent* Component = FindBodyComponent(Actor, Name.c_str());
        if (!Component)
        {
            ADD_FAILURE() << "no component for the row";
            continue;
        }
        const USceneComponent* Parent = Component->GetAttachParent();
        EXPECT_EQ(Parent, Row->Parent ? FindBodyComponent(Actor, Row->Parent) : Actor.GetRootComponent());
        if (Row->Shape == EGlimmerfenBodyShape::Pivot && bPivotsMoveLater)
            continue;
        EXPECT_EQ(Component->GetRelativeLocation(), Row->Location);
        EXPECT_EQ(Component->GetRelativeRotation(), Row->Rotation);
        EXPECT_EQ(Component->GetRelativeScale3D(), Row->Size);
        if (Row->Shape == EGlimmerfenBodyShape::Pivot)
            continue;
        const auto* Mesh = Cast<const UStaticMeshComponent>(Component);
        if (!Mesh)
        {
            ADD_FAILURE() << "not a static mesh";
            continue;
        }
        EXPECT_EQ(Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, MeshPathOf(Row->Shape)));
        EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
        EXPECT_FALSE(Mesh->GetGenerateOverlapEvents());
        EXPECT_FALSE(Mesh->CanEverAffectNavigation());
    }

    EXPECT_EQ(Parts.size(), PartOrder.size());
    for (size_t I = 0; I < Parts.size() && I < PartOrder.size(); ++I)
    {
        SCOPED_TRACE(PartOrder[I]);
        EXPECT_EQ(Parts[I].Mesh, FindBodyComponent<UStaticMeshComponent>(Actor, PartOrder[I].c_str()));
        const SlotType Slot = LastRow[PartOrder[I]]->Slot;
        EXPECT_EQ(Parts[I].Slot, Slot);
        EXPECT_EQ(ColorOf(Parts[I].Material), SlotColor(Slot)) << "colour of slot " << int(Slot);
    }
    return PartOrder.size();
}

class BodyTableTest : public FEnemyTest
{
};
}  // namespace

TEST_F(BodyTableTest, HeroFigureIsItsTableOfTenPivotsAndFortyNineParts)
{
    // A hero of its own, not yet ticked: the animation has not moved a pivot.
    auto* Hero = World()->SpawnActor<AGlimmerFenCharacter>(FVector(500, 0, 200), FRotator::ZeroRotator);
    ASSERT_NE(Hero, nullptr);
    const auto Rows = AGlimmerFenCharacter::GetBodyRows();
    EXPECT_EQ(Rows.size(), 59u);
    const size_t Parts = ExpectBodyFollowsRows<EHeroColorSlot>(*Hero, {Rows}, Hero->GetModelParts(),
                                                               [&](EHeroColorSlot Slot) { return Hero->GetSlotColor(Slot); }, false);
    EXPECT_EQ(Parts, 49u);
}

TEST_F(BodyTableTest, BruteFigureIsTheEnemyTableThenItsOwn)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    // The brute's rows re-place six base parts; its size moves the root, bar and mark pivots.
    const size_t Parts = ExpectBodyFollowsRows<EEnemyColorSlot>(*Brute, {AGlimmerfenEnemyBase::GetBodyRows(), AGlimmerfenMeleeEnemy::GetBodyRows()},
                                                                Brute->GetModelParts(), [&](EEnemyColorSlot Slot) { return Brute->GetSlotColor(Slot); }, true);
    EXPECT_EQ(Parts, 18u + 13u);
}

TEST_F(BodyTableTest, CasterAndKingFiguresAreTheEnemyTablesThenTheirOwn)
{
    auto* Caster = SpawnEnemy<AGlimmerfenRangedEnemy>(FVector(0, 0, 87));
    ASSERT_NE(Caster, nullptr);
    const size_t CasterParts = ExpectBodyFollowsRows<EEnemyColorSlot>(*Caster, {AGlimmerfenEnemyBase::GetBodyRows(), AGlimmerfenRangedEnemy::GetBodyRows()},
                                                                      Caster->GetModelParts(), [&](EEnemyColorSlot Slot) { return Caster->GetSlotColor(Slot); },
                                                                      true);
    EXPECT_EQ(CasterParts, 18u + 13u);

    auto* King = SpawnEnemy<AGlimmerfenBoss>(FVector(1000, 0, 251));
    ASSERT_NE(King, nullptr);
    const size_t KingParts = ExpectBodyFollowsRows<EEnemyColorSlot>(
        *King, {AGlimmerfenEnemyBase::GetBodyRows(), AGlimmerfenMeleeEnemy::GetBodyRows(), AGlimmerfenBoss::GetBodyRows()}, King->GetModelParts(),
        [&](EEnemyColorSlot Slot) { return King->GetSlotColor(Slot); }, true);
    EXPECT_EQ(KingParts, 18u + 13u + 18u);
}
