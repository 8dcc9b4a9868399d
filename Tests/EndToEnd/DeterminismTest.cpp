// Same input, same world: the play level, started fresh twice and played with one scripted input
// sequence, comes out bit for bit the same, second by second.
#include "Shared/EngineFixture.h"

#include "Core/Math/MathUtility.h"
#include "Framework/Actor.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "Input/PlayerInput.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
// FNV-1a over bytes: the hash of a second of play.
struct FStateHash
{
    uint64 Value = 1469598103934665603ull;
    void Bytes(const void* Data, size_t Size)
    {
        for (size_t I = 0; I < Size; ++I)
            Value = (Value ^ static_cast<const uint8*>(Data)[I]) * 1099511628211ull;
    }
    void Text(const std::string& S) { Bytes(S.data(), S.size()); }
    void Vector(const FVector& V)
    {
        for (const double D : {V.X, V.Y, V.Z})
            Bytes(&D, sizeof(D));
    }
};

// Every actor in spawn order: its class, name, transform, velocity and every reflected property
// (health, action and enemy states, timers kept as values).
uint64 HashWorld(UWorld& World)
{
    FStateHash Hash;
    for (AActor* Actor : World.GetActorList())
    {
        if (!IsValid(Actor))
            continue;
        Hash.Text(Actor->GetClass()->GetName().Str());
        Hash.Text(Actor->GetName().Str());
        Hash.Vector(Actor->GetActorLocation());
        const FRotator R = Actor->GetActorRotation();
        Hash.Vector(FVector(R.Pitch, R.Yaw, R.Roll));
        Hash.Vector(Actor->GetActorScale3D());
        Hash.Vector(Actor->GetVelocity());
        Actor->GetClass()->ForEachProperty([&](FProperty& P) { Hash.Text(P.ExportJson(Actor).dump()); });
    }
    return Hash.Value;
}

// The scripted input of one frame: walking, jumps and a double jump, a dash, strafing, the combo, a
// cast, a charged slash and a heal.
void ApplyScript(UPlayerInput& Input, int32 Frame)
{
    struct FStep
    {
        int32 Frame;
        FKey Key;
        EInputEvent Event;
    };
    static const FStep Steps[] = {
        {0, EKeys::W, IE_Pressed},          {60, EKeys::SpaceBar, IE_Pressed}, {64, EKeys::SpaceBar, IE_Released},
        {78, EKeys::SpaceBar, IE_Pressed},  {82, EKeys::SpaceBar, IE_Released}, {150, EKeys::E, IE_Pressed},
        {152, EKeys::E, IE_Released},       {160, EKeys::W, IE_Released},       {160, EKeys::D, IE_Pressed},
        {300, EKeys::D, IE_Released},       {430, EKeys::C, IE_Pressed},        {432, EKeys::C, IE_Released},
        {450, EKeys::RightMouseButton, IE_Pressed}, {520, EKeys::RightMouseButton, IE_Released},
        {540, EKeys::Q, IE_Pressed},        {542, EKeys::Q, IE_Released},
    };
    for (const FStep& Step : Steps)
        if (Step.Frame == Frame)
            Input.InputKey(Step.Key, Step.Event);
    if (Frame >= 310 && Frame < 420 && Frame % 20 == 0)
        Input.InputKey(EKeys::LeftMouseButton, IE_Pressed);
    if (Frame >= 310 && Frame < 420 && Frame % 20 == 2)
        Input.InputKey(EKeys::LeftMouseButton, IE_Released);
}
}  // namespace

class DeterminismTest : public FEngineFixture
{
protected:
    // One run from a fresh start: the hash of the world after each second of ten.
    std::vector<uint64> Play()
    {
        FMath::SRand(7);
        // The engine by one name in both runs: it is the outermost part of every object path.
        Engine = NewObject<UGameEngine>(nullptr, FName("DeterminismEngine"));
        EXPECT_TRUE(Engine->Start("/Game/Maps/L_Play"));
        // The sounds' repeat limits read a clock, and whether a sound plays decides whether it
        // draws its pitch from the global random numbers the enemies use too: the clock steps
        // with the frames here, as the wall clock would on an unloaded machine.
        double Clock = 1e6;
        if (UGlimmerfenAudioSubsystem* Audio = UGlimmerfenAudioSubsystem::Get(World()))
            Audio->SetClock([&Clock] { return Clock; });
        std::vector<uint64> Hashes;
        for (int32 Frame = 0; Frame < 600; ++Frame, Clock += 1.0 / 60.0)
        {
            // Read again every frame: a death reload makes a new player.
            APlayerController* PC = UGameplayStatics::GetPlayerController(World(), 0);
            if (UPlayerInput* Input = PC ? UPlayerInput::ForController(PC) : nullptr)
                ApplyScript(*Input, Frame);
            Tick(1);
            if (Frame % 60 == 59)
                Hashes.push_back(HashWorld(*World()));
        }
        StopEngine();
        return Hashes;
    }
};

TEST_F(DeterminismTest, OneScriptedInputPlayedTwiceGivesTheSameWorldEverySecond)
{
    FLogCapture Quiet;
    const std::vector<uint64> First = Play();
    const std::vector<uint64> Second = Play();
    ASSERT_EQ(First.size(), 10u);
    for (size_t Second_ = 0; Second_ < First.size(); ++Second_)
        EXPECT_EQ(First[Second_], Second[Second_]) << "after " << Second_ + 1 << " s";
    EXPECT_NE(First.front(), First.back()) << "the world changed over the run";
}
