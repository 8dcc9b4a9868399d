/*
 * Registers the probe classes, gives the damage probe its overlapping box, exposes the probes'
 * interface operations by name and builds montages in memory, so that tests control section times
 * and links without asset files.
 */
#include "Game/Variants/CombatTestSupport.h"
#include "Object/Reflect.h"

GF_IMPLEMENT_CLASS(ACombatDamageProbe, "/Script/Tests")
GF_IMPLEMENT_CLASS(ACombatCharacterProbe, "/Script/Tests")
GF_IMPLEMENT_CLASS(ACombatActivationProbe, "/Script/Tests")

void ACombatActivationProbe::StaticReflect(UClass& C) { ICombatActivatable::ReflectOperations<ThisClass>(C); }

ACombatDamageProbe::ACombatDamageProbe()
{
    Box = CreateDefaultSubobject<UBoxComponent>("Box");
    Box->SetBoxExtent(FVector(10, 10, 10));
    Box->SetCollisionProfileName(FName("OverlapAllDynamic"), false);
    // Follows the profile, which brings an object type of its own that would otherwise win.
    Box->SetCollisionObjectType(ECC_WorldDynamic);
    SetRootComponent(Box);
}

void ACombatDamageProbe::StaticReflect(UClass& C) { ICombatDamageable::ReflectOperations<ThisClass>(C); }

namespace CombatTest
{
UAnimMontage* MakeMontage(float Length, std::initializer_list<std::pair<const char*, float>> Sections, bool bEndAtEachSection)
{
    auto* Montage = NewObject<UAnimMontage>();
    Montage->Length = Length;
    Montage->BlendInTime = 0.f;
    Montage->BlendOutTime = 0.f;
    for (const auto& [Name, Start] : Sections)
    {
        FMontageSection Section;
        Section.Name = FName(Name);
        Section.Start = Start;
        // True with no Next name ends the montage at the end of the section.
        Section.bHasNext = bEndAtEachSection;
        Montage->Sections.push_back(Section);
    }
    return Montage;
}

// A name that matches no section changes nothing.
void LinkSection(UAnimMontage* Montage, const char* Section, const char* Next)
{
    for (FMontageSection& Entry : Montage->Sections)
        if (Entry.Name == FName(Section))
        {
            Entry.bHasNext = true;
            Entry.Next = FName(Next);
        }
}
}  // namespace CombatTest
