// FSaveGameSystem: save slots on disk. One file per slot and user under the user folder's
// SaveGames/ ("<slot>.sav" for user 0, "<slot>_<user>.sav" otherwise), written to a temporary file
// and renamed into place, so a failed or interrupted save never damages the slot's previous record.
//
// File format (little-endian): the 8 bytes "GFSAVE\0\1", a uint32 format version (1), the record's
// class path and its properties as length-prefixed byte strings (uint32 length, then the bytes; the
// properties are a JSON object of the CPF_SaveGame properties), and a CRC-32 of everything before
// it. A file that is truncated, fails its checksum, has another magic or version, names a class that
// is not a save game, lacks one of its class's SaveGame properties, or holds values that do not
// import (numbers that are not finite among them) loads as nothing, with a Warning naming the file
// and the reason; so does a slot that is a folder, a FIFO, unreadable or over
// FPaths::MaxSaveFileBytes. The properties' JSON may nest at most GMaxJsonDepth levels. A slot name that is not a plain file name (FPaths::IsSafeFileName) is refused.
#pragma once

#include "Core/String.h"
#include "Core/CoreTypes.h"

#include <vector>

class USaveGame;
class UClass;

class FSaveGameSystem
{
public:
    static constexpr uint32 FormatVersion = 1;

    // The file a slot lives in; empty for an unsafe slot name or a negative user index.
    static FString GetSlotPath(const FString& SlotName, int32 UserIndex);
    static bool DoesSaveGameExist(const FString& SlotName, int32 UserIndex);
    static bool SaveGame(const USaveGame& Record, const FString& SlotName, int32 UserIndex);
    // The record in the slot, made as a new object of its stored class; null when there is none or
    // the file is not a valid record.
    static USaveGame* LoadGame(const FString& SlotName, int32 UserIndex);
    static bool DeleteGame(const FString& SlotName, int32 UserIndex);

    // The bytes of a record (for tests of the format) and the reverse.
    static std::vector<uint8> Serialize(const USaveGame& Record);
    static USaveGame* Deserialize(const std::vector<uint8>& Bytes, const FString& SourceName);
    static uint32 Crc32(const uint8* Data, size_t Size);
};
