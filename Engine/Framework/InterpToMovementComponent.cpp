/*
 * Moves a component along a path of control points over a set time, and reads and writes those
 * points as JSON. Each tick advances a normalised time, applies the end behaviour once an end is
 * passed, and has Evaluate turn the time into a position. BeginPlay has to record the start
 * location first, because relative points are offsets from it.
 */
#include "Framework/InterpToMovementComponent.h"

#include "Object/Reflect.h"
#include "Core/Math/MathUtility.h"
#include "Framework/SceneComponent.h"

GF_IMPLEMENT_CLASS(UInterpToMovementComponent, "/Script/Engine")
GF_ENUM_NAMES(EInterpToBehaviourType, "OneShot", "OneShotReverse", "Loop_Reset", "PingPong")

template <>
struct TPropertyTraits<FInterpControlPoint>
{
    static bool Import(FInterpControlPoint& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
    {
        // The comma operator stores the message and returns false in one statement.
        if (!V.is_object() || !V.contains("PositionControlPoint"))
            return OutError = "a control point needs \"PositionControlPoint\"", false;
        if (!TPropertyTraits<FVector>::Import(Out.PositionControlPoint, V["PositionControlPoint"], Context, OutError))
            return false;
        // The flag is optional; when it is absent, Out keeps the value it came in with.
        if (V.contains("bPositionIsRelative"))
        {
            if (!V["bPositionIsRelative"].is_boolean())
                return OutError = "\"bPositionIsRelative\" must be true or false", false;
            Out.bPositionIsRelative = V["bPositionIsRelative"].get<bool>();
        }
        return true;
    }
    static nlohmann::json Export(const FInterpControlPoint& V)
    {
        return {{"PositionControlPoint", TPropertyTraits<FVector>::Export(V.PositionControlPoint)}, {"bPositionIsRelative", V.bPositionIsRelative}};
    }
};

UInterpToMovementComponent::UInterpToMovementComponent() = default;

void UInterpToMovementComponent::StaticReflect(UClass& C)
{
    C.AddProperty("Duration", &UInterpToMovementComponent::Duration, CPF_Edit);
    C.AddProperty("BehaviourType", &UInterpToMovementComponent::BehaviourType, CPF_Edit);
    C.AddProperty("ControlPoints", &UInterpToMovementComponent::ControlPoints, CPF_Edit);
}

void UInterpToMovementComponent::BeginPlay()
{
    Super::BeginPlay();
    if (UpdatedComponent)
        StartLocation = UpdatedComponent->GetComponentLocation();
}

FVector UInterpToMovementComponent::Evaluate(float Alpha) const
{
    auto Point = [this](size_t I) {
        const FInterpControlPoint& P = ControlPoints[I];
        return P.bPositionIsRelative ? StartLocation + P.PositionControlPoint : P.PositionControlPoint;
    };
    if (ControlPoints.empty())
        return StartLocation;
    if (ControlPoints.size() == 1)
        return Point(0);
    // Each segment takes the same share of the path.
    const float Scaled = FMath::Clamp(Alpha, 0.f, 1.f) * float(ControlPoints.size() - 1);
    // With four points, Alpha 0.5 gives Scaled 1.5: segment 1, halfway from point 1 to point 2. At
    // Alpha 1 Scaled is 3, and the cap at segment 2 with T = 1 yields the last point instead of
    // reading past it. The early returns above keep size() - 2 from wrapping below zero.
    const size_t Segment = FMath::Min(size_t(Scaled), ControlPoints.size() - 2);
    const double T = double(Scaled) - double(Segment);
    return FMath::Lerp(Point(Segment), Point(Segment + 1), T);
}

void UInterpToMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    if (!UpdatedComponent || bStopped || ControlPoints.empty())
        return;
    const FVector Before = UpdatedComponent->GetComponentLocation();
    // With Duration 4, a tick of 0.1 s adds 0.025. The lower bound keeps a zero Duration from
    // dividing by zero.
    CurrentTime += Direction * DeltaTime / FMath::Max(Duration, 0.001f);
    if (CurrentTime >= 1.f)
    {
        switch (BehaviourType)
        {
        case EInterpToBehaviourType::OneShot: CurrentTime = 1.f; bStopped = true; break;
        // Keeps the overshoot: 1.03 continues at 0.03, so the loop does not lose time.
        case EInterpToBehaviourType::Loop_Reset: CurrentTime = FMath::Fmod(CurrentTime, 1.f); break;
        case EInterpToBehaviourType::OneShotReverse:
        // Reflects the overshoot at the end: 1.03 becomes 0.97, now running backwards.
        case EInterpToBehaviourType::PingPong: CurrentTime = 2.f - CurrentTime; Direction = -1.f; break;
        }
    }
    else if (CurrentTime <= 0.f && Direction < 0.f)
    {
        // The same reflection at the start: -0.02 becomes 0.02, running forwards again.
        // OneShotReverse instead stops exactly at 0.
        CurrentTime = -CurrentTime;
        Direction = 1.f;
        if (BehaviourType == EInterpToBehaviourType::OneShotReverse)
        {
            CurrentTime = 0.f;
            bStopped = true;
        }
    }
    const FVector Target = Evaluate(CurrentTime);
    UpdatedComponent->SetWorldLocation(Target);
    // Measured from the position before this tick's move; a tick of zero length gives zero
    // velocity instead of a division by zero.
    Velocity = DeltaTime > 0.f ? (Target - Before) / double(DeltaTime) : FVector::ZeroVector;
}
