// Shared fixture of the effect tests: the play map, headless, stepped by an exactly representable
// delta so that effect clocks land on the times the tests name.
#pragma once

#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerfenFX.h"
#include "Framework/StaticMeshComponent.h"

#include <vector>

class FEffectsTest : public FEngineFixture
{
protected:
    static constexpr float Dt = 0.0625f;  // s, exact in binary: Age after N ticks is exactly N / 16

    void SetUp() override
    {
        FEngineFixture::SetUp();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    }

    // Every live effect actor of the world, in spawn order.
    std::vector<AGlimmerfenFX*> LiveEffects() const
    {
        std::vector<AGlimmerfenFX*> Out;
        for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
            Out.push_back(*It);
        return Out;
    }

    // The one effect the call under test spawned (null, with a test failure, otherwise).
    AGlimmerfenFX* OnlyEffect() const
    {
        const std::vector<AGlimmerfenFX*> All = LiveEffects();
        EXPECT_EQ(All.size(), 1u);
        return All.size() == 1 ? All[0] : nullptr;
    }

    AGlimmerfenFX* SpawnBare(const FVector& Location = FVector(100, 200, 300), const FRotator& Rotation = FRotator::ZeroRotator)
    {
        return AGlimmerfenFX::SpawnFXActor(World(), Location, Rotation, nullptr);
    }

    void Step(int32 Frames = 1, float Delta = Dt) { Tick(Frames, Delta); }

    static bool Alive(const TWeakObjectPtr<AGlimmerfenFX>& FX) { return FX.IsValid() && !FX->IsActorBeingDestroyed(); }
};

#define EXPECT_VEC_NEAR(A, B, Tol)       \
    do                                   \
    {                                    \
        const FVector Va_ = (A);         \
        const FVector Vb_ = (B);         \
        EXPECT_NEAR(Va_.X, Vb_.X, Tol);  \
        EXPECT_NEAR(Va_.Y, Vb_.Y, Tol);  \
        EXPECT_NEAR(Va_.Z, Vb_.Z, Tol);  \
    } while (0)
