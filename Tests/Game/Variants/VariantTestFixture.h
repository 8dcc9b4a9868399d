// A headless world for the sample variants' tests: the real content (mannequin, montages, content
// classes), a map written by the test with floor blocks, and helpers to place pieces of level.
#pragma once

#include "Shared/EngineFixture.h"

#include "Framework/BoxComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"

#include <string>

class AVariantTestBlock : public AActor
{
    GF_CLASS(AVariantTestBlock, AActor)
public:
    AVariantTestBlock()
    {
        Box = CreateDefaultSubobject<UBoxComponent>("Box");
        Box->SetCollisionProfileName(FName("BlockAll"), false);
        SetRootComponent(Box);
    }
    UBoxComponent* Box = nullptr;
};

class FVariantFixture : public FEngineFixture
{
protected:
    // Starts on a map of the given game mode and classes with a floor whose top is at Z = 0 from
    // X = -2000 to 2000, and player starts (name, tag, location) as JSON actor entries.
    bool StartVariantMap(const std::string& GameMode, const std::string& Pawn, const std::string& Controller, const std::string& ExtraActors = "",
                         const std::string& GameModeProps = "")
    {
        if (TempContent.empty())
            UseTempContent();  // unless the test wrote content files of its own first
        WriteContentFile("Maps/L_VariantTest.json", R"({ "WorldSettings": { "DefaultGameMode": ")" + GameMode + R"(", "KillZ": -5000 },
          "GameMode": { "DefaultPawnClass": ")" + Pawn + R"(", "PlayerControllerClass": ")" + Controller + "\"" + GameModeProps + R"( },
          "Actors": [ { "Class": "PlayerStart", "Name": "StartA", "Location": [0, 0, 100], "Properties": { "Tags": ["Player0"] } } )" + ExtraActors + R"( ] })");
        if (!StartEngine("/Game/Maps/L_VariantTest"))
            return false;
        Block(FVector(0, 0, -50), FVector(2000, 2000, 50));
        return true;
    }
    AVariantTestBlock* Block(const FVector& Center, const FVector& Extent)
    {
        auto* B = World()->SpawnActor<AVariantTestBlock>(Center);
        B->Box->SetBoxExtent(Extent);
        return B;
    }
    APlayerController* PC(int32 Index = 0) const { return UGameplayStatics::GetPlayerController(World(), Index); }
    template <class T>
    T* PlayerPawn(int32 Index = 0) const { return PC(Index) ? Cast<T>(PC(Index)->GetPawn()) : nullptr; }
};
