/*
 * Turns a USaveGame record into a checksummed block of bytes and back, and keeps such blocks in
 * slot files. SaveGame and LoadGame resolve the path through GetSlotPath, then pass the bytes
 * between Serialize or Deserialize and the disk. Deserialize checks size, magic, checksum,
 * version, layout, class and JSON in that order, and creates an object only once these have
 * passed. The functions share no state but the constant CRC table.
 */
#include "Framework/SaveGameSystem.h"

#include "Core/Log.h"
#include "Core/Paths.h"
#include "Framework/SaveGame.h"
#include "Object/JsonText.h"
#include "Object/Property.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogSaveGame, Log, All);

namespace
{
constexpr uint8 Magic[8] = {'G', 'F', 'S', 'A', 'V', 'E', 0, 1};

// Shifting fixes the byte order whatever the host uses: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<uint8>& Out, uint32 V)
{
    for (int32 I = 0; I < 4; ++I)
        Out.push_back(uint8(V >> (8 * I)));
}

void PutBytes(std::vector<uint8>& Out, const std::string& S)
{
    PutU32(Out, uint32(S.size()));
    Out.insert(Out.end(), S.begin(), S.end());
}

// Reads from a byte buffer; every read fails (and stays failed) past the end.
struct FReader
{
    // Held by reference, so the buffer must outlive the reader. Pos must start within the buffer
    // and advances only after a bounds check, which keeps the unsigned Bytes.size() - Pos from
    // wrapping.
    const std::vector<uint8>& Bytes;
    size_t Pos = 0;
    bool bOk = true;

    uint32 U32()
    {
        if (!bOk || Bytes.size() - Pos < 4)
            return bOk = false, 0;
        uint32 V = 0;
        for (int32 I = 0; I < 4; ++I)
            V |= uint32(Bytes[Pos + I]) << (8 * I);
        Pos += 4;
        return V;
    }
    std::string Str()
    {
        const uint32 Size = U32();
        // The length comes from the file, so it is compared with what remains before anything is
        // allocated. A length of 11 with 10 bytes left fails and yields an empty string.
        if (!bOk || Bytes.size() - Pos < Size)
            return bOk = false, std::string();
        std::string S(reinterpret_cast<const char*>(Bytes.data() + Pos), Size);
        Pos += Size;
        return S;
    }
};
}  // namespace

uint32 FSaveGameSystem::Crc32(const uint8* Data, size_t Size)
{
    // Built on the first call and reused. Each entry is the effect of shifting one byte value
    // through the CRC, low bit first, so the loop below handles a byte per lookup.
    static const std::array<uint32, 256> Table = [] {
        std::array<uint32, 256> T{};
        for (uint32 I = 0; I < 256; ++I)
        {
            uint32 C = I;
            for (int32 K = 0; K < 8; ++K)
                C = (C & 1) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
            T[I] = C;
        }
        return T;
    }();
    // Starting from all ones makes leading zero bytes count. With the final inversion this is the
    // common CRC-32: "123456789" gives 0xCBF43926, and empty input gives 0.
    uint32 Crc = 0xFFFFFFFFu;
    for (size_t I = 0; I < Size; ++I)
        Crc = Table[(Crc ^ Data[I]) & 0xFF] ^ (Crc >> 8);
    return Crc ^ 0xFFFFFFFFu;
}

// Slot "Auto" gives Auto.sav for user 0 and Auto_2.sav for user 2. Callers must treat an empty
// result as a refusal and not touch the disk.
FString FSaveGameSystem::GetSlotPath(const FString& SlotName, int32 UserIndex)
{
    if (UserIndex < 0 || !FPaths::IsSafeFileName(SlotName))
        return FString();
    const FString File = UserIndex == 0 ? SlotName + ".sav" : FString::Printf("%s_%d.sav", *SlotName, UserIndex);
    return FPaths::Combine(FPaths::SaveDir(), File);
}

bool FSaveGameSystem::DoesSaveGameExist(const FString& SlotName, int32 UserIndex)
{
    const FString Path = GetSlotPath(SlotName, UserIndex);
    return !Path.IsEmpty() && FPaths::FileExists(Path);
}

std::vector<uint8> FSaveGameSystem::Serialize(const USaveGame& Record)
{
    nlohmann::json Properties = nlohmann::json::object();
    UObject* Mutable = const_cast<USaveGame*>(&Record);
    // The property name is the JSON key and Deserialize demands every flagged one, so renaming or
    // adding a CPF_SaveGame property makes existing files fail to load unless that is handled.
    Record.GetClass()->ForEachProperty([&](FProperty& P) {
        if (P.HasAnyPropertyFlags(CPF_SaveGame))
            Properties[P.GetFName().ToString().Str()] = P.ExportJson(Mutable);
    });
    std::vector<uint8> Out(std::begin(Magic), std::end(Magic));
    PutU32(Out, FormatVersion);
    // The record's actual class is stored, not USaveGame, so that loading can create the same
    // derived type.
    PutBytes(Out, Record.GetClass()->GetPathName().Str());
    PutBytes(Out, Properties.dump());
    // Must stay the last write: the checksum covers everything already in Out, magic and version
    // included.
    PutU32(Out, Crc32(Out.data(), Out.size()));
    return Out;
}

USaveGame* FSaveGameSystem::Deserialize(const std::vector<uint8>& Bytes, const FString& SourceName)
{
    auto Refuse = [&](const FString& Why) -> USaveGame* {
        GF_LOG(LogSaveGame, Warning, "Save file %s is not a valid save game (%s); ignoring it.", *FString::ForLog(SourceName.Str()), *Why);
        return nullptr;
    };
    // The smallest possible file is 24 bytes: magic 8, version 4, two empty strings of 4 each for
    // their lengths, and checksum 4. Testing the size first also keeps memcmp and the subtraction
    // below within bounds.
    if (Bytes.size() < sizeof(Magic) + 4 + 4 + 4 + 4 || std::memcmp(Bytes.data(), Magic, sizeof(Magic)) != 0)
        return Refuse(Bytes.size() < sizeof(Magic) ? "too short" : "not a save file");
    const size_t Body = Bytes.size() - 4;
    FReader Tail{Bytes, Body};
    if (Tail.U32() != Crc32(Bytes.data(), Body))
        return Refuse("checksum mismatch: damaged or truncated");
    FReader R{Bytes, sizeof(Magic)};
    const uint32 Version = R.U32();
    if (Version != FormatVersion)
        return Refuse("unknown format version");
    const std::string ClassPath = R.Str();
    const std::string PropertiesText = R.Str();
    // The reader is bounded by the whole buffer, so a wrong length could run into the checksum
    // bytes. Requiring Pos to land exactly on Body catches that as well as leftover bytes.
    if (!R.bOk || R.Pos != Body)
        return Refuse("malformed");
    UClass* Class = UClass::FindClass(ClassPath);
    // The path is file data, so the class must exist, derive from USaveGame and be instantiable
    // before NewObject sees it.
    if (!Class || !Class->IsChildOf(USaveGame::StaticClass()) || !Class->CanInstantiate())
        return Refuse(FString::Printf("unknown record class '%s'", *FString::ForLog(ClassPath)));
    nlohmann::json Properties;
    FString ParseError;
    if (!ParseJsonText(PropertiesText, Properties, ParseError))
        return Refuse(FString("malformed properties: ") + std::string_view(ParseError));
    if (!Properties.is_object())
        return Refuse("malformed properties: not a JSON object");
    auto* Record = NewObject<USaveGame>(nullptr, Class);
    if (!Record)
        return Refuse("record could not be made");
    FString BadProperty;
    // The callback cannot end the iteration, so the first failure is kept in BadProperty and turns
    // later calls into no-ops. JSON keys that match no flagged property are ignored.
    Class->ForEachProperty([&](FProperty& P) {
        const std::string Name = P.GetFName().ToString().Str();
        if (!BadProperty.IsEmpty() || !P.HasAnyPropertyFlags(CPF_SaveGame))
            return;
        // A default standing in for a value the record never held would be applied as if saved.
        if (!Properties.contains(Name))
        {
            BadProperty = FString::Printf("missing property %s", Name.c_str());
            return;
        }
        FString Error;
        if (!P.ImportJson(Record, Properties[Name], FPropertyContext{}, Error))
            BadProperty = FString::Printf("bad property value for %s: %s", Name.c_str(), *FString::ForLog(Error.Str()));
    });
    if (!BadProperty.IsEmpty())
    {
        // Some properties may already have been imported, so the half-filled record is destroyed
        // rather than returned.
        Record->ConditionalDestroy();
        return Refuse(BadProperty);
    }
    return Record;
}

bool FSaveGameSystem::SaveGame(const USaveGame& Record, const FString& SlotName, int32 UserIndex)
{
    const FString Path = GetSlotPath(SlotName, UserIndex);
    if (Path.IsEmpty())
    {
        GF_LOG(LogSaveGame, Warning, "Refusing to save to slot '%s' (user %d): not a plain file name.", *SlotName, UserIndex);
        return false;
    }
    return FPaths::SaveArrayToFile(Serialize(Record), Path);
}

USaveGame* FSaveGameSystem::LoadGame(const FString& SlotName, int32 UserIndex)
{
    const FString Path = GetSlotPath(SlotName, UserIndex);
    if (Path.IsEmpty())
    {
        GF_LOG(LogSaveGame, Warning, "Refusing to load slot '%s' (user %d): not a plain file name.", *SlotName, UserIndex);
        return nullptr;
    }
    std::vector<uint8> Bytes;
    FString Error;
    if (!FPaths::LoadFileToArray(Path, Bytes, FPaths::MaxSaveFileBytes, &Error))
    {
        // No file is no record; anything else in the slot's place is reported.
        if (!Error.Equals("does not exist"))
            GF_LOG(LogSaveGame, Warning, "Save file %s cannot be loaded: it %s; ignoring it.", *Path, *Error);
        return nullptr;
    }
    return Deserialize(Bytes, Path);
}

bool FSaveGameSystem::DeleteGame(const FString& SlotName, int32 UserIndex)
{
    const FString Path = GetSlotPath(SlotName, UserIndex);
    // std::remove returns 0 on success, so deleting a slot that has no file reports false.
    return !Path.IsEmpty() && std::remove(*Path) == 0;
}
