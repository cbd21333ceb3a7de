#pragma once
// Scene objects: name, tag, layer, active flag, ordered children, a transform through the parent
// chain and components by type.
//
// The engine owns every object and its components. Game code keeps them only through Ref<> across
// frames; a raw pointer is fine for the length of one callback. Removal is asked with
// Engine::remove() and applied at the end of the frame step, so an object asked to go is still
// whole until then.
#include "platform/math.h"
#include "platform/ref.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class Engine;
class Object;
class Behaviour;
class Rigidbody;
struct PhysicsWorld;

// Something attached to an object: a behaviour, a sprite, a collider, a widget...
class Component : public Handled {
public:
    ~Component() override = default;
    Object& object() const { return *m_object; }
    Engine& engine() const;
    // A small number for the component's dynamic type, the same for every component of that type.
    std::uint32_t typeIndex() const {
        if (!m_typeIndex) m_typeIndex = indexOfType(typeid(*this));
        return m_typeIndex;
    }
    template <class T> static std::uint32_t typeIndexOf() {
        static const std::uint32_t index = indexOfType(typeid(T));
        return index;
    }

protected:
    Component() = default;
    // Engine-side notifications for built-in components (physics, rendering): the object was
    // activated or deactivated in the hierarchy, or is being removed.
    virtual void onAttached() {}
    virtual void onHierarchyActive(bool /*active*/) {}
    virtual void onRemoving() {}

private:
    friend class Object;
    friend class Engine;
    static std::uint32_t indexOfType(const std::type_info& type);
    Object* m_object = nullptr;
    mutable std::uint32_t m_typeIndex = 0;  // 0 until first asked
};

namespace detail {
// Takes an object out of a list of children or roots, where it appears once. The search starts
// at the end: a board is swept from its newest bubbles, so each is found at once and nothing moves.
inline void eraseOne(std::vector<Object*>& list, const Object* object) {
    if (auto it = std::find(list.rbegin(), list.rend(), object); it != list.rend()) list.erase(std::next(it).base());
}
// The component as a T, or nullptr. Components are looked up by type all the time and
// dynamic_cast compares type names to answer, so the answer is kept per T and dynamic type: after
// the first look, a lookup reads one entry of a small table. Per thread, as the engines that
// look (type indices are the same on every thread).
template <class T> inline thread_local std::vector<std::int8_t> knownAs;  // by type index: 0 not looked at, 1 a T, -1 not
template <class T> [[gnu::noinline]] bool learnIsA(std::uint32_t typeIndex, Component* c) {
    std::vector<std::int8_t>& known = knownAs<T>;
    if (typeIndex >= known.size()) known.resize(typeIndex + 1, 0);
    known[typeIndex] = dynamic_cast<T*>(c) ? 1 : -1;
    return known[typeIndex] > 0;
}
// The table read is kept small enough to be inlined into every lookup; learning stays out of line.
template <class T> inline bool isA(std::uint32_t typeIndex, Component* c) {
    const std::vector<std::int8_t>& known = knownAs<T>;
    if (typeIndex < known.size() && known[typeIndex]) return known[typeIndex] > 0;
    return learnIsA<T>(typeIndex, c);
}
template <class T> T* componentAs(Component* c) {
    if constexpr (!std::is_base_of_v<Component, T>) return dynamic_cast<T*>(c);
    else return isA<T>(c->typeIndex(), c) ? static_cast<T*>(c) : nullptr;
}
// An object's component type indices, in step with its components. The first few sit in the
// object itself: a lookup by type then reads no other memory than the object's until it finds the
// component, which matters on walks over a whole board of bubbles.
class TypeIndices {
public:
    std::size_t size() const { return m_size; }
    std::uint32_t operator[](std::size_t i) const { return i < kInline ? m_inline[i] : m_more[i - kInline]; }
    void push_back(std::uint32_t type) {
        if (m_size < kInline) m_inline[m_size] = type;
        else m_more.push_back(type);
        ++m_size;
    }
    void erase(std::size_t at) {
        for (std::size_t i = at; i + 1 < m_size; ++i) set(i, (*this)[i + 1]);
        --m_size;
        if (m_size >= kInline) m_more.pop_back();
    }
    void clear() {
        m_size = 0;
        m_more.clear();
    }

private:
    static constexpr std::size_t kInline = 10;
    void set(std::size_t i, std::uint32_t type) {
        if (i < kInline) m_inline[i] = type;
        else m_more[i - kInline] = type;
    }
    std::uint32_t m_inline[kInline] = {};
    std::uint32_t m_size = 0;
    std::vector<std::uint32_t> m_more;
};
} // namespace detail

class alignas(64) Object final : public Handled {
public:
    ~Object() override;

    Engine& engine() const { return *m_engine; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool hasTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);

    // Active flag of its own, and whether it and every ancestor are active.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Asked to be removed at the end of this frame step (still whole until then).
    bool removing() const { return m_removing; }

    // Hierarchy. Parent is none for a root object.
    Object* parent() const { return m_parent; }
    // Moves the object under a new parent (nullptr: a root). keepWorld keeps its world place.
    void setParent(Object* parent, bool keepWorld = true);
    std::size_t childCount() const { return m_children.size(); }
    Object* child(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    const std::vector<Object*>& children() const { return m_children; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // A descendant by name path relative to this object ("BoosterPanel/Booster_Panel"), active or not.
    Object* find(std::string_view path) const;
    bool isDescendantOf(const Object* ancestor) const;

    // Transform. Rotation is the angle about the screen axis in degrees, counter-clockwise.
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p) {
        m_localPosition = p;
        touchTransform();
    }
    float localRotation() const { return m_localRotation; }
    void setLocalRotation(float degrees) {
        m_localRotation = degrees;
        touchTransform();
    }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) {
        m_localScale = s;
        touchTransform();
    }
    void setLocalScale(float s) { setLocalScale(Vec3{s, s, s}); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    void setPosition(Vec2 world) { setPosition(Vec3{world, position().z}); }
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }
    // Local point of this object to world, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // A direction of this object (no scale, no translation) to world.
    Vec2 transformDirection(Vec2 local) const { return rotated(local, rotation()); }
    Vec2 up() const { return transformDirection({0, 1}); }
    Vec2 right() const { return transformDirection({1, 0}); }

    // When the world transform last changed: the latest change of this object's or an ancestor's
    // local transform or parent, on a process-wide counter. Physics compares it with the counter's
    // value at its last look to move only the colliders that need it.
    std::uint64_t transformChangedAt() const;
    static std::uint64_t transformCounter() { return s_transformCounter; }
    // Counts layer changes of every object, so that physics can tell when its summary of the
    // layers in use is out of date.
    static std::uint64_t layerCounter() { return s_layerCounter; }
    // When a component was last added or taken away, or one of its colliders came into the world,
    // left it or changed its shape, offset or body: a value no other object has had, so a summary
    // kept with it stays right while both this and transformChangedAt() stay the same.
    std::uint64_t collidersChangedAt() const { return m_collidersChangedAt; }

    // Components. add() runs the behaviour's creation hooks at once, or at the end of the template
    // or scene being built when called from inside one (so its fields are set first).
    template <class T, class... Args> T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        static_cast<Component&>(c).m_typeIndex = Component::typeIndexOf<T>();
        attach(std::move(owned));
        return c;
    }
    template <class T> T* get() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            // The object's own list of type indices: one short read per component, and only the
            // component asked for is touched.
            for (std::size_t i = 0; i < m_componentTypes.size(); ++i)
                if (isA<T>(i)) return static_cast<T*>(m_components[i].get());
            return nullptr;
        } else {
            for (auto& c : m_components)
                if (auto* t = detail::componentAs<T>(c.get())) return t;
            return nullptr;
        }
    }
    // The first component of each of several types, as get<T>() would find each, in one walk.
    template <class... T> void getEach(T*&... out) const {
        static_assert((std::is_base_of_v<Component, T> && ...));
        ((out = nullptr), ...);
        for (std::size_t i = 0; i < m_componentTypes.size(); ++i) {
            ((out = !out && isA<T>(i) ? static_cast<T*>(m_components[i].get()) : out), ...);
        }
    }
    template <class T> T& getOrAdd() {
        if (T* t = get<T>()) return *t;
        return add<T>();
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // First component of type T on this object or a descendant, depth first in sibling order.
    template <class T> T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return firstBelow<T>(includeInactive);
    }
    template <class T> void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        allBelow<T>(out, includeInactive);
    }
    template <class T> T* getInParent() const {
        for (const Object* o = this; o; o = o->m_parent)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    // Removes a component at the end of the frame step.
    void removeComponent(Component& component);
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Delivers a named message ("DestroyGridFireBall", "PlayAnim") to every behaviour of this
    // object that answers it. Returns whether any did.
    bool sendMessage(std::string_view message);

private:
    friend class Engine;
    friend class Rigidbody;
    friend class Collider;
    friend struct PhysicsWorld;
    // Whether component i is a T, read from the type index; the component is looked at only
    // the first time its type meets T.
    template <class T> bool isA(std::size_t i) const {
        const std::uint32_t type = m_componentTypes[i];
        const std::vector<std::int8_t>& known = detail::knownAs<T>;
        if (type < known.size() && known[type]) return known[type] > 0;
        return detail::learnIsA<T>(type, m_components[i].get());
    }
    // The walks below an object known to be active (or with inactive ones wanted): a child is
    // active in the hierarchy exactly when its own flag is on.
    template <class T> T* firstBelow(bool includeInactive) const {
        if (T* t = get<T>()) return t;
        for (Object* c : m_children)
            if (includeInactive || c->m_activeSelf)
                if (T* t = c->firstBelow<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void allBelow(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : m_components)
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
        for (Object* c : m_children)
            if (includeInactive || c->m_activeSelf) c->allBelow<T>(out, includeInactive);
    }
    Object(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> component);
    void touchColliders() { m_collidersChangedAt = ++s_collidersCounter; }
    void touchTransform() {
        m_transformChangedAt = ++s_transformCounter;
        if (m_watched) queueMoved();
    }
    // Tells physics, once until it has looked, that this object moved: it holds or carries a
    // collider that physics keeps outside the simulation and places by itself.
    void queueMoved();

    // The fields a walk over a whole board reads first (is it going, has it moved, have its
    // colliders changed) share the object's first cache line; the transform and the tag the next.
    Object* m_parent = nullptr;
    std::uint64_t m_transformChangedAt = 0;
    std::uint64_t m_collidersChangedAt = 0;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_removing = false;
    bool m_persistent = false;
    bool m_dead = false;
    bool m_watched = false;  // physics wants to hear of moves (kept by physics)
    bool m_queued = false;   // a move is waiting for physics to look
    bool m_reparented = false;  // and it changed parent meanwhile
    std::uint32_t m_layerSlot = 0;  // in the engine's list of its layer
    Rigidbody* m_rigidbody = nullptr;  // its Rigidbody, kept by physics: colliders ask for it often
    Vec3 m_localPosition;
    float m_localRotation = 0;
    Vec3 m_localScale{1, 1, 1};
    std::string m_tag = "Untagged";
    std::vector<std::unique_ptr<Component>> m_components;
    detail::TypeIndices m_componentTypes;
    std::vector<Object*> m_children;
    Engine* m_engine;
    std::string m_name;
    // Per thread, as the objects they count: each thread runs its own engine.
    static inline thread_local std::uint64_t s_transformCounter = 0;
    static inline thread_local std::uint64_t s_layerCounter = 0;
    static inline thread_local std::uint64_t s_collidersCounter = 0;
};

} // namespace platform
