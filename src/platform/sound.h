#pragma once
// Sound clips synthesized at start: mono 16-bit samples at 44100 Hz, by name ("click", "combo1").
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct SoundClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    // The length of a clip kept without its samples (a game with no sound device plays silently,
    // and only needs to know how long each clip would play).
    std::size_t silentFrames = 0;
    std::size_t frames() const { return samples.empty() ? silentFrames : samples.size(); }
    float seconds() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0; }
};

class SoundLibrary {
public:
    void add(SoundClip clip) {
        settle();
        m_clips[clip.name] = std::move(clip);
    }
    // Synthesizes clips on a worker thread while the game starts: they take longer than the first
    // frame. The first look into the library waits for them.
    void addLater(std::function<std::vector<SoundClip>()> make) {
        settle();
#ifdef __EMSCRIPTEN__
        // A page without threads: made on the first look instead.
        m_pending = std::async(std::launch::deferred, std::move(make));
#else
        m_pending = std::async(std::launch::async, std::move(make));
#endif
    }
    const SoundClip* find(const std::string& name) const {
        settle();
        auto it = m_clips.find(name);
        return it == m_clips.end() ? nullptr : &it->second;
    }
    const std::map<std::string, SoundClip>& all() const {
        settle();
        return m_clips;
    }

private:
    void settle() const {
        if (!m_pending.valid()) return;
        for (SoundClip& clip : m_pending.get()) m_clips[clip.name] = std::move(clip);
    }

    mutable std::map<std::string, SoundClip> m_clips;
    mutable std::future<std::vector<SoundClip>> m_pending;
};

} // namespace platform
