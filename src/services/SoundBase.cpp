/*
 * Maps sound numbers to clip names and hands them to the engine's audio at the stored volume.
 * Ordinary sounds, swishes and combos go through play, which remembers the last clip so that it
 * can be replayed. Callers reach the player through Instance, set in awake.
 */
#include "services/SoundBase.h"

#include "platform/runValue.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/store.h"

void SoundBase::awake() {
    Instance = this;
    volume = engine().store().getFloat("Sound", 1.0f);
}

void SoundBase::onDestroy() {
    // A newer player may have taken Instance over; destroying the older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

// The numbers are what callers pass, so reordering the cases changes which sound they get.
std::string SoundBase::clipFor(int index) const {
    switch (index) {
    case 0: return click;
    case 1: return bug;
    case 2: return bugDissapier;
    case 3: return pops;
    case 4: return boiling;
    case 5: return hit;
    case 6: return kreakWheel;
    case 7: return spark;
    case 8: return winSound;
    case 9: return gameOver;
    case 10: return scoringStar;
    case 11: return scoring;
    case 12: return alert;
    case 13: return aplauds;
    case 14: return OutOfMoves;
    case 15: return Boom;
    case 16: return black_hole;
    case 17: return coins;
    case 18: return coinsDrop;
    default: return {};
    }
}

void SoundBase::play(const std::string& clip) {
    // A muted or empty request returns before m_current changes, so the remembered clip is the
    // last one sent to audio.
    if (clip.empty() || volume <= 0) return;
    m_current = clip;
    engine().audio().playOnce(clip, volume);
}

void SoundBase::PlayOneShotSound(int index) {
    const std::string clip = clipFor(index);
    // Win and game over play on their own players and the main one replays; others replace it.
    if (index == 8 || index == 9) {
        // Bypasses play so that the win or game over clip does not become m_current, which the
        // next line replays.
        if (volume > 0) engine().audio().playOnce(clip, volume);
        if (!m_current.empty()) play(m_current);
        return;
    }
    // An unknown number such as 19 has no clip and replays m_current, or does nothing if none has
    // played.
    play(clip.empty() ? m_current : clip);
}

void SoundBase::PlayOneShotSwish(int index) {
    if (index >= 0 && index < static_cast<int>(swish.size())) play(swish[std::size_t(index)]);
}

void SoundBase::PlayOneShotCombo(int index) {
    if (index >= 0 && index < static_cast<int>(combo.size())) play(combo[std::size_t(index)]);
}

// Class-wide values that live for a run (platform/runValue.h): a new engine sets them back to these.
thread_local SoundBase* SoundBase::Instance =
    platform::runValue<SoundBase*>(nullptr, []() -> auto& { return Instance; });
