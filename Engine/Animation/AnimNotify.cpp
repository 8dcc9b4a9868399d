/*
 * Derives a notify's display name from its class name, which is returned whole when it lacks the
 * prefix.
 */
#include "Animation/AnimNotify.h"

GF_IMPLEMENT_CLASS(UAnimNotify, "/Script/Engine")

FString UAnimNotify::GetNotifyName() const
{
    const FString Name = GetClass()->GetName();
    static constexpr std::string_view Prefix = "AnimNotify_";
    const std::string_view View(Name.Str());
    return View.starts_with(Prefix) ? FString(View.substr(Prefix.size())) : Name;
}
