#pragma once
// Handles to scene objects and components that read as none once their target is removed.
//
// Every object and component gets a slot in its thread's table (a thread runs one engine at a time); a Ref holds the slot index and
// the generation it saw. Removing the target bumps the generation, so every Ref to it (in a list,
// a cell's field or a class-wide field) reads as none from then on, and a reused slot never
// resurrects an old handle.
#include <cassert>
#include <cstddef>
#include <type_traits>
#include <cstdint>
#include <iterator>
#include <vector>

namespace platform {

class Handled;

struct HandleId {
    std::uint32_t slot = 0;  // 0 is none
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

// The slot table. Only the engine adds and retires entries.
class HandleTable {
public:
    static HandleId add(Handled* target);
    static void retire(HandleId id);
    static Handled* lookup(HandleId id) {
        auto& t = entries();
        if (id.slot == 0 || id.slot >= t.size()) return nullptr;
        const Entry& e = t[id.slot];
        return e.generation == id.generation ? e.target : nullptr;
    }
    static std::size_t liveCount();

private:
    struct Entry {
        Handled* target = nullptr;
        std::uint32_t generation = 1;
    };
    // Inline: every Ref read goes through here, thousands of times in a sweep of the board.
    static std::vector<Entry>& entries() {
        thread_local std::vector<Entry> table(1);  // slot 0 stays empty: it is "none"
        return table;
    }
    static std::vector<std::uint32_t>& freeSlots();
};

// Base of everything a Ref can point at.
class Handled {
public:
    Handled() : m_handle(HandleTable::add(this)) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { HandleTable::retire(m_handle); }
    HandleId handleId() const { return m_handle; }

protected:
    // Makes every handle to this read as none while the memory still exists (removal applied).
    void retireHandle() {
        HandleTable::retire(m_handle);
        m_handle = {};
    }

private:
    HandleId m_handle;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* target) : m_id(target ? static_cast<const Handled*>(target)->handleId() : HandleId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_id(other.id()) {}

    // The target, or nullptr once it has been removed.
    T* get() const {
        Handled* h = HandleTable::lookup(m_id);
        return h ? static_cast<T*>(h) : nullptr;
    }
    T* operator->() const {
        T* t = get();
        assert(t && "Ref used after its target was removed");
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return m_id == o.m_id; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool is(const T* target) const { return target && get() == target; }
    void reset() { m_id = {}; }
    HandleId id() const { return m_id; }

    // A handle of a more derived type, or none if the target is not one.
    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    HandleId m_id;
};

template <class T> Ref<T> ref(T* target) { return Ref<T>(target); }
template <class T> Ref<T> ref(T& target) { return Ref<T>(&target); }

// Visits the live entries of a list of handles, skipping removed ones:
//     for (ball* b : platform::live(nearBalls)) ...
template <class T> class LiveView {
public:
    using Inner = typename std::vector<Ref<T>>::const_iterator;
    class iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;
        iterator(Inner at, Inner end) : m_at(at), m_end(end) { skip(); }
        T* operator*() const { return m_at->get(); }
        iterator& operator++() {
            ++m_at;
            skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return m_at == o.m_at; }

    private:
        void skip() {
            while (m_at != m_end && !m_at->get()) ++m_at;
        }
        Inner m_at, m_end;
    };
    explicit LiveView(const std::vector<Ref<T>>& list) : m_list(list) {}
    iterator begin() const { return {m_list.begin(), m_list.end()}; }
    iterator end() const { return {m_list.end(), m_list.end()}; }
    std::size_t count() const {
        std::size_t n = 0;
        for (auto& r : m_list) n += r.get() != nullptr;
        return n;
    }
    bool empty() const { return begin() == end(); }
    // A copy of the live targets, safe to walk while the list itself changes.
    std::vector<T*> snapshot() const {
        std::vector<T*> out;
        out.reserve(m_list.size());
        for (T* t : *this) out.push_back(t);
        return out;
    }

private:
    const std::vector<Ref<T>>& m_list;
};

template <class T> LiveView<T> live(const std::vector<Ref<T>>& list) { return LiveView<T>(list); }

// Index of the first entry equal to target (live or not), or -1.
template <class T> int indexOf(const std::vector<Ref<T>>& list, const T* target) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].is(target)) return static_cast<int>(i);
    return -1;
}
template <class T> bool contains(const std::vector<Ref<T>>& list, const T* target) {
    return indexOf(list, target) >= 0;
}

} // namespace platform
