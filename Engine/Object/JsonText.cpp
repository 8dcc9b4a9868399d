/*
 * Turns JSON text into a value in two steps: a bracket count that refuses deep nesting, then the
 * library parse, run without exceptions. Text that fails the parse is read a second time through a
 * SAX handler that catches the error message, so well-formed input pays for one parse. The result
 * reaches the caller's value only after both steps succeed.
 */
#include "Object/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
// Collects the first syntax error of a parse, for the message.
struct FJsonSyntaxError : nlohmann::json_sax<nlohmann::json>
{
    std::string Message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& Error) override
    {
        Message = Error.what();
        return false;
    }
};
}  // namespace

int32 MeasureJsonDepth(std::string_view Text, int32 Limit)
{
    int32 Depth = 0;
    int32 Deepest = 0;
    bool bInString = false;
    for (size_t I = 0; I < Text.size(); ++I)
    {
        const char C = Text[I];
        if (bInString)
        {
            // Skips the escaped character, so the quote in "a\"]" does not end the string and the
            // bracket after it stays uncounted.
            if (C == '\\')
                ++I;
            else if (C == '"')
                bInString = false;
            continue;
        }
        if (C == '"')
            bInString = true;
        else if (C == '[' || C == '{')
        {
            // For [[1],{}] Depth runs 1, 2, 1, 2, 1, 0 and Deepest ends at 2.
            Deepest = std::max(Deepest, ++Depth);
            if (Deepest > Limit)
                return Deepest;
        }
        else if ((C == ']' || C == '}') && Depth > 0)
            --Depth;
    }
    return Deepest;
}

bool ParseJsonText(std::string_view Text, nlohmann::json& Out, FString& OutError, int32 MaxDepth)
{
    Out = nullptr;
    if (MeasureJsonDepth(Text, MaxDepth) > MaxDepth)
    {
        OutError = FString::Printf("nested deeper than %d levels", MaxDepth);
        return false;
    }
    // No callback and no exceptions: bad text comes back as a discarded value instead of a throw.
    nlohmann::json Parsed = nlohmann::json::parse(Text, nullptr, false);
    if (Parsed.is_discarded())
    {
        FJsonSyntaxError Finder;
        nlohmann::json::sax_parse(Text, &Finder);
        OutError = "not valid JSON: " + (Finder.Message.empty() ? std::string("malformed") : Finder.Message);
        return false;
    }
    Out = std::move(Parsed);
    return true;
}
