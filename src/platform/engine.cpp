/*
 * Runs the game frame by frame: fixed physics steps, input, start and update hooks, routines,
 * tweens, late update, drawing, end-of-frame waits, then removals, a scene change and the store.
 * One list owns the objects, while roots, layers and hook lists hold plain pointers to them or
 * their behaviours, so a removal is first a flag or a queue entry that applyRemovals carries out
 * once the frame's passes are over. A new behaviour goes through wake and then startPass before
 * its update hooks run. Routines wait on the frame clock or on the step clock, and both restart
 * with a scene. Between frames, activity() tells how soon another one is needed, and passIdle
 * moves the clocks over time that was skipped.
 */
#include "platform/engine.h"

#include "platform/adverts.h"
#include "platform/clock.h"
#include "platform/physics.h"
#include "platform/runValue.h"
#include "platform/store.h"
#include "platform/task.h"
#include "platform/widget.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

#ifndef BUBBLES_ASSETS_DIR
#define BUBBLES_ASSETS_DIR "assets"
#endif

namespace platform {

namespace {
// Bits of the hook lists in Behaviour::m_parkMark and m_out.
constexpr std::uint8_t kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4, kHookAfterStep = 8;
// Set by the constructor and cleared at the end of the destructor. Being per thread, it lets
// several threads run an engine each, but an engine has to be reached through current() on the
// thread that made it.
thread_local Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-7;  // sums of 1/60 land a hair below whole seconds
// The step clock counts steps and the frame clock sums frame times: after an hour they part by a
// ten-thousandth of a second. A wait that ends within this of a step ends on that step.
constexpr double kStepEpsilon = 1e-3;
} // namespace

Engine::Engine(EngineConfig config) : m_config(std::move(config)) {
    assert(!g_current && "one engine per thread at a time");
    g_current = this;
    RunValues::resetAll();
    m_random.setSeed(m_config.seed);
    // The complement of a number always differs from the number, so the two generators get
    // different seeds that both follow from the one in the config.
    m_looks.setSeed(~m_config.seed);
    m_resources.setAssetsDir(m_config.assetsDir.empty() ? std::string(BUBBLES_ASSETS_DIR) : m_config.assetsDir);
    if (!m_config.levelsDir.empty()) m_resources.setLevelsDir(m_config.levelsDir);
    m_input.setWindow(m_config.screenWidth, m_config.screenHeight, m_config.dpi);
    if (m_config.safeInsets) {
        const auto& [top, bottom, left, right] = *m_config.safeInsets;
        m_input.setSafeInsets(top, bottom, left, right);
    }
    m_physics = std::make_unique<Physics>(*this);
    // The log from the start: a damaged store is found, and reported, while it opens. What the store
    // says is about the player's progress: it reaches stderr even when a tool quiets the log.
    m_store = std::make_unique<Store>(m_config.storePath, [this](const std::string& line) { warn(line); });
    // clockFollowsGame counts only together with a clockStart. The following clock reads runTime,
    // which restartClock leaves alone, so the date does not jump back when a scene changes. With a
    // start but no following, the system's clock is shifted to that start and runs on in real
    // time.
    if (m_config.clockStart && m_config.clockFollowsGame) {
        m_clock = std::make_unique<FollowingClock>(*m_config.clockStart, [this] { return m_time.runTime(); });
    } else {
        m_clock = std::make_unique<Clock>();
        if (m_config.clockStart) m_clock->startAt(*m_config.clockStart);
    }
    m_widgetInput = std::make_unique<WidgetInput>();
    m_adverts = std::make_unique<Adverts>();
}

// Takes down all roots, the persistent ones too, through applyRemovals, so that onDisable and
// onDestroy run while physics, the store and current() are still there. That is why g_current is
// cleared last. Routines still left go before the objects they may refer to.
Engine::~Engine() {
    for (Object* r : std::vector<Object*>(m_roots)) r->m_removing = true;
    m_removalsPending = true;
    m_delayedRemovals.clear();
    applyRemovals();
    for (auto& t : m_tasks) destroyTask(*t);
    m_tasks.clear();
    m_objects.clear();
    m_physics.reset();
    m_store.reset();
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no engine");
    return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

void Engine::setClock(std::unique_ptr<Clock> clock) { m_clock = std::move(clock); }

// ---- objects ---------------------------------------------------------------------------------

Object& Engine::create(std::string name, Object* parent) {
    auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object& o = *owned;
    m_objects.push_back(std::move(owned));
    joinLayer(o);
    treeChanged();
    if (parent) {
        o.m_parent = parent;
        parent->m_children.push_back(&o);
    } else {
        m_roots.push_back(&o);
    }
    return o;
}

// Takes constant time by moving the last entry into the gap, so the list keeps no order. With A,
// B, C, D and B leaving slot 1, D moves to slot 1, its m_layerSlot becomes 1 and the list shrinks
// to A, D, C. The layer is passed in because the object's own m_layer may already hold the new
// one.
void Engine::leaveLayer(Object& object, int layer) {
    auto& list = m_layerObjects[std::size_t(layer)];
    assert(object.m_layerSlot < list.size() && list[object.m_layerSlot] == &object);
    list[object.m_layerSlot] = list.back();
    list[object.m_layerSlot]->m_layerSlot = object.m_layerSlot;
    list.pop_back();
}

void Engine::joinLayer(Object& object) {
    auto& list = m_layerObjects[std::size_t(object.m_layer)];
    object.m_layerSlot = static_cast<std::uint32_t>(list.size());
    list.push_back(&object);
}

void Engine::layerChanged(Object& object, int oldLayer) {
    leaveLayer(object, oldLayer);
    joinLayer(object);
    m_physics->objectLayerChanged(object);
}

// Called with the object's m_parent already set to the new parent. A root that got a parent leaves
// m_roots, a child that lost its parent is appended there, and a move from one parent to another
// leaves m_roots as it is.
void Engine::rootsChanged(Object& object, Object* oldParent) {
    ++m_startChanges;  // a new parent may make it active
    treeChanged();
    if (!oldParent && object.m_parent) detail::eraseOne(m_roots, &object);
    if (oldParent && !object.m_parent) m_roots.push_back(&object);
}

Object* Engine::instantiate(const Template& from, Vec3 position, Object* parent) {
    const Resources::Builder* builder = m_resources.findTemplate(from.name);
    if (!builder) {
        log("no template or resource named \"" + from.name + "\"");
        return nullptr;
    }
    // The object is named after the last part of the template's path: "Bubbles/Red" gives "Red",
    // and a name without a slash is used whole.
    auto slash = from.name.rfind('/');
    std::string name = slash == std::string::npos ? from.name : from.name.substr(slash + 1);
    // While the scope is open, new behaviours are queued instead of woken. They wake when it
    // closes on return, so awake() finds the finished object at its final position.
    BuildScope scope(*this);
    Object& o = create(name, parent);
    (*builder)(o);
    o.setPosition(position);
    return &o;
}

// With a delay the entry holds a Ref, so an object that goes earlier by another way is simply
// dropped from the list. Without one the object is only flagged: it stays usable, and its hooks
// can still run, until applyRemovals.
void Engine::remove(Object& object, float delay) {
    if (delay > 0) {
        m_delayedRemovals.push_back({ref(object), m_time.time() + delay});
        return;
    }
    object.m_removing = true;
    m_removalsPending = true;
}

void Engine::removeComponent(Component& component) {
    // The queue holds plain pointers and applyRemovals frees the component at its first entry, so
    // a second entry for it would point at freed memory.
    if (std::find(m_componentRemovals.begin(), m_componentRemovals.end(), &component) == m_componentRemovals.end())
        m_componentRemovals.push_back(&component);
    m_removalsPending = true;
}

// The flag goes on the root because a scene change looks at roots only. The whole tree around the
// object therefore survives, not just the object.
void Engine::keepAcrossScenes(Object& object) {
    Object* root = &object;
    while (root->m_parent) root = root->m_parent;
    root->m_persistent = true;
}

namespace {
// Searches depth first, a parent before its children and the children in order. With activeOnly,
// an object that is switched off hides everything below it, so a match has all its ancestors
// active too.
Object* findIn(Object* o, std::string_view name, bool activeOnly) {
    if (activeOnly && !o->activeSelf()) return nullptr;
    if (o->name() == name) return o;
    for (Object* c : o->children())
        if (Object* f = findIn(c, name, activeOnly)) return f;
    return nullptr;
}
void collectTagged(Object* o, std::string_view tag, std::vector<Object*>& out) {
    if (!o->activeSelf()) return;
    if (o->hasTag(tag)) out.push_back(o);
    for (Object* c : o->children()) collectTagged(c, tag, out);
}
} // namespace

// A name with a slash is followed as a path from a root, and only the object at its end is tested
// for being active in the hierarchy. A plain name is searched for at any depth among active
// objects.
Object* Engine::find(std::string_view name) const {
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        Object* at = findPath(name);
        return at && at->activeInHierarchy() ? at : nullptr;
    }
    for (Object* r : m_roots)
        if (Object* f = findIn(r, name, true)) return f;
    return nullptr;
}

// Inactive objects are found too. Several roots may share a name, so if the rest of the path is
// not found under one of them the search goes on with the next. For "Main/Board/Slot" the head is
// "Main", and "Board/Slot" is looked up below that root.
Object* Engine::findPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Object* r : m_roots)
        if (r->name() == head) {
            if (slash == std::string_view::npos) return r;
            if (Object* f = r->find(path.substr(slash + 1))) return f;
        }
    return nullptr;
}

Object* Engine::findWithTag(std::string_view tag) const {
    std::vector<Object*> all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : m_roots) collectTagged(r, tag, out);
    return out;
}

// An active object named "Main Camera" is preferred. If there is none, or it has no camera, the
// first camera found serves. It may return null, and the two conversions below then hand their
// point back unchanged.
Camera* Engine::mainCamera() const {
    if (Object* o = find("Main Camera"))
        if (Camera* c = o->get<Camera>()) return c;
    return findFirst<Camera>();
}

Vec2 Engine::screenToWorld(Vec2 screen) const {
    if (Camera* c = mainCamera()) return c->screenToWorld(screen, m_input.screenWidth(), m_input.screenHeight());
    return screen;
}

Vec2 Engine::worldToScreen(Vec2 world) const {
    if (Camera* c = mainCamera()) return c->worldToScreen(world, m_input.screenWidth(), m_input.screenHeight());
    return world;
}

// Maps 0..width to -1..1 and scales that by the half extent, so y grows upwards from the screen's
// lower edge. On an 800 by 600 screen with halfHeight 5, halfWidth is 6.67: the point (800, 300)
// lies 6.67 to the right of the camera and level with it. Both sizes must be above zero, since
// they are divisors.
Vec2 Camera::screenToWorld(Vec2 screen, int screenWidth, int screenHeight) const {
    Vec3 at = object().position();
    float hw = halfWidth(screenWidth, screenHeight);
    return {at.x + (screen.x / float(screenWidth) * 2 - 1) * hw,
            at.y + (screen.y / float(screenHeight) * 2 - 1) * halfHeight};
}

// The inverse of screenToWorld, with the same conditions on the sizes and a halfHeight other than
// zero. A point half of halfWidth to the right of the camera gives (0.5 + 1) / 2 = 0.75 of the
// width, which is 600 on a screen 800 wide.
Vec2 Camera::worldToScreen(Vec2 world, int screenWidth, int screenHeight) const {
    Vec3 at = object().position();
    float hw = halfWidth(screenWidth, screenHeight);
    return {((world.x - at.x) / hw + 1) / 2 * float(screenWidth),
            ((world.y - at.y) / halfHeight + 1) / 2 * float(screenHeight)};
}

namespace {
// Types with more components than this anywhere are found by walking the objects.
constexpr std::size_t kFewComponents = 8;
} // namespace

// Keeps a list for each type and rebuilds it only when m_componentsVersion has moved on, so
// repeated searches cost one lookup. Null means there are too many and the caller must walk the
// objects itself. The list includes components on inactive objects and is in no tree order. It
// belongs to the cache, and a later call for the same type may refill it.
const std::vector<Component*>* Engine::fewOfType(const std::type_info& type, bool (*isType)(Component*)) const {
    TypeList& list = m_typeLists[&type];
    if (list.version != m_componentsVersion) {
        list.version = m_componentsVersion;
        list.components.clear();
        list.many = false;
        for (const auto& o : m_objects) {
            if (o->m_dead) continue;
            for (const auto& c : o->m_components) {
                if (!isType(c.get())) continue;
                // Eight components still fit. The ninth ends the scan and sets `many`, so calls
                // until the next change of version return null without scanning again.
                if (list.components.size() == kFewComponents) {
                    list.many = true;
                    list.components.clear();
                    return nullptr;
                }
                list.components.push_back(c.get());
            }
        }
    }
    return list.many ? nullptr : &list.components;
}

// Sorts by position in the tree, as a depth-first walk would meet the components. The second root
// has path [1] and its first child [1, 0], which comes after [1] and before [1, 1] and [2].
// Components on one object share a path and are ordered by slot. Each component must still be in
// its object's list, because the slot is found by counting up until it matches.
std::vector<Component*> Engine::inTreeOrder(const std::vector<Component*>& components, bool includeInactive) const {
    struct Placed {
        std::vector<std::size_t> path;  // sibling indices from the root down: an ancestor's is a prefix
        std::size_t slot;               // among the object's components
        Component* component;
    };
    std::vector<Placed> placed;
    for (Component* c : components) {
        const Object& o = c->object();
        if (!includeInactive && !o.activeInHierarchy()) continue;
        Placed p{{}, 0, c};
        for (const Object* at = &o; at; at = at->m_parent) {
            const auto& siblings = at->m_parent ? at->m_parent->m_children : m_roots;
            p.path.push_back(std::size_t(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
        }
        std::reverse(p.path.begin(), p.path.end());
        while (o.m_components[p.slot].get() != c) ++p.slot;
        placed.push_back(std::move(p));
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.path != b.path ? std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end())
                                : a.slot < b.slot;
    });
    std::vector<Component*> out;
    out.reserve(placed.size());
    for (const Placed& p : placed) out.push_back(p.component);
    return out;
}

bool Engine::pointerOverWidget() const { return widgetAt(*this, m_input.position()) != nullptr; }

// ---- behaviours --------------------------------------------------------------------------------

void Engine::behaviourAdded(Behaviour& b) {
    // Orders only grow and new entries go to the back, so the hook lists stay sorted by m_order,
    // which the binary search in unpark depends on. A new behaviour joins all four lists, and
    // eachHooked later drops it from those whose hook it does not want.
    b.m_order = ++m_behaviourOrder;
    m_behaviours.push_back(&b);
    for (auto* list : {&m_updaters, &m_lateUpdaters, &m_fixedUpdaters, &m_afterSteppers}) list->push_back(&b);
    m_unstarted.push_back(&b);
    ++m_startChanges;
    if (m_buildDepth > 0) m_pendingWake.push_back(ref(b));
    else wake(b);
}

// Only the outermost scope wakes anything: going from depth 2 to 1 returns at once, from 1 to 0
// wakes the queue. A scene builder that instantiates templates therefore has its whole scene in
// place before the first awake().
void Engine::endBuildScope() {
    if (--m_buildDepth > 0) return;
    // Wakes may build more (a behaviour creating objects in awake): those wake at once.
    std::vector<Ref<Behaviour>> pending;
    pending.swap(m_pendingWake);
    for (auto& r : pending)
        if (Behaviour* b = r.get()) wake(*b);
}

// May be called repeatedly: awake() runs once, and onEnable() once for each time the behaviour
// becomes enabled. On an inactive object it does nothing. The flags are set before the hooks are
// called, so a hook that leads back here does not run twice.
void Engine::wake(Behaviour& b) {
    if (b.m_destroyed || !b.object().activeInHierarchy()) return;
    if (m_buildDepth > 0 && !b.m_awoken) {
        if (!contains(m_pendingWake, &b)) m_pendingWake.push_back(ref(b));
        return;
    }
    if (!b.m_awoken) {
        b.m_awoken = true;
        ++m_startChanges;
        b.awake();
    }
    // Tested anew because awake() may have switched the behaviour off, deactivated its object or
    // led to its removal.
    if (b.m_enabled && !b.m_enabledCalled && !b.m_destroyed && b.object().activeInHierarchy()) {
        b.m_enabledCalled = true;
        b.onEnable();
    }
}

// m_enabledCalled keeps the hooks paired: onDisable comes only after an onEnable, and neither is
// repeated. Before awake() just the lists are updated, since wake calls onEnable itself if the
// behaviour is still enabled by then.
void Engine::enableChanged(Behaviour& b, bool enabled) {
    ++m_startChanges;
    if (enabled) unpark(b);
    if (!b.m_awoken || b.m_destroyed) return;
    if (enabled && !b.m_enabledCalled && b.object().activeInHierarchy()) {
        b.m_enabledCalled = true;
        b.onEnable();
    } else if (!enabled && b.m_enabledCalled) {
        b.m_enabledCalled = false;
        b.onDisable();
    }
}

void Engine::hierarchyActiveChanged(Object& root, bool active) {
    ++m_startChanges;
    // Everything below root whose own flag is on changes with it, top down.
    std::vector<Ref<Component>> affected;
    // A child whose own flag is off is skipped with all below it, because its state in the
    // hierarchy stays the same. Children are pushed in reverse so that the first is popped first.
    // The components are gathered as Refs before any hook runs, so hooks may change the tree or
    // remove things.
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        for (auto& c : o->m_components) affected.push_back(ref(c.get()));
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it)
            if ((*it)->m_activeSelf) stack.push_back(*it);
    }
    for (auto& r : affected)
        if (Component* c = r.get()) {
            if (active)
                if (auto* b = detail::componentAs<Behaviour>(c)) unpark(*b);
            if (c->object().activeInHierarchy() != active) continue;  // changed again meanwhile
            c->onHierarchyActive(active);
        }
}

// Calls one hook on the entries that were in the list when the pass began, in creation order.
// Behaviours that cannot run now are marked and, after the loop, parked outside the list until
// unpark puts them back. Those that no longer want the hook are dropped. Nothing is erased during
// the loop, because it walks by index while hooks may add or unpark behaviours.
template <class F>
void Engine::eachHooked(std::vector<Behaviour*>& list, std::uint8_t bit, bool Behaviour::*wants, F&& hook) {
    bool drop = false;
    // On a full board most behaviours are switched off or wait on inactive objects: walking past
    // them every frame and step costs more than all the hooks called.
    bool park = false;
    // The end is fixed here, so behaviours created during the pass, which are appended, wait for
    // the next one. unpark shifts both positions through m_hookPass when it inserts into this
    // list.
    m_hookPass = {&list, 0, list.size()};
    for (HookPass& p = m_hookPass; p.at < p.end; ++p.at) {
        Behaviour* b = list[p.at];
        if (!b || b->m_destroyed) continue;
        if (!b->m_started || (bit == kHookUpdate && b->m_updatesPaused) || !b->isActiveAndEnabled()) {
            b->m_parkMark |= bit;
            park = true;
            continue;
        }
        hook(*b);
        drop = drop || !(b->*wants);  // removals wait for the frame's end: b is still there
    }
    m_hookPass.list = nullptr;
    if (drop || park)
        std::erase_if(list, [wants, bit](Behaviour* b) {
            // Entries nulled by a component's removal are left for applyRemovals to prune.
            if (!b) return false;
            if (b->m_parkMark & bit) {
                b->m_parkMark &= std::uint8_t(~bit);
                // Records which lists the behaviour is missing from, so that unpark puts it back
                // into those and no others.
                b->m_out |= bit;
                return true;
            }
            return !(b->*wants);
        });
}

// Puts a parked behaviour back where its m_order belongs, so that it runs in creation order again.
// With orders 1, 4, null, 9 and a behaviour of order 6, the middle entry is null and the probe
// moves on to 9, so the upper bound drops to 2. Then 4 raises the lower bound to 2, and the insert
// gives 1, 4, 6, null, 9.
void Engine::unpark(Behaviour& b) {
    if (b.m_destroyed) return;
    b.m_parkMark = 0;  // marked in a pass still running: it simply stays
    if (!b.m_out) return;
    const std::pair<std::vector<Behaviour*>*, std::uint8_t> lists[] = {
        {&m_updaters, kHookUpdate}, {&m_lateUpdaters, kHookLateUpdate}, {&m_fixedUpdaters, kHookFixedUpdate},
        {&m_afterSteppers, kHookAfterStep}};
    for (auto [list, bit] : lists) {
        if (!(b.m_out & bit)) continue;
        b.m_out &= std::uint8_t(~bit);
        // The first entry made after it; entries of removed behaviours (null) are stepped over.
        std::size_t lo = 0, hi = list->size();
        while (lo < hi) {
            std::size_t mid = lo + (hi - lo) / 2, probe = mid;
            while (probe < hi && !(*list)[probe]) ++probe;
            if (probe == hi) {
                hi = mid;
            } else if ((*list)[probe]->m_order < b.m_order) {
                lo = probe + 1;
            } else {
                hi = mid;
            }
        }
        list->insert(list->begin() + std::ptrdiff_t(lo), &b);
        // A pass is walking this very list. An insert at or before the current entry pushes that
        // entry one to the right, so the position follows it and nothing runs twice. The new entry
        // then misses this pass, while one inserted further on still gets its turn in it.
        if (m_hookPass.list == list) {
            if (lo <= m_hookPass.at) ++m_hookPass.at;
            ++m_hookPass.end;
        }
    }
}

template <class F> void Engine::eachBehaviour(F&& f) {
    for (std::size_t i = 0, n = m_behaviours.size(); i < n; ++i) {
        Behaviour* b = m_behaviours[i];
        if (!b || b->m_destroyed) continue;
        f(*b);
    }
}

void Engine::startPass() {
    // Only the behaviours not started yet, in creation order like every pass. Those left waiting
    // (on an inactive object, mostly) wait until a behaviour comes, wakes or is switched, or an
    // object is switched or moved to another parent: until then a pass would start nothing.
    if (m_startChanges == m_startPassedAt) return;
    const std::uint64_t before = m_startChanges;
    bool startedAny = false;
    // The count is taken first: behaviours created by an onStart() are left for the next pass, and
    // they raise m_startChanges, so that pass will look.
    for (std::size_t i = 0, n = m_unstarted.size(); i < n; ++i) {
        Behaviour* b = m_unstarted[i];
        if (!b || b->m_destroyed || b->m_started) continue;
        if (b->m_awoken && b->isActiveAndEnabled()) {
            b->m_started = true;
            startedAny = true;
            // Earlier hook passes may have parked it for not being started. Without this its
            // update hooks would stay out of the lists.
            unpark(*b);
            b->onStart();
        }
    }
    // The removed are taken out with the removals; what waits on an inactive object stays.
    if (startedAny) std::erase_if(m_unstarted, [](Behaviour* b) { return !b || b->m_destroyed || b->m_started; });
    // A start that changed any of that may have made an earlier entry startable: look again next time.
    if (m_startChanges == before) m_startPassedAt = before;
}

// The targets are gathered as Refs and tested again before each call, since one onContact may
// deactivate the object or remove another target. A behaviour needs to be awake, but not enabled
// or started, to be told of a contact.
void Engine::deliverContact(Object& object, const Contact& contact) {
    if (!object.activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : object.m_components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.push_back(ref(b));
    for (auto& t : targets)
        if (Behaviour* b = t.get(); b && b->m_awoken && !b->m_destroyed && b->object().activeInHierarchy())
            b->onContact(contact);
}

// Repeating the current state does nothing, so each change is reported once. It reaches every
// behaviour that has woken, including disabled ones and those on inactive objects.
void Engine::setApplicationPaused(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    m_audio.pauseAll(paused);
    eachBehaviour([paused](Behaviour& b) {
        if (b.m_awoken) b.onApplicationPause(paused);
    });
}

// ---- routines ------------------------------------------------------------------------------------

RoutineId Engine::startRoutine(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.m_destroyed || !owner.object().activeInHierarchy()) {
        log("routine not started: \"" + owner.object().name() + "\" is inactive or removed");
        return {};
    }
    // Each task is allocated by itself because the coroutine's promise keeps its address, which
    // must hold while m_tasks grows. The task takes over the coroutine from `routine`, and
    // destroyTask ends it.
    auto task = std::make_unique<detail::Task>();
    detail::Task& t = *task;
    t.id = ++m_nextTask;
    t.owner = owner.handleId();
    t.root = routine.release();
    t.root.promise().task = &t;
    t.leaf = t.root;
    m_tasks.push_back(std::move(task));
    // The first stretch runs right here, up to its first wait, so a short routine may already be
    // over when its id is returned.
    resumeTask(t);
    return RoutineId{t.id};
}

// The old wait is cleared first, because the code being resumed registers its next one. While
// `running` is above zero destroyTask merely sets `stop`, so a routine can stop itself or remove
// its owner. The destruction is made good here, once the coroutine has returned.
void Engine::resumeTask(detail::Task& t) {
    t.wait = {};
    ++t.running;
    m_running.push_back(&t);
    t.leaf.resume();
    m_running.pop_back();
    --t.running;
    if (t.finished || t.stop) destroyTask(t);
}

void Engine::destroyTask(detail::Task& t) {
    if (t.running > 0) {
        t.stop = true;  // it is on the stack: destroy it once it has returned to us
        return;
    }
    if (!t.root) return;
    // The handle is taken out before destroy() runs the destructors of the routine's locals:
    // should one of them stop this same task, it finds no root and returns. The entry stays in
    // m_tasks until applyRemovals, which keeps loops by index over the tasks valid.
    auto root = std::exchange(t.root, {});
    t.leaf = {};
    t.wait = {};
    root.destroy();
}

void Engine::stopRoutine(RoutineId id) {
    for (auto& t : m_tasks)
        if (t->id == id.value) destroyTask(*t);
}

void Engine::stopRoutinesOf(const Behaviour& owner) {
    HandleId h = owner.handleId();
    for (std::size_t i = 0; i < m_tasks.size(); ++i)
        if (m_tasks[i]->owner == h) destroyTask(*m_tasks[i]);
}

// False for an id that is not in the list, and for a routine asked to stop that is still on the
// stack. A routine waiting for it can then go on.
bool Engine::isRoutineRunning(RoutineId id) const {
    for (auto& t : m_tasks)
        if (t->id == id.value) return !t->dead() && !t->stop && !t->finished;
    return false;
}

std::size_t Engine::routineCount() const {
    std::size_t n = 0;
    for (auto& t : m_tasks) n += !t->dead() && !t->stop;
    return n;
}

// The stamps keep waits from ending in the frame or step they began in. An end-of-frame wait is
// the exception: begun in frame 10 before the end-of-frame phase it ends with frame 10, but begun
// during that phase, or between frames, it ends with the next one.
void Engine::registerWait(detail::Task& task, const detail::Wait& wait) {
    task.wait = wait;
    task.frameStamp = m_time.frameCount();
    task.fixedStamp = m_time.fixedStepCount();
    task.endOfThisFrame = m_inFrame && !m_endOfFrameRunning;
    // A wait begun on the physics step ends on one, on the step's clock: the rules that wait there
    // take the same steps at every frame rate.
    task.onFixedStep = m_time.inFixedStep();
    if (wait.kind == detail::WaitKind::Seconds) task.until = m_time.time() + wait.seconds;
}

// Called once per phase and resumes the routines whose wait ends in it. The count is fixed at the
// start, and tasks are taken out of the list only in applyRemovals, so routines may start or stop
// others meanwhile. One that is already on the stack is passed over.
void Engine::resumeRoutines(detail::WaitKind phase) {
    using detail::WaitKind;
    const std::uint64_t frame = m_time.frameCount();
    for (std::size_t i = 0, n = m_tasks.size(); i < n; ++i) {
        detail::Task& t = *m_tasks[i];
        if (t.dead() || t.stop || t.running) continue;
        bool ready = false;
        switch (t.wait.kind) {
        case WaitKind::None: break;
        case WaitKind::FixedStep: ready = phase == WaitKind::FixedStep && m_time.fixedStepCount() > t.fixedStamp; break;
        case WaitKind::EndOfFrame:
            ready = phase == WaitKind::EndOfFrame && (frame > t.frameStamp || t.endOfThisFrame);
            break;
        case WaitKind::Seconds:
            // Both kinds allow for rounding, but by different amounts. With `until` at 2.5, a step
            // at 2.4995 ends a step wait and one at 2.498 does not. A frame wait has to come
            // within a ten-millionth of a second.
            if (t.onFixedStep)
                ready = phase == WaitKind::FixedStep && m_time.fixedStepCount() > t.fixedStamp &&
                        m_time.time() + kStepEpsilon >= t.until;
            else
                ready = phase == WaitKind::NextFrame && frame > t.frameStamp && m_time.time() + kTimeEpsilon >= t.until;
            break;
        case WaitKind::NextFrame: ready = phase == WaitKind::NextFrame && frame > t.frameStamp; break;
        // There is no stamp here, so waiting for a routine that is already over can end in the
        // same frame. If the other finishes in this very loop, a waiter later in the list goes on
        // at once, and an earlier one in the next frame.
        case WaitKind::Routine:
            ready = phase == WaitKind::NextFrame && !isRoutineRunning(t.wait.other);
            break;
        case WaitKind::Condition:
            // An empty condition counts as met. The condition is called last, so it runs at most
            // once a frame and not in the frame the wait began in.
            ready = phase == WaitKind::NextFrame && frame > t.frameStamp && (!t.wait.condition || t.wait.condition());
            break;
        }
        if (ready) resumeTask(t);
    }
}

// ---- frames --------------------------------------------------------------------------------------

void Engine::fixedStep() {
    ++m_time.m_fixedStepCount;
    // Counted rather than summed, so rounding errors do not pile up. With a step of 0.02 and a
    // scene that began at step 250, step 300 is at exactly 50 steps, or 1 second.
    m_time.m_fixedTime = double(m_time.m_fixedStepCount - m_time.m_sceneFirstStep) * double(m_time.m_fixedDeltaTime);
    m_time.m_inFixedStep = true;
    startPass();
    eachHooked(m_fixedUpdaters, kHookFixedUpdate, &Behaviour::m_fixedUpdates, [](Behaviour& b) { b.fixedUpdate(); });
    m_physics->step(m_time.m_fixedDeltaTime);
    m_physics->dispatchContacts();
    resumeRoutines(detail::WaitKind::FixedStep);
    eachHooked(m_afterSteppers, kHookAfterStep, &Behaviour::m_afterFixedSteps, [](Behaviour& b) { b.afterFixedStep(); });
    m_time.m_inFixedStep = false;
}

void Engine::frame(float dt) {
    assert(!m_inFrame && "frame() inside a frame");
    m_inFrame = true;
    m_moving = false;
    m_changingAt.clear();
    // What objects foretold holds for one frame: whatever still expects a change must call
    // changesAt or wakeAt again during this frame, before activity() is asked.
    m_nextChange = m_wakeAt = std::numeric_limits<double>::infinity();
    m_time.m_deltaTime = dt;
    m_time.m_time += dt;
    m_time.m_runTime += dt;
    ++m_time.m_frameCount;

    // 1. fixed steps
    m_fixedAccumulator += dt;
    const double step = m_time.m_fixedDeltaTime;
    // Time that does not fill a step is carried over: 0.05 s with a step of 0.02 runs two steps
    // and keeps 0.01. The epsilon lets a sum a hair short of a step run it now, which can leave a
    // tiny negative rest, set to zero below.
    while (m_fixedAccumulator + kTimeEpsilon >= step) {
        m_fixedAccumulator -= step;
        fixedStep();
    }
    if (m_fixedAccumulator < 0) m_fixedAccumulator = 0;
    // 2. input
    m_input.sample();
    // Before the press reaches the buttons: a button that closes its window on a quick tap (down
    // and up in one frame) must not leave the tap to the field behind it.
    if (m_input.pressed()) m_pressOverWidget = pointerOverWidget();
    m_widgetInput->dispatch(*this);
    // 3. start, update
    startPass();
    eachHooked(m_updaters, kHookUpdate, &Behaviour::m_updates, [](Behaviour& b) { b.update(); });
    // 4. routines on time and frames
    resumeRoutines(detail::WaitKind::NextFrame);
    // 5. tweens
    m_tweens.update(dt);
    // 6. late update
    eachHooked(m_lateUpdaters, kHookLateUpdate, &Behaviour::m_lateUpdates, [](Behaviour& b) { b.lateUpdate(); });
    // 7. render
    if (m_render) m_render(*this);
    // 8. end of frame
    m_endOfFrameRunning = true;
    resumeRoutines(detail::WaitKind::EndOfFrame);
    m_endOfFrameRunning = false;
    // 9. removals, scene changes, store
    applyRemovals();
    if (m_asyncLoad && !m_asyncLoad->m_done) {
        // Progress rises by 0.3 a frame and stops at 0.9 until the scene is really built. When the
        // count runs out, the name goes the same way as one from loadScene, within this frame.
        if (--m_asyncLoad->m_framesLeft > 0) {
            m_asyncLoad->m_progress = std::min(0.9f, m_asyncLoad->m_progress + 0.3f);
        } else {
            m_pendingScene = m_asyncLoad->m_name;
        }
    }
    if (!m_pendingScene.empty()) {
        // Taken out first, so a loadScene called while the old scene goes or the new one is built
        // stays pending for the next frame. The clock restarts between the two, so that waits
        // begun by the new scene count from zero and are not shifted with the surviving ones.
        std::string name = std::exchange(m_pendingScene, {});
        removeAllButPersistent();
        restartClock();
        buildScene(name);
        if (m_asyncLoad && m_asyncLoad->m_name == name) {
            // The caller shares this record, so it still sees the load as done after the engine
            // lets go of its own pointer.
            m_asyncLoad->m_progress = 1;
            m_asyncLoad->m_done = true;
            m_asyncLoad.reset();
        }
    }
    m_store->commitIfChanged();
    m_inFrame = false;
}

// Sums up what could happen next. `moving` without a nextChange means the next frame may already
// differ. With a nextChange, nothing is expected to show before that time. nextTimer is the
// earliest end of a timed wait, a delayed removal or a wakeAt request.
Engine::Activity Engine::activity() const {
    using detail::WaitKind;
    Activity a;
    a.nextTimer = m_wakeAt;
    // The hook lists hold only behaviours that ran in the last pass (and removed ones, as null,
    // until pruned): the first live entry answers.
    auto live = [](const std::vector<Behaviour*>& list) {
        return std::any_of(list.begin(), list.end(), [](const Behaviour* b) { return b && !b->m_destroyed; });
    };
    a.fixedHooks = live(m_fixedUpdaters) || live(m_afterSteppers);
    a.moving = m_moving || m_tweens.activeCount() > 0 || m_input.held() ||
               !m_pendingScene.empty() || m_asyncLoad || m_removalsPending || !m_componentRemovals.empty();
    // Those on inactive objects wait for no frame: they start when activated, which is a change.
    for (const Behaviour* b : m_unstarted)
        if (b && !b->m_destroyed && !b->m_started && b->m_awoken && b->isActiveAndEnabled()) a.moving = true;
    for (const auto& d : m_delayedRemovals)
        if (d.object) a.nextTimer = std::min(a.nextTimer, d.due);
    for (const auto& t : m_tasks) {
        if (t->dead() || t->stop || t->finished) continue;
        switch (t->wait.kind) {
        case WaitKind::Seconds: a.nextTimer = std::min(a.nextTimer, t->until); break;
        // Waiting for a routine that still runs: that routine's own wait says when things happen.
        case WaitKind::Routine: a.moving |= !isRoutineRunning(t->wait.other); break;
        // Waits for a frame, a step, a frame's end or a condition name no time at which they end,
        // so frames have to keep coming.
        default: a.moving = true; break;
        }
    }
    // Bodies move only in physics steps: the frames between show nothing new of them.
    double next = m_nextChange;
    // The next step comes when the accumulator is full: with a step of 0.02 and 0.005 gathered,
    // that is 0.015 s from now.
    if (m_physics->anyBodyMoving())
        next = std::min(next, m_time.m_time + (double(m_time.m_fixedDeltaTime) - m_fixedAccumulator));
    if (!a.moving && next < std::numeric_limits<double>::infinity()) {
        a.moving = true;
        a.nextChange = next;
    }
    return a;
}

// Feeds nextTimer only, whereas changesAt feeds nextChange, which also makes activity() report
// movement. Both list the object for changeForeseen.
void Engine::wakeAt(const Object& object, double at) {
    m_changingAt.push_back(&object);
    m_wakeAt = std::min(m_wakeAt, at);
}

void Engine::passIdle(double seconds) {
    assert(!m_inFrame && "passIdle() inside a frame");
    // Written this way round so that a NaN is turned away too.
    if (!(seconds > 0)) return;
    m_time.m_time += seconds;
    m_time.m_runTime += seconds;
    m_fixedAccumulator += seconds;
    const double step = m_time.m_fixedDeltaTime;
    // These steps are counted but not run: no hooks, physics or routines. With 0.01 gathered, 1 s
    // passed and a step of 0.02, the count rises by 50 and 0.01 is left over, so the step clock
    // keeps pace with the frame clock.
    const double steps = std::floor((m_fixedAccumulator + kTimeEpsilon) / step);
    m_fixedAccumulator = std::max(0.0, m_fixedAccumulator - steps * step);
    m_time.m_fixedStepCount += std::uint64_t(steps);
    m_time.m_fixedTime = double(m_time.m_fixedStepCount - m_time.m_sceneFirstStep) * step;
}

void Engine::changesAt(const Object& object, double next) {
    m_changingAt.push_back(&object);
    m_nextChange = std::min(m_nextChange, next);
}

// Ancestors count too, because a parent that moves carries the object along.
bool Engine::changeForeseen(const Object& object) const {
    for (const Object* o = &object; o; o = o->parent()) {
        if (std::find(m_changingAt.begin(), m_changingAt.end(), o) != m_changingAt.end()) return true;
        if (const Rigidbody* body = o->get<Rigidbody>())
            if (body->simulated() && (body->velocity().lengthSquared() > 0 || body->angularVelocity() != 0)) return true;
    }
    return false;
}

void Engine::advance(double seconds) {
    // Rounds to whole frames: at 1/60 s a frame, 0.5 s gives 30 frames and 0.005 s gives none.
    int n = static_cast<int>(std::llround(seconds / double(m_config.frameTime)));
    frames(n);
}

void Engine::frames(int count) {
    for (int i = 0; i < count && !m_quitRequested; ++i) frame(m_config.frameTime);
}

// ---- removal -------------------------------------------------------------------------------------

void Engine::applyRemovals() {
    for (auto& d : m_delayedRemovals)
        if (Object* o = d.object.get(); o && m_time.time() + kTimeEpsilon >= d.due) {
            o->m_removing = true;
            m_removalsPending = true;
            d.object.reset();
        }
    std::erase_if(m_delayedRemovals, [](const DelayedRemoval& d) { return !d.object; });

    // onDestroy may ask for more removals: repeat until quiet.
    for (int round = 0; round < 64 && (m_removalsPending || !m_componentRemovals.empty()); ++round) {
        m_removalsPending = false;
        std::vector<Component*> comps;
        comps.swap(m_componentRemovals);
        for (Component* c : comps) {
            Object& o = c->object();
            // The object went in an earlier round, and destroyObject has already called this
            // component's hooks. Its memory is still there, since dead objects are erased after
            // the rounds.
            if (o.m_dead) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->m_enabledCalled) {
                    b->m_enabledCalled = false;
                    b->onDisable();
                }
                if (b->m_awoken && !b->m_destroyed) b->onDestroy();
                b->m_destroyed = true;
                m_anyDestroyed = true;
                // Comes after onDestroy(), so routines started in that hook are stopped as well.
                stopRoutinesOf(*b);
                // The component is freed a few lines below, so no list may keep its pointer. The
                // entries become null instead of being erased, which leaves the positions of the
                // others unchanged.
                for (auto* list : {&m_behaviours, &m_updaters, &m_lateUpdaters, &m_fixedUpdaters, &m_afterSteppers})
                    std::replace(list->begin(), list->end(), static_cast<Behaviour*>(b), static_cast<Behaviour*>(nullptr));
                std::replace(m_unstarted.begin(), m_unstarted.end(), static_cast<Behaviour*>(b),
                             static_cast<Behaviour*>(nullptr));
            }
            c->onRemoving();
            for (std::size_t i = 0; i < o.m_components.size(); ++i)
                if (o.m_components[i].get() == c) {
                    o.m_components.erase(o.m_components.begin() + std::ptrdiff_t(i));
                    // The types are kept side by side with the components, so the same index has
                    // to go from both.
                    o.m_componentTypes.erase(i);
                    o.touchColliders();
                    break;
                }
            componentsChanged();
        }
        // The top-most objects asked to go take their children with them.
        std::vector<Object*> tops;
        for (auto& o : m_objects) {
            if (o->m_dead || !o->m_removing) continue;
            bool ancestorGoes = false;
            for (Object* p = o->m_parent; p; p = p->m_parent)
                if (p->m_removing) ancestorGoes = true;
            if (!ancestorGoes) tops.push_back(o.get());
        }
        for (Object* o : tops) destroyObject(*o);
    }
    // Walking every list touches every object of a full board: only after something went.
    if (std::exchange(m_anyDestroyed, false)) {
        // This must come before the objects are erased: the test reads m_destroyed from behaviours
        // that those dead objects still own.
        for (auto* list : {&m_behaviours, &m_updaters, &m_lateUpdaters, &m_fixedUpdaters, &m_afterSteppers, &m_unstarted})
            std::erase_if(*list, [](Behaviour* b) { return b == nullptr || b->m_destroyed; });
        std::erase_if(m_objects, [](const std::unique_ptr<Object>& o) { return o->m_dead; });
    }
    std::erase_if(m_tasks, [](const std::unique_ptr<detail::Task>& t) { return t->dead() && !t->running; });
}

// Works in passes over the whole subtree, parents first: every onDisable, then every onDestroy,
// then routines, tweens and onRemoving, and only then the handles. While hooks run, the whole
// subtree is still in memory and its handles still resolve. The memory itself is released at the
// end of applyRemovals.
void Engine::destroyObject(Object& root) {
    std::vector<Object*> all;
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(*it);
    }
    for (Object* o : all) o->m_removing = true;
    auto behavioursOf = [](Object* o) {
        std::vector<Behaviour*> out;
        for (auto& c : o->m_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back(b);
        return out;
    };
    for (Object* o : all)
        for (Behaviour* b : behavioursOf(o))
            if (b->m_enabledCalled) {
                b->m_enabledCalled = false;
                b->onDisable();
            }
    for (Object* o : all)
        for (Behaviour* b : behavioursOf(o)) {
            if (b->m_awoken && !b->m_destroyed) b->onDestroy();
            b->m_destroyed = true;
        }
    // One pass over the routines for the whole subtree: a board of bubbles goes at once.
    std::vector<std::uint32_t> owners;
    for (Object* o : all)
        for (Behaviour* b : behavioursOf(o)) owners.push_back(b->handleId().slot);
    std::sort(owners.begin(), owners.end());
    for (auto& t : m_tasks)
        if (std::binary_search(owners.begin(), owners.end(), t->owner.slot)) {
            // The slot only narrows the search. The full handle decides, as a slot by itself does
            // not identify one behaviour. This has to happen before the handles are retired below,
            // or the lookup would no longer find the owner.
            Handled* owner = HandleTable::lookup(t->owner);
            if (owner && static_cast<Behaviour*>(owner)->m_destroyed) destroyTask(*t);
        }
    for (Object* o : all) {
        m_tweens.cancelAll(*o);
        for (auto& c : o->m_components) c->onRemoving();
    }
    if (root.m_parent) detail::eraseOne(root.m_parent->m_children, &root);
    else detail::eraseOne(m_roots, &root);
    root.m_parent = nullptr;
    for (Object* o : all) {
        // Their entries in m_behaviours are flagged destroyed and dropped before the memory goes.
        for (auto& c : o->m_components) c->retireHandle();
        o->retireHandle();
        o->m_children.clear();
        leaveLayer(*o, o->m_layer);
        o->m_dead = true;
    }
    m_anyDestroyed = true;
    componentsChanged();
}

void Engine::removeAllButPersistent() {
    for (Object* r : m_roots)
        if (!r->m_persistent) r->m_removing = true;
    m_removalsPending = true;
    applyRemovals();
    m_delayedRemovals.clear();
}

// ---- scenes --------------------------------------------------------------------------------------

void Engine::registerScene(std::string name, SceneBuilder builder) { m_sceneBuilders[std::move(name)] = std::move(builder); }

bool Engine::hasScene(const std::string& name) const { return m_sceneBuilders.count(name) > 0; }

// The scene takes the name even when no builder is registered for it; then nothing is built, and
// just the persistent objects remain.
void Engine::buildScene(const std::string& name) {
    m_scene.m_name = name;
    auto it = m_sceneBuilders.find(name);
    if (it == m_sceneBuilders.end()) {
        log("no scene named \"" + name + "\"");
        return;
    }
    BuildScope scope(*this);
    it->second(*this);
}

// Inside a frame the change is only queued, so the scene returned is still the old one until the
// frame ends. Outside a frame the new scene is built on return.
Scene& Engine::openScene(const std::string& name) {
    if (m_inFrame) {
        loadScene(name);
        return m_scene;
    }
    removeAllButPersistent();
    restartClock();
    buildScene(name);
    return m_scene;
}

// The last name asked for in a frame wins. An empty name cancels a pending change, since frame()
// takes empty to mean none.
void Engine::loadScene(const std::string& name) { m_pendingScene = name; }

// Each scene's clock starts at nought, and so does the beat of its physics steps. A level plays
// the same however long the run has gone on: the frame clock (sums of frame times) and the step
// clock (counts of steps) part by a hair with every beat, so after a long run a wait that ends on
// a step would fall on another frame than in a new engine. What outlives the scene and waits on
// the clock moves with it.
void Engine::restartClock() {
    const double frameShift = m_time.m_time, stepShift = m_time.m_fixedTime;
    // A wait due at 31.5 when the frame clock stands at 30 becomes due at 1.5, so the time left
    // stays the same. Waits begun in a step move by the step clock's reading instead.
    for (auto& t : m_tasks)
        if (t->wait.kind == detail::WaitKind::Seconds) t->until -= t->onFixedStep ? stepShift : frameShift;
    for (DelayedRemoval& d : m_delayedRemovals) d.due -= frameShift;
    m_time.m_time = 0;
    m_time.m_fixedTime = 0;
    // The step count itself runs on and only its starting point moves. The stamps of waiting
    // routines are compared with that count and would be wrong if it went back to zero.
    m_time.m_sceneFirstStep = m_time.m_fixedStepCount;
    m_fixedAccumulator = 0;
}

std::shared_ptr<const SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    m_asyncLoad = std::make_shared<SceneLoad>();
    m_asyncLoad->m_name = name;
    return m_asyncLoad;
}

// ---- log -----------------------------------------------------------------------------------------

void Engine::log(std::string line) {
    if (!m_logQuiet) std::fprintf(stderr, "%s\n", line.c_str());
    m_log.push_back(std::move(line));
    // Trims in blocks, not line by line: the 2001st line drops the oldest 1000 and leaves 1001.
    if (m_log.size() > 2000) m_log.erase(m_log.begin(), m_log.begin() + 1000);
}

void Engine::warn(std::string line) {
    // Prints only when the log is quiet, because log() does it otherwise. Either way the line
    // reaches stderr once.
    if (m_logQuiet) std::fprintf(stderr, "%s\n", line.c_str());
    log(std::move(line));
}

} // namespace platform
