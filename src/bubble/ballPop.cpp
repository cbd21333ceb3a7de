// Colour matching and popping: the group of touching bubbles of the resting shot's colour, the
// pop routine with its rising score, the explosion of one bubble and the single destruction.
#include "bubble/ball.h"

#include "creatures/EffectManager.h"
#include "creatures/spideranimation.h"
#include "level/BallMeshRegister.h"
#include "level/ColorBallScript.h"
#include "level/Grid.h"
#include "level/creatorBall.h"
#include "level/layers.h"
#include "play/mainscript.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "services/TextManager.h"

#include <algorithm>

namespace {
// The shot is in the group from the start, so two connected bubbles of its colour are enough.
constexpr int kGroupToPop = 3;
constexpr float kPopPause = 1e-5f;
// Compared by strict greater-than, so a big group takes eleven entries; those emptied by a spider
// still count.
constexpr std::size_t kPerfectGroup = 10;
// Tied to the factor 10 in explode, which completes the growth after 0.1 seconds; change both
// together.
constexpr double kGrowTime = 0.1;

} // namespace

// Gathers the group by a depth-first walk from the shot, then either pops it or resets the combo.
// FindLight runs in both cases, once the group is settled.
void ball::checkNearestColor() {
    // Colour-ball effects on the board take the colour of the shot.
    for (platform::Object* o : engine().objectsOnLayer(layers::Ball))
        if (o->name().find("Rainbow") != std::string::npos) o->setTag(object().tag());

    std::vector<platform::Ref<ball>> group{platform::ref(this)};
    connectNearBalls();
    for (ball* n : platform::live(nearBalls).snapshot()) {
        // A chained bubble right beside the shot is passed over here, but checkNextNearestColor
        // has no such test: one reached through another bubble joins the group, and DestroyCor
        // then frees it instead of popping it.
        if (n == this || n->object().tag() != object().tag() || n->isChainBall || platform::contains(group, n))
            continue;
        group.push_back(platform::ref(n));
        n->checkNextNearestColor(group, 0);
    }
    mainscript* m = mainscript::Instance;
    if (group.size() >= kGroupToPop) {
        if (m) m->setComboCount(m->ComboCount() + 1);
        destroy(group, kPopPause, false);
    } else {
        if (m) m->setComboCount(0);
        SpiderBallCheck();
    }
    group.clear();
    if (m) m->dropingDown = false;
    FindLight();
}

void ball::checkNextNearestColor(std::vector<platform::Ref<ball>>& group, int counter) {
    for (ball* n : platform::live(nearBalls).snapshot()) {
        if (n == this || n->object().tag() != object().tag() || platform::contains(group, n)) continue;
        // Added before the recursion, since the group is also the record of visited bubbles;
        // without it two touching bubbles would call each other without end.
        group.push_back(platform::ref(n));
        n->checkNextNearestColor(group, counter + 1);
    }
}

// Drops shielded bubbles by emptying their entries, not by erasing them, so indexes stay valid
// inside the nested loops. With five entries and a spider touching two of the others, three are
// emptied and two go on to pop. A colour blast skips the shield.
void ball::destroy(std::vector<platform::Ref<ball>> group, float speed, bool colorBlast) {
    if (!colorBlast) {
        // A spider bubble shields itself and its neighbours from a colour group.
        for (std::size_t i = 0; i < group.size(); ++i) {
            ball* s = group[i].get();
            if (!s || !s->isSpiderBall) continue;
            ColorBallScript* look = s->appearance();
            if (look && !look->IsSpiderActive())
                if (auto* anim = s->object().get<platform::Animator>(); anim && anim->hasClip("spider")) anim->play("spider");
            for (ball* n : platform::live(s->nearBalls))
                for (auto& entry : group)
                    if (entry.is(n)) entry.reset();
            group[i].reset();
        }
    }
    start(DestroyCor(std::move(group), speed));
}

// Takes the group by value because the coroutine may outlive the call that started it, and asks
// each entry again for its bubble since one can vanish during a wait. Only emptied entries cause a
// wait; live ones pop back to back.
platform::Routine ball::DestroyCor(std::vector<platform::Ref<ball>> group, float speed) {
    int score = 0, step = 0;
    const bool big = group.size() > kPerfectGroup;
    for (std::size_t i = 0; i < group.size(); ++i) {
        ball* b = group[i].get();
        if (!b) {
            co_await platform::wait(speed);
            continue;
        }
        if (ball::isBubbleName(b->object())) {
            // Losing the chain is all that happens to a chained bubble here: it isn't grown or
            // marked destroyed, yet it scores like the rest.
            if (b->isChainBall) {
                b->isChainBall = false;
                b->OffChain();
            } else {
                b->object().setLayer(layers::Popped);
                b->growUp();
                if (auto* own = object().get<platform::CircleCollider>()) own->setEnabled(false);
                b->setDestroyed(true);
            }
        }
        if (b->isSpiderBall)
            if (ColorBallScript* look = b->appearance(); look && look->IsSpiderActive())
                spideranimation::destroyOf(b->object());
        // From the second bubble on, the bonus grows by 10 each time: totals run 10, 30, 60, 100,
        // so three bubbles bring 60 and four bring 100.
        if (score >= 4) {
            step += 10;
            score += step;
        }
        score += 10;
        if (big && engine().random().range(0, 10) >= 6)
            if (platform::Object* perfect = engine().findPath("Canvas/Perfect")) perfect->setActive(true);
        b->DestroyChain();
    }
    if (mainscript* m = mainscript::Instance) m->PopupScore(score, object().position());
    if (fireBall && creatorBall::Instance) std::erase(creatorBall::Instance->CreatedBalls, platform::ref(this));
}

void ball::growUp() { start(explode()); }

platform::Routine ball::explode() {
    if (platform::Object* search = boxSearch.get()) engine().remove(*search);
    // A shot may have taken the cell meanwhile (water pops as the shot flies into its place).
    if (Grid* g = grid.get(); g && g->busy.is(this)) g->busy.reset();
    mainscript* m = mainscript::Instance;
    if (m && ballSpecial() && !isAddTarget) {
        m->TargetCounter += 1;
        m->WriteTargetText();
        isAddTarget = true;
    }
    if (creatorBall::Instance) creatorBall::Instance->CheckDestroyBall();
    // Leaves before m_exploding is set, so a bubble still chained can burst in full later.
    if (isChainBall) co_return;
    // A bubble can be popped twice in one blast (the vertical thunder pops its own shot in its
    // column and then singly); it bursts and leaves once.
    if (m_exploding) co_return;
    // Set before the first wait, so a second explode on the same bubble finds it.
    m_exploding = true;
    ++poppedTotal;
    if (creatorBall::Instance) std::erase(creatorBall::Instance->CreatedBalls, platform::ref(this));
    if (auto* circle = object().get<platform::CircleCollider>()) circle->setEnabled(false);
    if (auto* box = object().get<platform::BoxCollider>()) box->setEnabled(false);
    const platform::Vec3 s = object().localScale();
    const double t0 = engine().time().time();
    while (engine().time().time() - t0 < kGrowTime) {
        if (!isPaused) {
            // Halfway, at 0.05 seconds, k is 0.5 and the scale 1.1 times the start; the cap holds
            // it at 1.2.
            const float k = std::min(float(engine().time().time() - t0) * 10, 1.0f);
            object().setLocalScale(s + (s * 1.2f - s) * k);
        }
        co_await platform::nextFrame();
    }
    if (EffectManager::instance) EffectManager::instance->BubbleExplosion(object().position() + platform::Vec3{0, 0, -20});
    if (fireBall) engine().instantiate("Prefabs/BombExplosion", object().position() + platform::Vec3{0, 0, -20});
    if (LevelData::mode == ModeGame::Vertical && isTarget && creatorBall::Instance)
        creatorBall::Instance->InstantiateTargetStar(object().position());
    if (isThunderV && creatorBall::Instance) creatorBall::Instance->ShowLightVEffect(object().position());
    co_await platform::wait(0.1);
    if (BallMeshRegister::instance) BallMeshRegister::instance->DestroyBall(*this);
    if (fireBall && mainscript::Instance) mainscript::Instance->boostType = BoostType::None;
    engine().remove(object());
}

// Pops one bubble for a flat 10 points, shown at the caller's place rather than at the other
// bubble's. FindLight also passes the caller itself.
void ball::DestroySingle(ball& other, float) {
    if (ball::isBubbleName(other.object()) && !isChainBall) other.object().setLayer(layers::Popped);
    if (other.isSpiderBall)
        if (ColorBallScript* look = other.appearance(); look && look->IsSpiderActive())
            spideranimation::destroyOf(other.object());
    other.growUp();
    other.setDestroyed(true);
    if (mainscript* m = mainscript::Instance) m->PopupScore(10, object().position());
}

// Goes straight to the register, with no growth, score or goal count.
void ball::SplashDestroy() {
    if (BallMeshRegister::instance) BallMeshRegister::instance->DestroyBall(*this);
}
