// UAnimMontage: a timed animation asset played over a character's locomotion.
//
// Content: {"Class": "AnimMontage", "Properties": {...}} with
//  - "Length" (s), "BlendInTime" and "BlendOutTime" (s; the weight ramps linearly);
//  - "Sections": [{"Name", "Start" (s), "Next"}] — a section runs from its start to the next
//    section's start (the last one to Length). At its end the playhead goes to the section named by
//    "Next" (its own name loops); "Next": "" ends the montage there; without "Next" it runs on;
//  - "Tracks": [{"Bone", "Keys": [{"Time", "Rotation", "Location"}]}] — key poses per bone, as
//    rotation (degrees) and location (cm) offsets from the bone's reference pose, linear between keys
//    and held before the first and after the last;
//  - "RootMotion": [{"Time", "Location"}] — the owner's displacement from the montage's start in its
//    own frame (cm, +X forward), linear between keys; none means no root motion;
//  - "Notifies": [{"Time", "Class", "Properties"}] — notify objects of a UAnimNotify class, made at
//    the first play, with the properties set on them.
// Bad entries are skipped with a Warning naming the montage.
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Object/Class.h"

#include <memory>
#include <vector>

class UAnimNotify;

struct FMontageSection
{
    FName Name;
    float Start = 0.f;     // s
    bool bHasNext = false; // a "Next" link was given
    FName Next;            // None with bHasNext: the montage ends at this section's end
};

struct FMontageBoneKey
{
    float Time = 0.f;                          // s
    FRotator Rotation = FRotator::ZeroRotator; // degrees, offset from the reference pose
    FVector Location = FVector::ZeroVector;    // cm, offset from the reference pose
};

struct FMontageBoneTrack
{
    FName Bone;
    std::vector<FMontageBoneKey> Keys;  // by time
};

struct FMontageRootMotionKey
{
    float Time = 0.f;                        // s
    FVector Location = FVector::ZeroVector;  // cm from the start, owner's frame
};

struct FMontageNotifyEvent
{
    float Time = 0.f;  // s
    FString ClassName;
    std::shared_ptr<const nlohmann::json> Properties;  // property values for the notify object; null for none
    UAnimNotify* Notify = nullptr;  // made at the first play; owned by the montage
};

template <>
struct TPropertyTraits<FMontageSection>
{
    static bool Import(FMontageSection& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FMontageSection& V);
};
template <>
struct TPropertyTraits<FMontageBoneKey>
{
    static bool Import(FMontageBoneKey& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FMontageBoneKey& V);
};
template <>
struct TPropertyTraits<FMontageBoneTrack>
{
    static bool Import(FMontageBoneTrack& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FMontageBoneTrack& V);
};
template <>
struct TPropertyTraits<FMontageRootMotionKey>
{
    static bool Import(FMontageRootMotionKey& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FMontageRootMotionKey& V);
};
template <>
struct TPropertyTraits<FMontageNotifyEvent>
{
    static bool Import(FMontageNotifyEvent& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FMontageNotifyEvent& V);
};

class UAnimMontage : public UObject
{
    GF_CLASS(UAnimMontage, UObject)
public:
    static void StaticReflect(UClass& C);

    float Length = 0.f;        // s
    float BlendInTime = 0.25f;  // s
    float BlendOutTime = 0.25f; // s
    std::vector<FMontageSection> Sections;
    std::vector<FMontageBoneTrack> Tracks;
    std::vector<FMontageRootMotionKey> RootMotion;
    std::vector<FMontageNotifyEvent> Notifies;

    float GetPlayLength() const { return Length; }
    bool HasRootMotion() const { return !RootMotion.empty(); }
    // Index of the section (INDEX_NONE when unknown) and the section holding a time.
    int32 GetSectionIndex(FName SectionName) const;
    int32 GetSectionIndexFromPosition(float Position) const;
    FName GetSectionName(int32 SectionIndex) const;
    // Start and end (s) of a section; the whole montage for INDEX_NONE.
    void GetSectionStartAndEnd(int32 SectionIndex, float& OutStart, float& OutEnd) const;
    // Where the playhead goes at the end of a section: the linked section's index, or INDEX_NONE
    // when the montage ends there (bOutRunsOn: it just continues into the following section).
    int32 GetNextSectionIndex(int32 SectionIndex, bool& bOutRunsOn) const;
    // The root motion displacement from the start at a time.
    FVector GetRootMotionAt(float Time) const;
    // The key pose offset of a track at a time.
    static void EvaluateTrack(const FMontageBoneTrack& Track, float Time, FRotator& OutRotation, FVector& OutLocation);
    // Makes the notify objects once; entries of unknown classes are dropped with a Warning.
    void EnsureNotifies();

private:
    void SortSections();
    bool bNotifiesMade = false;
    bool bSectionsSorted = false;
};
