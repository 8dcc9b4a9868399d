#include "Framework/WorldRenderGatherer.h"

#include "Core/Math/LinearColor.h"
#include "Core/Math/Quat.h"
#include "Framework/Assets/AssetManager.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/DirectionalLightComponent.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SplitScreenLayout.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/World.h"
#include "Render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace
{
const FName ColorParameter("Color");
// Unused cache entries are dropped this often (frames).
constexpr uint64 PruneInterval = 600;

// Cheaper versions of the round basic shapes and the chamfered cube for instances that cover few
// pixels. One row per step: the shape's asset path, the sides around (segments), the rings (spheres
// only) and the screen height in pixels of the bounds below which the step is drawn. Steps of one
// shape run from near to far. Each step switches in where its outline is within about a pixel of
// the round shape's (the chamfered cube becomes a plain box once its bevels are under a pixel), so
// the far steps mostly save the rasteriser the many partly covered pixel blocks of tiny triangles.
struct FDistantShape
{
    const char* Path;
    int32 Sides;
    int32 Rings;
    float SwitchPixels;
};
constexpr FDistantShape DistantShapes[] = {
    {BasicShapeSpherePath,   20, 10, 200.f},
    {BasicShapeSpherePath,   14,  7, 100.f},
    {BasicShapeSpherePath,   10,  5,  50.f},
    {BasicShapeSpherePath,    8,  4,  34.f},
    {BasicShapeSpherePath,    6,  3,  19.f},
    {BasicShapeCylinderPath, 12,  0, 120.f},
    {BasicShapeCylinderPath,  8,  0,  34.f},
    {BasicShapeCylinderPath,  6,  0,  19.f},
    {BasicShapeConePath,     12,  0, 120.f},
    {BasicShapeConePath,      8,  0,  34.f},
    {BasicShapeConePath,      6,  0,  19.f},
    {ChamferCubePath,         0,  0,  36.f},
};

FRenderVec3 ToRender(const FVector& V) { return {float(V.X), float(V.Y), float(V.Z)}; }
FRenderColor ToRender(const FLinearColor& C) { return {C.R, C.G, C.B, C.A}; }


void SetView(const FMinimalViewInfo& View, FRenderView& Out)
{
    const FQuat Rotation(View.Rotation);
    Out.Location = ToRender(View.Location);
    Out.Forward = ToRender(Rotation.GetAxisX());
    Out.Right = ToRender(Rotation.GetAxisY());
    Out.Up = ToRender(Rotation.GetAxisZ());
    Out.HorizontalFOVDegrees = View.FOV;
}

void SetRows(const FTransform& T, float Rows[3][4])
{
    const FMatrix M = T.ToMatrixWithScale();  // row-vector convention: row j is the image of axis j
    for (int32 I = 0; I < 3; ++I)
    {
        for (int32 J = 0; J < 3; ++J)
            Rows[I][J] = float(M.M[J][I]);
        Rows[I][3] = float(M.M[3][I]);
    }
}
}  // namespace

namespace
{
FRenderMeshData ToRenderMesh(const FStaticMeshGeometry& Geometry)
{
    FRenderMeshData Data;
    Data.Vertices.reserve(Geometry.Vertices.size());
    for (const FStaticMeshVertex& V : Geometry.Vertices)
        Data.Vertices.push_back({ToRender(V.Position), ToRender(V.Normal)});
    Data.Indices = Geometry.Indices;
    return Data;
}
}  // namespace

FRenderMeshId FWorldRenderGatherer::GetMeshId(const UStaticMesh* Mesh)
{
    if (!Mesh)
        return 0;
    if (const auto It = MeshIds.find(Mesh); It != MeshIds.end())
        return It->second;
    const FRenderMeshData Data = ToRenderMesh(Mesh->GetGeometry());
    const FRenderMeshId Id = Data.Vertices.empty() ? 0 : Renderer.RegisterMesh(Data);
    MeshIds[Mesh] = Id;
    if (Id == 0)
        return Id;

    // The engine's round shapes and the chamfered cube get cheaper far versions, chained near to far.
    const FString Path = FAssetManager::Get().GetAssetPath(Mesh);
    FRenderMeshId Previous = Id;
    for (const FDistantShape& Step : DistantShapes)
    {
        if (Path != Step.Path)
            continue;
        // The far versions enclose the round shape: their faces touch it from outside (the full
        // meshes have their corners on it). A part that just covers another one, like a snow cap on
        // the top of a larger cone, so still covers it when it draws coarser than the part below.
        const double R = FBasicShapes::Radius;
        const double Around = Step.Sides > 0 ? R / std::cos(PI / Step.Sides) : R;
        const FStaticMeshGeometry Far = Path == BasicShapeSpherePath   ? FBasicShapes::MakeSphere(Around / std::cos(PI / (2 * Step.Rings)), Step.Sides, Step.Rings)
                                        : Path == BasicShapeCylinderPath ? FBasicShapes::MakeCylinder(Around, R, Step.Sides)
                                        : Path == BasicShapeConePath     ? FBasicShapes::MakeCone(Around, R, Step.Sides)
                                                                         : FBasicShapes::MakeBox(FVector(R));
        const FRenderMeshId FarId = Renderer.RegisterMesh(ToRenderMesh(Far));
        Renderer.SetDistantMesh(Previous, FarId, Step.SwitchPixels);
        Previous = FarId;
    }
    return Id;
}

void FWorldRenderGatherer::Gather(const UWorld& World, FRenderScene& Out)
{
    ++Frame;
    Out.Reset();

    if (APlayerController* PC = World.GetFirstPlayerController(); PC && PC->PlayerCameraManager)
        SetView(PC->PlayerCameraManager->GetCameraCacheView(), Out.View);

    bool bSunFound = false;
    for (AActor* Actor : World.GetActorList())
    {
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || Actor->IsHidden())
            continue;
        // An actor that ticks places its parts in its tick: it is drawn once it has ticked, from
        // the frame after the one it was spawned in, so its first drawn frame is already right.
        if (Actor->IsActorTickEnabled() && Actor->GetSpawnFrame() >= World.GetFrameCounter())
            continue;
        for (UActorComponent* Component : Actor->GetComponents())
        {
            if (auto* MeshComp = Cast<UStaticMeshComponent>(Component))
            {
                if (!MeshComp->ShouldRender() || !MeshComp->bRenderInMainPass)
                    continue;
                const UStaticMesh* Mesh = MeshComp->GetStaticMesh();
                const UMaterialInterface* Material = MeshComp->GetMaterial(0);
                const uint32 MaterialRevision = Material ? Material->GetRevision() : 0;
                FCachedInstance& Cache = Instances[MeshComp];
                if (Cache.Component.Get() != MeshComp || Cache.TransformRevision != MeshComp->GetTransformRevision() ||
                    Cache.RenderRevision != MeshComp->GetRenderRevision() || Cache.Mesh != Mesh || Cache.Material != Material ||
                    Cache.MaterialRevision != MaterialRevision)
                {
                    Cache.Component = MeshComp;
                    Cache.TransformRevision = MeshComp->GetTransformRevision();
                    Cache.RenderRevision = MeshComp->GetRenderRevision();
                    Cache.Mesh = Mesh;
                    Cache.Material = Material;
                    Cache.MaterialRevision = MaterialRevision;
                    FMeshInstance& Inst = Cache.Instance;
                    Inst.Mesh = GetMeshId(Mesh);
                    const FTransform& T = MeshComp->GetComponentTransform();
                    SetRows(T, Inst.Rows);
                    FLinearColor Color(1.f, 1.f, 1.f, 1.f);
                    if (Material)
                        Material->GetVectorParameterValue(ColorParameter, Color);
                    Inst.Color = ToRender(Color);
                    // Blending follows the material, never the colour: an opaque material's alpha
                    // changes nothing.
                    Inst.bTranslucent = Material && Material->GetBlendMode() == EBlendMode::BLEND_Translucent;
                    Inst.bCastShadow = MeshComp->CastShadow && !Inst.bTranslucent;
                    Inst.SortPriority = MeshComp->TranslucencySortPriority;
                    const FBox Local = Mesh ? Mesh->GetBoundingBox() : FBox();
                    if (Local.IsValid)
                    {
                        Inst.BoundsCenter = ToRender(T.TransformPosition(Local.GetCenter()));
                        Inst.BoundsRadius = float(Local.GetExtent().Size() * T.GetMaximumAxisScale()) + 1.f;
                    }
                    else
                    {
                        Inst.BoundsCenter = ToRender(T.GetLocation());
                        Inst.BoundsRadius = 0.f;
                    }
                }
                Cache.LastFrame = Frame;
                if (Cache.Instance.Mesh != 0)
                    Out.Meshes.push_back(Cache.Instance);
            }
            else if (auto* Sun = Cast<UDirectionalLightComponent>(Component))
            {
                if (bSunFound || !Sun->ShouldRender())
                    continue;
                bSunFound = true;
                FRenderEnvironment& Env = Out.Environment;
                Env.SunDirection = ToRender(Sun->GetComponentTransform().GetRotation().GetAxisX());
                Env.SunColor = ToRender(Sun->GetLightColor());
                Env.SunIntensity = Sun->GetIntensity();
                Env.bSunCastsShadows = Sun->GetCastShadows();
            }
            else if (auto* Light = Cast<UPointLightComponent>(Component))
            {
                if (!Light->ShouldRender() || Light->GetIntensity() <= 0.f)
                    continue;
                FRenderPointLight& L = Out.PointLights.emplace_back();
                L.Position = ToRender(Light->GetComponentTransform().GetLocation());
                L.Color = ToRender(Light->GetLightColor());
                L.IntensityCandelas = Light->GetIntensityInCandelas();
                L.AttenuationRadius = Light->GetAttenuationRadius();
            }
            else if (auto* Text = Cast<UTextRenderComponent>(Component))
            {
                if (!Text->ShouldRender() || Text->GetText().ToString().IsEmpty())
                    continue;
                FRenderText& T = Out.Texts.emplace_back();
                T.Text = Text->GetText().ToString();
                SetRows(Text->GetComponentTransform(), T.Rows);
                // XScale stretches along the line (local Y), YScale the height (local Z).
                for (int32 R = 0; R < 3; ++R)
                {
                    T.Rows[R][1] *= Text->GetXScale();
                    T.Rows[R][2] *= Text->GetYScale();
                }
                T.WorldSize = Text->GetWorldSize();
                T.Color = ToRender(FLinearColor(Text->GetTextRenderColor()));
                switch (Text->GetHorizontalAlignment())
                {
                case EHTA_Left: T.HAlign = ERenderTextHAlign::Left; break;
                case EHTA_Center: T.HAlign = ERenderTextHAlign::Center; break;
                case EHTA_Right: T.HAlign = ERenderTextHAlign::Right; break;
                }
                switch (Text->GetVerticalAlignment())
                {
                case EVRTA_TextTop: T.VAlign = ERenderTextVAlign::TextTop; break;
                case EVRTA_TextCenter: T.VAlign = ERenderTextVAlign::TextCenter; break;
                case EVRTA_TextBottom: T.VAlign = ERenderTextVAlign::TextBottom; break;
                case EVRTA_QuadTop: T.VAlign = ERenderTextVAlign::QuadTop; break;
                }
            }
        }
    }
    if (!bSunFound)
    {
        // A level without a sun is lit by the default one, not by whatever lit the scene before.
        const FRenderEnvironment Default;
        FRenderEnvironment& Env = Out.Environment;
        Env.SunDirection = Default.SunDirection;
        Env.SunColor = Default.SunColor;
        Env.SunIntensity = Default.SunIntensity;
        Env.bSunCastsShadows = Default.bSunCastsShadows;
    }

    if (Frame % PruneInterval == 0)
        std::erase_if(Instances, [this](const auto& Entry) { return Entry.second.LastFrame != Frame; });
}

void FWorldRenderGatherer::GatherViews(const UWorld& World, int32 Width, int32 Height, std::vector<FRenderViewport>& Out) const
{
    Out.clear();
    const std::vector<APlayerController*> Players = FSplitScreenLayout::GetScreenPlayers(World);
    if (Players.size() < 2)
        return;
    for (size_t Index = 0; Index < Players.size(); ++Index)
    {
        const APlayerCameraManager* Camera = Players[Index]->PlayerCameraManager;
        if (!IsValid(Camera))
            continue;
        FRenderViewport& View = Out.emplace_back();
        FSplitScreenLayout::ToPixels(FSplitScreenLayout::GetBand(int32(Players.size()), int32(Index)), Width, Height, View.X, View.Y, View.Width, View.Height);
        SetView(Camera->GetCameraCacheView(), View.View);
    }
}
