/*
 * Checks that a static mesh component makes a dynamic material from the one an element shows, uses
 * it there and hands the same one back on later calls.
 */
#include "Shared/EngineFixture.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "Object/ObjectLoading.h"

class MeshComponentTest : public FEngineFixture
{
};

TEST_F(MeshComponentTest, ADynamicMaterialIsMadeOnceFromTheElementsMaterialAndUsedThere)
{
    ASSERT_TRUE(StartEngineOnBareMap());
    auto* Actor = World()->SpawnActor<AStaticMeshActor>(FVector::ZeroVector, FRotator::ZeroRotator);
    UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
    EXPECT_EQ(Mesh->CreateDynamicMaterialInstance(0), nullptr) << "no mesh, no material to make one from";

    Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
    // Read before the instance is made: afterwards GetMaterial(0) returns the instance, and its
    // parent could no longer be checked.
    UMaterialInterface* MeshMaterial = Mesh->GetMaterial(0);
    ASSERT_NE(MeshMaterial, nullptr) << "the mesh's own material until one is set";
    UMaterialInstanceDynamic* Instance = Mesh->CreateDynamicMaterialInstance(0);
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(Instance->GetParent(), MeshMaterial);
    EXPECT_EQ(Mesh->GetMaterial(0), Instance);
    EXPECT_EQ(Mesh->CreateDynamicMaterialInstance(0), Instance) << "a second call returns the instance already made";
    // An index outside the elements gives null, even though the mesh now has a material.
    EXPECT_EQ(Mesh->CreateDynamicMaterialInstance(-1), nullptr);
}
