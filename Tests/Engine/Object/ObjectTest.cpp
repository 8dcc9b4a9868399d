/*
 * Exercises the object system through small reflected classes: object lifetime, lookup by name,
 * import of JSON values, calls by name, config loading and delegates. UTestThing builds two owned
 * UTestPart objects in its constructor and registers its members in StaticReflect, which is what
 * lets the later tests reach them by name. Objects come from NewObject and are freed by hand with
 * ConditionalDestroy, and an owner takes its parts with it. Marking an object as garbage is a
 * separate, earlier step, after which weak pointers and delegates treat it as gone although its
 * memory is still there. The config cache is shared state, so the test that fills it also resets
 * it.
 */
#include "Core/ConfigCache.h"
#include "Object/Reflect.h"
#include "Core/LogCapture.h"
#include "Object/Class.h"
#include "Object/Delegate.h"
#include "Object/SubclassOf.h"
#include "Object/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
enum class ETestMood : uint8
{
    Calm,
    Angry,
};
}
// The names are listed without values, so they must stay in the order of the enumerators.
GF_ENUM_NAMES(ETestMood, "Calm", "Angry")

class UTestPart : public UObject
{
    GF_CLASS(UTestPart, UObject)
public:
    int32 Value = 0;
};

class UTestThing : public UObject
{
    GF_CLASS(UTestThing, UObject)
public:
    // The nullptr initialisers of First and Second run before this body, so they do not wipe out
    // the pointers assigned here.
    UTestThing()
    {
        First = CreateDefaultSubobject<UTestPart>("First");
        Second = CreateDefaultSubobject<UTestPart>("Second");
    }
    // Ties each name to a member pointer. First and Second are not registered, so they are found
    // as owned objects and not as properties.
    static void StaticReflect(UClass& C)
    {
        // Names the config file to read; the config test fills the cache entry with this same
        // name.
        C.SetConfigName("Game");
        C.AddProperty("Health", &UTestThing::Health, CPF_Edit | CPF_SaveGame);
        C.AddProperty("Speed", &UTestThing::Speed, CPF_Edit);
        // The only property with CPF_Config, and so the only one here that a config section can
        // change.
        C.AddProperty("bFlag", &UTestThing::bFlag, CPF_Edit | CPF_Config);
        C.AddProperty("Label", &UTestThing::Label, CPF_Edit);
        C.AddProperty("Tag", &UTestThing::Tag, CPF_Edit);
        C.AddProperty("Offset", &UTestThing::Offset, CPF_Edit);
        C.AddProperty("Turn", &UTestThing::Turn, CPF_Edit);
        C.AddProperty("Tint", &UTestThing::Tint, CPF_Edit);
        C.AddProperty("Mood", &UTestThing::Mood, CPF_Edit);
        C.AddProperty("Numbers", &UTestThing::Numbers, CPF_Edit);
        C.AddProperty("PartClass", &UTestThing::PartClass, CPF_Edit);
        C.AddFunction("AddHealth", &UTestThing::AddHealth);
    }
    // The product is computed in float and then cut toward zero: 10 * 2.0 adds 20, while 3 * 0.5 =
    // 1.5 would add 1.
    void AddHealth(int32 Amount, float Scale) { Health += int32(float(Amount) * Scale); }

    UTestPart* First = nullptr;
    UTestPart* Second = nullptr;
    int32 Health = 100;
    float Speed = 1.f;
    bool bFlag = false;
    FString Label;
    FName Tag;
    FVector Offset = FVector::ZeroVector;
    FRotator Turn = FRotator::ZeroRotator;
    FLinearColor Tint = FLinearColor::White;
    ETestMood Mood = ETestMood::Calm;
    std::vector<int32> Numbers;
    TSubclassOf<UTestPart> PartClass;
};

GF_IMPLEMENT_CLASS(UTestPart, "/Script/ObjectTest")
GF_IMPLEMENT_CLASS(UTestThing, "/Script/ObjectTest")

TEST(ObjectTest, WeakPointersReadNullFromTheMomentAnObjectIsGarbageAndAfterItsSlotIsReused)
{
    UTestThing* Thing = NewObject<UTestThing>();
    TWeakObjectPtr<UTestThing> Weak(Thing);
    TWeakObjectPtr<UTestPart> WeakPart(Thing->First);
    ASSERT_EQ(Weak.Get(), Thing);

    Thing->MarkAsGarbage();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(WeakPart.IsValid()) << "owned objects become garbage with their owner";
    EXPECT_FALSE(IsValid(Thing));
    EXPECT_EQ(Thing->GetName().Len() > 0, true) << "the memory stays until the owner frees it";

    // Counted after the marking, so the drop of three comes from the freeing alone; garbage
    // objects still count as live.
    const int32 Live = UObject::GetLiveObjectCount();
    Thing->ConditionalDestroy();
    EXPECT_EQ(UObject::GetLiveObjectCount(), Live - 3) << "the thing and its two parts are freed";

    // The new object has the same type as the freed part. A weak pointer that remembered just the
    // slot could now wrongly return it.
    UTestPart* Reuser = NewObject<UTestPart>();  // likely takes a freed slot
    EXPECT_FALSE(WeakPart.IsValid());
    EXPECT_TRUE(WeakPart.IsStale());
    Reuser->ConditionalDestroy();
}

TEST(ObjectTest, DefaultSubobjectsAreNamedUniquelyAndFoundByName)
{
    UTestThing* Thing = NewObject<UTestThing>();
    // The lower-case spelling still finds "First", so the lookup ignores case.
    EXPECT_EQ(Thing->FindOwnedObject("first"), Thing->First);
    EXPECT_EQ(Thing->First->GetOuter(), Thing);
    EXPECT_TRUE(Thing->First->HasAnyFlags(RF_DefaultSubObject));

    FLogCapture Log;
    // The name is already taken under this outer, so the new object gets a different one and the
    // lookup keeps returning the original part.
    UTestPart* Clash = NewObject<UTestPart>(Thing, FName("Second"));
    EXPECT_NE(Clash->GetFName(), FName("Second"));
    EXPECT_EQ(Thing->FindOwnedObject("Second"), Thing->Second);
    Thing->ConditionalDestroy();
}

TEST(ClassTest, ClassesAreFoundByEverySpellingAndSubclassOfRejectsOthers)
{
    // The spellings are with the U prefix, without it, as a full script path, and in lower case.
    for (const char* Name : {"UTestThing", "TestThing", "/Script/ObjectTest.TestThing", "testthing"})
        EXPECT_EQ(UClass::FindClass(Name), UTestThing::StaticClass()) << Name;
    EXPECT_EQ(UClass::FindClass("NoSuchClass"), nullptr);
    EXPECT_TRUE(UTestThing::StaticClass()->IsChildOf(UObject::StaticClass()));

    // Assigning a class outside the UTestPart family leaves the holder empty instead of storing
    // it.
    TSubclassOf<UTestPart> Part = UTestThing::StaticClass();
    EXPECT_FALSE(Part);
    Part = UTestPart::StaticClass();
    EXPECT_EQ(Part.Get(), UTestPart::StaticClass());
}

TEST(ClassTest, PropertiesImportFromContentValues)
{
    UTestThing* Thing = NewObject<UTestThing>();
    struct FCase
    {
        const char* Property;
        const char* Json;
    };
    // The Json column is parsed as JSON text, so a string value carries its own escaped quotes: 42
    // arrives as a number, but "2.5" arrives as a string that the import must convert to a float.
    const FCase Cases[] = {
        {"Health", "42"},
        {"Speed", "\"2.5\""},  // ini-style text
        {"bFlag", "\"True\""},
        {"Label", "\"hello\""},
        {"Tag", "\"Enemy\""},
        {"Offset", "[1, 2, 3]"},
        {"Turn", "{\"Yaw\": 90}"},
        {"Tint", "[0.5, 0.25, 0.125]"},
        {"Mood", "\"ETestMood::Angry\""},
        {"Numbers", "[3, 1, 2]"},
        {"PartClass", "\"TestPart\""},
    };
    for (const FCase& Case : Cases)
    {
        FString Error;
        EXPECT_TRUE(SetPropertyByName(Thing, Case.Property, nlohmann::json::parse(Case.Json), {}, &Error)) << Case.Property << ": " << Error;
    }
    EXPECT_EQ(Thing->Health, 42);
    EXPECT_FLOAT_EQ(Thing->Speed, 2.5f);
    EXPECT_TRUE(Thing->bFlag);
    EXPECT_EQ(Thing->Label, "hello");
    // FName comparison ignores case, so the imported "Enemy" equals "enemy".
    EXPECT_EQ(Thing->Tag, FName("enemy"));
    EXPECT_EQ(Thing->Offset, FVector(1, 2, 3));
    EXPECT_DOUBLE_EQ(Thing->Turn.Yaw, 90);
    EXPECT_FLOAT_EQ(Thing->Tint.A, 1.f) << "alpha defaults to 1";
    EXPECT_EQ(Thing->Mood, ETestMood::Angry);
    EXPECT_EQ(Thing->Numbers, (std::vector<int32>{3, 1, 2}));
    EXPECT_EQ(Thing->PartClass.Get(), UTestPart::StaticClass());
    Thing->ConditionalDestroy();
}

TEST(ClassTest, BadContentValuesAreRefusedWithAReasonAndLeaveTheValue)
{
    UTestThing* Thing = NewObject<UTestThing>();
    struct FCase
    {
        const char* Property;
        const char* Json;
        const char* Reason;
    };
    // Each row fails for its own reason: unknown name, wrong type, fraction for an integer, too
    // few components, unknown enum name, wrong base class, unknown class.
    const FCase Cases[] = {
        {"Nope", "1", "no property 'Nope'"},
        {"Health", "\"lots\"", "not a number"},
        {"Health", "1.5", "not a valid integer"},
        {"Offset", "[1, 2]", "expected 3 to 3 numbers"},
        {"Mood", "\"Sleepy\"", "not a value"},
        {"PartClass", "\"TestThing\"", "is not a TestPart"},
        {"PartClass", "\"Missing\"", "unknown class"},
    };
    for (const FCase& Case : Cases)
    {
        // A fresh string for each case, so a reason left by an earlier row cannot satisfy this
        // one.
        FString Error;
        EXPECT_FALSE(SetPropertyByName(Thing, Case.Property, nlohmann::json::parse(Case.Json), {}, &Error)) << Case.Property;
        EXPECT_TRUE(Error.Contains(Case.Reason)) << Case.Property << ": " << Error;
    }
    // Neither refused Health value was written, not even 1.5 cut down to 1.
    EXPECT_EQ(Thing->Health, 100);
    Thing->ConditionalDestroy();
}

TEST(ClassTest, FunctionsAreCalledByNameWithCheckedArguments)
{
    UTestThing* Thing = NewObject<UTestThing>();
    FString Error;
    EXPECT_TRUE(CallFunctionByName(Thing, "AddHealth", nlohmann::json::parse("[10, 2.0]"), {}, &Error)) << Error;
    EXPECT_EQ(Thing->Health, 120);
    // One argument for a function of two is refused before the call. Health staying at 120 below
    // shows that neither refused call ran.
    EXPECT_FALSE(CallFunctionByName(Thing, "AddHealth", nlohmann::json::parse("[10]"), {}, &Error));
    EXPECT_TRUE(Error.Contains("expected 2 arguments"));
    EXPECT_FALSE(CallFunctionByName(Thing, "Explode", nlohmann::json::array(), {}, &Error));
    EXPECT_EQ(Thing->Health, 120);
    Thing->ConditionalDestroy();
}

TEST(ClassTest, ConfigPropertiesAreReadFromTheClassSectionAfterConstruction)
{
    FConfigCache::Get().Reset();
    // Must come before NewObject, since the values are applied when the object is created. The
    // section is the class path without the U prefix.
    FConfigCache::Get().FindOrAddConfigFile("Game").ParseText("[/Script/ObjectTest.TestThing]\nbFlag=True\nHealth=5\n", "test");
    UTestThing* Thing = NewObject<UTestThing>();
    EXPECT_TRUE(Thing->bFlag);
    EXPECT_EQ(Thing->Health, 100) << "only Config properties are read";
    Thing->ConditionalDestroy();
    // Without this reset, a UTestThing made by a later test would start with bFlag true.
    FConfigCache::Get().Reset();
}

// ----- delegates -----

class UListener : public UObject
{
    GF_CLASS(UListener, UObject)
public:
    // Adds up instead of overwriting, so the total also shows how often the listener was called.
    void OnValue(int32 V) { Sum += V; }
    int32 Sum = 0;
};
GF_IMPLEMENT_CLASS(UListener, "/Script/ObjectTest")

TEST(DelegateTest, SingleCastBindingReplacesAndGoesQuietWithItsObject)
{
    TDelegate<int32(int32)> D;
    EXPECT_FALSE(D.ExecuteIfBound(1));
    // With nothing bound, Execute still returns, giving a zero value of the return type.
    EXPECT_EQ(D.Execute(1), 0);
    D.BindLambda([](int32 V) { return V + 1; });
    D.BindLambda([](int32 V) { return V * 10; });
    // Only the second lambda is left: 2 * 10 = 20, where the first would have given 3.
    EXPECT_EQ(D.Execute(2), 20);
    D.Unbind();
    EXPECT_FALSE(D.IsBound());

    UListener* L = NewObject<UListener>();
    TDelegate<void(int32)> V;
    V.BindUObject(L, &UListener::OnValue);
    EXPECT_TRUE(V.ExecuteIfBound(3));
    L->MarkAsGarbage();
    // Nobody called Unbind; the delegate notices by itself that its object is garbage.
    EXPECT_FALSE(V.IsBound());
    EXPECT_FALSE(V.ExecuteIfBound(3));
    EXPECT_EQ(L->Sum, 3);
    L->ConditionalDestroy();
}

TEST(DelegateTest, MulticastSkipsGoneOwnersAndHandlesRemovalDuringBroadcast)
{
    UListener* A = NewObject<UListener>();
    UListener* Owner = NewObject<UListener>();
    TMulticastDelegate<void(int32)> M;
    std::vector<std::string> Calls;
    M.AddUObject(A, &UListener::OnValue);
    // The lambda uses nothing of Owner, which only decides how long the binding stays active.
    M.AddWeakLambda(Owner, [&](int32) { Calls.push_back("weak"); });
    // Declared ahead of the lambda that captures it by reference, and filled in below before the
    // first broadcast.
    FDelegateHandle Later;
    M.AddLambda([&](int32) {
        Calls.push_back("remover");
        M.Remove(Later);  // removed before its turn: not called in this broadcast
    });
    Later = M.AddLambda([&](int32) { Calls.push_back("later"); });

    M.Broadcast(5);
    EXPECT_EQ(Calls, (std::vector<std::string>{"weak", "remover"}));
    EXPECT_EQ(A->Sum, 5);

    Calls.clear();
    Owner->MarkAsGarbage();
    A->MarkAsGarbage();
    // The remover runs again with a handle that is already gone, and that second removal has no
    // effect.
    M.Broadcast(5);
    EXPECT_EQ(Calls, (std::vector<std::string>{"remover"}));
    EXPECT_EQ(A->Sum, 5);
    A->ConditionalDestroy();
    Owner->ConditionalDestroy();
}

TEST(DelegateTest, DynamicMulticastAddsAPairOnceAndRemovesIt)
{
    UListener* L = NewObject<UListener>();
    TDynamicMulticastDelegate<int32> D;
    D.AddUniqueDynamic(L, &UListener::OnValue);
    // The same object and method again, which is ignored: the broadcast of 2 gives a sum of 2, not
    // 4.
    D.AddUniqueDynamic(L, &UListener::OnValue);
    D.Broadcast(2);
    EXPECT_EQ(L->Sum, 2);
    EXPECT_TRUE(D.IsAlreadyBound(L, &UListener::OnValue));
    D.RemoveDynamic(L, &UListener::OnValue);
    D.Broadcast(2);
    EXPECT_EQ(L->Sum, 2);
    L->ConditionalDestroy();
}
