// Reading JSON text from files (maps, assets, save records, config values).
//
// Every JSON the game reads goes through ParseJsonText: the text's nesting of arrays and objects is
// measured first, by a flat scan that needs no stack, and text nested deeper than the limit is
// refused before the parser or any recursive copy, comparison or conversion of the result can
// exhaust the stack.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

// The deepest nesting of arrays and objects accepted in a JSON text. Real content nests a handful
// of levels (a map's actor, its components, a property value).
inline constexpr int32 GMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in Text (0 for a scalar), counting no further than
// Limit + 1. Brackets inside strings do not count; malformed text is measured as far as it goes.
int32 MeasureJsonDepth(std::string_view Text, int32 Limit = GMaxJsonDepth);

// Parses Text into Out. False, with Out null and the reason in OutError ("nested deeper than 64
// levels", "not valid JSON: ..."), when the text nests deeper than MaxDepth or is malformed.
bool ParseJsonText(std::string_view Text, nlohmann::json& Out, FString& OutError, int32 MaxDepth = GMaxJsonDepth);
