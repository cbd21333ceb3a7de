/*
 * Plays sound clips by mixing a fixed set of voices into one mono signal, copied to each channel
 * of an SDL audio device. SDL calls fill() on its own thread, and that runs mixVoices() over
 * m_voices. The methods that start, stop, change or query a voice hold the device lock while they
 * touch the same list. Callers get a handle made of a slot index and a generation, so a handle to
 * an ended sound no longer matches once its slot is reused.
 */
#include "platform/sdl/mixerOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sdl {

namespace {
// Must not exceed 256, or an index would not fit in kVoiceBits.
constexpr int kVoices = 32;
constexpr int kVoiceBits = 8;  // a voice is generation << 8 | index
constexpr Uint16 kBufferFrames = 1024;

// Holds the device's lock for a scope: the device thread mixes the voices between callbacks.
struct Locked {
    SDL_AudioDeviceID device;
    explicit Locked(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
    ~Locked() { SDL_UnlockAudioDevice(device); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};
} // namespace

// Voices are summed in 32 bits and clamped once at the end, so their order does not matter: two
// samples of 30000 add up to 60000 and come out as 32767.
void mixVoices(std::vector<MixVoice>& voices, std::int16_t* out, int frames, int channels, std::vector<std::int32_t>& sum) {
    const std::size_t n = std::size_t(std::max(frames, 0));
    sum.assign(n, 0);
    for (MixVoice& v : voices) {
        if (!v.playing) continue;
        // 16.16 fixed point: the volume's steps are finer than anything heard.
        const std::int32_t gain = std::int32_t(std::lround(Audio::clampVolume(v.volume) * 65536.0f));
        std::size_t done = 0;
        // Fills the buffer in runs: a looping clip of 400 frames fills 1024 as 400, 400 and 224,
        // and the next call goes on from 224.
        while (done < n && v.playing) {
            if (v.at >= v.frames) {
                // Without the check on frames, an empty looping voice would spin here forever.
                if (v.loop && v.frames > 0) v.at = 0;
                else {
                    v.playing = false;
                    break;
                }
            }
            const std::size_t take = std::min(n - done, v.frames - v.at);
            const std::int16_t* from = v.samples + v.at;
            // At gain 65536 a sample of -32768 gives exactly the lowest 32-bit value, so a larger
            // gain would overflow.
            for (std::size_t i = 0; i < take; ++i) sum[done + i] += (std::int32_t(from[i]) * gain) >> 16;
            done += take;
            v.at += take;
        }
        // Frees a voice that ended exactly with the buffer now, not one callback later.
        if (!v.loop && v.at >= v.frames) v.playing = false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto s = std::int16_t(std::clamp(sum[i], std::int32_t(-32768), std::int32_t(32767)));
        for (int c = 0; c < channels; ++c) out[i * std::size_t(channels) + std::size_t(c)] = s;
    }
}

MixerOutput::MixerOutput(int rate) : m_voices(kVoices) {
    SDL_AudioSpec want{}, got{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &MixerOutput::fill;
    want.userdata = this;
    // Any number of channels the device likes (each gets the same mono mix); the rate and format
    // stay ours, SDL converting for a device that differs.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!m_device) return;
    m_rate = got.freq;
    // fill() divides by this.
    m_channels = std::max<int>(1, got.channels);
    m_sum.reserve(got.samples);
    // SDL opens a device paused, so no callback runs before the fields above are set.
    SDL_PauseAudioDevice(m_device, 0);
}

MixerOutput::~MixerOutput() {
    // Ends the callbacks before the voices and the sum buffer they use are destroyed.
    if (m_device) SDL_CloseAudioDevice(m_device);
}

void MixerOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    auto& m = *static_cast<MixerOutput*>(self);
    const int frames = bytes / int(sizeof(std::int16_t)) / m.m_channels;
    mixVoices(m.m_voices, reinterpret_cast<std::int16_t*>(stream), frames, m.m_channels, m.m_sum);
}

// The caller must hold the device lock. Value 773 is 3 << 8 | 5: slot 5, valid only while that
// slot plays generation 3.
MixVoice* MixerOutput::voiceOf(Voice voice) {
    if (!voice) return nullptr;
    const std::size_t index = std::size_t(voice.value & ((1u << kVoiceBits) - 1));
    if (index >= m_voices.size()) return nullptr;
    MixVoice& v = m_voices[index];
    return v.playing && v.generation == voice.value >> kVoiceBits ? &v : nullptr;
}

const MixVoice* MixerOutput::voiceOf(Voice voice) const { return const_cast<MixerOutput*>(this)->voiceOf(voice); }

Voice MixerOutput::play(const SoundClip& clip, float volume, bool loop) {
    // The mixer takes one sample per output frame and does not resample, so a clip of another rate
    // is refused.
    if (!m_device || clip.samples.empty() || clip.sampleRate != m_rate) return {};
    Locked lock(m_device);
    auto free = std::find_if(m_voices.begin(), m_voices.end(), [](const MixVoice& v) { return !v.playing; });
    // With every voice busy the new sound is dropped and none is cut off.
    if (free == m_voices.end()) return {};
    // Only a pointer is kept: the clip's samples must stay in place while the voice plays.
    free->samples = clip.samples.data();
    free->frames = clip.samples.size();
    free->at = 0;
    free->volume = volume;
    free->loop = loop;
    free->playing = true;
    ++free->generation;
    return Voice{free->generation << kVoiceBits | std::uint64_t(free - m_voices.begin())};
}

void MixerOutput::stop(Voice voice) {
    if (!m_device) return;
    Locked lock(m_device);
    if (MixVoice* v = voiceOf(voice)) v->playing = false;
}

void MixerOutput::setVolume(Voice voice, float volume) {
    if (!m_device) return;
    Locked lock(m_device);
    if (MixVoice* v = voiceOf(voice)) v->volume = volume;
}

bool MixerOutput::isPlaying(Voice voice) const {
    if (!m_device) return false;
    Locked lock(m_device);
    return voiceOf(voice) != nullptr;
}

void MixerOutput::pauseAll(bool paused) {
    // Stops the callbacks, so voices keep their position and still count as playing.
    if (m_device) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

} // namespace platform::sdl
