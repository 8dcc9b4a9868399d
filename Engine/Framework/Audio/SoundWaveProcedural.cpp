/*
 * Makes a playable source from a procedural wave: a generator is requested for the voice at the
 * mixer's rate and, if there is one, moved into the source with its playback rate.
 */
#include "Framework/Audio/SoundWaveProcedural.h"

#include "Audio/AudioMixer.h"

GF_IMPLEMENT_CLASS(USoundWaveProcedural, "/Script/Engine")

bool USoundWaveProcedural::CreateSource(FSoundSource& OutSource)
{
    FSoundGeneratorInitParams Params;
    Params.SampleRate = FAudioMixer::SampleRate;
    ISoundGeneratorPtr Generator = CreateSoundGenerator(Params);
    if (!Generator)
        return false;
    OutSource.Generator = std::move(Generator);
    // Generators deliver their samples at the rate the wave declares.
    OutSource.SampleRate = SampleRate > 0 ? SampleRate : FAudioMixer::SampleRate;
    return true;
}
