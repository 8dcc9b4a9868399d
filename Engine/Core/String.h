// FString: the engine's owning UTF-8 string. A thin value type over std::string with the handful of
// operations engine and game code use; it converts to and from std::string freely.
#pragma once

#include "Core/CoreTypes.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class FString
{
public:
    FString() = default;
    FString(const char* s) : Data(s ? s : "") {}
    FString(std::string s) : Data(std::move(s)) {}
    FString(std::string_view s) : Data(s) {}

    // printf-style formatting.
    [[gnu::format(printf, 1, 2)]] static FString Printf(const char* fmt, ...);
    // Text that came from a file, made fit for one log line: control characters are escaped
    // ("\n", "\x1b"), a backslash doubled, and anything past MaxBytes cut with a note of the full
    // length, so a name from a file can neither forge a line nor flood the log.
    static FString ForLog(std::string_view Text, size_t MaxBytes = 200);

    const char* operator*() const { return Data.c_str(); }
    const std::string& Str() const { return Data; }
    std::string& Str() { return Data; }
    operator const std::string&() const { return Data; }
    operator std::string_view() const { return Data; }

    int32 Len() const { return static_cast<int32>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    void Reset() { Data.clear(); }

    bool Contains(std::string_view s, bool bIgnoreCase = true) const;
    bool StartsWith(std::string_view s, bool bIgnoreCase = true) const;
    bool EndsWith(std::string_view s, bool bIgnoreCase = true) const;
    bool Equals(std::string_view s, bool bIgnoreCase = false) const;
    FString ToLower() const;
    FString ToUpper() const;
    FString TrimStartAndEnd() const;
    FString Replace(std::string_view from, std::string_view to) const;
    // Splits on every occurrence of the delimiter; empty pieces are dropped when bCullEmpty.
    std::vector<FString> ParseIntoArray(std::string_view delim, bool bCullEmpty = true) const;
    FString Left(int32 count) const;
    FString Mid(int32 start, int32 count = -1) const;
    FString RightChop(int32 count) const;

    FString& operator+=(std::string_view s) { Data += s; return *this; }
    FString& operator+=(char c) { Data += c; return *this; }
    friend FString operator+(const FString& a, std::string_view b) { return FString(a.Data + std::string(b)); }
    friend FString operator+(const char* a, const FString& b) { return FString(std::string(a) + b.Data); }
    friend bool operator==(const FString& a, const FString& b) { return a.Data == b.Data; }
    friend bool operator==(const FString& a, const char* b) { return a.Data == b; }
    friend auto operator<=>(const FString& a, const FString& b) { return a.Data <=> b.Data; }
    friend std::ostream& operator<<(std::ostream& os, const FString& s) { return os << s.Data; }

private:
    std::string Data;
};

template <>
struct std::hash<FString>
{
    size_t operator()(const FString& s) const noexcept { return std::hash<std::string>()(s.Str()); }
};
