// Modules: the engine and the game register statically linked modules by name before main runs.
// The primary game module also names the build target. A module's factory makes its module object
// when the module manager starts the modules.
#pragma once

#include "Core/Name.h"
#include "Core/String.h"

#include <functional>
#include <memory>
#include <vector>

class IModuleInterface
{
public:
    virtual ~IModuleInterface() = default;
    virtual void StartupModule() {}
    virtual void ShutdownModule() {}
    virtual bool IsGameModule() const { return false; }
};

// A module with no start-up or shut-down logic of its own.
class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
    bool IsGameModule() const override { return true; }
};

class FModuleManager
{
public:
    using FFactory = std::function<std::unique_ptr<IModuleInterface>()>;

    static FModuleManager& Get();

    // Registers a statically linked module (static initialisation); a second registration of the same
    // name is ignored.
    void RegisterStaticModule(FName ModuleName, FFactory Factory, bool bPrimaryGameModule);
    // Makes every registered module and starts it, in registration order.
    void StartupModules();
    // Shuts the started modules down in reverse order.
    void ShutdownModules();

    bool IsModuleRegistered(FName ModuleName) const;
    bool IsModuleLoaded(FName ModuleName) const;
    IModuleInterface* GetModule(FName ModuleName) const;
    FName GetPrimaryGameModuleName() const { return PrimaryGameModule; }

    // The build target name the primary game module registered ("GlimmerFen").
    static const FString& GetTargetName();
    static void SetTargetName(const FString& Name);

private:
    struct FEntry
    {
        FName Name;
        FFactory Factory;
        std::unique_ptr<IModuleInterface> Instance;
    };
    std::vector<FEntry> Modules;
    FName PrimaryGameModule;
};

// Registers the primary game module and the target name at static initialisation.
#define GF_IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                                      \
    namespace                                                                                                      \
    {                                                                                                              \
    const bool GRegisteredModule_##ModuleName = [] {                                                               \
        FModuleManager::Get().RegisterStaticModule(FName(#ModuleName), [] { return std::make_unique<ModuleImplClass>(); }, true); \
        FModuleManager::SetTargetName(GameName);                                                                   \
        return true;                                                                                               \
    }();                                                                                                           \
    }
