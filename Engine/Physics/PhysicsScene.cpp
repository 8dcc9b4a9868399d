#include "Physics/PhysicsScene.h"

#include "Core/Log.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <tuple>

DEFINE_LOG_CATEGORY_STATIC(LogPhysics, Log, All);

namespace
{
constexpr float MinShapeSize = 0.01f;          // cm: smaller sizes are raised to this
constexpr float PenetrationTolerance = 0.02f;  // cm: contacts shallower than this count as touching
constexpr int32 EllipsoidSegments = 32;        // around Z, as the drawn sphere
constexpr int32 EllipsoidRings = 16;           // pole to pole, as the drawn sphere
constexpr int32 ConeSides = 32;              // sides of cone and elliptic cylinder hulls, as drawn

btVector3 ToBt(const FVector& V) { return btVector3(btScalar(V.X), btScalar(V.Y), btScalar(V.Z)); }
btQuaternion ToBt(const FQuat& Q) { return btQuaternion(btScalar(Q.X), btScalar(Q.Y), btScalar(Q.Z), btScalar(Q.W)); }
FVector FromBt(const btVector3& V) { return FVector(V.x(), V.y(), V.z()); }

bool IsFinite(const FVector& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }
bool IsFinite(const FQuat& Q) { return std::isfinite(Q.X) && std::isfinite(Q.Y) && std::isfinite(Q.Z) && std::isfinite(Q.W); }

FVector AbsVector(const FVector& V) { return FVector(std::abs(V.X), std::abs(V.Y), std::abs(V.Z)); }
bool IsUniform(const FVector& S) { return std::abs(S.X - S.Y) < 1e-5 && std::abs(S.X - S.Z) < 1e-5; }
float AtLeast(double Value) { return float(std::max(Value, double(MinShapeSize))); }

// The hull of the 24 corners of a chamfered box, laid out axis by axis: for each axis A the 8
// points whose A coordinate is +-Face[A] and whose other two are +-Inner, the sign of coordinate K
// taken from bit K of the point's place in its group (set: +). The same shape as a
// btConvexHullShape of those points (same margin, scaling, bounding box and support points), but
// its support point is found from three candidates instead of a scan over all 24: every sweep and
// contact test against the course's chamfered blocks calls it many times.
class FChamferBoxShape final : public btConvexInternalShape
{
public:
    static constexpr int NumPoints = 24;

    // The corners when they follow that layout exactly; false otherwise.
    static bool Matches(const std::vector<FVector>& Points)
    {
        if (Points.size() != size_t(NumPoints))
            return false;
        // The face size of each axis from its own group, the inner size from another group.
        double Face[3], Inner[3];
        for (int K = 0; K < 3; ++K)
        {
            Face[K] = std::abs(Points[size_t(K * 8)][K]);
            Inner[K] = std::abs(Points[size_t((K == 0 ? 1 : 0) * 8)][K]);
            if (!(Face[K] > 0.0) || !(Inner[K] > 0.0))
                return false;
        }
        for (int Axis = 0; Axis < 3; ++Axis)
            for (int Signs = 0; Signs < 8; ++Signs)
                for (int K = 0; K < 3; ++K)
                {
                    const double Sign = (Signs & (1 << K)) ? 1.0 : -1.0;
                    if (Points[size_t(Axis * 8 + Signs)][K] != Sign * (K == Axis ? Face[K] : Inner[K]))
                        return false;
                }
        return true;
    }

    explicit FChamferBoxShape(const std::vector<FVector>& InPoints)
    {
        m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
        for (int I = 0; I < NumPoints; ++I)
            Points[I] = ToBt(InPoints[size_t(I)]);
        RecalcLocalAabb();
    }

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& Dir) const override
    {
        // As the hull: the best unscaled point for the scaled direction, then scaled.
        const btVector3 V = Dir * m_localScaling;
        return Points[SupportIndex(V, nullptr)] * m_localScaling;
    }

    btVector3 localGetSupportingVertex(const btVector3& Dir) const override
    {
        btVector3 Support = localGetSupportingVertexWithoutMargin(Dir);
        if (getMargin() != btScalar(0))
        {
            btVector3 Norm = Dir;
            if (Norm.length2() < SIMD_EPSILON * SIMD_EPSILON)
                Norm.setValue(-1, -1, -1);
            Norm.normalize();
            Support += getMargin() * Norm;
        }
        return Support;
    }

    void batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* Dirs, btVector3* Out, int Count) const override
    {
        for (int J = 0; J < Count; ++J)
        {
            btScalar Dot;
            const btVector3 V = Dirs[J] * m_localScaling;
            Out[J] = Points[SupportIndex(V, &Dot)] * m_localScaling;
            Out[J][3] = Dot;
        }
    }

    void setLocalScaling(const btVector3& Scaling) override
    {
        btConvexInternalShape::setLocalScaling(Scaling);
        RecalcLocalAabb();
    }

    void getAabb(const btTransform& T, btVector3& AabbMin, btVector3& AabbMax) const override
    {
        btTransformAabb(LocalAabbMin, LocalAabbMax, getMargin(), T, AabbMin, AabbMax);
    }

    void calculateLocalInertia(btScalar Mass, btVector3& Inertia) const override
    {
        // The box of the bounding box, as for a hull.
        const btScalar Margin = getMargin();
        btTransform Identity;
        Identity.setIdentity();
        btVector3 Min, Max;
        getAabb(Identity, Min, Max);
        const btVector3 Half = (Max - Min) * btScalar(0.5);
        const btScalar Lx = btScalar(2) * (Half.x() + Margin), Ly = btScalar(2) * (Half.y() + Margin), Lz = btScalar(2) * (Half.z() + Margin);
        const btScalar X2 = Lx * Lx, Y2 = Ly * Ly, Z2 = Lz * Lz;
        const btScalar ScaledMass = Mass * btScalar(0.08333333);
        Inertia = ScaledMass * btVector3(Y2 + Z2, X2 + Z2, X2 + Y2);
    }

    const char* getName() const override { return "ChamferBox"; }

    // The scaled corners, as a hull shape reports them.
    btVector3 GetScaledPoint(int Index) const { return Points[Index] * m_localScaling; }

private:
    // The first corner of the highest dot product with V, as a scan over the 24 in order finds it
    // (ties go to the earlier one; a direction that is not a number gives corner 0).
    int SupportIndex(const btVector3& V, btScalar* OutDot) const
    {
        int Signs = 0;
        for (int K = 0; K < 3; ++K)
            if (V[K] > btScalar(0))
                Signs |= 1 << K;
        btScalar Best = -BT_LARGE_FLOAT;
        int BestIndex = -1;
        for (int Axis = 0; Axis < 3; ++Axis)
        {
            const btVector3& P = Points[Axis * 8 + Signs];
            const btScalar Dot = P.x() * V.x() + P.y() * V.y() + P.z() * V.z();
            if (Dot > Best)
            {
                Best = Dot;
                BestIndex = Axis * 8 + Signs;
            }
        }
        if (OutDot)
            *OutDot = Best;
        return BestIndex < 0 ? 0 : BestIndex;
    }

    void RecalcLocalAabb()
    {
        for (int I = 0; I < 3; ++I)
        {
            btVector3 Dir(0, 0, 0);
            Dir[I] = 1;
            LocalAabbMax[I] = localGetSupportingVertexWithoutMargin(Dir)[I] + getMargin();
            Dir[I] = -1;
            LocalAabbMin[I] = localGetSupportingVertexWithoutMargin(Dir)[I] - getMargin();
        }
    }

    btVector3 Points[NumPoints];
    btVector3 LocalAabbMin = btVector3(0, 0, 0);
    btVector3 LocalAabbMax = btVector3(0, 0, 0);
};

std::unique_ptr<btConvexShape> MakeHull(const std::vector<FVector>& Points, const FVector& Scale)
{
    if (FChamferBoxShape::Matches(Points))
    {
        auto Box = std::make_unique<FChamferBoxShape>(Points);
        Box->setLocalScaling(ToBt(Scale));
        return Box;
    }
    auto Hull = std::make_unique<btConvexHullShape>();
    for (const FVector& P : Points)
        Hull->addPoint(ToBt(P), false);
    Hull->recalcLocalAabb();
    Hull->setLocalScaling(ToBt(Scale));
    return Hull;
}

// Builds the Bullet shape for a description, its scale baked in. Never fails: a shape that cannot
// be built becomes a tiny sphere, with a warning.
std::unique_ptr<btConvexShape> BuildShape(const FPhysicsShapeDesc& Desc)
{
    FVector S = AbsVector(Desc.Scale);
    S = FVector(std::max(S.X, 1e-3), std::max(S.Y, 1e-3), std::max(S.Z, 1e-3));
    switch (Desc.Type)
    {
    case EPhysicsShape::Box:
    {
        const FVector E = AbsVector(Desc.HalfExtent) * S;
        return std::make_unique<btBoxShape>(btVector3(AtLeast(E.X), AtLeast(E.Y), AtLeast(E.Z)));
    }
    case EPhysicsShape::Sphere:
    {
        const double R = std::abs(Desc.Radius);
        if (IsUniform(S))
            return std::make_unique<btSphereShape>(AtLeast(R * S.X));
        // An ellipsoid: the hull of the drawn sphere's vertices, scaled per axis.
        std::vector<FVector> Points;
        Points.emplace_back(0.0, 0.0, R);
        Points.emplace_back(0.0, 0.0, -R);
        for (int32 Ring = 1; Ring < EllipsoidRings; ++Ring)
        {
            const double Theta = M_PI * Ring / EllipsoidRings;
            for (int32 Seg = 0; Seg < EllipsoidSegments; ++Seg)
            {
                const double Phi = 2.0 * M_PI * Seg / EllipsoidSegments;
                Points.emplace_back(R * std::sin(Theta) * std::cos(Phi), R * std::sin(Theta) * std::sin(Phi), R * std::cos(Theta));
            }
        }
        return MakeHull(Points, S);
    }
    case EPhysicsShape::Capsule:
    {
        const float R = AtLeast(std::abs(Desc.Radius) * std::min(S.X, S.Y));
        const float H = std::max(R, float(std::abs(Desc.HalfHeight) * S.Z));
        return std::make_unique<btCapsuleShapeZ>(R, 2.f * (H - R));
    }
    case EPhysicsShape::Cylinder:
    {
        if (std::abs(S.X - S.Y) < 1e-5)
            return std::make_unique<btCylinderShapeZ>(btVector3(AtLeast(Desc.Radius * S.X), AtLeast(Desc.Radius * S.X), AtLeast(Desc.HalfHeight * S.Z)));
        // An elliptic cylinder: the hull of the two rims, scaled per axis.
        std::vector<FVector> Points;
        for (int32 I = 0; I < ConeSides; ++I)
        {
            const double Phi = 2.0 * M_PI * I / ConeSides;
            for (double Z : {-double(Desc.HalfHeight), double(Desc.HalfHeight)})
                Points.emplace_back(Desc.Radius * std::cos(Phi), Desc.Radius * std::sin(Phi), Z);
        }
        return MakeHull(Points, S);
    }
    case EPhysicsShape::Cone:
    {
        std::vector<FVector> Points;
        for (int32 I = 0; I < ConeSides; ++I)
        {
            const double Phi = 2.0 * M_PI * I / ConeSides;
            Points.emplace_back(Desc.Radius * std::cos(Phi), Desc.Radius * std::sin(Phi), -Desc.HalfHeight);
        }
        Points.emplace_back(0.0, 0.0, Desc.HalfHeight);
        return MakeHull(Points, S);
    }
    case EPhysicsShape::ConvexHull:
        if (Desc.Points.size() >= 1)
            return MakeHull(Desc.Points, S);
        break;
    }
    GF_LOG(LogPhysics, Warning, "A body shape could not be built (type %d, %d hull points); using a %.2f cm sphere.", int(Desc.Type),
           int(Desc.Points.size()), double(MinShapeSize));
    return std::make_unique<btSphereShape>(MinShapeSize);
}

std::unique_ptr<btConvexShape> BuildQueryShape(const FPhysicsQueryShape& Shape)
{
    switch (Shape.Type)
    {
    case FPhysicsQueryShape::EType::Sphere: return std::make_unique<btSphereShape>(AtLeast(Shape.Radius));
    case FPhysicsQueryShape::EType::Capsule:
    {
        const float R = AtLeast(Shape.Radius);
        const float H = std::max(R, Shape.HalfHeight);
        return std::make_unique<btCapsuleShapeZ>(R, 2.f * (H - R));
    }
    case FPhysicsQueryShape::EType::Box:
    {
        const FVector E = AbsVector(Shape.HalfExtent);
        return std::make_unique<btBoxShape>(btVector3(AtLeast(E.X), AtLeast(E.Y), AtLeast(E.Z)));
    }
    }
    return std::make_unique<btSphereShape>(MinShapeSize);
}

// The face planes of a box or hull body in its shape frame (scaled): normal and offset, so that a
// point p lies on the face when dot(normal, p) == offset. Round shapes have none.
std::vector<btVector4> FacePlanes(const btConvexShape& Shape)
{
    std::vector<btVector4> Planes;
    if (Shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
    {
        const btVector3 E = static_cast<const btBoxShape&>(Shape).getHalfExtentsWithMargin();
        for (int Axis = 0; Axis < 3; ++Axis)
            for (btScalar Sign : {btScalar(1), btScalar(-1)})
            {
                btVector3 N(0, 0, 0);
                N[Axis] = Sign;
                Planes.emplace_back(N.x(), N.y(), N.z(), E[Axis]);
            }
        return Planes;
    }
    std::vector<btVector3> Points;
    if (Shape.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE)
    {
        const auto& Hull = static_cast<const btConvexHullShape&>(Shape);
        for (int I = 0; I < Hull.getNumPoints(); ++I)
            Points.push_back(Hull.getScaledPoint(I));
    }
    else if (const auto* Box = dynamic_cast<const FChamferBoxShape*>(&Shape))
    {
        for (int I = 0; I < FChamferBoxShape::NumPoints; ++I)
            Points.push_back(Box->GetScaledPoint(I));
    }
    else
        return Planes;
    if (Points.size() < 4)
        return Planes;
    btVector3 Centroid(0, 0, 0);
    for (const btVector3& P : Points)
        Centroid += P;
    Centroid /= btScalar(Points.size());
    btConvexHullComputer Computer;
    Computer.compute(&Points[0].x(), int(sizeof(btVector3)), int(Points.size()), 0, 0);
    for (int F = 0; F < Computer.faces.size(); ++F)
    {
        const btConvexHullComputer::Edge* E0 = &Computer.edges[Computer.faces[F]];
        const btConvexHullComputer::Edge* E1 = E0->getNextEdgeOfFace();
        const btConvexHullComputer::Edge* E2 = E1->getNextEdgeOfFace();
        const btVector3& A = Computer.vertices[E0->getSourceVertex()];
        const btVector3& B = Computer.vertices[E1->getSourceVertex()];
        const btVector3& C = Computer.vertices[E2->getSourceVertex()];
        btVector3 N = (B - A).cross(C - A);
        if (N.length2() < 1e-12)
            continue;
        N.normalize();
        btScalar D = N.dot(A);
        // Faces point outward: the hull's centre is behind every face.
        if (N.dot(Centroid) > D)
        {
            N = -N;
            D = -D;
        }
        Planes.emplace_back(N.x(), N.y(), N.z(), D + Shape.getMargin());
    }
    return Planes;
}

// Where the shape's centre is for a body at Location/Rotation whose shape is offset by Center.
btTransform ShapeTransform(const FVector& Location, const FQuat& Rotation, const FVector& ScaledCenter)
{
    return btTransform(ToBt(Rotation), ToBt(Location + Rotation.RotateVector(ScaledCenter)));
}

EPhysicsResponse Weaker(EPhysicsResponse A, EPhysicsResponse B) { return A < B ? A : B; }

constexpr double Density = 0.001;        // kg/cm3 (1 g/cm3)
constexpr double MassExponent = 0.75;    // mass = (volume x density)^exponent
constexpr float SimulationStep = 1.f / 60.f;  // s per sub-step
constexpr int MaxSubSteps = 4;
constexpr float BodyFriction = 0.7f;

// The mass of a simulated body from its shape's volume (the bounding box for hulls).
float MassOf(const btConvexShape& Shape)
{
    double Volume;
    switch (Shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        const btVector3 E = static_cast<const btBoxShape&>(Shape).getHalfExtentsWithMargin();
        Volume = 8.0 * E.x() * E.y() * E.z();
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
    {
        const double R = static_cast<const btSphereShape&>(Shape).getRadius();
        Volume = 4.0 / 3.0 * M_PI * R * R * R;
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& C = static_cast<const btCapsuleShape&>(Shape);
        const double R = C.getRadius(), H = C.getHalfHeight();
        Volume = M_PI * R * R * 2.0 * H + 4.0 / 3.0 * M_PI * R * R * R;
        break;
    }
    default:
    {
        btVector3 Min, Max;
        Shape.getAabb(btTransform::getIdentity(), Min, Max);
        const btVector3 Size = Max - Min;
        Volume = double(Size.x()) * Size.y() * Size.z();
        break;
    }
    }
    return float(std::max(1e-3, std::pow(std::max(Volume, 1e-6) * Density, MassExponent)));
}
}  // namespace

FPhysicsShapeDesc FPhysicsShapeDesc::MakeBox(const FVector& InHalfExtent)
{
    FPhysicsShapeDesc D;
    D.Type = EPhysicsShape::Box;
    D.HalfExtent = InHalfExtent;
    return D;
}

FPhysicsShapeDesc FPhysicsShapeDesc::MakeSphere(float InRadius)
{
    FPhysicsShapeDesc D;
    D.Type = EPhysicsShape::Sphere;
    D.Radius = InRadius;
    return D;
}

FPhysicsShapeDesc FPhysicsShapeDesc::MakeCapsule(float InRadius, float InHalfHeight)
{
    FPhysicsShapeDesc D;
    D.Type = EPhysicsShape::Capsule;
    D.Radius = InRadius;
    D.HalfHeight = std::max(InRadius, InHalfHeight);
    return D;
}

EPhysicsResponse FPhysicsQuery::ResponseTo(const FPhysicsFilter& Filter) const
{
    if (!Filter.bQueryEnabled)
        return EPhysicsResponse::Ignore;
    switch (Mode)
    {
    case EMode::Channel: return Weaker(Filter.Responses[Channel % PhysicsMaxChannels], QueryResponses[Channel % PhysicsMaxChannels]);
    case EMode::ObjectTypes: return (ObjectTypeMask & (1u << (Filter.ObjectType % PhysicsMaxChannels))) ? EPhysicsResponse::Block : EPhysicsResponse::Ignore;
    case EMode::Object: return Weaker(Filter.Responses[ObjectType % PhysicsMaxChannels], QueryResponses[Filter.ObjectType % PhysicsMaxChannels]);
    case EMode::ChannelByType: return Weaker(Filter.Responses[Channel % PhysicsMaxChannels], QueryResponses[Filter.ObjectType % PhysicsMaxChannels]);
    }
    return EPhysicsResponse::Ignore;
}

struct FPhysicsScene::FImpl
{
    struct FBody
    {
        std::unique_ptr<btCollisionObject> Object;
        std::unique_ptr<btConvexShape> Shape;
        FVector Location = FVector::ZeroVector;
        FQuat Rotation = FQuat::Identity;
        FVector ScaledCenter = FVector::ZeroVector;
        std::vector<btVector4> Planes;  // face planes in the shape frame (boxes and hulls)
        FPhysicsFilter Filter;
        uint64 User = 0;
        uint32 Generation = 1;
        bool bAlive = false;
        bool bSimulated = false;
        float Mass = 0.f;  // kg, when simulated
        FPhysicsScene::FSettling Settling;
        uint64 Encroach = 0;  // stamp of its last change that may have filled new space
        uint64 Changed = 0;   // stamp of its last change of any kind
        std::vector<uint32> Constraints;  // slots of the constraints that join it
    };

    struct FConstraint
    {
        FPhysicsConstraintDesc Desc;
        std::unique_ptr<btGeneric6DofSpring2Constraint> Joint;  // null while a body is being rebuilt
        uint32 Generation = 1;
        bool bAlive = false;
    };

    // A pair of bodies in touch, by slot and generation (the lower slot first).
    using FPairKey = std::tuple<uint32, uint32, uint32, uint32>;

    // Decides which pairs the simulation looks at: a simulated body and a physics-enabled body
    // that block each other both ways. Queries do not go through it.
    struct FPairFilter : btOverlapFilterCallback
    {
        const FImpl* Scene = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* Proxy0, btBroadphaseProxy* Proxy1) const override
        {
            const FBody* A = Scene->BodyOf(Proxy0);
            const FBody* B = Scene->BodyOf(Proxy1);
            if (!A || !B || !(A->bSimulated || B->bSimulated) || !A->Filter.bPhysicsEnabled || !B->Filter.bPhysicsEnabled)
                return false;
            if (A->Filter.Group != 0 && A->Filter.Group == B->Filter.Group)
                return false;
            return Weaker(A->Filter.Responses[B->Filter.ObjectType % PhysicsMaxChannels], B->Filter.Responses[A->Filter.ObjectType % PhysicsMaxChannels]) ==
                   EPhysicsResponse::Block;
        }
    };

    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    FPairFilter PairFilter;
    std::vector<FBody> Bodies;
    std::vector<uint32> FreeSlots;
    std::vector<uint32> Simulated;  // slots of simulated bodies
    std::vector<FConstraint> Constraints;
    std::vector<uint32> FreeConstraintSlots;
    int32 NumConstraints = 0;
    // Contact reporting during a step: the notifying pairs in touch after the last sub-step, sorted,
    // and where the step in progress lists those that began (null when nobody asked).
    std::vector<FPairKey> Touching;
    std::vector<FPairKey> NextTouching;
    std::vector<FPhysicsContact>* BegunOut = nullptr;

    FImpl()
    {
        PairFilter.Scene = this;
        World.getPairCache()->setOverlapFilterCallback(&PairFilter);
        // Only simulated bodies move on their own; the others update their boxes when moved.
        World.setForceUpdateAllAabbs(false);
        World.setInternalTickCallback(&FImpl::AfterSubStep, this);
    }

    static void AfterSubStep(btDynamicsWorld* InWorld, btScalar)
    {
        static_cast<FImpl*>(InWorld->getWorldUserInfo())->GatherContacts();
    }

    // Finds the pairs that began touching in the sub-step just done. A pair counts as touching
    // from the sub-step a contact point comes within BeginDistance until its points are all
    // farther than EndDistance (or gone): a resting body's contacts, which hover around zero, do
    // not flicker in and out.
    void GatherContacts()
    {
        constexpr btScalar BeginDistance = 0.05f;  // cm
        constexpr btScalar EndDistance = 0.5f;     // cm
        NextTouching.clear();
        const int NumManifolds = Dispatcher.getNumManifolds();
        for (int M = 0; M < NumManifolds; ++M)
        {
            const btPersistentManifold* Manifold = Dispatcher.getManifoldByIndexInternal(M);
            const int Count = Manifold->getNumContacts();
            if (Count == 0)
                continue;
            const int IndexA = Manifold->getBody0()->getUserIndex();
            const int IndexB = Manifold->getBody1()->getUserIndex();
            if (IndexA < 0 || IndexB < 0 || size_t(IndexA) >= Bodies.size() || size_t(IndexB) >= Bodies.size())
                continue;
            const FBody& A = Bodies[size_t(IndexA)];
            const FBody& B = Bodies[size_t(IndexB)];
            if (!A.bAlive || !B.bAlive || !(A.Filter.bNotifyContacts || B.Filter.bNotifyContacts))
                continue;
            int Closest = 0;
            for (int P = 1; P < Count; ++P)
                if (Manifold->getContactPoint(P).getDistance() < Manifold->getContactPoint(Closest).getDistance())
                    Closest = P;
            const btScalar Distance = Manifold->getContactPoint(Closest).getDistance();
            const bool bLowFirst = IndexA < IndexB;
            const FPairKey Key = bLowFirst ? FPairKey(uint32(IndexA), A.Generation, uint32(IndexB), B.Generation)
                                           : FPairKey(uint32(IndexB), B.Generation, uint32(IndexA), A.Generation);
            const bool bWas = std::binary_search(Touching.begin(), Touching.end(), Key);
            if (!(Distance <= (bWas ? EndDistance : BeginDistance)))
                continue;
            NextTouching.push_back(Key);
            if (bWas || !BegunOut)
                continue;
            FPhysicsContact Contact;
            Contact.Body1 = FPhysicsBodyId{uint32(IndexA), A.Generation};
            Contact.Body2 = FPhysicsBodyId{uint32(IndexB), B.Generation};
            const btManifoldPoint& Point = Manifold->getContactPoint(Closest);
            Contact.Point = FromBt(Point.getPositionWorldOnB());
            Contact.Normal = FromBt(Point.m_normalWorldOnB);
            btScalar Impulse = 0;
            for (int P = 0; P < Count; ++P)
                Impulse += Manifold->getContactPoint(P).getAppliedImpulse();
            Contact.NormalImpulse = Contact.Normal * double(Impulse);
            BegunOut->push_back(Contact);
        }
        std::sort(NextTouching.begin(), NextTouching.end());
        NextTouching.erase(std::unique(NextTouching.begin(), NextTouching.end()), NextTouching.end());
        Touching.swap(NextTouching);
    }

    // The rigid body a constraint holds on one side: the body's own, or the world's fixed body.
    btRigidBody* ConstraintSide(FPhysicsBodyId Id)
    {
        if (!Id.IsValid())
            return &btTypedConstraint::getFixedBody();
        FBody* B = Find(Id);
        return B ? btRigidBody::upcast(B->Object.get()) : nullptr;
    }

    // The angular inertia (kg cm2) a spring on a joint acts against: of the lighter simulated side,
    // about its centre plus its mass at the joint's distance (what the solver itself compares).
    btScalar SpringInertia(FPhysicsBodyId Id, const btVector3& FrameInCom) const
    {
        const FBody* B = Find(Id);
        const btRigidBody* Body = B && B->bSimulated ? btRigidBody::upcast(B->Object.get()) : nullptr;
        if (!Body || Body->getInvMass() == btScalar(0))
            return BT_LARGE_FLOAT;
        const btVector3 Inv = Body->getInvInertiaDiagLocal();
        const btScalar MeanInv = (Inv.x() + Inv.y() + Inv.z()) / btScalar(3);
        return B->Mass * FrameInCom.length2() + (MeanInv > btScalar(0) ? btScalar(1) / MeanInv : btScalar(0));
    }

    // (Re)makes the Bullet joint of a constraint from its description and its bodies' objects.
    void BuildJoint(FConstraint& C)
    {
        if (C.Joint)
        {
            World.removeConstraint(C.Joint.get());
            C.Joint.reset();
        }
        btRigidBody* Side1 = ConstraintSide(C.Desc.Body1);
        btRigidBody* Side2 = ConstraintSide(C.Desc.Body2);
        if (!Side1 || !Side2)
            return;
        // Bullet wants the frames relative to each body's centre of mass (the shape's centre).
        auto FrameInCom = [this](FPhysicsBodyId Id, const FVector& Location, const FQuat& Rotation) {
            const FBody* B = Find(Id);
            const FVector Center = B ? B->ScaledCenter : FVector::ZeroVector;
            return btTransform(ToBt(Rotation.GetNormalized()), ToBt(Location - Center));
        };
        const btTransform Frame1 = FrameInCom(C.Desc.Body1, C.Desc.Frame1Location, C.Desc.Frame1Rotation);
        const btTransform Frame2 = FrameInCom(C.Desc.Body2, C.Desc.Frame2Location, C.Desc.Frame2Rotation);
        // The twist is the middle angle of the rotation order: the one that must stay below 90
        // degrees, and the one joints keep smallest, so the swings may take any range.
        C.Joint = std::make_unique<btGeneric6DofSpring2Constraint>(*Side1, *Side2, Frame1, Frame2, RO_YXZ);
        btGeneric6DofSpring2Constraint& J = *C.Joint;
        J.setLinearLowerLimit(btVector3(0, 0, 0));
        J.setLinearUpperLimit(btVector3(0, 0, 0));
        // The anchors pull back together firmly: most of a separation is undone in one sub-step.
        for (int Axis = 0; Axis < 3; ++Axis)
            J.setParam(BT_CONSTRAINT_STOP_ERP, btScalar(0.8), Axis);
        // Bullet's angular axes: 0 = X (twist), 1 = Y (swing 2), 2 = Z (swing 1).
        const std::pair<EPhysicsAngularMotion, float> Axes[3] = {{C.Desc.TwistMotion, std::min(C.Desc.TwistLimitDegrees, 89.f)},
                                                                  {C.Desc.Swing2Motion, std::min(C.Desc.Swing2LimitDegrees, 179.f)},
                                                                  {C.Desc.Swing1Motion, std::min(C.Desc.Swing1LimitDegrees, 179.f)}};
        btVector3 Lower, Upper;
        for (int Axis = 0; Axis < 3; ++Axis)
        {
            const auto [Motion, Degrees] = Axes[Axis];
            const btScalar Limit = btScalar(std::max(0.f, Degrees) * M_PI / 180.0);
            switch (Motion)
            {
            case EPhysicsAngularMotion::Free: Lower[Axis] = 1; Upper[Axis] = -1; break;  // lower above upper: free
            case EPhysicsAngularMotion::Limited: Lower[Axis] = -Limit; Upper[Axis] = Limit; break;
            case EPhysicsAngularMotion::Locked: Lower[Axis] = 0; Upper[Axis] = 0; break;
            }
        }
        J.setAngularLowerLimit(Lower);
        J.setAngularUpperLimit(Upper);
        if (C.Desc.AngularStiffness > 0.f || C.Desc.AngularDamping > 0.f)
        {
            const btScalar Inertia = std::min(SpringInertia(C.Desc.Body1, Frame1.getOrigin()), SpringInertia(C.Desc.Body2, Frame2.getOrigin()));
            if (Inertia < BT_LARGE_FLOAT)
                for (int Axis = 3; Axis < 6; ++Axis)
                {
                    J.enableSpring(Axis, true);
                    J.setStiffness(Axis, btScalar(std::max(0.f, C.Desc.AngularStiffness)) * Inertia);
                    J.setDamping(Axis, btScalar(std::max(0.f, C.Desc.AngularDamping)) * Inertia);
                    J.setEquilibriumPoint(Axis, 0);  // the rotation the frames give: as made
                }
        }
        World.addConstraint(&J, true);  // joined bodies do not collide with each other
    }

    // Takes a body's joints out of the world before its object is replaced, and back after.
    void DetachJoints(FBody& B)
    {
        for (uint32 Slot : B.Constraints)
            if (Constraints[Slot].Joint)
            {
                World.removeConstraint(Constraints[Slot].Joint.get());
                Constraints[Slot].Joint.reset();
            }
    }
    void AttachJoints(FBody& B)
    {
        for (uint32 Slot : B.Constraints)
            BuildJoint(Constraints[Slot]);
    }

    const FBody* BodyOf(const btBroadphaseProxy* Proxy) const
    {
        const auto* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
        const int Index = Object ? Object->getUserIndex() : -1;
        return Index >= 0 && size_t(Index) < Bodies.size() && Bodies[Index].bAlive ? &Bodies[Index] : nullptr;
    }

    // (Re)creates a body's Bullet object for its shape and simulated flag, keeping its velocity. A
    // body held by a constraint that does not simulate becomes a kinematic rigid body (it moves only
    // when it is put somewhere) so the joint has something to hold on to.
    void MakeObject(FBody& B, uint32 Index)
    {
        DetachJoints(B);
        btVector3 Velocity(0, 0, 0);
        if (B.Object)
        {
            if (const btRigidBody* Old = btRigidBody::upcast(B.Object.get()))
                Velocity = Old->getLinearVelocity();
            World.removeCollisionObject(B.Object.get());
        }
        const btTransform Pose = ShapeTransform(B.Location, B.Rotation, B.ScaledCenter);
        if (B.bSimulated)
        {
            B.Mass = MassOf(*B.Shape);
            btVector3 Inertia(0, 0, 0);
            B.Shape->calculateLocalInertia(B.Mass, Inertia);
            btRigidBody::btRigidBodyConstructionInfo Info(B.Mass, nullptr, B.Shape.get(), Inertia);
            Info.m_friction = BodyFriction;
            Info.m_linearDamping = B.Settling.LinearDamping;
            Info.m_angularDamping = B.Settling.AngularDamping;
            Info.m_rollingFriction = B.Settling.RollingFriction;
            Info.m_spinningFriction = B.Settling.RollingFriction;
            Info.m_linearSleepingThreshold = B.Settling.SleepLinear;
            Info.m_angularSleepingThreshold = B.Settling.SleepAngular;
            auto Body = std::make_unique<btRigidBody>(Info);
            Body->setWorldTransform(Pose);
            Body->setLinearVelocity(Velocity);
            Body->setUserIndex(int(Index));
            World.addRigidBody(Body.get());
            B.Object = std::move(Body);
        }
        else if (!B.Constraints.empty())
        {
            B.Mass = 0.f;
            btRigidBody::btRigidBodyConstructionInfo Info(0, nullptr, B.Shape.get(), btVector3(0, 0, 0));
            Info.m_friction = BodyFriction;
            auto Body = std::make_unique<btRigidBody>(Info);
            Body->setCollisionFlags(Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            Body->setActivationState(DISABLE_DEACTIVATION);
            Body->setWorldTransform(Pose);
            Body->setInterpolationWorldTransform(Pose);
            Body->setUserIndex(int(Index));
            World.addRigidBody(Body.get());
            B.Object = std::move(Body);
        }
        else
        {
            B.Mass = 0.f;
            B.Object = std::make_unique<btCollisionObject>();
            B.Object->setCollisionShape(B.Shape.get());
            B.Object->setWorldTransform(Pose);
            B.Object->setFriction(BodyFriction);
            B.Object->setUserIndex(int(Index));
            World.addCollisionObject(B.Object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        AttachJoints(B);
    }

    FBody* Find(FPhysicsBodyId Id)
    {
        if (!Id.IsValid() || Id.Index >= Bodies.size())
            return nullptr;
        FBody& B = Bodies[Id.Index];
        return B.bAlive && B.Generation == Id.Generation ? &B : nullptr;
    }
    const FBody* Find(FPhysicsBodyId Id) const { return const_cast<FImpl*>(this)->Find(Id); }

    // The body a broadphase proxy belongs to, when the query may consider it.
    const FBody* Accept(const btBroadphaseProxy* Proxy, const FPhysicsQuery& Query, EPhysicsResponse& OutResponse) const
    {
        const auto* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
        const int Index = Object ? Object->getUserIndex() : -1;
        if (Index < 0 || size_t(Index) >= Bodies.size())
            return nullptr;
        const FBody& B = Bodies[Index];
        if (!B.bAlive || (Query.SelfBody.IsValid() && Query.SelfBody.Index == uint32(Index)))
            return nullptr;
        OutResponse = Query.ResponseTo(B.Filter);
        if (OutResponse == EPhysicsResponse::Ignore)
            return nullptr;
        if (Query.IgnoreBody && Query.IgnoreBody(B.User))
            return nullptr;
        return &B;
    }

    FPhysicsBodyId IdOf(const FBody& B) const { return FPhysicsBodyId{uint32(&B - Bodies.data()), B.Generation}; }

    // Query shapes by size, made once: characters sweep and test the same few capsules all the time.
    // A full cache replaces its entries in turn. A shape is only used during the query that asked.
    static constexpr size_t MaxQueryShapes = 32;
    mutable std::vector<std::pair<FPhysicsQueryShape, std::unique_ptr<btConvexShape>>> QueryShapes;
    mutable size_t NextQueryShapeToReplace = 0;
    const btConvexShape& QueryShape(const FPhysicsQueryShape& Shape) const
    {
        for (const auto& [Key, Built] : QueryShapes)
            if (Key.Type == Shape.Type && Key.Radius == Shape.Radius && Key.HalfHeight == Shape.HalfHeight && Key.HalfExtent == Shape.HalfExtent)
                return *Built;
        if (QueryShapes.size() < MaxQueryShapes)
        {
            QueryShapes.emplace_back(Shape, BuildQueryShape(Shape));
            return *QueryShapes.back().second;
        }
        auto& Slot = QueryShapes[NextQueryShapeToReplace];
        NextQueryShapeToReplace = (NextQueryShapeToReplace + 1) % MaxQueryShapes;
        Slot = {Shape, BuildQueryShape(Shape)};
        return *Slot.second;
    }

    // Every body the probe penetrates, sorted by slot (one per body).
    void ContactTest(btCollisionObject& Probe, const FPhysicsQuery& Query, std::vector<FPhysicsOverlap>& Out) const;
    void SweepShape(const btConvexShape& Shape, const FVector& ScaledCenter, const FQuat& Rotation, const FVector& Start, const FVector& End,
                    const FPhysicsQuery& Query, std::vector<FPhysicsHit>& OutHits) const;
};

namespace
{
// One record per body slot, for the handful of bodies a query meets: a flat list beats a hash map
// (no allocation per body, no hashing). Iteration follows first insertion; callers sort.
template <class T>
class TBodyRecords
{
public:
    // The record of a slot, made when it has none yet (bNew).
    std::pair<T*, bool> FindOrAdd(int Index)
    {
        for (auto& [I, Record] : Records)
            if (I == Index)
                return {&Record, false};
        Records.emplace_back(Index, T());
        return {&Records.back().second, true};
    }
    bool Contains(int Index) const
    {
        for (const auto& Entry : Records)
            if (Entry.first == Index)
                return true;
        return false;
    }
    auto begin() { return Records.begin(); }
    auto end() { return Records.end(); }
    auto begin() const { return Records.begin(); }
    auto end() const { return Records.end(); }

private:
    std::vector<std::pair<int, T>> Records;
};

// Collects the deepest penetration per body of a contact test.
struct FContactCollector : btCollisionWorld::ContactResultCallback
{
    const FPhysicsScene::FImpl* Scene = nullptr;
    const FPhysicsQuery* Query = nullptr;
    const btCollisionObject* Probe = nullptr;
    struct FFound
    {
        FPhysicsOverlap Overlap;
        FVector Point;
    };
    TBodyRecords<FFound> Found;

    bool needsCollision(btBroadphaseProxy* Proxy) const override
    {
        EPhysicsResponse Response;
        return Scene->Accept(Proxy, *Query, Response) != nullptr;
    }

    btScalar addSingleResult(btManifoldPoint& Point, const btCollisionObjectWrapper* Wrap0, int, int, const btCollisionObjectWrapper* Wrap1, int, int) override
    {
        const float Distance = Point.getDistance();
        if (Distance > -PenetrationTolerance)
            return 0;
        // The normal lies on object 1 and points toward object 0.
        const bool bProbeIsFirst = Wrap0->getCollisionObject() == Probe;
        const btCollisionObject* Other = bProbeIsFirst ? Wrap1->getCollisionObject() : Wrap0->getCollisionObject();
        const FVector Normal = FromBt(bProbeIsFirst ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB);
        const FVector OnOther = FromBt(bProbeIsFirst ? Point.getPositionWorldOnB() : Point.getPositionWorldOnA());
        const int Index = Other->getUserIndex();
        auto [Record, bNew] = Found.FindOrAdd(Index);
        if (bNew || -Distance > Record->Overlap.PenetrationDepth)
        {
            Record->Overlap.PenetrationDepth = -Distance;
            Record->Overlap.Normal = Normal;
            Record->Point = OnOther;
        }
        return 0;
    }
};

// Whether a ray or sweep tests a body: one the query accepts, and not one it already reported as
// started inside.
bool AcceptsAlongTrace(const FPhysicsScene::FImpl& Scene, const FPhysicsQuery& Query, const TBodyRecords<FContactCollector::FFound>& StartInside,
                       btBroadphaseProxy* Proxy)
{
    EPhysicsResponse Response;
    const auto* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
    if (Object && StartInside.Contains(Object->getUserIndex()))
        return false;
    return Scene.Accept(Proxy, Query, Response) != nullptr;
}

struct FRayCollector : btCollisionWorld::RayResultCallback
{
    const FPhysicsScene::FImpl* Scene = nullptr;
    const FPhysicsQuery* Query = nullptr;
    const TBodyRecords<FContactCollector::FFound>* StartInside = nullptr;
    TBodyRecords<FPhysicsHit> Found;

    bool needsCollision(btBroadphaseProxy* Proxy) const override { return AcceptsAlongTrace(*Scene, *Query, *StartInside, Proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& Result, bool bNormalInWorldSpace) override
    {
        const int Index = Result.m_collisionObject->getUserIndex();
        btVector3 Normal = bNormalInWorldSpace ? Result.m_hitNormalLocal : Result.m_collisionObject->getWorldTransform().getBasis() * Result.m_hitNormalLocal;
        auto [Record, bNew] = Found.FindOrAdd(Index);
        if (bNew || Result.m_hitFraction < Record->Time)
        {
            Record->Time = float(Result.m_hitFraction);
            Record->ImpactNormal = FromBt(Normal.safeNormalize());
        }
        return m_closestHitFraction;  // keep 1: every body along the ray is wanted
    }
};

struct FSweepCollector : btCollisionWorld::ConvexResultCallback
{
    const FPhysicsScene::FImpl* Scene = nullptr;
    const FPhysicsQuery* Query = nullptr;
    const TBodyRecords<FContactCollector::FFound>* StartInside = nullptr;
    TBodyRecords<FPhysicsHit> Found;

    bool needsCollision(btBroadphaseProxy* Proxy) const override { return AcceptsAlongTrace(*Scene, *Query, *StartInside, Proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& Result, bool bNormalInWorldSpace) override
    {
        const int Index = Result.m_hitCollisionObject->getUserIndex();
        btVector3 Normal = bNormalInWorldSpace ? Result.m_hitNormalLocal : Result.m_hitCollisionObject->getWorldTransform().getBasis() * Result.m_hitNormalLocal;
        auto [Record, bNew] = Found.FindOrAdd(Index);
        if (bNew || Result.m_hitFraction < Record->Time)
        {
            Record->Time = float(Result.m_hitFraction);
            Record->ImpactNormal = FromBt(Normal.safeNormalize());
            Record->ImpactPoint = FromBt(Result.m_hitPointLocal);
        }
        return m_closestHitFraction;  // keep 1: every body along the sweep is wanted
    }
};

void SortHits(std::vector<FPhysicsHit>& Hits)
{
    std::stable_sort(Hits.begin(), Hits.end(), [](const FPhysicsHit& A, const FPhysicsHit& B) {
        if (A.bStartPenetrating != B.bStartPenetrating)
            return A.bStartPenetrating;
        if (A.Time != B.Time)
            return A.Time < B.Time;
        return A.Body.Index < B.Body.Index;
    });
}
}  // namespace

void FPhysicsScene::FImpl::ContactTest(btCollisionObject& Probe, const FPhysicsQuery& Query, std::vector<FPhysicsOverlap>& Out) const
{
    FContactCollector Collector;
    Collector.Scene = this;
    Collector.Query = &Query;
    Collector.Probe = &Probe;
    const_cast<btDiscreteDynamicsWorld&>(World).contactTest(&Probe, Collector);
    for (auto& [Index, F] : Collector.Found)
    {
        const FBody& B = Bodies[Index];
        F.Overlap.UserHandle = B.User;
        F.Overlap.Body = IdOf(B);
        F.Overlap.Response = Query.ResponseTo(B.Filter);
        Out.push_back(F.Overlap);
    }
    std::sort(Out.begin(), Out.end(), [](const FPhysicsOverlap& A, const FPhysicsOverlap& B) { return A.Body.Index < B.Body.Index; });
}

void FPhysicsScene::FImpl::SweepShape(const btConvexShape& Shape, const FVector& ScaledCenter, const FQuat& Rotation, const FVector& Start, const FVector& End,
                                      const FPhysicsQuery& Query, std::vector<FPhysicsHit>& OutHits) const
{
    OutHits.clear();
    if (!IsFinite(Start) || !IsFinite(End) || !IsFinite(Rotation))
        return;
    const btTransform From = ShapeTransform(Start, Rotation, ScaledCenter);
    const btTransform To = ShapeTransform(End, Rotation, ScaledCenter);

    // Bodies the shape starts inside: found by a contact test at the start, reported at Time 0.
    btCollisionObject Probe;
    Probe.setCollisionShape(const_cast<btConvexShape*>(&Shape));
    Probe.setWorldTransform(From);
    Probe.setUserIndex(-1);
    FContactCollector Inside;
    Inside.Scene = this;
    Inside.Query = &Query;
    Inside.Probe = &Probe;
    const_cast<btDiscreteDynamicsWorld&>(World).contactTest(&Probe, Inside);
    for (const auto& [Index, F] : Inside.Found)
    {
        const FBody& B = Bodies[Index];
        FPhysicsHit Hit;
        Hit.UserHandle = B.User;
        Hit.Body = IdOf(B);
        Hit.Response = Query.ResponseTo(B.Filter);
        Hit.Time = 0.f;
        Hit.Location = Start;
        Hit.ImpactPoint = F.Point;
        Hit.Normal = F.Overlap.Normal;
        Hit.ImpactNormal = F.Overlap.Normal;
        Hit.bStartPenetrating = true;
        Hit.PenetrationDepth = F.Overlap.PenetrationDepth;
        OutHits.push_back(Hit);
    }

    const FVector Delta = End - Start;
    if (Delta.SizeSquared() > 1e-8)
    {
        FSweepCollector Collector;
        Collector.Scene = this;
        Collector.Query = &Query;
        Collector.StartInside = &Inside.Found;
        World.convexSweepTest(&Shape, From, To, Collector);
        const FVector Dir = Delta.GetSafeNormal();
        for (auto& [Index, Hit] : Collector.Found)
        {
            const FBody& B = Bodies[Index];
            Hit.UserHandle = B.User;
            Hit.Body = IdOf(B);
            Hit.Response = Query.ResponseTo(B.Filter);
            Hit.Location = Start + Delta * double(Hit.Time);
            // The surface normal faces the incoming shape.
            if (FVector::DotProduct(Hit.ImpactNormal, Dir) > 0.0)
                Hit.ImpactNormal = -Hit.ImpactNormal;
            Hit.Normal = Hit.ImpactNormal;
            // On a flat-faced body the impact normal is the face touched (of the faces at the
            // contact, the one most opposed to the sweep), not the direction between the shapes,
            // so an edge or corner contact still reports the face the shape lands on.
            if (!B.Planes.empty())
            {
                const btVector3 Local = B.Object->getWorldTransform().invXform(ToBt(Hit.ImpactPoint));
                const btVector3 LocalDir = B.Object->getWorldTransform().getBasis().transpose() * ToBt(Dir);
                constexpr btScalar FaceTolerance = 0.1f;  // cm from a face plane that still counts as on it
                btScalar Best = 0;
                const btVector4* BestPlane = nullptr;
                for (const btVector4& P : B.Planes)
                {
                    const btVector3 N(P.x(), P.y(), P.z());
                    const btScalar Opposing = N.dot(LocalDir);
                    if (std::abs(N.dot(Local) - P.w()) <= FaceTolerance && Opposing < Best)
                    {
                        Best = Opposing;
                        BestPlane = &P;
                    }
                }
                if (BestPlane)
                    Hit.ImpactNormal = FromBt(B.Object->getWorldTransform().getBasis() * btVector3(BestPlane->x(), BestPlane->y(), BestPlane->z()));
            }
            OutHits.push_back(Hit);
        }
    }
    SortHits(OutHits);
}

namespace
{
// A free slot of a table (reused first, else a new one at the end).
template <class T>
uint32 TakeSlot(std::vector<T>& Table, std::vector<uint32>& FreeSlots)
{
    if (!FreeSlots.empty())
    {
        const uint32 Slot = FreeSlots.back();
        FreeSlots.pop_back();
        return Slot;
    }
    Table.emplace_back();
    return uint32(Table.size() - 1);
}
}  // namespace

FPhysicsScene::FPhysicsScene() : Impl(std::make_unique<FImpl>()) {}

FPhysicsScene::~FPhysicsScene()
{
    for (FImpl::FConstraint& C : Impl->Constraints)
        if (C.Joint)
            Impl->World.removeConstraint(C.Joint.get());
    for (FImpl::FBody& B : Impl->Bodies)
        if (B.bAlive)
            Impl->World.removeCollisionObject(B.Object.get());
}

FPhysicsBodyId FPhysicsScene::AddBody(const FPhysicsShapeDesc& Shape, const FVector& InLocation, const FQuat& InRotation, uint64 UserHandle, const FPhysicsFilter& Filter)
{
    // A broken pose would poison the tree: such a body starts at the origin instead.
    const bool bFinite = IsFinite(InLocation) && IsFinite(InRotation);
    if (!bFinite)
        GF_LOG(LogPhysics, Warning, "A body was added with a non-finite pose; placing it at the origin.");
    const FVector Location = bFinite ? InLocation : FVector::ZeroVector;
    const FQuat Rotation = bFinite ? InRotation : FQuat::Identity;
    const uint32 Index = TakeSlot(Impl->Bodies, Impl->FreeSlots);
    FImpl::FBody& B = Impl->Bodies[Index];
    B.bAlive = true;
    B.User = UserHandle;
    B.Filter = Filter;
    B.Location = Location;
    B.Rotation = Rotation;
    B.Shape = BuildShape(Shape);
    B.Planes = FacePlanes(*B.Shape);
    B.ScaledCenter = Shape.Center * AbsVector(Shape.Scale);
    B.bSimulated = false;
    B.Encroach = B.Changed = ++EncroachStamp;
    Impl->MakeObject(B, Index);
    ++NumBodies;
    return FPhysicsBodyId{Index, B.Generation};
}

void FPhysicsScene::RemoveBody(FPhysicsBodyId Id)
{
    FImpl::FBody* B = Impl->Find(Id);
    if (!B)
        return;
    if (B->bSimulated)
        SetBodySimulated(Id, false);
    for (uint32 Slot : std::vector<uint32>(B->Constraints))
        RemoveConstraint(FPhysicsConstraintId{Slot, Impl->Constraints[Slot].Generation});
    Impl->World.removeCollisionObject(B->Object.get());
    B->Object.reset();
    B->Shape.reset();
    B->Planes.clear();
    B->bAlive = false;
    LastRemovalStamp = ++EncroachStamp;
    ++B->Generation;
    if (B->Generation == 0)
        B->Generation = 1;
    Impl->FreeSlots.push_back(Id.Index);
    --NumBodies;
}

bool FPhysicsScene::IsValid(FPhysicsBodyId Body) const { return Impl->Find(Body) != nullptr; }

namespace
{
// Whether turning a body from one rotation to the other leaves it filling the same space about its
// origin: no turn, or a turn about the local Z axis of a shape that is round about it.
bool SameSpaceAfterTurn(const btConvexShape& Shape, const FVector& ScaledCenter, const FQuat& From, const FQuat& To)
{
    if (From == To)
        return true;
    if (ScaledCenter.X != 0.0 || ScaledCenter.Y != 0.0)
        return false;
    switch (Shape.getShapeType())
    {
    case SPHERE_SHAPE_PROXYTYPE: break;
    case CAPSULE_SHAPE_PROXYTYPE:
        if (static_cast<const btCapsuleShape&>(Shape).getUpAxis() != 2)
            return false;
        break;
    case CYLINDER_SHAPE_PROXYTYPE:
    {
        const auto& Cylinder = static_cast<const btCylinderShape&>(Shape);
        const btVector3 Half = Cylinder.getHalfExtentsWithoutMargin();
        if (Cylinder.getUpAxis() != 2 || Half.x() != Half.y())
            return false;
        break;
    }
    default: return false;
    }
    const FVector Up(0, 0, 1);
    return From.RotateVector(Up).Equals(To.RotateVector(Up), 1e-9);
}
}  // namespace

void FPhysicsScene::SetBodyTransform(FPhysicsBodyId Id, const FVector& Location, const FQuat& Rotation, bool bSweptClear)
{
    FImpl::FBody* B = Impl->Find(Id);
    if (!B || (B->Location == Location && B->Rotation == Rotation))
        return;
    if (!IsFinite(Location) || !IsFinite(Rotation))
    {
        GF_LOG(LogPhysics, Warning, "A body was given a non-finite pose; it keeps its last one.");
        return;
    }
    B->Changed = ++EncroachStamp;
    if (!SameSpaceAfterTurn(*B->Shape, B->ScaledCenter, B->Rotation, Rotation) || (!bSweptClear && !(B->Location == Location)))
        B->Encroach = B->Changed;
    B->Location = Location;
    B->Rotation = Rotation;
    B->Object->setWorldTransform(ShapeTransform(Location, Rotation, B->ScaledCenter));
    if (B->bSimulated)
        B->Object->activate(true);
    // What hangs on a moved anchor wakes up to follow it.
    for (uint32 Slot : B->Constraints)
        if (const btGeneric6DofSpring2Constraint* Joint = Impl->Constraints[Slot].Joint.get())
        {
            const_cast<btRigidBody&>(Joint->getRigidBodyA()).activate(true);
            const_cast<btRigidBody&>(Joint->getRigidBodyB()).activate(true);
        }
    Impl->World.updateSingleAabb(B->Object.get());
    ++TransformUpdates;
}

void FPhysicsScene::SetBodyShape(FPhysicsBodyId Id, const FPhysicsShapeDesc& Shape)
{
    FImpl::FBody* B = Impl->Find(Id);
    if (!B)
        return;
    // The old object refers to the old shape until MakeObject has replaced it.
    const std::unique_ptr<btConvexShape> OldShape = std::move(B->Shape);
    B->Shape = BuildShape(Shape);
    B->Planes = FacePlanes(*B->Shape);
    B->ScaledCenter = Shape.Center * AbsVector(Shape.Scale);
    B->Encroach = B->Changed = ++EncroachStamp;
    Impl->MakeObject(*B, Id.Index);
    ++ShapeRebuilds;
}

void FPhysicsScene::SetBodyFilter(FPhysicsBodyId Id, const FPhysicsFilter& Filter)
{
    if (FImpl::FBody* B = Impl->Find(Id))
    {
        B->Filter = Filter;
        B->Encroach = B->Changed = ++EncroachStamp;
    }
}

void FPhysicsScene::SetBodySimulated(FPhysicsBodyId Id, bool bSimulate)
{
    FImpl::FBody* B = Impl->Find(Id);
    if (!B || B->bSimulated == bSimulate)
        return;
    B->bSimulated = bSimulate;
    B->Encroach = B->Changed = ++EncroachStamp;
    Impl->MakeObject(*B, Id.Index);
    if (bSimulate)
    {
        Impl->Simulated.push_back(Id.Index);
        ++NumSimulated;
    }
    else
    {
        Impl->Simulated.erase(std::remove(Impl->Simulated.begin(), Impl->Simulated.end(), Id.Index), Impl->Simulated.end());
        --NumSimulated;
    }
}

bool FPhysicsScene::IsBodySimulated(FPhysicsBodyId Id) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return B && B->bSimulated;
}

float FPhysicsScene::GetBodyMass(FPhysicsBodyId Id) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return B ? B->Mass : 0.f;
}

float FPhysicsScene::GetBodySimulatedMass(FPhysicsBodyId Id) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return B ? MassOf(*B->Shape) : 0.f;
}

void FPhysicsScene::SetBodySettling(FPhysicsBodyId Id, const FSettling& Settling)
{
    FImpl::FBody* B = Impl->Find(Id);
    if (!B)
        return;
    B->Settling = Settling;
    B->Settling.LinearDamping = std::clamp(Settling.LinearDamping, 0.f, 1.f);
    B->Settling.AngularDamping = std::clamp(Settling.AngularDamping, 0.f, 1.f);
    if (btRigidBody* Body = btRigidBody::upcast(B->Object.get()); Body && B->bSimulated)
    {
        Body->setDamping(B->Settling.LinearDamping, B->Settling.AngularDamping);
        Body->setRollingFriction(B->Settling.RollingFriction);
        Body->setSpinningFriction(B->Settling.RollingFriction);
        Body->setSleepingThresholds(B->Settling.SleepLinear, B->Settling.SleepAngular);
    }
}

void FPhysicsScene::AddImpulse(FPhysicsBodyId Id, const FVector& Impulse, bool bVelChange)
{
    FImpl::FBody* B = Impl->Find(Id);
    btRigidBody* Body = B ? btRigidBody::upcast(B->Object.get()) : nullptr;
    if (!Body || !IsFinite(Impulse))
        return;
    Body->activate(true);
    if (bVelChange)
        Body->setLinearVelocity(Body->getLinearVelocity() + ToBt(Impulse));
    else
        Body->applyCentralImpulse(ToBt(Impulse));
}

void FPhysicsScene::AddImpulseAtLocation(FPhysicsBodyId Id, const FVector& Impulse, const FVector& Location)
{
    FImpl::FBody* B = Impl->Find(Id);
    btRigidBody* Body = B && B->bSimulated ? btRigidBody::upcast(B->Object.get()) : nullptr;
    if (!Body || !IsFinite(Impulse) || !IsFinite(Location))
        return;
    Body->activate(true);
    Body->applyImpulse(ToBt(Impulse), ToBt(Location) - Body->getCenterOfMassPosition());
}

FVector FPhysicsScene::GetAngularVelocity(FPhysicsBodyId Id) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    const btRigidBody* Body = B && B->bSimulated ? btRigidBody::upcast(B->Object.get()) : nullptr;
    return Body ? FromBt(Body->getAngularVelocity()) : FVector::ZeroVector;
}

FVector FPhysicsScene::GetCenterOfMass(FPhysicsBodyId Id) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return B ? FromBt(B->Object->getWorldTransform().getOrigin()) : FVector::ZeroVector;
}

FPhysicsConstraintId FPhysicsScene::AddConstraint(const FPhysicsConstraintDesc& Desc)
{
    FImpl::FBody* B1 = Impl->Find(Desc.Body1);
    FImpl::FBody* B2 = Impl->Find(Desc.Body2);
    // Both ends must be live bodies or the world, and not the same body.
    if ((Desc.Body1.IsValid() && !B1) || (Desc.Body2.IsValid() && !B2) || (!B1 && !B2) || B1 == B2 || !IsFinite(Desc.Frame1Location) ||
        !IsFinite(Desc.Frame2Location) || !IsFinite(Desc.Frame1Rotation) || !IsFinite(Desc.Frame2Rotation))
    {
        GF_LOG(LogPhysics, Warning, "A constraint needs two different live bodies (or one and the world) and finite frames; none was made.");
        return FPhysicsConstraintId();
    }
    const uint32 Slot = TakeSlot(Impl->Constraints, Impl->FreeConstraintSlots);
    FImpl::FConstraint& C = Impl->Constraints[Slot];
    C.Desc = Desc;
    C.bAlive = true;
    // A body that does not simulate becomes a kinematic anchor once it holds a joint.
    for (FImpl::FBody* B : {B1, B2})
        if (B)
        {
            B->Constraints.push_back(Slot);
            if (!B->bSimulated && B->Constraints.size() == 1)
                Impl->MakeObject(*B, uint32(B - Impl->Bodies.data()));
        }
    Impl->BuildJoint(C);
    ++Impl->NumConstraints;
    return FPhysicsConstraintId{Slot, C.Generation};
}

void FPhysicsScene::RemoveConstraint(FPhysicsConstraintId Id)
{
    if (!IsValid(Id))
        return;
    FImpl::FConstraint& C = Impl->Constraints[Id.Index];
    if (C.Joint)
        Impl->World.removeConstraint(C.Joint.get());
    C.Joint.reset();
    C.bAlive = false;
    for (FPhysicsBodyId BodyId : {C.Desc.Body1, C.Desc.Body2})
        if (FImpl::FBody* B = Impl->Find(BodyId))
        {
            B->Constraints.erase(std::remove(B->Constraints.begin(), B->Constraints.end(), Id.Index), B->Constraints.end());
            // An anchor that holds no joint any more goes back to a plain collision object.
            if (!B->bSimulated && B->Constraints.empty())
                Impl->MakeObject(*B, BodyId.Index);
        }
    ++C.Generation;
    if (C.Generation == 0)
        C.Generation = 1;
    Impl->FreeConstraintSlots.push_back(Id.Index);
    --Impl->NumConstraints;
}

bool FPhysicsScene::IsValid(FPhysicsConstraintId Id) const
{
    return Id.IsValid() && Id.Index < Impl->Constraints.size() && Impl->Constraints[Id.Index].bAlive && Impl->Constraints[Id.Index].Generation == Id.Generation;
}

int32 FPhysicsScene::GetNumConstraints() const { return Impl->NumConstraints; }

FVector FPhysicsScene::GetLinearVelocity(FPhysicsBodyId Id) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    const btRigidBody* Body = B ? btRigidBody::upcast(B->Object.get()) : nullptr;
    return Body ? FromBt(Body->getLinearVelocity()) : FVector::ZeroVector;
}

void FPhysicsScene::SetLinearVelocity(FPhysicsBodyId Id, const FVector& Velocity)
{
    FImpl::FBody* B = Impl->Find(Id);
    btRigidBody* Body = B ? btRigidBody::upcast(B->Object.get()) : nullptr;
    if (!Body || !IsFinite(Velocity))
        return;
    Body->activate(true);
    Body->setLinearVelocity(ToBt(Velocity));
}

void FPhysicsScene::Step(float DeltaSeconds, const FVector& Gravity, std::vector<FPhysicsBodyId>& OutMoved, std::vector<FPhysicsContact>* OutBegun)
{
    OutMoved.clear();
    if (OutBegun)
        OutBegun->clear();
    if (NumSimulated == 0 || !(DeltaSeconds > 0.f))
        return;
    Impl->World.setGravity(ToBt(Gravity));
    Impl->BegunOut = OutBegun;
    Impl->World.stepSimulation(DeltaSeconds, MaxSubSteps, SimulationStep);
    Impl->BegunOut = nullptr;
    for (uint32 Index : Impl->Simulated)
    {
        FImpl::FBody& B = Impl->Bodies[Index];
        const btTransform& T = B.Object->getWorldTransform();
        const FQuat Rotation(T.getRotation().x(), T.getRotation().y(), T.getRotation().z(), T.getRotation().w());
        const FVector Location = FromBt(T.getOrigin()) - Rotation.RotateVector(B.ScaledCenter);
        if (Location == B.Location && Rotation == B.Rotation)
            continue;
        B.Location = Location;
        B.Rotation = Rotation;
        B.Encroach = B.Changed = ++EncroachStamp;
        OutMoved.push_back(FPhysicsBodyId{Index, B.Generation});
    }
}

namespace
{
// Whether any body other than Self whose box comes within Margin of Self's box has a stamp (its
// encroachment or any-change one) after Stamp; found through the tree, no narrow phase.
bool AnyStampInBoxAfter(const FPhysicsScene::FImpl& Scene, const btCollisionObject& Self, const btVector3& Min, const btVector3& Max, uint64 Stamp,
                        bool bAnyChange);

bool AnyNearbyStampAfter(const FPhysicsScene::FImpl& Scene, const btCollisionObject& Self, uint64 Stamp, float Margin, bool bAnyChange)
{
    btVector3 Min, Max;
    Self.getCollisionShape()->getAabb(Self.getWorldTransform(), Min, Max);
    const btVector3 Pad(Margin, Margin, Margin);
    return AnyStampInBoxAfter(Scene, Self, Min - Pad, Max + Pad, Stamp, bAnyChange);
}

bool AnyStampInBoxAfter(const FPhysicsScene::FImpl& Scene, const btCollisionObject& Self, const btVector3& Min, const btVector3& Max, uint64 Stamp,
                        bool bAnyChange)
{
    struct FStampCallback : btBroadphaseAabbCallback
    {
        const FPhysicsScene::FImpl* Scene = nullptr;
        const btCollisionObject* Self = nullptr;
        uint64 Stamp = 0;
        bool bAnyChange = false;
        bool bFound = false;
        bool process(const btBroadphaseProxy* Proxy) override
        {
            const auto* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
            const int Index = Object ? Object->getUserIndex() : -1;
            if (bFound || Object == Self || Index < 0 || size_t(Index) >= Scene->Bodies.size())
                return true;
            const auto& Other = Scene->Bodies[size_t(Index)];
            bFound = Other.bAlive && (bAnyChange ? Other.Changed : Other.Encroach) > Stamp;
            return true;
        }
    };
    FStampCallback Callback;
    Callback.Scene = &Scene;
    Callback.Self = &Self;
    Callback.Stamp = Stamp;
    Callback.bAnyChange = bAnyChange;
    const_cast<btDbvtBroadphase&>(Scene.Broadphase).aabbTest(Min, Max, Callback);
    return Callback.bFound;
}
}  // namespace

bool FPhysicsScene::HasEncroachmentSince(FPhysicsBodyId Id, uint64 Stamp, float Margin) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return !B || B->Encroach > Stamp || AnyNearbyStampAfter(*Impl, *B->Object, Stamp, Margin, false);
}

bool FPhysicsScene::HasAnyChangeNearSince(FPhysicsBodyId Id, uint64 Stamp, float Margin) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return !B || B->Encroach > Stamp || LastRemovalStamp > Stamp || AnyNearbyStampAfter(*Impl, *B->Object, Stamp, Margin, true);
}

bool FPhysicsScene::HasAnyChangeInBoxSince(FPhysicsBodyId Id, const FVector& Min, const FVector& Max, uint64 Stamp) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return !B || B->Encroach > Stamp || LastRemovalStamp > Stamp || AnyStampInBoxAfter(*Impl, *B->Object, ToBt(Min), ToBt(Max), Stamp, true);
}

bool FPhysicsScene::GetBodyPose(FPhysicsBodyId Id, FVector& OutLocation, FQuat& OutRotation) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    if (!B)
        return false;
    OutLocation = B->Location;
    OutRotation = B->Rotation;
    return true;
}

const FPhysicsFilter* FPhysicsScene::GetBodyFilter(FPhysicsBodyId Id) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return B ? &B->Filter : nullptr;
}

uint64 FPhysicsScene::GetBodyUserHandle(FPhysicsBodyId Id) const
{
    const FImpl::FBody* B = Impl->Find(Id);
    return B ? B->User : 0;
}

void FPhysicsScene::RayCast(const FVector& Start, const FVector& End, const FPhysicsQuery& Query, std::vector<FPhysicsHit>& OutHits) const
{
    OutHits.clear();
    if ((End - Start).SizeSquared() < 1e-8 || !IsFinite(Start) || !IsFinite(End))
        return;
    // Bodies the ray starts inside: a point-sized probe at the start finds them, reported at Time 0.
    btSphereShape Point(MinShapeSize);
    btCollisionObject Probe;
    Probe.setCollisionShape(&Point);
    Probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(Start)));
    Probe.setUserIndex(-1);
    FContactCollector Inside;
    Inside.Scene = Impl.get();
    Inside.Query = &Query;
    Inside.Probe = &Probe;
    Impl->World.contactTest(&Probe, Inside);
    for (const auto& [Index, F] : Inside.Found)
    {
        const FImpl::FBody& B = Impl->Bodies[Index];
        FPhysicsHit Hit;
        Hit.UserHandle = B.User;
        Hit.Body = Impl->IdOf(B);
        Hit.Response = Query.ResponseTo(B.Filter);
        Hit.Time = 0.f;
        Hit.Location = Start;
        Hit.ImpactPoint = Start;
        Hit.Normal = F.Overlap.Normal;
        Hit.ImpactNormal = F.Overlap.Normal;
        Hit.bStartPenetrating = true;
        Hit.PenetrationDepth = std::max(0.f, F.Overlap.PenetrationDepth - MinShapeSize);
        OutHits.push_back(Hit);
    }

    FRayCollector Collector;
    Collector.Scene = Impl.get();
    Collector.Query = &Query;
    Collector.StartInside = &Inside.Found;
    Impl->World.rayTest(ToBt(Start), ToBt(End), Collector);
    for (auto& [Index, Hit] : Collector.Found)
    {
        const FImpl::FBody& B = Impl->Bodies[Index];
        Hit.UserHandle = B.User;
        Hit.Body = Impl->IdOf(B);
        Hit.Response = Query.ResponseTo(B.Filter);
        Hit.Location = Start + (End - Start) * double(Hit.Time);
        Hit.ImpactPoint = Hit.Location;
        Hit.Normal = Hit.ImpactNormal;
        OutHits.push_back(Hit);
    }
    SortHits(OutHits);
}

void FPhysicsScene::Sweep(const FPhysicsQueryShape& Shape, const FQuat& Rotation, const FVector& Start, const FVector& End, const FPhysicsQuery& Query,
                          std::vector<FPhysicsHit>& OutHits) const
{
    Impl->SweepShape(Impl->QueryShape(Shape), FVector::ZeroVector, Rotation, Start, End, Query, OutHits);
    // A round shape's own normal at the contact points from the contact to its centre (or axis).
    if (Shape.Type == FPhysicsQueryShape::EType::Box)
        return;
    for (FPhysicsHit& Hit : OutHits)
    {
        if (Hit.bStartPenetrating)
            continue;
        FVector Centre = Hit.Location;
        if (Shape.Type == FPhysicsQueryShape::EType::Capsule)
        {
            const FVector Axis = Rotation.RotateVector(FVector(0, 0, 1));
            const double Half = std::max(0.0, double(Shape.HalfHeight - Shape.Radius));
            const double Along = std::clamp(FVector::DotProduct(Hit.ImpactPoint - Hit.Location, Axis), -Half, Half);
            Centre = Hit.Location + Axis * Along;
        }
        const FVector N = (Centre - Hit.ImpactPoint).GetSafeNormal();
        if (!N.IsNearlyZero())
            Hit.Normal = N;
    }
}

void FPhysicsScene::SweepBody(FPhysicsBodyId Id, const FQuat& Rotation, const FVector& Start, const FVector& End, const FPhysicsQuery& Query,
                              std::vector<FPhysicsHit>& OutHits) const
{
    OutHits.clear();
    const FImpl::FBody* B = Impl->Find(Id);
    if (!B)
        return;
    FPhysicsQuery Own = Query;
    Own.SelfBody = Id;
    Impl->SweepShape(*B->Shape, B->ScaledCenter, Rotation, Start, End, Own, OutHits);
}

void FPhysicsScene::Overlap(const FPhysicsQueryShape& Shape, const FVector& Location, const FQuat& Rotation, const FPhysicsQuery& Query,
                            std::vector<FPhysicsOverlap>& OutOverlaps) const
{
    OutOverlaps.clear();
    if (!IsFinite(Location) || !IsFinite(Rotation))
        return;
    btCollisionObject Probe;
    Probe.setCollisionShape(const_cast<btConvexShape*>(&Impl->QueryShape(Shape)));
    Probe.setWorldTransform(ShapeTransform(Location, Rotation, FVector::ZeroVector));
    Probe.setUserIndex(-1);
    Impl->ContactTest(Probe, Query, OutOverlaps);
}

void FPhysicsScene::OverlapBody(FPhysicsBodyId Id, const FPhysicsQuery& Query, std::vector<FPhysicsOverlap>& OutOverlaps) const
{
    OutOverlaps.clear();
    FImpl::FBody* B = Impl->Find(Id);
    if (!B)
        return;
    FPhysicsQuery Own = Query;
    Own.SelfBody = Id;
    Impl->ContactTest(*B->Object, Own, OutOverlaps);
}
