/*
 * Turns montage content between JSON and structs and answers questions about its timeline. The
 * TPropertyTraits functions import and export single entries, and StaticReflect exposes the
 * containers they fill. The queries share one ordering: SortSections puts sections and root motion
 * keys in time order on the first call that needs it, and section indices refer to that order.
 * FindKeys is the common key search behind bone tracks and root motion. EnsureNotifies turns the
 * notify entries into objects, using the class names and property values kept at import.
 */
#include "Animation/AnimMontage.h"

#include "Animation/AnimNotify.h"
#include "Core/Log.h"
#include "Core/Math/Quat.h"
#include "Framework/Assets/StructFieldImport.h"
#include "Object/Reflect.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UAnimMontage, "/Script/Engine")

namespace
{
// Tests that the key is present, not what its value is, so a key holding null passes here. The
// field import that follows deals with the value.
bool RequireObject(const nlohmann::json& V, const char* What, const char* Key, FString& OutError)
{
    if (V.is_object() && V.contains(Key))
        return true;
    OutError = FString::Printf("%s needs \"%s\"", What, Key);
    return false;
}

// The index of the last key at or before Time, and the blend toward the next one.
template <class Key>
void FindKeys(const std::vector<Key>& Keys, float Time, size_t& OutIndex, double& OutAlpha)
{
    // With keys at 0, 0.5 and 1, a Time of 0.75 gives index 1 and alpha 0.5. Before the first key,
    // at or after the last, or with no keys, alpha stays 0, so callers may read the key at
    // OutIndex + 1 only when alpha is above 0.
    OutIndex = 0;
    OutAlpha = 0.0;
    if (Keys.empty() || Time <= Keys.front().Time)
        return;
    if (Time >= Keys.back().Time)
    {
        OutIndex = Keys.size() - 1;
        return;
    }
    // Time now lies strictly between the first and last key, so the search stops with a later key
    // still to blend toward. Among keys sharing a time the last one wins, which lets two such keys
    // make an instant jump.
    while (OutIndex + 1 < Keys.size() && Keys[OutIndex + 1].Time <= Time)
        ++OutIndex;
    const double Span = double(Keys[OutIndex + 1].Time) - double(Keys[OutIndex].Time);
    OutAlpha = Span > 0.0 ? (double(Time) - double(Keys[OutIndex].Time)) / Span : 0.0;
}
}  // namespace

bool TPropertyTraits<FMontageSection>::Import(FMontageSection& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!RequireObject(V, "a section", "Name", OutError))
        return false;
    // Kept apart from Next, which is None both when no link was given and when the link names no
    // section. GetNextSectionIndex runs on in the first case and ends the montage in the second.
    Out.bHasNext = V.contains("Next");
    return ImportOptionalField(V, "Name", Out.Name, Context, OutError) && ImportOptionalField(V, "Start", Out.Start, Context, OutError) &&
           ImportOptionalField(V, "Next", Out.Next, Context, OutError);
}
nlohmann::json TPropertyTraits<FMontageSection>::Export(const FMontageSection& V)
{
    nlohmann::json J = {{"Name", V.Name.ToString().Str()}, {"Start", V.Start}};
    // Written only when a link was given, so that importing the result restores the same bHasNext.
    if (V.bHasNext)
        J["Next"] = V.Next.IsNone() ? std::string() : V.Next.ToString().Str();
    return J;
}

bool TPropertyTraits<FMontageBoneKey>::Import(FMontageBoneKey& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    return RequireObject(V, "a key", "Time", OutError) && ImportOptionalField(V, "Time", Out.Time, Context, OutError) &&
           ImportOptionalField(V, "Rotation", Out.Rotation, Context, OutError) && ImportOptionalField(V, "Location", Out.Location, Context, OutError);
}
nlohmann::json TPropertyTraits<FMontageBoneKey>::Export(const FMontageBoneKey& V)
{
    return {{"Time", V.Time}, {"Rotation", TPropertyTraits<FRotator>::Export(V.Rotation)}, {"Location", TPropertyTraits<FVector>::Export(V.Location)}};
}

bool TPropertyTraits<FMontageBoneTrack>::Import(FMontageBoneTrack& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!RequireObject(V, "a track", "Bone", OutError) || !ImportOptionalField(V, "Bone", Out.Bone, Context, OutError) || !ImportOptionalField(V, "Keys", Out.Keys, Context, OutError))
        return false;
    // FindKeys needs ascending times. Bone keys are ordered here because EvaluateTrack does not
    // sort, while root motion keys wait for SortSections. The stable sort keeps keys of equal time
    // in their content order.
    std::stable_sort(Out.Keys.begin(), Out.Keys.end(), [](const FMontageBoneKey& A, const FMontageBoneKey& B) { return A.Time < B.Time; });
    return true;
}
nlohmann::json TPropertyTraits<FMontageBoneTrack>::Export(const FMontageBoneTrack& V)
{
    return {{"Bone", V.Bone.ToString().Str()}, {"Keys", TPropertyTraits<std::vector<FMontageBoneKey>>::Export(V.Keys)}};
}

bool TPropertyTraits<FMontageRootMotionKey>::Import(FMontageRootMotionKey& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    return RequireObject(V, "a root motion key", "Time", OutError) && ImportOptionalField(V, "Time", Out.Time, Context, OutError) &&
           ImportOptionalField(V, "Location", Out.Location, Context, OutError);
}
nlohmann::json TPropertyTraits<FMontageRootMotionKey>::Export(const FMontageRootMotionKey& V)
{
    return {{"Time", V.Time}, {"Location", TPropertyTraits<FVector>::Export(V.Location)}};
}

bool TPropertyTraits<FMontageNotifyEvent>::Import(FMontageNotifyEvent& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!RequireObject(V, "a notify", "Class", OutError) || !ImportOptionalField(V, "Time", Out.Time, Context, OutError) ||
        !ImportOptionalField(V, "Class", Out.ClassName, Context, OutError))
        return false;
    if (V.contains("Properties"))
    {
        if (!V["Properties"].is_object())
            return OutError = "a notify's \"Properties\" must be an object", false;
        // Only stored for now, since the notify object does not exist yet; EnsureNotifies applies
        // the values. Copies of the event share this one read-only JSON object.
        Out.Properties = std::make_shared<const nlohmann::json>(V["Properties"]);
    }
    return true;
}
nlohmann::json TPropertyTraits<FMontageNotifyEvent>::Export(const FMontageNotifyEvent& V)
{
    return {{"Time", V.Time}, {"Class", V.ClassName.Str()}, {"Properties", V.Properties ? *V.Properties : nlohmann::json::object()}};
}

void UAnimMontage::StaticReflect(UClass& C)
{
    C.AddProperty("Length", &UAnimMontage::Length, CPF_Edit);
    C.AddProperty("BlendInTime", &UAnimMontage::BlendInTime, CPF_Edit);
    C.AddProperty("BlendOutTime", &UAnimMontage::BlendOutTime, CPF_Edit);
    C.AddProperty("Sections", &UAnimMontage::Sections, CPF_Edit);
    C.AddProperty("Tracks", &UAnimMontage::Tracks, CPF_Edit);
    C.AddProperty("RootMotion", &UAnimMontage::RootMotion, CPF_Edit);
    C.AddProperty("Notifies", &UAnimMontage::Notifies, CPF_Edit);
}

// Sorts once per montage. Entries added or retimed after the first query are not put in order
// again, so the lists must be complete before anything asks about them.
void UAnimMontage::SortSections()
{
    if (bSectionsSorted)
        return;
    bSectionsSorted = true;
    std::stable_sort(Sections.begin(), Sections.end(), [](const FMontageSection& A, const FMontageSection& B) { return A.Start < B.Start; });
    std::stable_sort(RootMotion.begin(), RootMotion.end(), [](const FMontageRootMotionKey& A, const FMontageRootMotionKey& B) { return A.Time < B.Time; });
}

int32 UAnimMontage::GetSectionIndex(FName SectionName) const
{
    // The query is const but its first call may reorder the arrays, so references into Sections or
    // RootMotion taken earlier can then point at a different entry. Of sections sharing a name,
    // the earliest is returned.
    const_cast<UAnimMontage*>(this)->SortSections();
    for (size_t I = 0; I < Sections.size(); ++I)
        if (Sections[I].Name == SectionName)
            return int32(I);
    return INDEX_NONE;
}

int32 UAnimMontage::GetSectionIndexFromPosition(float Position) const
{
    const_cast<UAnimMontage*>(this)->SortSections();
    int32 Found = INDEX_NONE;
    // The last section that has started wins, so a boundary belongs to the later section: with
    // starts 0, 0.5 and 1, position 0.5 gives index 1. A position before the first start gives
    // INDEX_NONE, and one past Length still gives the last section.
    for (size_t I = 0; I < Sections.size(); ++I)
        if (Sections[I].Start <= Position)
            Found = int32(I);
    return Found;
}

// Expects an index in sorted order, as the two index lookups return it, because it does not sort.
// An index out of range gives None.
FName UAnimMontage::GetSectionName(int32 SectionIndex) const
{
    return SectionIndex >= 0 && SectionIndex < int32(Sections.size()) ? Sections[SectionIndex].Name : FName();
}

void UAnimMontage::GetSectionStartAndEnd(int32 SectionIndex, float& OutStart, float& OutEnd) const
{
    const_cast<UAnimMontage*>(this)->SortSections();
    OutStart = 0.f;
    OutEnd = Length;
    if (SectionIndex < 0 || SectionIndex >= int32(Sections.size()))
        return;
    OutStart = Sections[SectionIndex].Start;
    // The cap at Length matters when a section starts beyond the end: with Length 2 and starts 0,
    // 0.5 and 3, section 1 ends at 2, not 3.
    if (SectionIndex + 1 < int32(Sections.size()))
        OutEnd = std::min(Length, Sections[SectionIndex + 1].Start);
}

int32 UAnimMontage::GetNextSectionIndex(int32 SectionIndex, bool& bOutRunsOn) const
{
    bOutRunsOn = false;
    if (SectionIndex < 0 || SectionIndex >= int32(Sections.size()))
        return INDEX_NONE;
    const FMontageSection& Section = Sections[SectionIndex];
    // Without a link the following section is next and bOutRunsOn tells the caller that the
    // playhead merely continues. A link to that same section returns the same index with
    // bOutRunsOn false, so it counts as a jump.
    if (!Section.bHasNext)
    {
        bOutRunsOn = SectionIndex + 1 < int32(Sections.size());
        return bOutRunsOn ? SectionIndex + 1 : INDEX_NONE;
    }
    // A link to an unknown section also yields INDEX_NONE, so it ends the montage just as an empty
    // link does.
    return Section.Next.IsNone() ? INDEX_NONE : GetSectionIndex(Section.Next);
}

// The result is cumulative, so the movement over a tick is the difference between two calls. With
// keys at 0 s (X 0) and 1 s (X 100), time 0.25 gives X 25.
FVector UAnimMontage::GetRootMotionAt(float Time) const
{
    const_cast<UAnimMontage*>(this)->SortSections();
    if (RootMotion.empty())
        return FVector::ZeroVector;
    size_t I = 0;
    double Alpha = 0.0;
    FindKeys(RootMotion, Time, I, Alpha);
    // Returning here also keeps the line below from reading past the last key, where alpha is 0.
    if (Alpha <= 0.0)
        return RootMotion[I].Location;
    return RootMotion[I].Location + (RootMotion[I + 1].Location - RootMotion[I].Location) * Alpha;
}

void UAnimMontage::EvaluateTrack(const FMontageBoneTrack& Track, float Time, FRotator& OutRotation, FVector& OutLocation)
{
    OutRotation = FRotator::ZeroRotator;
    OutLocation = FVector::ZeroVector;
    if (Track.Keys.empty())
        return;
    size_t I = 0;
    double Alpha = 0.0;
    FindKeys(Track.Keys, Time, I, Alpha);
    const FMontageBoneKey& A = Track.Keys[I];
    if (Alpha <= 0.0)
    {
        OutRotation = A.Rotation;
        OutLocation = A.Location;
        return;
    }
    const FMontageBoneKey& B = Track.Keys[I + 1];
    // Rotations are blended as quaternions rather than angle by angle, while the location is
    // interpolated per component.
    OutRotation = FQuat::Slerp(FQuat(A.Rotation), FQuat(B.Rotation), Alpha).Rotator();
    OutLocation = A.Location + (B.Location - A.Location) * Alpha;
}

void UAnimMontage::EnsureNotifies()
{
    SortSections();
    if (bNotifiesMade)
        return;
    // Set before the loop, so an entry that fails is reported once and not retried at each later
    // call.
    bNotifiesMade = true;
    const FPropertyContext Context;  // asset references load by path
    for (FMontageNotifyEvent& Event : Notifies)
    {
        UClass* Class = UClass::FindClass(Event.ClassName.Str());
        if (!Class || !Class->IsChildOf(UAnimNotify::StaticClass()) || !Class->CanInstantiate())
        {
            GF_LOG(LogTemp, Warning, "Montage '%s': notify class '%s' is not a notify class; skipped.", *GetName(), *Event.ClassName);
            // Event.Notify stays null for a skipped entry, which remains in Notifies, so code that
            // fires notifies has to test the pointer.
            continue;
        }
        Event.Notify = NewObject<UAnimNotify>(this, Class);
        if (!Event.Properties)
            continue;
        for (auto It = Event.Properties->begin(); It != Event.Properties->end(); ++It)
        {
            FString Error;
            // A property that cannot be set costs only itself; the remaining ones are still
            // applied and the notify is kept.
            if (!SetPropertyByName(Event.Notify, FName(std::string_view(It.key())), It.value(), Context, &Error))
                GF_LOG(LogTemp, Warning, "Montage '%s': notify '%s': %s; skipped.", *GetName(), *Event.ClassName, *Error);
        }
    }
}
