// Map files: a level is a JSON file in Content/Maps/<Name>.json. It gives the world settings
// (game mode class, kill height), property values for the game mode, the actors to place (class,
// name, transform, property values, values for their components and components added to them) and
// reflected functions content calls once play has begun. Added scene components attach to the root.
//
//   { "WorldSettings": { "DefaultGameMode": "GlimmerFenGameMode", "KillZ": -2000 },
//     "GameMode": { "DefaultPawnClass": "...", "PlayerControllerClass": "..." },
//     "Actors": [ { "Class": "PlayerStart", "Name": "Start", "Location": [0, 0, 100],
//                   "Rotation": [0, 90, 0], "Scale": [1, 1, 1], "Properties": { ... },
//                   "Components": { "<component name>": { ... } },
//                   "AddComponents": [ { "Class": "...", "Name": "...", "Properties": { ... } } ] } ],
//     "OnBeginPlay": [ { "Target": "GameInstance", "Function": "ApplyLoadedProgress", "Args": [] },
//                      { "Target": "WidgetBlueprintLibrary", "Function": "ShowWidget", "Args": [...] } ] }
// A call's Target is "GameInstance", "GameMode" (the default), "PlayerController", "PlayerPawn", an
// actor of the map by name, or a class with a static function of that name (called with the
// level's first player controller as its world context).
//
// Map names accepted: "/Game/Maps/L_Play", "/Game/Maps/L_Play.L_Play" and "L_Play"; only names of
// plain files in the maps folder are known maps, so a name never builds a path outside it.
#pragma once

#include "Core/String.h"

#include <nlohmann/json.hpp>

#include <vector>

class UWorld;
class AGameModeBase;

struct FMapFile
{
    FString Name;      // short name, e.g. "L_MainMenu"
    FString FilePath;
    nlohmann::json Json;
};

class FMapLoader
{
public:
    // The short name of a map reference, or empty when it is not a well-formed map name.
    static FString ToShortName(const FString& MapReference);
    // Every known map, by short name.
    static std::vector<FString> GetKnownMaps();
    // Reads and parses a map file; false with a reason naming the file otherwise.
    static bool Read(const FString& MapReference, FMapFile& Out, FString& OutError);
    // Spawns the world settings and actors of a map into a world that has not begun play. False with
    // a reason naming the file, the actor and the problem (unknown class, unknown property, bad
    // value) otherwise.
    static bool Populate(UWorld& World, const FMapFile& Map, FString& OutError);
    // Applies the map's game-mode property values to a deferred-spawned game mode.
    static bool ApplyGameModeProperties(AGameModeBase& GameMode, const FMapFile& Map, FString& OutError);
    // Runs the map's OnBeginPlay calls; each failure is a Warning, none stops the others.
    static void RunBeginPlayCalls(UWorld& World, const FMapFile& Map);
};
