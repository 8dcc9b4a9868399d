// The state tree's plain types: run status, finish types, the data fields a node declares for
// binding, and the registry that makes tasks and conditions from their structure names.
#pragma once

#include "Core/Math/Vector.h"
#include "Core/String.h"
#include "Object/Class.h"
#include "Object/WeakObjectPtr.h"

#include <functional>
#include <memory>
#include <vector>

enum class EStateTreeRunStatus : uint8
{
    Running,
    Stopped,
    Succeeded,
    Failed,
    Unset,
};

enum class EStateTreeFinishTaskType : uint8
{
    Failed,
    Succeeded,
};

enum class EStateTreeTransitionChangeType : uint8
{
    Changed,
    Sustained,
};

struct FStateTreeTransitionResult
{
    EStateTreeTransitionChangeType ChangeType = EStateTreeTransitionChangeType::Changed;
    EStateTreeRunStatus CurrentRunStatus = EStateTreeRunStatus::Running;
};

// One field of a node's instance data that content may set ("Set") or bind ("Bind") by name.
struct FStateTreeField
{
    enum class EKind : uint8
    {
        Object,
        Float,
        Int,
        Bool,
        Vector,
        String,
    };
    FName Name;
    EKind Kind = EKind::Float;
    UClass* ObjectClass = nullptr;  // for objects: the field's class (a bound value must be one)
    void* Ptr = nullptr;            // the member (plain kinds)
    // For objects (held weakly, so a destroyed actor reads null): read and write the member.
    std::function<UObject*()> GetObject;
    std::function<void(UObject*)> SetObject;
};

// What a node's instance data lists: its fields in declaration order.
class FStateTreeFieldList
{
public:
    template <class T>
    void Object(const char* Name, TWeakObjectPtr<T>& Member)
    {
        Fields.push_back({FName(Name), FStateTreeField::EKind::Object, T::StaticClass(), &Member, [&Member]() -> UObject* { return Member.Get(); },
                          [&Member](UObject* Value) { Member = Cast<T>(Value); }});
    }
    void Float(const char* Name, float& Member) { AddPlain(Name, FStateTreeField::EKind::Float, &Member); }
    void Int(const char* Name, int32& Member) { AddPlain(Name, FStateTreeField::EKind::Int, &Member); }
    void Bool(const char* Name, bool& Member) { AddPlain(Name, FStateTreeField::EKind::Bool, &Member); }
    void Vector(const char* Name, FVector& Member) { AddPlain(Name, FStateTreeField::EKind::Vector, &Member); }
    void String(const char* Name, FString& Member) { AddPlain(Name, FStateTreeField::EKind::String, &Member); }
    const FStateTreeField* Find(FName Name) const;
    const std::vector<FStateTreeField>& Get() const { return Fields; }

private:
    void AddPlain(const char* Name, FStateTreeField::EKind Kind, void* Member)
    {
        FStateTreeField Field;
        Field.Name = FName(Name);
        Field.Kind = Kind;
        Field.Ptr = Member;
        Fields.push_back(std::move(Field));
    }
    std::vector<FStateTreeField> Fields;
};

// Instance data of a node: one per node per running tree, kept for the tree's lifetime, so a later
// state may read an earlier task's outputs.
struct FStateTreeInstanceData
{
    virtual ~FStateTreeInstanceData() = default;
    virtual void DescribeFields(FStateTreeFieldList& Fields) {}
};

struct FStateTreeNodeBase;

// Factories of tasks and conditions by structure name ("FStateTreeDelayTask" or "StateTreeDelayTask").
class FStateTreeNodeRegistry
{
public:
    struct FEntry
    {
        std::function<std::unique_ptr<FStateTreeNodeBase>()> MakeNode;
        std::function<std::unique_ptr<FStateTreeInstanceData>()> MakeData;
        bool bIsCondition = false;
    };
    static FStateTreeNodeRegistry& Get();
    bool Register(const char* StructName, FEntry Entry);
    const FEntry* Find(std::string_view Name) const;

private:
    std::vector<std::pair<std::string, FEntry>> Entries;
};
