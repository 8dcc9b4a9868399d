/*
 * Checks the audio decoder against WAV files built byte by byte in memory, so the expected samples
 * and the place of each header field are known. Damaged variants are made by editing or cutting a
 * good file, and a last test goes through real files on disk.
 */
#include "Audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// Low byte first, as WAV requires: 0x1234 is stored as 34 12. Put32 does the same with four bytes.
void Put16(std::vector<uint8>& B, uint16 V) { B.push_back(uint8(V)); B.push_back(uint8(V >> 8)); }
void Put32(std::vector<uint8>& B, uint32 V) { for (int I = 0; I < 4; ++I) B.push_back(uint8(V >> (8 * I))); }
void PutTag(std::vector<uint8>& B, const char* Tag) { for (int I = 0; I < 4; ++I) B.push_back(uint8(Tag[I])); }

// Layout the tests below rely on: RIFF header in bytes 0 to 11, LIST chunk in 12 to 21, fmt chunk
// in 22 to 45, data header in 46 to 53, samples from 54.
std::vector<uint8> Wav16(uint16 Channels, uint32 Rate, const std::vector<int16>& Samples)
{
    std::vector<uint8> B;
    PutTag(B, "RIFF");
    Put32(B, uint32(36 + Samples.size() * 2));
    PutTag(B, "WAVE");
    PutTag(B, "LIST");  // an unknown chunk is skipped
    Put32(B, 2);
    Put16(B, 0);
    PutTag(B, "fmt ");
    Put32(B, 16);
    Put16(B, 1);
    Put16(B, Channels);
    Put32(B, Rate);
    Put32(B, Rate * Channels * 2);
    Put16(B, uint16(Channels * 2));
    Put16(B, 16);
    PutTag(B, "data");
    Put32(B, uint32(Samples.size() * 2));
    for (int16 S : Samples)
        Put16(B, uint16(S));
    return B;
}
}  // namespace

TEST(AudioDecoder, WavStereoIsAveragedToMono)
{
    // Three stereo frames. The first averages 0.5 and 0 to 0.25; the last gives 32767 / 32768,
    // just below 1, hence its looser check.
    const std::vector<uint8> File = Wav16(2, 22050, {16384, 0, -32768, -32768, 32767, 32767});
    FDecodedAudio Out;
    FString Error;
    ASSERT_TRUE(FAudioDecoder::DecodeWav(File.data(), File.size(), Out, Error)) << *Error;
    EXPECT_EQ(Out.SampleRate, 22050);
    ASSERT_EQ(Out.Samples.size(), 3u);
    EXPECT_FLOAT_EQ(Out.Samples[0], 0.25f);
    EXPECT_FLOAT_EQ(Out.Samples[1], -1.f);
    EXPECT_NEAR(Out.Samples[2], 1.f, 1e-4);
}

TEST(AudioDecoder, BrokenFilesAreRefusedWithAReason)
{
    std::vector<uint8> Good = Wav16(1, 48000, {1, 2, 3, 4});
    struct FCase
    {
        const char* Name;
        std::vector<uint8> Bytes;
    };
    std::vector<uint8> NoFormat(Good.begin(), Good.begin() + 12);
    std::vector<uint8> BadBits = Good;
    // Skips the 12-byte header, the 10-byte LIST chunk and 22 bytes of the fmt chunk, reaching
    // byte 44. A change to the chunks in Wav16 moves this offset.
    BadBits[12 + 10 + 22] = 12;  // bits per sample of the fmt chunk
    std::vector<uint8> Header = Good;
    Header[8] = 'X';
    const FCase Cases[] = {
        {"empty", {}},
        {"header only", NoFormat},
        {"12-bit samples", BadBits},
        {"not WAVE", Header},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FDecodedAudio Out;
        FString Error;
        EXPECT_FALSE(FAudioDecoder::DecodeWav(C.Bytes.data(), C.Bytes.size(), Out, Error));
        EXPECT_FALSE(Error.IsEmpty());
    }
    // A data chunk cut short keeps the whole frames that are there.
    std::vector<uint8> Cut(Good.begin(), Good.end() - 3);
    // Four 2-byte samples less 3 bytes leave 5 bytes: two whole samples and half of a third, which
    // is dropped.
    FDecodedAudio Out;
    FString Error;
    ASSERT_TRUE(FAudioDecoder::DecodeWav(Cut.data(), Cut.size(), Out, Error));
    EXPECT_EQ(Out.Samples.size(), 2u);

    // The right opening tag alone is not enough; what follows is no Ogg stream.
    const uint8 NotOgg[] = {'O', 'g', 'g', 'S', 0, 0, 0, 0, 1, 2, 3};
    EXPECT_FALSE(FAudioDecoder::DecodeOgg(NotOgg, sizeof(NotOgg), Out, Error));
}

TEST(AudioDecoder, FilesAreRecognisedByTheirFirstBytes)
{
    const auto Dir = std::filesystem::temp_directory_path() / ("gf_decoder_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
    const std::vector<uint8> Wav = Wav16(1, 48000, {100, 200});
    // WAV bytes under an .ogg name: decoding succeeds only if the content, not the extension,
    // picks the decoder.
    std::ofstream(Dir / "a.ogg", std::ios::binary).write(reinterpret_cast<const char*>(Wav.data()), std::streamsize(Wav.size()));
    std::ofstream(Dir / "b.wav") << "plain text";
    FDecodedAudio Out;
    FString Error;
    EXPECT_TRUE(FAudioDecoder::DecodeFile((Dir / "a.ogg").string(), Out, Error)) << *Error;
    EXPECT_FALSE(FAudioDecoder::DecodeFile((Dir / "b.wav").string(), Out, Error));
    EXPECT_FALSE(FAudioDecoder::DecodeFile((Dir / "missing.wav").string(), Out, Error));
    std::filesystem::remove_all(Dir);
}
