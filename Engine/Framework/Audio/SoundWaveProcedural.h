// USoundWaveProcedural: a wave whose samples come from a generator made for every playing voice
// (CreateSoundGenerator, game thread); the mixer then pulls that generator on its own thread.
#pragma once

#include "Audio/SoundGenerator.h"
#include "Framework/Audio/SoundWave.h"

class USoundWaveProcedural : public USoundWave
{
    GF_CLASS(USoundWaveProcedural, USoundWave)
public:
    // A new generator for one voice, or null (the voice is then silent and does not start).
    virtual ISoundGeneratorPtr CreateSoundGenerator(const FSoundGeneratorInitParams& InParams) { return nullptr; }

    bool CreateSource(FSoundSource& OutSource) override;
};
