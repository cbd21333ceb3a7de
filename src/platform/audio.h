#pragma once
// Audio: sources on objects play clips of the engine's sound library through one output.
//
// The engine owns the Audio service and its output. Headless, the output plays nothing and a voice
// lasts as long as its clip in frame time; the SDL backend replaces it with its mixer. Either way
// Audio keeps the recent starts (history()) so tests can hear what the game played.
#include "platform/behaviour.h"
#include "platform/sound.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Time;

// A started clip; 0 is none. A voice reads as not playing once its clip ended or was stopped.
struct Voice {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const Voice&) const = default;
};

// What a backend does with sound. Volumes are 0..1, already multiplied by the master volume.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual Voice play(const SoundClip& clip, float volume, bool loop) = 0;
    virtual void stop(Voice voice) = 0;
    virtual void setVolume(Voice voice, float volume) = 0;
    virtual bool isPlaying(Voice voice) const = 0;
    // The game went to the background: everything holds, then goes on.
    virtual void pauseAll(bool paused) = 0;
};

// No device: nothing is heard; a voice plays for its clip's length of engine time (the run's
// clock: a sound goes on over a change of scene).
class SilentAudioOutput final : public AudioOutput {
public:
    explicit SilentAudioOutput(const Time& time) : m_time(time) {}
    Voice play(const SoundClip& clip, float volume, bool loop) override;
    void stop(Voice voice) override;
    void setVolume(Voice, float) override {}
    bool isPlaying(Voice voice) const override;
    void pauseAll(bool) override {}

private:
    struct Playing {
        Voice voice;
        double end;
        bool loop;
    };
    const Time& m_time;
    std::vector<Playing> m_playing;
    std::uint64_t m_next = 0;
};

class Audio {
public:
    struct Played {
        std::string clip;
        float volume;  // before the master volume
        bool loop;
        std::uint64_t frame;
    };

    Audio(const SoundLibrary& library, const Time& time);
    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *m_output; }

    // Plays a clip of the library by name. An unknown clip plays nothing (one log line per name).
    Voice play(const std::string& clip, float volume = 1, bool loop = false);
    void playOnce(const std::string& clip, float volume = 1) { play(clip, volume, false); }
    void stop(Voice voice) { m_output->stop(voice); }
    bool isPlaying(Voice voice) const { return voice && m_output->isPlaying(voice); }
    void setVolume(Voice voice, float volume) { m_output->setVolume(voice, clampVolume(volume * m_master)); }
    float masterVolume() const { return m_master; }
    void setMasterVolume(float volume) { m_master = clampVolume(volume); }
    void pauseAll(bool paused) { m_output->pauseAll(paused); }

    // The latest starts, oldest first (at most a few hundred are kept).
    const std::vector<Played>& history() const { return m_history; }
    void clearHistory() { m_history.clear(); }
    static float clampVolume(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

private:
    const SoundLibrary& m_library;
    const Time& m_time;
    std::unique_ptr<AudioOutput> m_output;
    std::vector<Played> m_history;
    std::vector<std::string> m_missingReported;
    float m_master = 1;
};

// A sound source on an object. play() restarts its own clip (one voice at a time); playOnce() adds
// a fire-and-forget voice. Deactivating or removing the object stops its own voice.
class AudioSource final : public Component {
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;

    void play();
    void stop();
    bool isPlaying() const;
    void playOnce(const std::string& clipName, float volumeScale = 1);
    // Changes the volume, also of the clip playing now (a music switch turned off mid-tune).
    void setVolume(float value);

private:
    void onHierarchyActive(bool active) override;
    void onRemoving() override { stop(); }
    Voice m_voice;
};

} // namespace platform
