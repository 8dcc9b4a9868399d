/*
 * Turns each argument into its display string once, in the constructor, with numbers going through
 * FText::AsNumber.
 */
#include "Core/FormatArgumentValue.h"

#include "Core/Text.h"

FFormatArgumentValue::FFormatArgumentValue(const FText& Value) : Display(Value.ToString()) {}
FFormatArgumentValue::FFormatArgumentValue(const FString& Value) : Display(Value) {}
FFormatArgumentValue::FFormatArgumentValue(const char* Value) : Display(Value) {}
FFormatArgumentValue::FFormatArgumentValue(int32 Value) : Display(FText::AsNumber(Value).ToString()) {}
FFormatArgumentValue::FFormatArgumentValue(int64 Value) : Display(FText::AsNumber(Value).ToString()) {}
// Every uint32 fits in int64, so the widening cast keeps the value exact.
FFormatArgumentValue::FFormatArgumentValue(uint32 Value) : Display(FText::AsNumber(static_cast<int64>(Value)).ToString()) {}
// Values above INT64_MAX would turn negative in the cast, so they go through double instead. That
// keeps only 53 significant bits: UINT64_MAX becomes 2^64.
FFormatArgumentValue::FFormatArgumentValue(uint64 Value)
    : Display(Value <= static_cast<uint64>(INT64_MAX) ? FText::AsNumber(static_cast<int64>(Value)).ToString()
                                                       : FText::AsNumber(static_cast<double>(Value), 0, 0).ToString())
{
}
FFormatArgumentValue::FFormatArgumentValue(float Value) : Display(FText::AsNumber(static_cast<double>(Value)).ToString()) {}
FFormatArgumentValue::FFormatArgumentValue(double Value) : Display(FText::AsNumber(Value).ToString()) {}
