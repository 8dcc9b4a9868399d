/*
 * Drives the game from start to shutdown. Start loads the config, builds the game instance and
 * opens the first map; Tick carries out a pending travel request before stepping the world. Browse
 * wraps LoadMap with a fallback to the default map, and LoadMap swaps worlds only once the new one
 * and its game mode are ready. Shutdown tears the world down before the game instance that it
 * refers to.
 */
#include "Framework/GameEngine.h"

#include "Core/ConfigCache.h"
#include "Core/Log.h"
#include "Core/Paths.h"
#include "Framework/GameInstance.h"
#include "Framework/GameModeBase.h"
#include "Framework/LocalPlayer.h"
#include "Framework/MapLoader.h"
#include "Framework/PlayerController.h"
#include "Framework/World.h"
#include "Framework/WorldSettings.h"

DEFINE_LOG_CATEGORY_STATIC(LogEngine, Log, All);

GF_IMPLEMENT_CLASS(UGameEngine, "/Script/Engine")

UGameEngine* GEngine = nullptr;

namespace
{
constexpr const char* MapsSection = "/Script/EngineSettings.GameMapsSettings";

// Reads a class name from the config. A missing or empty key quietly gives Base; a name that is
// unknown, not derived from Base or not instantiable gives Base with an Error, so callers get a
// usable class either way.
UClass* ConfigClass(const char* Key, UClass* Base)
{
    FString Name;
    if (!FConfigCache::Get().GetString("Engine", MapsSection, Key, Name) || Name.IsEmpty())
        return Base;
    UClass* Class = UClass::FindClass(Name.Str());
    if (!Class || !Class->IsChildOf(Base) || !Class->CanInstantiate())
    {
        GF_LOG(LogEngine, Error, "Config %s=%s does not name a %s class; using %s.", Key, *Name, *Base->GetName(), *Base->GetName());
        return Base;
    }
    return Class;
}
}  // namespace

UGameEngine::~UGameEngine()
{
    if (GEngine == this)
        GEngine = nullptr;
}

FString UGameEngine::GetDefaultMap() const
{
    FString Map;
    if (!FConfigCache::Get().GetString("Engine", MapsSection, "GameDefaultMap", Map) || Map.IsEmpty())
        Map = "/Game/Maps/L_MainMenu";
    return Map;
}

bool UGameEngine::Start(const FString& MapName)
{
    // A repeated call ignores MapName and only reports whether a world is open.
    if (bStarted)
        return World != nullptr;
    bStarted = true;
    // Set before the game instance is made, so code run by its Init can already reach the engine.
    GEngine = this;
    FConfigCache::Get().LoadDefaults(FPaths::ConfigDir(), FPaths::UserDir());

    GameInstance = NewObject<UGameInstance>(this, ConfigClass("GameInstanceClass", UGameInstance::StaticClass()), FName("GameInstance"));
    GameInstance->InitializeSubsystems();
    GameInstance->CreateLocalPlayer(0);
    GameInstance->Init();

    if (!Browse(MapName.IsEmpty() ? GetDefaultMap() : MapName))
    {
        GF_LOG(LogEngine, Error, "No map could be opened; cannot start.");
        return false;
    }
    return true;
}

void UGameEngine::SetClientTravel(const FString& LevelName)
{
    // An empty PendingTravel means no request, so a request for the default map is stored as one
    // space. Tick trims it back to empty and picks the default: "" becomes " ", then "", then
    // GetDefaultMap().
    PendingTravel = LevelName.IsEmpty() ? FString(" ") : LevelName;
}

bool UGameEngine::Browse(const FString& MapName)
{
    FString Error;
    if (LoadMap(MapName, Error))
        return true;
    const FString Default = GetDefaultMap();
    GF_LOG(LogEngine, Error, "Failed to open map %s: %s. Opening the default map %s instead.", *FString::ForLog(MapName.Str()), *Error, *Default);
    // Compares short names without regard to case: if the map that just failed is the default
    // itself, a second attempt is pointless.
    if (FMapLoader::ToShortName(Default).Equals(FMapLoader::ToShortName(MapName).Str(), true))
        return false;
    if (LoadMap(Default, Error))
        return true;
    GF_LOG(LogEngine, Error, "Failed to open the default map %s: %s.", *Default, *Error);
    return false;
}

bool UGameEngine::LoadMap(const FString& MapName, FString& OutError)
{
    FMapFile Map;
    if (!FMapLoader::Read(MapName, Map, OutError))
        return false;

    // Build the new level completely before the old one goes, so a broken map leaves play as it was.
    auto* NewWorld = NewObject<UWorld>(this, FName(Map.Name + "_World"));
    NewWorld->SetMapName(Map.Name);
    NewWorld->SetGameInstance(GameInstance);
    // Until the swap below, each failure tears down only the new world and leaves World untouched.
    if (!FMapLoader::Populate(*NewWorld, Map, OutError))
    {
        NewWorld->TearDown(EEndPlayReason::RemovedFromWorld);
        NewWorld->ConditionalDestroy();
        return false;
    }
    // The map's own game mode wins, then the configured global one, then AGameModeBase.
    UClass* ModeClass = NewWorld->GetWorldSettings()->DefaultGameMode.Get();
    if (!ModeClass)
        ModeClass = ConfigClass("GlobalDefaultGameMode", AGameModeBase::StaticClass());
    // Spawning is deferred so the map's property values are in place before FinishSpawning
    // completes the actor.
    auto* Mode = NewWorld->SpawnActorDeferred<AGameModeBase>(ModeClass, FTransform::Identity);
    if (!Mode || !FMapLoader::ApplyGameModeProperties(*Mode, Map, OutError))
    {
        if (!Mode)
            OutError = FString::Printf("%s: the game mode %s could not be spawned", *Map.FilePath, *ModeClass->GetName());
        NewWorld->TearDown(EEndPlayReason::RemovedFromWorld);
        NewWorld->ConditionalDestroy();
        return false;
    }
    Mode->FinishSpawning(FTransform::Identity, true);

    if (World)
    {
        World->TearDown(EEndPlayReason::LevelTransition);
        World->ConditionalDestroy();
    }
    World = NewWorld;
    // The mode is set and initialised before players log in, and they log in before BeginPlay, so
    // their controllers exist when play begins. The map's own begin-play calls follow, and the
    // game instance hears last.
    World->SetGameMode(Mode);
    Mode->InitGame(Map.Name, FString());
    for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
        if (APlayerController* PC = Mode->Login(Player))
            Mode->PostLogin(PC);
    World->BeginPlay();
    FMapLoader::RunBeginPlayCalls(*World, Map);
    GameInstance->OnWorldBegunPlay(World);
    GF_LOG(LogEngine, Log, "Opened map %s.", *Map.Name);
    return true;
}

void UGameEngine::Tick(float RealDeltaSeconds)
{
    if (!PendingTravel.IsEmpty())
    {
        const FString Target = PendingTravel.TrimStartAndEnd();
        // Cleared before Browse, so a travel request made while the new map begins play survives
        // until the next Tick.
        PendingTravel.Reset();
        Browse(Target.IsEmpty() ? GetDefaultMap() : Target);
    }
    if (World)
        World->Tick(RealDeltaSeconds);
}

void UGameEngine::Shutdown()
{
    if (World)
    {
        World->TearDown(EEndPlayReason::Quit);
        World->ConditionalDestroy();
        World = nullptr;
    }
    if (GameInstance)
    {
        GameInstance->Shutdown();
        GameInstance->DeinitializeSubsystems();
    }
    // Another engine started later may have taken over the global pointer; only this engine's own
    // entry is cleared.
    if (GEngine == this)
        GEngine = nullptr;
}
