#pragma once
// Events with subscribe and unsubscribe. Handlers run in subscription order; a handler may
// unsubscribe itself or others while the event is being raised. An unsubscribed handler, and
// what it holds, is gone at once (while the event is raised: when the raise ends), so a class-wide
// event that is seldom raised does not fill up with the handlers of every scene that came and went.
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
        dropUnsubscribed();
    }
    void clear() {
        for (auto& h : m_handlers) h.id = 0;
        dropUnsubscribed();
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
        --m_depth;
        dropUnsubscribed();
    }
    std::size_t count() const {
        std::size_t n = 0;
        for (auto& h : m_handlers) n += h.id != 0;
        return n;
    }

    // Handlers kept, the unsubscribed ones a raise has yet to drop included.
    std::size_t held() const { return m_handlers.size(); }

private:
    // Not while raising: the loop there walks the list by index.
    void dropUnsubscribed() {
        if (m_depth == 0) std::erase_if(m_handlers, [](const Entry& e) { return e.id == 0; });
    }
    struct Entry {
        std::uint64_t id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> m_handlers;
    std::uint64_t m_next = 0;
    int m_depth = 0;
};

} // namespace platform
