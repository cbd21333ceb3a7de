/*
 * Keeps a tree of scene nodes that store only local place, angle and scale; world values are
 * worked out by walking the parent chain at each request. Changes to a transform or to components
 * stamp the object from a per-thread counter, which physics compares with what it last saw.
 * setLayer, setActive and setParent do nothing when the value stays the same, and otherwise update
 * the fields before notifying the engine, so its handlers read the new state.
 */
#include "platform/object.h"

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <mutex>
#include <algorithm>
#include <cassert>
#include <typeindex>
#include <unordered_map>

namespace platform {

Object::Object(Engine& engine, std::string name) : m_engine(&engine), m_name(std::move(name)) { touchColliders(); }

Object::~Object() {
    // Components first, while the object they point at still exists.
    m_components.clear();
    m_componentTypes.clear();
    m_engine->componentsChanged();
}

std::uint32_t Component::indexOfType(const std::type_info& type) {
    // One numbering for the whole process: the index of a type is kept in a function-wide constant.
    static std::mutex guard;
    static std::unordered_map<std::type_index, std::uint32_t> indices;
    const std::lock_guard<std::mutex> lock(guard);
    // Numbers start at 1 because 0 in Component::m_typeIndex means not asked yet. The size is read
    // before the insertion: the first type gets 1, the second 2, and a known type keeps its
    // number.
    return indices.try_emplace(std::type_index(type), static_cast<std::uint32_t>(indices.size() + 1)).first->second;
}

void Object::setLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    if (m_layer == layer) return;
    // Makes physics' summary of the layers in use out of date and keeps the next step from being
    // skipped.
    ++s_layerCounter;
    const int old = m_layer;
    m_layer = layer;
    if (!m_dead) m_engine->layerChanged(*this, old);
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

// The engine hears only of a change in the effective state: under an inactive parent the flag
// flips, but was and now are both false.
void Object::setActive(bool active) {
    if (m_activeSelf == active) return;
    bool was = activeInHierarchy();
    m_activeSelf = active;
    bool now = activeInHierarchy();
    if (was != now) m_engine->hierarchyActiveChanged(*this, now);
}

bool Object::isDescendantOf(const Object* ancestor) const {
    for (const Object* o = m_parent; o; o = o->m_parent)
        if (o == ancestor) return true;
    return false;
}

void Object::setParent(Object* parent, bool keepWorld) {
    if (parent == m_parent) return;
    // A cycle would make every walk up the parent chain endless.
    assert(parent != this && !(parent && parent->isDescendantOf(this)) && "an object cannot be its own ancestor");
    // World values must be read before the links change, since they depend on the old chain.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = activeInHierarchy();
    Object* old = m_parent;
    if (old) detail::eraseOne(old->m_children, this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    m_engine->rootsChanged(*this, old);
    if (!parent)
        for (auto& c : m_components)
            if (auto* b = detail::componentAs<Behaviour>(c.get()); b && b->m_updatesPaused == Behaviour::kPausedWhileParented)
                b->resumeUpdates();
    // Stamps the move even when keepWorld is false, as the new chain alone can change the world
    // place.
    touchTransform();
    // Makes physics re-index the subtree; otherwise an object that became a root could be taken
    // for one that merely moved.
    if (m_watched) m_reparented = true;
    if (keepWorld) {
        // The fields are written directly because the stamp above already covers them. For
        // example, world angle 90 under a parent at 30 gives local 60, and world scale 3 under 2
        // gives 1.5; a zero parent scale gives 0 instead of a division by zero.
        if (parent) {
            m_localPosition = parent->inverseTransformPoint(worldPos);
            m_localRotation = worldRot - parent->rotation();
            Vec3 ps = parent->lossyScale();
            m_localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) m_engine->hierarchyActiveChanged(*this, nowActive);
}

int Object::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_engine->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::setSiblingIndex(int index) {
    if (!m_parent) return;  // root order is creation order
    auto& list = m_parent->m_children;
    // The index counts the list without this object: moving A to 2 in [A, B, C] gives [B, C, A].
    // Clamping lets setAsLastSibling pass a huge index.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    m_engine->treeChanged();
}

void Object::setAsLastSibling() { setSiblingIndex(1 << 30); }
void Object::setAsFirstSibling() { setSiblingIndex(0); }

// Takes the first child matching each part and never backtracks: with two children named A, "A/B"
// fails if only the second holds B. An empty path gives nullptr.
Object* Object::find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Object* next = nullptr;
        for (Object* c : at->m_children)
            if (c->m_name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Object*>(at);
}

// Scales, rotates, then translates at each level, going up. Local (1, 0) with scale 2, angle 90
// and position (5, 0) becomes (2, 0), (0, 2), then (5, 2).
Vec3 Object::transformPoint(Vec3 local) const {
    Vec2 xy = rotated({local.x * m_localScale.x, local.y * m_localScale.y}, m_localRotation);
    Vec3 q{m_localPosition.x + xy.x, m_localPosition.y + xy.y, m_localPosition.z + local.z * m_localScale.z};
    return m_parent ? m_parent->transformPoint(q) : q;
}

// Undoes transformPoint in reverse, outermost ancestor first. An axis scaled to zero cannot be
// undone and yields 0.
Vec3 Object::inverseTransformPoint(Vec3 world) const {
    Vec3 q = m_parent ? m_parent->inverseTransformPoint(world) : world;
    Vec2 d = rotated({q.x - m_localPosition.x, q.y - m_localPosition.y}, -m_localRotation);
    auto inv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {inv(d.x, m_localScale.x), inv(d.y, m_localScale.y), inv(q.z - m_localPosition.z, m_localScale.z)};
}

Vec3 Object::position() const { return m_parent ? m_parent->transformPoint(m_localPosition) : m_localPosition; }

void Object::setPosition(Vec3 world) { setLocalPosition(m_parent ? m_parent->inverseTransformPoint(world) : world); }

// The sum is not wrapped: 270 under 180 gives 450.
float Object::rotation() const {
    float r = 0;
    for (const Object* o = this; o; o = o->m_parent) r += o->m_localRotation;
    return r;
}

void Object::setRotation(float worldDegrees) {
    setLocalRotation(worldDegrees - (m_parent ? m_parent->rotation() : 0.0f));
}

// Taking the latest stamp up the chain lets a parent move without touching its children: own stamp
// 5 under a parent's 9 gives 9.
std::uint64_t Object::transformChangedAt() const {
    std::uint64_t at = 0;
    for (const Object* o = this; o; o = o->m_parent) at = std::max(at, o->m_transformChangedAt);
    return at;
}

Vec3 Object::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Object* o = this; o; o = o->m_parent) s = scaled(s, o->m_localScale);
    return s;
}

void Object::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_object = this;
    m_components.push_back(std::move(component));
    // Must stay at the same position as the component, since get() finds the index here and reads
    // m_components with it.
    m_componentTypes.push_back(c->typeIndex());
    touchColliders();
    m_engine->componentsChanged();
    if (auto* b = detail::componentAs<Behaviour>(c)) m_engine->behaviourAdded(*b);
    else c->onAttached();
}

void Object::queueMoved() {
    // Physics clears the flag when it handles the move, so repeated moves in between queue one
    // entry.
    if (m_queued) return;
    m_queued = true;
    m_engine->physics().objectMoved(*this);
}

void Object::removeComponent(Component& component) { m_engine->removeComponent(component); }

bool Object::sendMessage(std::string_view message) {
    bool handled = false;
    // Targets are gathered first because a handler may add components and reallocate the list; Ref
    // and the check below drop those that went meanwhile.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : m_components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.push_back(ref(b));
    // onMessage stands left of the ||, so later behaviours still get the message after one has
    // handled it.
    for (auto& t : targets)
        if (Behaviour* b = t.get(); b && !b->m_destroyed) handled = b->onMessage(message) || handled;
    return handled;
}

} // namespace platform
