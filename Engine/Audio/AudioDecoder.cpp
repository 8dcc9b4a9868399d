/*
 * Decodes a sound held in memory into mono floats. DecodeFile reads the whole file and picks
 * DecodeWav or DecodeOgg by its first four bytes; either can also be called directly on a buffer.
 * Both check format and length before writing to Out, so a failed decode leaves Out as it was and
 * puts the reason in OutError.
 */
#include "Audio/AudioDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// Longest sound accepted: ten minutes at 48 kHz, so a corrupt header cannot ask for gigabytes.
constexpr size_t MaxSamples = size_t(48000) * 600;

// Assembling the value from bytes gives the little-endian result on any host and needs no
// alignment, which chunk data does not guarantee.
uint32 ReadU32(const uint8* P) { return uint32(P[0]) | (uint32(P[1]) << 8) | (uint32(P[2]) << 16) | (uint32(P[3]) << 24); }
uint16 ReadU16(const uint8* P) { return uint16(P[0] | (P[1] << 8)); }
}  // namespace

bool FAudioDecoder::DecodeFile(const FString& Path, FDecodedAudio& Out, FString& OutError)
{
    std::ifstream File(Path.Str(), std::ios::binary);
    if (!File)
    {
        OutError = "the file cannot be opened";
        return false;
    }
    const std::vector<uint8> Data((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    if (Data.size() >= 4 && std::memcmp(Data.data(), "RIFF", 4) == 0)
        return DecodeWav(Data.data(), Data.size(), Out, OutError);
    if (Data.size() >= 4 && std::memcmp(Data.data(), "OggS", 4) == 0)
        return DecodeOgg(Data.data(), Data.size(), Out, OutError);
    OutError = "not a WAV or Ogg Vorbis file";
    return false;
}

bool FAudioDecoder::DecodeWav(const uint8* Data, size_t Size, FDecodedAudio& Out, FString& OutError)
{
    // Twelve bytes hold the RIFF tag, a size and the WAVE tag. The size field is not read; the
    // real buffer size bounds the parsing instead.
    if (Size < 12 || std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0)
    {
        OutError = "not a RIFF WAVE file";
        return false;
    }
    uint16 Format = 0, Channels = 0, Bits = 0;
    uint32 Rate = 0;
    const uint8* Samples = nullptr;
    size_t SamplesBytes = 0;
    size_t At = 12;
    while (At + 8 <= Size)
    {
        const uint8* Chunk = Data + At;
        const size_t Length = ReadU32(Chunk + 4);
        const size_t Body = At + 8;
        // Cannot wrap below zero, because the loop condition guarantees that the eight header
        // bytes fit.
        const size_t Available = Size - Body;
        if (std::memcmp(Chunk, "fmt ", 4) == 0)
        {
            if (Length < 16 || Available < 16)
            {
                OutError = "the format chunk is truncated";
                return false;
            }
            Format = ReadU16(Data + Body);
            Channels = ReadU16(Data + Body + 2);
            Rate = ReadU32(Data + Body + 4);
            Bits = ReadU16(Data + Body + 14);
            if (Format == 0xFFFE && Length >= 26 && Available >= 26)
                Format = ReadU16(Data + Body + 24);  // extensible: the sub-format's first two bytes
        }
        else if (std::memcmp(Chunk, "data", 4) == 0)
        {
            Samples = Data + Body;
            SamplesBytes = std::min(Length, Available);  // a truncated data chunk keeps what is there
        }
        // The chunk claims more than the buffer holds, so no further chunk can follow. Stopping
        // here still lets a shortened data chunk be decoded.
        if (Length > Available)
            break;
        // RIFF chunks are padded to an even size, so a 5-byte body moves the position on by 6.
        // Without this, the next header would be read one byte early.
        At = Body + Length + (Length & 1);
    }
    // The fields start at zero, so this also catches a file in which no format chunk was found.
    if (Channels == 0 || Rate == 0 || Rate > 384000)
    {
        OutError = "no usable format chunk";
        return false;
    }
    const bool bFloat = Format == 3 && Bits == 32;
    const bool bInt = Format == 1 && (Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32);
    if (!bFloat && !bInt)
    {
        OutError = FString::Printf("unsupported sample format %u with %u bits", unsigned(Format), unsigned(Bits));
        return false;
    }
    if (!Samples)
    {
        OutError = "no data chunk";
        return false;
    }
    const size_t Bytes = Bits / 8;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // give 2 frames.
    const size_t Frames = SamplesBytes / (Bytes * Channels);
    if (Frames > MaxSamples)
    {
        OutError = "the sound is too long";
        return false;
    }
    Out.SampleRate = int32(Rate);
    Out.Samples.assign(Frames, 0.f);
    for (size_t F = 0; F < Frames; ++F)
    {
        float Sum = 0.f;
        for (size_t C = 0; C < Channels; ++C)
        {
            const uint8* P = Samples + (F * Channels + C) * Bytes;
            float V = 0.f;
            // Integers are scaled by their negative full scale, so the lowest value becomes -1 and
            // the highest falls just short of 1. 8-bit WAV samples are unsigned, with silence at
            // 128. 24-bit samples are placed in the top three bytes and shifted back down to
            // extend the sign, so FF FF FF becomes -1 before scaling. Float samples are copied
            // without clamping.
            if (bFloat)
                std::memcpy(&V, P, 4);
            else if (Bits == 8)
                V = (float(P[0]) - 128.f) / 128.f;
            else if (Bits == 16)
                V = float(int16(ReadU16(P))) / 32768.f;
            else if (Bits == 24)
                V = float(int32(uint32(P[0]) << 8 | uint32(P[1]) << 16 | uint32(P[2]) << 24) >> 8) / 8388608.f;
            else
                V = float(double(int32(ReadU32(P))) / 2147483648.0);
            Sum += V;
        }
        Out.Samples[F] = Sum / float(Channels);
    }
    return true;
}

bool FAudioDecoder::DecodeOgg(const uint8* Data, size_t Size, FDecodedAudio& Out, FString& OutError)
{
    int Channels = 0, Rate = 0;
    short* Decoded = nullptr;
    // stb_vorbis allocates the interleaved 16-bit output and leaves it to the caller, so each path
    // out of this function frees it. A negative result means failure.
    const int Frames = stb_vorbis_decode_memory(Data, int(Size), &Channels, &Rate, &Decoded);
    if (Frames < 0 || Channels <= 0 || Rate <= 0 || !Decoded)
    {
        std::free(Decoded);
        OutError = "the Ogg Vorbis stream cannot be decoded";
        return false;
    }
    // Frames counts samples per channel, so the limit applies to duration whatever the channel
    // count.
    if (size_t(Frames) > MaxSamples)
    {
        std::free(Decoded);
        OutError = "the sound is too long";
        return false;
    }
    Out.SampleRate = Rate;
    Out.Samples.assign(size_t(Frames), 0.f);
    for (size_t F = 0; F < size_t(Frames); ++F)
    {
        float Sum = 0.f;
        for (int C = 0; C < Channels; ++C)
            Sum += float(Decoded[F * size_t(Channels) + size_t(C)]) / 32768.f;
        Out.Samples[F] = Sum / float(Channels);
    }
    std::free(Decoded);
    return true;
}
