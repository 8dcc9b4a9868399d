// The combat interfaces: an implementer's operations are reflected functions content can call by
// name, and From finds the interface only on classes that declare it.
#include "Shared/EngineFixture.h"

#include "Framework/Actor.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatActivatable.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatAttacker.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"
#include "Object/Reflect.h"

namespace
{
// Records every operation it receives, in order.
class ACombatInterfaceProbe : public AActor, public ICombatAttacker, public ICombatDamageable, public ICombatActivatable
{
    GF_CLASS(ACombatInterfaceProbe, AActor)
public:
    // Puts the operations of all three interfaces on this class under their names, which is where
    // the calls by name in the test find them. An interface left out here would still compile, but
    // its operations could not be called that way.
    static void StaticReflect(UClass& C)
    {
        ICombatAttacker::ReflectOperations<ThisClass>(C);
        ICombatDamageable::ReflectOperations<ThisClass>(C);
        ICombatActivatable::ReflectOperations<ThisClass>(C);
    }
    void DoAttackTrace(FName Bone) override { Calls.push_back("DoAttackTrace " + Bone.ToString().Str()); }
    void CheckCombo() override { Calls.push_back("CheckCombo"); }
    void CheckChargedAttack() override { Calls.push_back("CheckChargedAttack"); }
    void ApplyDamage(float Damage, AActor* Causer, const FVector& Location, const FVector& Impulse) override
    {
        // One number stands for each argument: the damage, the location's X and the impulse's Z.
        // Because the two vectors are read on different axes, swapping them would change the text.
        // The suffix appears when the probe is its own causer, so a null causer adds nothing.
        Calls.push_back("ApplyDamage " + std::to_string(int(Damage)) + " " + std::to_string(int(Location.X)) + " " + std::to_string(int(Impulse.Z)) +
                        (Causer == this ? " self" : ""));
    }
    void HandleDeath() override { Calls.push_back("HandleDeath"); }
    void ApplyHealing(float Healing, AActor*) override { Calls.push_back("ApplyHealing " + std::to_string(int(Healing))); }
    // Reads Y, the one component of the location that the test sets to something other than zero.
    void NotifyDanger(const FVector& Location, AActor*) override { Calls.push_back("NotifyDanger " + std::to_string(int(Location.Y))); }
    void ToggleInteraction(AActor*) override { Calls.push_back("Toggle"); }
    void ActivateInteraction(AActor*) override { Calls.push_back("Activate"); }
    void DeactivateInteraction(AActor*) override { Calls.push_back("Deactivate"); }
    // A single list for all operations, so their order is checked together with their arguments.
    std::vector<std::string> Calls;
};
}  // namespace
GF_IMPLEMENT_CLASS(ACombatInterfaceProbe, "/Script/Tests")

class CombatInterfacesTest : public FEngineFixture
{
};

TEST_F(CombatInterfacesTest, OperationsAreCallableByNameAndFromFindsOnlyImplementers)
{
    ASSERT_TRUE(StartEngineOnBareMap());
    auto* Probe = World()->SpawnActor<ACombatInterfaceProbe>(FVector::ZeroVector);
    // The counterexample: an actor with none of the interfaces.
    auto* Plain = World()->SpawnActor<AActor>(FVector::ZeroVector);
    ASSERT_NE(Probe, nullptr);

    // With several base classes, each interface has its own address inside the object. The cast
    // gives that address, so From must return the adjusted pointer and not simply the actor's.
    EXPECT_EQ(ICombatDamageable::From(Probe), static_cast<ICombatDamageable*>(Probe));
    EXPECT_EQ(ICombatAttacker::From(Probe), static_cast<ICombatAttacker*>(Probe));
    EXPECT_EQ(ICombatActivatable::From(Probe), static_cast<ICombatActivatable*>(Probe));
    EXPECT_EQ(ICombatDamageable::From(Plain), nullptr);
    // A null actor is valid input and gives null.
    EXPECT_EQ(ICombatAttacker::From(nullptr), nullptr);

    const FPropertyContext Context{};
    // A lone argument can be given bare, as the bone name is. Several arguments form an array in
    // parameter order, with a vector as a nested array of three numbers and null for an actor. An
    // operation without parameters takes an empty array.
    const std::pair<const char*, nlohmann::json> Calls[] = {
        {"DoAttackTrace", "hand_r"},
        {"CheckCombo", nlohmann::json::array()},
        {"CheckChargedAttack", nlohmann::json::array()},
        {"ApplyDamage", nlohmann::json::array({2, nullptr, nlohmann::json::array({7, 0, 0}), nlohmann::json::array({0, 0, 300})})},
        {"HandleDeath", nlohmann::json::array()},
        {"ApplyHealing", nlohmann::json::array({3, nullptr})},
        {"NotifyDanger", nlohmann::json::array({nlohmann::json::array({0, 9, 0}), nullptr})},
        {"ToggleInteraction", nlohmann::json::array({nullptr})},
        {"ActivateInteraction", nlohmann::json::array({nullptr})},
        {"DeactivateInteraction", nlohmann::json::array({nullptr})},
    };
    for (const auto& [Name, Args] : Calls)
    {
        FString Error;
        // Expected instead of asserted, so one failing operation is reported with its error text
        // and the rest are still tried.
        EXPECT_TRUE(CallFunctionByName(Probe, FName(Name), Args, Context, &Error)) << Name << ": " << Error.Str();
    }
    // For example, damage 2 at (7, 0, 0) with impulse (0, 0, 300) and a null causer is recorded as
    // "ApplyDamage 2 7 300".
    const std::vector<std::string> Expected = {"DoAttackTrace hand_r", "CheckCombo", "CheckChargedAttack", "ApplyDamage 2 7 300", "HandleDeath",
                                               "ApplyHealing 3", "NotifyDanger 9", "Toggle", "Activate", "Deactivate"};
    EXPECT_EQ(Probe->Calls, Expected);
}
