/*
 * Carries a sound from a source to the output: AudioSource checks mute and activity, Audio looks
 * the clip up, records the start and applies the master volume, and the output returns the voice
 * used to stop or query it. The silent output only compares end times with the run's clock.
 */
#include "platform/audio.h"

#include "platform/engine.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::size_t kHistoryKept = 512;
}

Voice SilentAudioOutput::play(const SoundClip& clip, float, bool loop) {
    // Ended voices are dropped only here, at the next start; looping ones stay until stopped.
    std::erase_if(m_playing, [this](const Playing& p) { return !p.loop && m_time.runTime() >= p.end; });
    Voice v{++m_next};
    m_playing.push_back({v, m_time.runTime() + clip.seconds(), loop});
    return v;
}

void SilentAudioOutput::stop(Voice voice) {
    std::erase_if(m_playing, [voice](const Playing& p) { return p.voice == voice; });
}

bool SilentAudioOutput::isPlaying(Voice voice) const {
    for (const Playing& p : m_playing)
        if (p.voice == voice) return p.loop || m_time.runTime() < p.end;
    return false;
}

Audio::Audio(const SoundLibrary& library, const Time& time)
    : m_library(library), m_time(time), m_output(std::make_unique<SilentAudioOutput>(time)) {}

void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
    // Null brings back the silent output, so m_output is never empty.
    m_output = output ? std::move(output) : std::make_unique<SilentAudioOutput>(m_time);
}

Voice Audio::play(const std::string& clip, float volume, bool loop) {
    const SoundClip* found = m_library.find(clip);
    if (!found) {
        if (std::find(m_missingReported.begin(), m_missingReported.end(), clip) == m_missingReported.end()) {
            m_missingReported.push_back(clip);
            if (Engine::exists()) Engine::current().log("no sound named \"" + clip + "\"");
        }
        return {};
    }
    // At 512 entries the oldest 256 go at once, which spares shifting the whole list on each
    // start.
    if (m_history.size() >= kHistoryKept) m_history.erase(m_history.begin(), m_history.begin() + kHistoryKept / 2);
    m_history.push_back({clip, volume, loop, m_time.frameCount()});
    return m_output->play(*found, clampVolume(volume * m_master), loop);
}

void AudioSource::play() {
    // Comes before the checks, so playing a muted source still ends its previous clip.
    stop();
    if (mute || clip.empty() || !object().activeInHierarchy()) return;
    m_voice = engine().audio().play(clip, volume, loop);
}

void AudioSource::stop() {
    if (m_voice) engine().audio().stop(std::exchange(m_voice, Voice{}));
}

bool AudioSource::isPlaying() const { return engine().audio().isPlaying(m_voice); }

void AudioSource::playOnce(const std::string& clipName, float volumeScale) {
    if (mute || !object().activeInHierarchy()) return;
    // The voice is not kept, so stop() and setVolume() on this source do not reach it.
    engine().audio().playOnce(clipName, volume * volumeScale);
}

void AudioSource::setVolume(float value) {
    volume = value;
    // A changed mute flag reaches the playing clip only through this call.
    if (m_voice) engine().audio().setVolume(m_voice, mute ? 0 : value);
}

void AudioSource::onHierarchyActive(bool active) {
    if (!active) stop();
}

} // namespace platform
