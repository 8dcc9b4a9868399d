// FFormatArgumentValue: one argument of FText::Format, already turned into display text.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

class FText;

struct FFormatArgumentValue
{
    // Texts and strings are inserted as they read; numbers as FText::AsNumber writes them (digit
    // grouping for whole numbers, at most three fractional digits for floating-point ones).
    FFormatArgumentValue(const FText& Value);
    FFormatArgumentValue(const FString& Value);
    FFormatArgumentValue(const char* Value);
    FFormatArgumentValue(int32 Value);
    FFormatArgumentValue(int64 Value);
    FFormatArgumentValue(uint32 Value);
    FFormatArgumentValue(uint64 Value);
    FFormatArgumentValue(float Value);
    FFormatArgumentValue(double Value);
    // A bool has no display form of its own; pass a text instead.
    FFormatArgumentValue(bool) = delete;

    FString Display;
};
