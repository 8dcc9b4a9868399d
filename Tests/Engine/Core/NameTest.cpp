/*
 * Exercises FName as a handle to text in a process-wide table, where equality and hash ignore
 * ASCII case and ToString gives the spelling registered first. Constructing a name registers its
 * text, whereas comparing with text or calling FindExisting must not. A trailing number such as
 * _41 is held beside the base name, so numbered names share one entry. The table outlives each
 * test, so reusing a spelling elsewhere can change which casing is kept and whether a lookup finds
 * anything.
 */
#include "Core/Name.h"

#include <gtest/gtest.h>

#include <thread>
#include <unordered_map>
#include <vector>

// Names are process-global, so every test uses spellings no other test registers.

TEST(FNameTest, EqualityIgnoresCaseAndKeepsTheFirstSpelling)
{
    const FName First("HeroSocket_Hand");
    const FName Second("herosocket_HAND");
    const FName Third(FString("HEROSOCKET_HAND"));
    EXPECT_EQ(First, Second);
    EXPECT_EQ(Second, Third);
    EXPECT_EQ(First.GetComparisonIndex(), Third.GetComparisonIndex());
    // Equal names must hash alike, or a hash map would hold one name under several keys.
    EXPECT_EQ(std::hash<FName>()(First), std::hash<FName>()(Second));
    EXPECT_EQ(Second.ToString(), "HeroSocket_Hand");
    EXPECT_EQ(Third.ToString(), "HeroSocket_Hand");

    EXPECT_NE(FName("HeroSocket_Hand"), FName("HeroSocket_Hand2"));
    // Only ASCII letters fold: these differ in a byte that is not an ASCII letter.
    EXPECT_NE(FName("Caf\xC3\xA9"), FName("Caf\xC3\x89"));
}

TEST(FNameTest, NoneIsTheEmptyName)
{
    const FName Defaulted;
    // The typed variable makes the call take the const char* constructor with a null pointer.
    const char* Null = nullptr;
    for (const FName& N : {Defaulted, FName(""), FName(Null), FName("None"), FName("NONE"), NAME_None})
    {
        EXPECT_TRUE(N.IsNone());
        // None counts as valid, so IsValid cannot be used to tell whether a name was set; IsNone
        // does that.
        EXPECT_TRUE(N.IsValid());
        EXPECT_EQ(N, NAME_None);
        EXPECT_EQ(N.ToString(), "");
        EXPECT_TRUE(N == "");
        EXPECT_TRUE(N == "none");
    }
    const FName Real("NotNoneAtAll");
    EXPECT_FALSE(Real.IsNone());
    EXPECT_TRUE(Real.IsValid());
    EXPECT_NE(Real, NAME_None);
    EXPECT_FALSE(Real == "");
}

TEST(FNameTest, ComparingWithTextIgnoresCaseAndDoesNotRegister)
{
    const FName Name("Slash1_Window");
    EXPECT_TRUE(Name == "slash1_window");
    EXPECT_TRUE("SLASH1_WINDOW" == Name);
    EXPECT_FALSE(Name == "Slash1_Windows");
    EXPECT_FALSE(Name == static_cast<const char*>(nullptr));

    // The comparison comes first on purpose: had it registered the text, the lookup on the next
    // line would find it.
    EXPECT_FALSE(Name == "NeverRegistered_Q7x");
    EXPECT_TRUE(FName::FindExisting("NeverRegistered_Q7x").IsNone());
    EXPECT_EQ(FName::FindExisting("SLASH1_window"), Name);
}

TEST(FNameTest, WorksAsAHashKeyAcrossSpellings)
{
    std::unordered_map<FName, int32> Counts;
    ++Counts[FName("Bone_Pelvis")];
    ++Counts[FName("bone_pelvis")];
    ++Counts[FName("BONE_PELVIS")];
    ++Counts[FName("Bone_Spine")];
    // The size is checked before the lookup below, because operator[] inserts a missing key and
    // would alter the count.
    ASSERT_EQ(Counts.size(), 2u);
    EXPECT_EQ(Counts[FName("Bone_Pelvis")], 3);
}

TEST(FNameTest, LexicalOrderIgnoresCase)
{
    EXPECT_TRUE(FName("alpha_Lex").LexicalLess(FName("Beta_Lex")));
    EXPECT_FALSE(FName("Beta_Lex").LexicalLess(FName("alpha_Lex")));
    // Names equal but for case are not less than each other, as a strict ordering for sorting
    // requires.
    EXPECT_FALSE(FName("Gamma_Lex").LexicalLess(FName("gamma_lex")));
}

TEST(FNameTest, ConcurrentInterningGivesOneIndexPerName)
{
    // Threads register the same new names in different cases at once; each name must end up with
    // a single index, and the kept spelling must be one of those registered.
    constexpr int32 NumThreads = 8;
    constexpr int32 NumNames = 300;
    // All rows are allocated before any thread starts and each thread writes only its own row, so
    // the results need no lock.
    std::vector<std::vector<uint32>> Indices(NumThreads, std::vector<uint32>(NumNames));
    std::vector<std::thread> Threads;
    for (int32 T = 0; T < NumThreads; ++T)
    {
        // T is captured by value because the loop changes it while threads run. Indices is
        // captured by reference and must outlive them.
        Threads.emplace_back([T, &Indices] {
            for (int32 I = 0; I < NumNames; ++I)
            {
                const FString Text = FString::Printf(T % 2 ? "concurrent_name_%d" : "CONCURRENT_NAME_%d", I);
                Indices[T][I] = FName(Text).GetComparisonIndex();
            }
        });
    }
    // Joining first makes every write visible to this thread before the indices are read.
    for (std::thread& Thread : Threads)
        Thread.join();
    for (int32 I = 0; I < NumNames; ++I)
    {
        for (int32 T = 1; T < NumThreads; ++T)
            ASSERT_EQ(Indices[T][I], Indices[0][I]) << "name " << I;
        // Which thread's casing was kept depends on timing, so the text can only be compared
        // without regard to case.
        const FString Kept = FName(FString::Printf("Concurrent_Name_%d", I)).ToString();
        EXPECT_TRUE(Kept.Equals(*FString::Printf("concurrent_name_%d", I), true)) << *Kept;
    }
}

TEST(FNameTest, ATrailingNumberIsKeptApartSoNumberedNamesShareOneEntry)
{
    const FName First("NumberedPart_0");
    // The size is read after First has registered the base; reading it earlier would count that
    // entry as growth.
    const size_t TableSize = FName::GetNameTableSize();
    for (int32 I = 0; I < 5000; ++I)
    {
        // This constructor replaces First's own number 0 with I, and the result must equal the
        // name parsed from text.
        const FName Made(First, I);
        ASSERT_EQ(Made, FName(FString::Printf("numberedpart_%d", I)));
        ASSERT_EQ(Made.GetNumber(), I);
    }
    EXPECT_EQ(FName::GetNameTableSize(), TableSize) << "numbered names add nothing to the table";
    EXPECT_EQ(FName(First, 41).ToString(), "NumberedPart_41");
    EXPECT_NE(FName("NumberedPart_1"), FName("NumberedPart_2"));
    EXPECT_EQ(FName("NumberedPart_7").GetPlainName(), FName("NumberedPart"));
    EXPECT_TRUE(FName("NumberedPart_7") == "NUMBEREDPART_7");
    EXPECT_FALSE(FName("NumberedPart_7") == "NumberedPart_07");

    // Text that is not base, '_' and a plain number keeps its whole spelling.
    const struct
    {
        const char* Text;
        // -1 means that no number was split off. With a leading zero, splitting would lose the
        // spelling, since 07 would print as 7. Nine digits are split off, while ten stay in the
        // text even though 1234567890 would fit in an int32.
        int32 Number;
    } Cases[] = {{"NumberedPart_07", -1}, {"NumberedPart7", -1}, {"NumberedPart_", -1}, {"_7", -1},
                 {"None_3", -1}, {"NumberedPart_1234567890", -1}, {"NumberedPart_123456789", 123456789}};
    for (const auto& Case : Cases)
    {
        const FName Name(Case.Text);
        EXPECT_EQ(Name.GetNumber(), Case.Number) << Case.Text;
        EXPECT_EQ(Name.ToString(), Case.Text);
        EXPECT_FALSE(Name.IsNone()) << Case.Text;
    }
    // The base was never registered, so the lookup gives None. The next line finds its base in
    // another casing and carries the number 12 across.
    EXPECT_TRUE(FName::FindExisting("NeverSeenBase_12").IsNone());
    EXPECT_EQ(FName::FindExisting("numberedpart_12"), FName(First, 12));
}
