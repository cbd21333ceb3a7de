#pragma once
// The engine: owns the scene objects, runs the frame loop and holds the services.
//
// One engine exists per thread at a time (Engine::current()), and one engine is one run: making it
// sets every class-wide value of the run on its thread back to its start (runValue.h). Handle
// tables and class-wide fields are per thread, so games run side by side on threads, an engine each.
//
// Frame order (Engine::frame):
//   1. fixed steps of 0.02 s while time is due: fixedUpdate, physics step, contact callbacks,
//      routines waiting for the fixed step (or for seconds they began waiting inside one),
//      afterFixedStep
//   2. input sampled, then button events (press, release, click)
//   3. onStart of new behaviours, then update
//   4. routines waiting on time, the next frame, another routine or a condition
//   5. tweens
//   6. lateUpdate
//   7. render
//   8. routines waiting for the end of the frame
//   9. removals applied (and a pending scene load), store committed if it changed
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/sound.h"
#include "platform/sprites.h"
#include "platform/tween.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace platform {
class Adverts;

class Physics;
class Store;
class WidgetInput;
class Clock;
namespace detail {
struct Task;
}

class Time {
public:
    // Inside a fixed step, the step's own time (the end of the step): what the rules see there does
    // not depend on how many steps the frame runs.
    double time() const { return m_inFixedStep ? m_fixedTime : m_time; }
    double frameTime() const { return m_time; }
    // The frame's time, or the fixed step inside fixed steps.
    float deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : m_deltaTime; }
    float frameDeltaTime() const { return m_deltaTime; }
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    std::uint64_t frameCount() const { return m_frameCount; }
    std::uint64_t fixedStepCount() const { return m_fixedStepCount; }
    bool inFixedStep() const { return m_inFixedStep; }
    // Time since the engine started, across scenes (time() starts again with each scene).
    double runTime() const { return m_runTime; }

private:
    friend class Engine;
    double m_time = 0;
    double m_fixedTime = 0;
    double m_runTime = 0;
    std::uint64_t m_sceneFirstStep = 0;  // the fixed step count as the scene was built
    float m_deltaTime = 0;
    float m_fixedDeltaTime = 0.02f;
    std::uint64_t m_frameCount = 0;
    std::uint64_t m_fixedStepCount = 0;
    bool m_inFixedStep = false;
};

// A scene being loaded in the background: progress runs from 0 to 1, then the scene is there.
class SceneLoad {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    const std::string& sceneName() const { return m_name; }

private:
    friend class Engine;
    std::string m_name;
    float m_progress = 0;
    bool m_done = false;
    int m_framesLeft = 3;
};

class Scene {
public:
    const std::string& name() const { return m_name; }

private:
    friend class Engine;
    std::string m_name;
};

struct EngineConfig {
    bool headless = true;
    std::uint64_t seed = 1;
    std::string assetsDir;  // empty: the game's own assets folder
    std::string levelsDir;  // empty: <assets>/levels
    std::string storePath = ":memory:";
    // The window's size: a window wider than 3:4 gives the game a centred 3:4 screen (Input::setWindow).
    int screenWidth = 540;
    int screenHeight = 960;
    // Simulated notches: pixels cut from the top, bottom, left and right of the game's screen.
    std::optional<std::array<float, 4>> safeInsets;
    float dpi = 160;
    // Frame time of frames() and advance(), and of the window's frame pacing (--fps).
    float frameTime = 1.0f / 60.0f;
    // Where the local clock starts (--clock); none: the system's clock. With clockFollowsGame it
    // then moves with the game's own time, not the wall's, so a run from a date plays the same
    // every time (scripts, screenshots).
    std::optional<DateTime> clockStart;
    bool clockFollowsGame = false;
    // Whether anything of this engine is ever seen. The bot plays thousands of games nobody looks
    // at: with this off, what only shows (the aim line's dots) skips its work; play is the same.
    bool shown = true;
    // Where pictures and sounds made at one start are kept for the next (the user's cache
    // folder); empty: everything is made afresh.
    std::string cacheDir;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A headless engine for tests and tools: no window, no audio device, store in memory.
    static Engine headless(std::uint64_t seed = 1) {
        EngineConfig c;
        c.seed = seed;
        return Engine(c);
    }
    static Engine& current();
    static bool exists();
    const EngineConfig& config() const { return m_config; }

    // Services.
    Time& time() { return m_time; }
    Random& random() { return m_random; }
    // A second generator from the same seed for what only shows (particles, idle pauses): its
    // draws come at moments set by frame time, and keeping them out of random() lets a script
    // give the same game at any frame rate.
    Random& looks() { return m_looks; }
    Input& input() { return m_input; }
    const Input& input() const { return m_input; }
    Tweens& tweens() { return m_tweens; }
    Resources& resources() { return m_resources; }
    Physics& physics() { return *m_physics; }
    Store& store() { return *m_store; }
    Clock& clock() { return *m_clock; }
    // The advert services of this run: readiness switches, the video's countdown and events.
    Adverts& adverts() { return *m_adverts; }
    // Pictures and clips by name, filled at start; backends draw and play from them.
    SpriteLibrary& sprites() { return m_sprites; }
    SoundLibrary& sounds() { return m_sounds; }
    // Sound output; headless until a backend sets its own (Audio::setOutput).
    Audio& audio() { return m_audio; }
    SortingLayers& sortingLayers() { return m_sortingLayers; }
    const SortingLayers& sortingLayers() const { return m_sortingLayers; }
    // Replaces the clock (tests set a manual one).
    void setClock(std::unique_ptr<Clock> clock);

    // Scenes: builders by name. openScene replaces the scene at once (between frames);
    // loadScene does it at the end of this frame step; loadSceneAsync over a few frames.
    using SceneBuilder = std::function<void(Engine&)>;
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    Scene& openScene(const std::string& name);
    void loadScene(const std::string& name);
    std::shared_ptr<const SceneLoad> loadSceneAsync(const std::string& name);
    Scene& scene() { return m_scene; }

    // Objects.
    Object& create(std::string name, Object* parent = nullptr);
    // An object from a template or resource by name, placed at a world position (under parent, if
    // any). Nullptr, with one line to the log, if there is no such template.
    Object* instantiate(const Template& from, Vec3 position, Object* parent = nullptr);
    Object* instantiate(const std::string& name, Vec3 position, Object* parent = nullptr) {
        return instantiate(Template{name}, position, parent);
    }
    // Removal at the end of this frame step, or after a delay in seconds of frame time.
    void remove(Object& object, float delay = 0);
    void removeComponent(Component& component);
    // Keeps a root object (and its children) when the scene changes.
    void keepAcrossScenes(Object& object);
    // Finding. find() and findWithTag() see active objects only, as a player would.
    Object* find(std::string_view name) const;
    // A path from a root: "Canvas/MenuComplete/Play"; inactive objects on the way count.
    Object* findPath(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (std::is_base_of_v<Component, T>) {
            // A type with few components (canvases, cameras) is picked from its own list rather
            // than by walking every object of a full board, several times a frame.
            if (const auto* few = fewOfType(typeid(T), [](Component* c) { return detail::componentAs<T>(c) != nullptr; })) {
                for (Component* c : inTreeOrder(*few, includeInactive)) out.push_back(static_cast<T*>(c));
                return out;
            }
        }
        for (Object* r : m_roots) r->getAllInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* findFirst(bool includeInactive = false) const {
        for (Object* r : m_roots)
            if (T* t = r->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<Object*>& roots() const { return m_roots; }
    std::size_t objectCount() const { return m_objects.size(); }
    // Every object on a layer, active or not, in no set order; removed objects leave at once.
    const std::vector<Object*>& objectsOnLayer(int layer) const { return m_layerObjects.at(std::size_t(layer)); }

    // The main camera: the first Camera on an object named "Main Camera", else the first Camera.
    Camera* mainCamera() const;
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // Whether the pointer is over an active widget that is a hit target (a button, an image...).
    bool pointerOverWidget() const;
    // Whether the pointer's last press went down over such a widget (taken before any button
    // heard of it, so a window closed by that press still counts).
    bool pressBeganOverWidget() const { return m_pressOverWidget; }

    // Frames. frame() runs one frame step of dt seconds; advance() and frames() run frames of the
    // configured frame time (1/60 s unless set).
    void frame(float dt);
    void advance(double seconds);
    void frames(int count);
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    // What the frames to come will change with no input, for a window that sleeps between frames
    // when nothing does. Read after a frame.
    struct Activity {
        // Something changes every frame: a tween, a moving physics body, a playing animation or
        // particle burst, a routine waiting for a frame, a fixed step or a condition, the pointer
        // held, a behaviour not started yet, removals or a scene change on their way.
        bool moving = false;
        // Game time at which the earliest routine wait or delayed removal ends; infinity if none.
        double nextTimer = 0;
        // While moving: when all that moves changes only at moments known ahead (a frame
        // animation's next picture, the next physics step of moving bodies), the game time of the
        // earliest; no later than now when something changes every frame.
        double nextChange = 0;
        // Behaviours run on every fixed step: time has to pass in frames for them, never at once.
        bool fixedHooks = false;
        // Nothing changes before nextTimer (which may be never): a window may sleep till then
        // and hand the time over with passIdle().
        bool still() const { return !moving && !fixedHooks; }
    };
    Activity activity() const;
    // Called by what changes what `object` shows at game time `at` and in no frame before it (a
    // countdown's next second), every frame it runs: a timer to the window, as a routine's wait
    // is, and the change it then makes counts as foreseen. Infinity: no change known to come, but
    // what it shows changes in this frame along with one announced so (a copy of a countdown).
    void wakeAt(const Object& object, double at);
    // The window slept for `seconds` while activity() was still: the clocks move on as frames would
    // have moved them, and the fixed steps in that time count as run (nothing was there to run in
    // them), so timers keep to the wall clock while the next frame's time stays one frame's.
    void passIdle(double seconds);
    // Called by built-in components that change what is shown on their own, every frame they do.
    void keepMoving() { m_moving = true; }
    // Called instead by those that change what `object` shows at moments known ahead, every frame
    // they run: `next` is the game time of the next change.
    void changesAt(const Object& object, double next);
    // Whether a change to what `object` shows in this frame was foreseen: one of the changes above
    // on it or an ancestor, or a body moving it or an ancestor.
    bool changeForeseen(const Object& object) const;

    // The game went to the background (true) or came back (false).
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return m_paused; }
    // Asked to quit (the game's own quit, Escape on the map, closing the window).
    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    // Escape or the phone's back key: the game's handler decides (a pause window, back to the
    // map, quit); with none set it quits. A handler may replace itself while it runs.
    void setBackHandler(std::function<void()> handler) { m_back = std::move(handler); }
    void back() {
        if (auto handler = m_back) handler();
        else quit();
    }

    // Backend hooks: drawing at step 7.
    void setRenderer(std::function<void(Engine&)> render) { m_render = std::move(render); }

    // Development log: one line, to stderr and kept for tests.
    void log(std::string line);
    // What the player must hear of even when the log is quiet (no window, no sound device): one
    // line to stderr, kept with the log.
    void warn(std::string line);
    const std::vector<std::string>& logLines() const { return m_log; }
    void setLogQuiet(bool quiet) { m_logQuiet = quiet; }
    bool logQuiet() const { return m_logQuiet; }

    // Contacts from physics to the behaviours of one object.
    void deliverContact(Object& object, const struct Contact& contact);

    // Internal: routines, behaviours, build scopes. Used by Behaviour, Object and Routine.
    RoutineId startRoutine(Behaviour& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Behaviour& owner);
    bool isRoutineRunning(RoutineId id) const;
    std::size_t routineCount() const;
    void registerWait(detail::Task& task, const detail::Wait& wait);
    void behaviourAdded(Behaviour& b);
    // Objects and templates built inside a scope run their creation hooks when the outermost scope
    // ends, in creation order, after every field has been set.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : m_engine(e) { ++m_engine.m_buildDepth; }
        ~BuildScope() { m_engine.endBuildScope(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& m_engine;
    };
    void wake(Behaviour& b);
    void enableChanged(Behaviour& b, bool enabled);
    // Puts a behaviour back into the hook lists it was taken out of, in creation order.
    void unpark(Behaviour& b);
    void hierarchyActiveChanged(Object& root, bool active);
    void rootsChanged(Object& object, Object* oldParent);
    void layerChanged(Object& object, int oldLayer);
    void joinLayer(Object& object);
    void leaveLayer(Object& object, int layer);
    // Components were added or have gone: the lists by type are stale.
    void componentsChanged() {
        ++m_componentsVersion;
        ++m_treeVersion;
    }
    // An object was made, moved in the tree or reordered among its siblings.
    void treeChanged() { ++m_treeVersion; }
    // Changes whenever the tree of objects or their components may have: what is kept from a walk
    // of the tree (active or not) holds while it stays the same.
    std::uint64_t treeVersion() const { return m_treeVersion; }

private:
    void endBuildScope();
    void fixedStep();
    void startPass();
    void resumeRoutines(detail::WaitKind phase);
    void resumeTask(detail::Task& task);
    void destroyTask(detail::Task& task);
    void applyRemovals();
    void destroyObject(Object& object);
    void removeAllButPersistent();
    void restartClock();
    void buildScene(const std::string& name);
    template <class F> void eachBehaviour(F&& f);
    template <class F>
    void eachHooked(std::vector<Behaviour*>& list, std::uint8_t bit, bool Behaviour::*wants, F&& hook);

    // Every component of one type, if there are only a few; nullptr when there are more.
    const std::vector<Component*>* fewOfType(const std::type_info& type, bool (*isType)(Component*)) const;
    // Those on objects in the scene (active ones only unless asked), in the order of a walk from
    // the roots, children in order, an object's components in order.
    std::vector<Component*> inTreeOrder(const std::vector<Component*>& components, bool includeInactive) const;
    struct TypeList {
        std::uint64_t version = ~0ull;
        bool many = false;
        std::vector<Component*> components;
    };
    mutable std::unordered_map<const std::type_info*, TypeList> m_typeLists;
    std::uint64_t m_componentsVersion = 0;
    std::uint64_t m_treeVersion = 0;

    EngineConfig m_config;
    Time m_time;
    Random m_random;
    Random m_looks;
    Input m_input;
    Tweens m_tweens;
    Resources m_resources;
    std::unique_ptr<Physics> m_physics;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Adverts> m_adverts;
    SpriteLibrary m_sprites;
    SoundLibrary m_sounds;
    Audio m_audio{m_sounds, m_time};
    SortingLayers m_sortingLayers;
    std::unique_ptr<WidgetInput> m_widgetInput;

    std::vector<std::unique_ptr<Object>> m_objects;
    std::array<std::vector<Object*>, 32> m_layerObjects;
    std::vector<Object*> m_roots;
    std::vector<Behaviour*> m_behaviours;  // creation order; nullptr once removed
    // The same, less those whose class leaves the hook empty.
    std::vector<Behaviour*> m_updaters, m_lateUpdaters, m_fixedUpdaters, m_afterSteppers;
    bool m_anyDestroyed = false;  // a behaviour or object went since the lists were last pruned
    std::vector<Behaviour*> m_unstarted;   // the same, only those whose onStart has not run
    // The hook list being walked and where: a behaviour put back into it meanwhile is called in
    // this pass exactly when it comes after the one being called.
    struct HookPass {
        std::vector<Behaviour*>* list = nullptr;
        std::size_t at = 0, end = 0;
    };
    HookPass m_hookPass;
    std::uint64_t m_behaviourOrder = 0;
    // Changes that may let a waiting behaviour start, and their count when a pass last found that
    // nothing else could.
    std::uint64_t m_startChanges = 1, m_startPassedAt = 0;
    std::vector<Ref<Behaviour>> m_pendingWake;
    int m_buildDepth = 0;
    struct DelayedRemoval {
        Ref<Object> object;
        double due;
    };
    std::vector<DelayedRemoval> m_delayedRemovals;
    std::vector<Component*> m_componentRemovals;
    bool m_removalsPending = false;

    std::vector<std::unique_ptr<detail::Task>> m_tasks;
    std::vector<detail::Task*> m_running;
    std::uint64_t m_nextTask = 0;

    std::map<std::string, SceneBuilder> m_sceneBuilders;
    Scene m_scene;
    std::string m_pendingScene;
    std::shared_ptr<SceneLoad> m_asyncLoad;

    double m_fixedAccumulator = 0;
    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_inFrame = false;
    bool m_pressOverWidget = false;
    bool m_endOfFrameRunning = false;
    bool m_moving = false;  // keepMoving() was called during the last frame
    // changesAt() during the last frame: the objects and the earliest time.
    std::vector<const Object*> m_changingAt;
    double m_nextChange = 0;
    double m_wakeAt = 0;  // the earliest wakeAt() of the last frame
    std::function<void(Engine&)> m_render;
    std::function<void()> m_back;
    std::vector<std::string> m_log;
    bool m_logQuiet = false;
};

inline Engine& Component::engine() const { return m_object->engine(); }

} // namespace platform
