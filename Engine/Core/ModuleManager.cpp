/*
 * Keeps the registered modules in one process-wide list, which is walked forwards to create and
 * start them and backwards to stop and destroy them. An entry's instance pointer is its state:
 * null means not running, so repeating either pass leaves modules already in the wanted state
 * alone.
 */
#include "Core/ModuleManager.h"

#include <algorithm>

FModuleManager& FModuleManager::Get()
{
    // Built on the first call, so static initialisers that register modules work in whatever order
    // they run.
    static FModuleManager Manager;
    return Manager;
}

void FModuleManager::RegisterStaticModule(FName ModuleName, FFactory Factory, bool bPrimaryGameModule)
{
    if (IsModuleRegistered(ModuleName))
        return;
    Modules.push_back({ModuleName, std::move(Factory), nullptr});
    if (bPrimaryGameModule)
        PrimaryGameModule = ModuleName;
}

void FModuleManager::StartupModules()
{
    for (FEntry& E : Modules)
        if (!E.Instance)
        {
            // A factory may return null; the entry then stays unloaded and the next call tries it
            // again.
            E.Instance = E.Factory();
            if (E.Instance)
                E.Instance->StartupModule();
        }
}

void FModuleManager::ShutdownModules()
{
    for (auto It = Modules.rbegin(); It != Modules.rend(); ++It)
        if (It->Instance)
        {
            It->Instance->ShutdownModule();
            It->Instance.reset();
        }
}

bool FModuleManager::IsModuleRegistered(FName ModuleName) const
{
    return std::any_of(Modules.begin(), Modules.end(), [&](const FEntry& E) { return E.Name == ModuleName; });
}

bool FModuleManager::IsModuleLoaded(FName ModuleName) const { return GetModule(ModuleName) != nullptr; }

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
    for (const FEntry& E : Modules)
        if (E.Name == ModuleName)
            return E.Instance.get();
    return nullptr;
}

namespace
{
FString& TargetName()
{
    // A function-local static for the same reason: the name is set during static initialisation.
    static FString Name;
    return Name;
}
}

const FString& FModuleManager::GetTargetName() { return TargetName(); }
void FModuleManager::SetTargetName(const FString& Name) { TargetName() = Name; }
