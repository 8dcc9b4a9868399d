/*
 * Registers the per-level settings actor and exposes three of its fields to reflection by name;
 * the two dilation limits are not exposed, so they keep their code defaults.
 */
#include "Framework/WorldSettings.h"

#include "Object/Reflect.h"
#include "Framework/GameModeBase.h"

GF_IMPLEMENT_CLASS(AWorldSettings, "/Script/Engine")

AWorldSettings::AWorldSettings()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
}

void AWorldSettings::StaticReflect(UClass& C)
{
    C.AddProperty("DefaultGameMode", &AWorldSettings::DefaultGameMode, CPF_Edit);
    C.AddProperty("KillZ", &AWorldSettings::KillZ, CPF_Edit);
    C.AddProperty("TimeDilation", &AWorldSettings::TimeDilation, CPF_Edit);
}
