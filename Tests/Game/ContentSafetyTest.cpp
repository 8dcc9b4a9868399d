// Content (maps, assets) may set only what a designer may edit: the parts a constructor made stay
// as it made them, whatever a map file says.
#include "Shared/EngineFixture.h"

#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"
#include "GlimmerFen/GlimmerfenProjectile.h"

#include <string>
#include <vector>

namespace
{
class ContentSafetyTest : public FEngineFixture
{
};

// Every component property, of every registered class, is out of content's reach.
TEST_F(ContentSafetyTest, NoComponentPropertyOfAnyClassIsEditable)
{
    int32 Checked = 0;
    for (const UClass* Class : UClass::GetAllClasses())
        Class->ForEachProperty([&](FProperty& P) {
            if (!P.HasAnyPropertyFlags(CPF_Instanced))
                return;
            ++Checked;
            EXPECT_FALSE(P.HasAnyPropertyFlags(CPF_Edit)) << *Class->GetName() << "." << *P.GetFName().ToString();
        });
    EXPECT_GT(Checked, 0);
}

// The maps that once crashed the game: a brute's or a bolt's parts set to null or "None".
TEST_F(ContentSafetyTest, MapsThatClearAConstructorsPartsAreRefusedNamingFileActorAndProperty)
{
    struct FCase
    {
        std::string Map;
        std::string Property;
    };
    std::vector<FCase> Cases;
    for (UClass* Class : {AGlimmerfenMeleeEnemy::StaticClass(), AGlimmerfenProjectile::StaticClass()})
        Class->ForEachProperty([&](FProperty& P) {
            if (!P.HasAnyPropertyFlags(CPF_Instanced))
                return;
            for (const char* Value : {"null", "\"None\""})
            {
                FCase Case{"L_Clear" + std::to_string(Cases.size()), P.GetFName().ToString().Str()};
                WriteContentFile("Maps/" + Case.Map + ".json", R"({"Actors": [{"Class": ")" + Class->GetName().Str() +
                                                                    R"(", "Name": "Victim", "Location": [0, 0, 200], "Properties": {")" +
                                                                    Case.Property + "\": " + Value + "}}]}");
                Cases.push_back(Case);
            }
        });
    ASSERT_GE(Cases.size(), 36u);
    ASSERT_TRUE(StartEngine("L_Play"));
    for (const FCase& Case : Cases)
    {
        FString Error;
        EXPECT_FALSE(Engine->LoadMap(FString(Case.Map), Error)) << Case.Map;
        EXPECT_TRUE(Error.Contains(Case.Map + ".json: actor 0 'Victim'")) << Error;
        EXPECT_TRUE(Error.Contains("property '" + Case.Property + "'")) << Error;
        EXPECT_TRUE(Error.Contains("is not editable")) << Error;
    }
    Tick(5);
    EXPECT_EQ(World()->GetMapName(), "L_Play");
}
}  // namespace
