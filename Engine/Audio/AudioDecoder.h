// FAudioDecoder: reads a sound file into mono float samples. WAV (PCM 8, 16, 24 or 32-bit integer,
// or 32-bit float) is parsed here; Ogg Vorbis goes through stb_vorbis. Channels are averaged to
// mono. A file that is missing, truncated or of another kind gives false and a reason, never a crash.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

#include <vector>

struct FDecodedAudio
{
    std::vector<float> Samples;  // mono, nominally in [-1, 1]
    int32 SampleRate = 0;        // Hz
};

class FAudioDecoder
{
public:
    // Chooses the format by the file's first bytes ("RIFF" or "OggS").
    static bool DecodeFile(const FString& Path, FDecodedAudio& Out, FString& OutError);
    static bool DecodeWav(const uint8* Data, size_t Size, FDecodedAudio& Out, FString& OutError);
    static bool DecodeOgg(const uint8* Data, size_t Size, FDecodedAudio& Out, FString& OutError);
};
