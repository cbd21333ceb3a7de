#pragma once
// Sound clips synthesized at start: mono 16-bit samples at 44100 Hz, by name ("click", "combo1").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct SoundClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    float seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0; }
};

class SoundLibrary {
public:
    void add(SoundClip clip) { m_clips[clip.name] = std::move(clip); }
    const SoundClip* find(const std::string& name) const {
        auto it = m_clips.find(name);
        return it == m_clips.end() ? nullptr : &it->second;
    }
    const std::map<std::string, SoundClip>& all() const { return m_clips; }

private:
    std::map<std::string, SoundClip> m_clips;
};

} // namespace platform
