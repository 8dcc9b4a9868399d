/*
 * Builds display strings from plain strings, numbers and patterns with arguments. Both number
 * paths turn the value into digits, set the sign aside, group the whole part through GroupDigits
 * and put the sign back. Numbers and formatted patterns end in FromString, which leaves the
 * localisation fields empty; Localized alone fills them and sets bLocalized, the flag IdenticalTo
 * tests first.
 */
#include "Core/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// Inserts a comma every three digits of a run of decimal digits (no sign).
std::string GroupDigits(std::string_view Digits)
{
    std::string Out;
    Out.reserve(Digits.size() + Digits.size() / 3);
    // Lead is the size of the short first group. "1234567" has Lead 1, so commas go in before
    // indexes 1 and 4: "1,234,567". With "123456" Lead is 0, and the test for index 0 prevents a
    // leading comma.
    const size_t Lead = Digits.size() % 3;
    for (size_t I = 0; I < Digits.size(); ++I)
    {
        if (I != 0 && (I % 3) == Lead)
            Out += ',';
        Out += Digits[I];
    }
    return Out;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
}

FText FText::FromString(FString InDisplay)
{
    FText Out;
    Out.Display = std::move(InDisplay);
    return Out;
}

FText FText::AsNumber(int64 Value, bool bUseGrouping)
{
    // Work on the magnitude as unsigned so INT64_MIN has a representation.
    const bool bNegative = Value < 0;
    // Negating in unsigned arithmetic is well defined for the whole range, while -Value would
    // overflow for INT64_MIN. That value gives 9223372036854775808 here.
    const uint64 Magnitude = bNegative ? (~static_cast<uint64>(Value) + 1u) : static_cast<uint64>(Value);
    const std::string Digits = std::to_string(Magnitude);
    std::string Out = bNegative ? "-" : "";
    Out += bUseGrouping ? GroupDigits(Digits) : Digits;
    return FromString(std::move(Out));
}

FText FText::AsNumber(double Value, int32 MinFractionalDigits, int32 MaxFractionalDigits, bool bUseGrouping)
{
    if (std::isnan(Value))
        return FromString("NaN");
    if (std::isinf(Value))
        return FromString(Value < 0 ? "-Infinity" : "Infinity");
    // The maximum is clamped first because it is the upper bound for the minimum: a request for 5
    // to 2 digits becomes 2 to 2.
    MaxFractionalDigits = std::clamp(MaxFractionalDigits, 0, 15);
    MinFractionalDigits = std::clamp(MinFractionalDigits, 0, MaxFractionalDigits);

    // Large enough for any double: at most 309 whole digits, a sign, a point and 15 decimals.
    char Buffer[512];
    std::snprintf(Buffer, sizeof(Buffer), "%.*f", MaxFractionalDigits, Value);
    std::string Text = Buffer;

    bool bNegative = !Text.empty() && Text[0] == '-';
    if (bNegative)
        Text.erase(0, 1);
    const size_t Dot = Text.find('.');
    std::string Whole = Text.substr(0, Dot);
    std::string Fraction = Dot == std::string::npos ? std::string() : Text.substr(Dot + 1);
    // For 2.5 with 0 to 3 digits, "500" shrinks to "5". For 2.0 the fraction becomes empty, and
    // the point is then left out too.
    while (static_cast<int32>(Fraction.size()) > MinFractionalDigits && !Fraction.empty() && Fraction.back() == '0')
        Fraction.pop_back();
    // A value that rounds to zero prints without a sign ("-0.0001" at 3 digits is "0").
    if (bNegative && std::all_of(Whole.begin(), Whole.end(), [](char C) { return C == '0'; }) &&
        std::all_of(Fraction.begin(), Fraction.end(), [](char C) { return C == '0'; }))
        bNegative = false;

    std::string Out = bNegative ? "-" : "";
    Out += bUseGrouping ? GroupDigits(Whole) : Whole;
    if (!Fraction.empty())
    {
        Out += '.';
        Out += Fraction;
    }
    return FromString(std::move(Out));
}

const FText& FText::GetEmpty()
{
    static const FText Empty;
    return Empty;
}

FText FText::Localized(FString InNamespace, FString InKey, FString InSource)
{
    FText Out;
    // Source is copied here before the last line moves it away, so this order matters.
    Out.Display = InSource;
    Out.Namespace = std::move(InNamespace);
    Out.Key = std::move(InKey);
    Out.Source = std::move(InSource);
    Out.bLocalized = true;
    return Out;
}

FText FText::Format(const FText& Pattern, std::initializer_list<FFormatArgumentValue> Args)
{
    return Format(std::string_view(Pattern.ToString().Str()), Args);
}

FText FText::Format(std::string_view Pattern, std::initializer_list<FFormatArgumentValue> Args)
{
    const FFormatArgumentValue* const Values = Args.begin();
    const size_t Count = Args.size();
    std::string Out;
    Out.reserve(Pattern.size());
    for (size_t I = 0; I < Pattern.size(); ++I)
    {
        const char C = Pattern[I];
        // A backquote before any other character, or at the end of the pattern, is printed as it
        // stands.
        if (C == '`' && I + 1 < Pattern.size() && (Pattern[I + 1] == '{' || Pattern[I + 1] == '}' || Pattern[I + 1] == '`'))
        {
            Out += Pattern[++I];
            continue;
        }
        if (C == '{')
        {
            const size_t Close = Pattern.find('}', I + 1);
            if (Close != std::string_view::npos && Close > I + 1)
            {
                const std::string_view Inside = Pattern.substr(I + 1, Close - I - 1);
                // Nine digits at most keep the index below one billion, so the sum cannot
                // overflow. Longer numbers and names are copied as written.
                if (Inside.size() <= 9 && std::all_of(Inside.begin(), Inside.end(), IsDigit))
                {
                    size_t Index = 0;
                    for (const char D : Inside)
                        Index = Index * 10 + static_cast<size_t>(D - '0');
                    if (Index < Count)
                    {
                        Out += Values[Index].Display.Str();
                        I = Close;
                        continue;
                    }
                }
            }
        }
        Out += C;
    }
    return FromString(std::move(Out));
}

bool FText::IdenticalTo(const FText& Other) const
{
    if (bLocalized != Other.bLocalized)
        return false;
    // The source string is not compared: two localised texts with the same namespace and key are
    // identical even if their sources differ.
    if (bLocalized)
        return Namespace == Other.Namespace && Key == Other.Key;
    return Display == Other.Display;
}
