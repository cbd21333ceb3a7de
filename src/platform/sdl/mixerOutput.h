#pragma once
// Sound through an SDL audio device, mixed here. Backend-internal.
//
// The game's clips are short mono 16-bit clips at one rate: summing the few that play, each at its
// volume, is all the mixing they need, and the clips are read where the sound library keeps them,
// with no second copy in the device's format. A clip must stay in the library, unchanged, while
// it plays. The header shows no SDL type: tests mix without a device.
#include "platform/audio.h"

#include <cstdint>
#include <vector>

namespace platform::sdl {

// One voice of the mix: a clip's samples, where it has got to, and how it is heard.
struct MixVoice {
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    std::size_t at = 0;
    float volume = 1;
    bool loop = false;
    bool playing = false;
    std::uint64_t generation = 0;  // of the last start on this voice
};

// Adds the next `frames` frames of every playing voice into `out` (`channels` interleaved samples
// a frame, each the same: the clips are mono), clamped to 16 bits. A voice at the end of its clip
// starts it again when looping, and stops otherwise. `sum` is scratch, kept between calls.
void mixVoices(std::vector<MixVoice>& voices, std::int16_t* out, int frames, int channels, std::vector<std::int32_t>& sum);

class MixerOutput final : public AudioOutput {
public:
    // Opens the default device for 16-bit sound at `rate` (SDL converts for a device that differs);
    // isOpen() is false, with SDL_GetError() saying why, when there is none.
    explicit MixerOutput(int rate = 44100);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;
    bool isOpen() const { return m_device != 0; }

    Voice play(const SoundClip& clip, float volume, bool loop) override;
    void stop(Voice voice) override;
    void setVolume(Voice voice, float volume) override;
    bool isPlaying(Voice voice) const override;
    void pauseAll(bool paused) override;

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);
    // The voice a handle names while it still plays its start, else null. Under the device's lock.
    MixVoice* voiceOf(Voice voice);
    const MixVoice* voiceOf(Voice voice) const;

    std::uint32_t m_device = 0;  // SDL_AudioDeviceID
    int m_rate = 0;
    int m_channels = 1;
    std::vector<MixVoice> m_voices;  // touched by the device's thread: under its lock
    std::vector<std::int32_t> m_sum;  // the device thread's scratch
};

} // namespace platform::sdl
