/*
 * Implements the comparing, searching, cutting and formatting operations of a string held in one
 * std::string. The comparisons all end in EqualRange, which works byte by byte, so lengths and
 * positions count bytes and not characters. The editing methods leave the object as it is and
 * return a new string. Counts and start positions out of range are clamped instead of throwing.
 */
#include "Core/String.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace
{
// The cast to unsigned char is required: std::tolower is undefined for negative values, which
// bytes from 0x80 up have where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualRange(std::string_view a, std::string_view b, bool bIgnoreCase)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (bIgnoreCase ? Lower(a[i]) != Lower(b[i]) : a[i] != b[i])
            return false;
    return true;
}
}

FString FString::ForLog(std::string_view Text, size_t MaxBytes)
{
    std::string Out;
    // MaxBytes limits the input bytes read, not the output, which can be longer because one
    // control byte becomes up to four characters.
    const size_t Kept = std::min(Text.size(), MaxBytes);
    Out.reserve(Kept + 32);
    for (size_t I = 0; I < Kept; ++I)
    {
        const unsigned char C = static_cast<unsigned char>(Text[I]);
        if (C == '\\')
            Out += "\\\\";
        else if (C == '\n')
            Out += "\\n";
        else if (C == '\r')
            Out += "\\r";
        else if (C == '\t')
            Out += "\\t";
        else if (C < 0x20 || C == 0x7f)
        {
            char Hex[8];
            std::snprintf(Hex, sizeof(Hex), "\\x%02x", C);
            Out += Hex;
        }
        else
            Out += char(C);
    }
    // With the default limit, a 500-byte text ends in "... (500 bytes)" after its first 200 bytes.
    if (Kept < Text.size())
        Out += "... (" + std::to_string(Text.size()) + " bytes)";
    return FString(std::move(Out));
}

FString FString::Printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses a copy because vsnprintf consumes its va_list and the
    // second pass needs the arguments again.
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // An empty result (0) and a formatting error (negative) both return an empty string.
    if (n > 0)
    {
        out.resize(static_cast<size_t>(n));
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    }
    va_end(args);
    return FString(std::move(out));
}

bool FString::Contains(std::string_view s, bool bIgnoreCase) const
{
    if (s.empty())
        return true;
    if (s.size() > Data.size())
        return false;
    for (size_t i = 0; i + s.size() <= Data.size(); ++i)
        if (EqualRange(std::string_view(Data).substr(i, s.size()), s, bIgnoreCase))
            return true;
    return false;
}

bool FString::StartsWith(std::string_view s, bool bIgnoreCase) const
{
    return s.size() <= Data.size() && EqualRange(std::string_view(Data).substr(0, s.size()), s, bIgnoreCase);
}

bool FString::EndsWith(std::string_view s, bool bIgnoreCase) const
{
    // The size test must come first, or the unsigned subtraction would wrap for a suffix longer
    // than the string.
    return s.size() <= Data.size() && EqualRange(std::string_view(Data).substr(Data.size() - s.size()), s, bIgnoreCase);
}

bool FString::Equals(std::string_view s, bool bIgnoreCase) const { return EqualRange(Data, s, bIgnoreCase); }

FString FString::ToLower() const
{
    std::string out = Data;
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

FString FString::ToUpper() const
{
    std::string out = Data;
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return out;
}

FString FString::TrimStartAndEnd() const
{
    size_t b = 0, e = Data.size();
    while (b < e && std::isspace(static_cast<unsigned char>(Data[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(Data[e - 1])))
        --e;
    return Data.substr(b, e - b);
}

FString FString::Replace(std::string_view from, std::string_view to) const
{
    // An empty search text would match at the same position forever, so the string is returned
    // unchanged.
    if (from.empty())
        return *this;
    std::string out;
    size_t pos = 0;
    // The search runs over the original data and resumes after each hit, so inserted text is never
    // searched again: replacing "aa" with "b" in "aaa" gives "ba".
    for (size_t hit; (hit = Data.find(from, pos)) != std::string::npos; pos = hit + from.size())
    {
        out.append(Data, pos, hit - pos);
        out.append(to);
    }
    out.append(Data, pos, std::string::npos);
    return out;
}

std::vector<FString> FString::ParseIntoArray(std::string_view delim, bool bCullEmpty) const
{
    std::vector<FString> out;
    if (delim.empty())
    {
        if (!Data.empty() || !bCullEmpty)
            out.emplace_back(Data);
        return out;
    }
    size_t pos = 0;
    while (true)
    {
        // "a,,b" split on "," gives "a" and "b", or "a", "" and "b" when empty pieces are kept. A
        // delimiter at the end leaves one last empty piece.
        const size_t hit = Data.find(delim, pos);
        std::string piece = Data.substr(pos, hit == std::string::npos ? std::string::npos : hit - pos);
        if (!piece.empty() || !bCullEmpty)
            out.emplace_back(std::move(piece));
        if (hit == std::string::npos)
            break;
        pos = hit + delim.size();
    }
    return out;
}

FString FString::Left(int32 count) const { return Data.substr(0, static_cast<size_t>(std::clamp(count, 0, Len()))); }

FString FString::Mid(int32 start, int32 count) const
{
    // substr throws when the start is past the end, so the start is clamped to 0..Len(). A
    // negative count means the rest of the string.
    start = std::clamp(start, 0, Len());
    const size_t n = count < 0 ? std::string::npos : static_cast<size_t>(count);
    return Data.substr(static_cast<size_t>(start), n);
}

FString FString::RightChop(int32 count) const { return Mid(count); }
