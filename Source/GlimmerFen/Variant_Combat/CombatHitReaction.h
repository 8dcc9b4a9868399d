// The hit rules the combat sample's characters share (the player's character and the enemy): a
// hit they survive is a partial ragdoll until they land, and an accepted hit pushes them.
#pragma once

#include "Core/Math/Vector.h"
#include "Core/Name.h"

class ACharacter;
class ICombatDamageable;
class UCombatLifeBar;

namespace CombatHitReaction
{
// The damage rule: a dead victim (CurrentHP not above 0) takes nothing and 0 is returned; otherwise
// CurrentHP drops by Damage and Damage is returned. A survivor's life bar (when there is one) shows
// the share of MaxHP left and it reels (Start); otherwise Victim.HandleDeath() runs.
float TakeDamage(ACharacter& Character, ICombatDamageable& Victim, float& CurrentHP, float MaxHP, float Damage, UCombatLifeBar* LifeBar, FName PelvisBone);
// The partial ragdoll of a hit: the mesh's bodies blend in at half weight, the pelvis (PelvisBone)
// keeps its animated pose.
void Start(ACharacter& Character, FName PelvisBone);
// Landing ends it (while the character is alive: HP zero or more).
void EndOnLanding(ACharacter& Character, float CurrentHP);
// The push of an accepted hit: Impulse as a velocity change of the movement (cm/s) and, while the
// mesh simulates, Impulse times the mesh's mass at Location.
void Push(ACharacter& Character, const FVector& Impulse, const FVector& Location);
}  // namespace CombatHitReaction
