#pragma once
// Events with subscribe and unsubscribe. Handlers run in subscription order; a handler may
// unsubscribe itself or others while the event is being raised.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

struct Subscription {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

template <class... Args> class Event {
public:
    Subscription subscribe(std::function<void(Args...)> handler) {
        m_handlers.push_back({++m_next, std::move(handler)});
        return {m_next};
    }
    void unsubscribe(Subscription s) {
        for (auto& h : m_handlers)
            if (h.id == s.value) h.id = 0;
    }
    void clear() {
        for (auto& h : m_handlers) h.id = 0;
    }
    void operator()(Args... args) { raise(args...); }
    void raise(Args... args) {
        ++m_depth;
        // Index loop: handlers subscribed meanwhile are not called this time.
        for (std::size_t i = 0, n = m_handlers.size(); i < n; ++i)
            if (m_handlers[i].id) {
                auto handler = m_handlers[i].fn;  // a copy: the handler may unsubscribe itself
                handler(args...);
            }
        if (--m_depth == 0) std::erase_if(m_handlers, [](const Entry& e) { return e.id == 0; });
    }
    std::size_t count() const {
        std::size_t n = 0;
        for (auto& h : m_handlers) n += h.id != 0;
        return n;
    }

private:
    struct Entry {
        std::uint64_t id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> m_handlers;
    std::uint64_t m_next = 0;
    int m_depth = 0;
};

} // namespace platform
