#pragma once
// Sound through SDL2_mixer. Backend-internal; made only once Mix_OpenAudio has succeeded.
#include "platform/audio.h"

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

namespace platform::sdl {

class MixerOutput final : public AudioOutput {
public:
    MixerOutput();
    ~MixerOutput() override;
    Voice play(const SoundClip& clip, float volume, bool loop) override;
    void stop(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    bool isPlaying(Voice voice) const override;
    void pauseAll(bool paused) override;

private:
    Mix_Chunk* chunkFor(const SoundClip& clip);
    int channelOf(Voice voice) const;  // -1 when the voice has ended and its channel plays another
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<std::uint64_t> m_generation;  // per channel, bumped on every start
};

// A clip as an in-memory WAV file (mono 16-bit PCM), which Mix_LoadWAV_RW converts to the device.
std::vector<std::uint8_t> wavBytes(const SoundClip& clip);

} // namespace platform::sdl
