#include "platform/sdl/mixerOutput.h"

#include <cmath>

namespace platform::sdl {

namespace {
constexpr int kChannels = 32;
constexpr int kChannelBits = 8;  // a voice is generation << 8 | channel

// Little-endian fields written at a cursor into a buffer sized up front.
struct Writer {
    std::vector<std::uint8_t>& out;
    std::size_t at = 0;
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = std::uint8_t(v >> (8 * i));
    }
    void u16(std::uint16_t v) {
        out[at++] = std::uint8_t(v);
        out[at++] = std::uint8_t(v >> 8);
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) out[at++] = std::uint8_t(t[i]);
    }
};
int mixVolume(float v) { return int(std::lround(Audio::clampVolume(v) * MIX_MAX_VOLUME)); }
} // namespace

std::vector<std::uint8_t> wavBytes(const SoundClip& clip) {
    const std::uint32_t data = std::uint32_t(clip.samples.size() * 2);
    std::vector<std::uint8_t> out(44 + data);
    Writer w{out};
    w.tag("RIFF");
    w.u32(36 + data);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);
    w.u16(1);  // PCM
    w.u16(1);  // mono
    w.u32(std::uint32_t(clip.sampleRate));
    w.u32(std::uint32_t(clip.sampleRate * 2));
    w.u16(2);
    w.u16(16);
    w.tag("data");
    w.u32(data);
    for (std::int16_t s : clip.samples) w.u16(std::uint16_t(s));
    return out;
}

MixerOutput::MixerOutput() { m_generation.assign(std::size_t(Mix_AllocateChannels(kChannels)), 0); }

MixerOutput::~MixerOutput() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : m_chunks) Mix_FreeChunk(chunk);
}

Mix_Chunk* MixerOutput::chunkFor(const SoundClip& clip) {
    auto it = m_chunks.find(clip.name);
    if (it != m_chunks.end()) return it->second;
    std::vector<std::uint8_t> wav = wavBytes(clip);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    m_chunks[clip.name] = chunk;  // a clip that failed stays silent rather than retried every play
    return chunk;
}

Voice MixerOutput::play(const SoundClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return {};
    // The volume goes on the channel before the clip does: set after, the mixer's thread could
    // play a first buffer at the channel's last volume (music switched off, heard for a moment).
    int channel = -1;
    for (int i = 0; i < int(m_generation.size()) && channel < 0; ++i)
        if (!Mix_Playing(i)) channel = i;
    if (channel < 0) return {};
    Mix_Volume(channel, mixVolume(volume));
    channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= int(m_generation.size())) return {};
    std::uint64_t gen = ++m_generation[std::size_t(channel)];
    return Voice{gen << kChannelBits | std::uint64_t(channel)};
}

int MixerOutput::channelOf(Voice voice) const {
    if (!voice) return -1;
    int channel = int(voice.value & ((1u << kChannelBits) - 1));
    if (channel >= int(m_generation.size())) return -1;
    return m_generation[std::size_t(channel)] == voice.value >> kChannelBits ? channel : -1;
}

void MixerOutput::stop(Voice voice) {
    if (int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

void MixerOutput::setVolume(Voice voice, float volume) {
    if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool MixerOutput::isPlaying(Voice voice) const {
    int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch);
}

void MixerOutput::pauseAll(bool paused) {
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

} // namespace platform::sdl
