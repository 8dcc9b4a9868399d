// FText: text shown to the player.
//
// A text carries the string to display and, when it is localisable, the namespace, key and source
// string that identify it for translation. There are no translation tables yet, so a localised
// text displays its source string. Texts made at run time (from strings, numbers or Format) are not
// localised.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/FormatArgumentValue.h"
#include "Core/String.h"

#include <initializer_list>
#include <string_view>

class FText
{
public:
    // An empty, non-localised text.
    FText() = default;

    static FText FromString(FString Display);
    // Whole numbers use a comma every three digits ("-1,234,567") unless bUseGrouping is false.
    static FText AsNumber(int64 Value, bool bUseGrouping = true);
    static FText AsNumber(int32 Value, bool bUseGrouping = true) { return AsNumber(static_cast<int64>(Value), bUseGrouping); }
    // Rounds to MaxFractionalDigits (ties to even, as printf does) and then drops trailing zeros
    // down to MinFractionalDigits: AsNumber(2.50, 0, 3) is "2.5", AsNumber(2.0, 2, 3) is "2.00".
    // The integer part is grouped like whole numbers. Digits are clamped to 0..15.
    static FText AsNumber(double Value, int32 MinFractionalDigits = 0, int32 MaxFractionalDigits = 3, bool bUseGrouping = true);
    static const FText& GetEmpty();
    // A localisable text; until translations exist it displays Source.
    static FText Localized(FString Namespace, FString Key, FString Source);

    // Replaces "{0}", "{1}" ... in the pattern with the arguments in order. A placeholder whose index
    // has no argument, a named placeholder ("{Name}") and an unclosed brace stay as written. A
    // backquote makes the next '{', '}' or '`' literal ("`{0}" prints "{0}"). The result is not
    // localised.
    static FText Format(const FText& Pattern, std::initializer_list<FFormatArgumentValue> Args);
    static FText Format(std::string_view Pattern, std::initializer_list<FFormatArgumentValue> Args);
    template <typename... TArgs>
    static FText Format(const FText& Pattern, const TArgs&... Args) { return Format(Pattern, {FFormatArgumentValue(Args)...}); }
    template <typename... TArgs>
    static FText Format(std::string_view Pattern, const TArgs&... Args) { return Format(Pattern, {FFormatArgumentValue(Args)...}); }

    const FString& ToString() const { return Display; }
    bool IsEmpty() const { return Display.IsEmpty(); }
    bool IsLocalized() const { return bLocalized; }
    // Empty unless the text is localised.
    const FString& GetNamespace() const { return Namespace; }
    const FString& GetKey() const { return Key; }
    // The source string of a localised text; for any other text the display string.
    const FString& GetSourceString() const { return bLocalized ? Source : Display; }

    // Same display string (exact, case-sensitive); how a text was made does not matter.
    bool EqualTo(const FText& Other) const { return Display == Other.Display; }
    bool EqualToCaseIgnored(const FText& Other) const { return Display.Equals(Other.Display.Str(), true); }
    // Same localisation identity (namespace and key) or, for non-localised texts, same display string.
    bool IdenticalTo(const FText& Other) const;

private:
    FString Display;
    FString Namespace;
    FString Key;
    FString Source;
    bool bLocalized = false;
};
