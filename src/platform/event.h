#pragma once
// Events with subscribe and unsubscribe. Handlers run in subscription order; a handler may
// unsubscribe itself or others while the event is being raised. An unsubscribed handler, and
// what it holds, is gone at once (while the event is raised: when the raise ends), so a class-wide
// event that is seldom raised does not fill up with the handlers of every scene that came and went.
//
// A subscriber to an event that outlives it (a class-wide event, the engine's adverts) holds a
// Connection from connect(): the subscription ends when the holder goes, so nothing clears another
// class's handlers and no handler of a removed behaviour is ever called.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

struct Subscription {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Connection;

template <class... Args> class Event {
public:
    // The subscription as a Connection, which ends it when the Connection goes or is ended.
    [[nodiscard]] Connection connect(std::function<void(Args...)> handler);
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

// One subscription, ended when this goes. The event must outlive it (or the connection be ended first).
class Connection {
public:
    Connection() = default;
    template <class... Args>
    Connection(Event<Args...>& event, Subscription subscription)
        : m_end([&event, subscription] { event.unsubscribe(subscription); }) {}
    Connection(Connection&& other) noexcept : m_end(std::move(other.m_end)) { other.m_end = nullptr; }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            end();
            m_end = std::move(other.m_end);
            other.m_end = nullptr;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { end(); }
    void end() {
        if (!m_end) return;
        const std::function<void()> unsubscribe = std::move(m_end);
        m_end = nullptr;
        unsubscribe();
    }
    explicit operator bool() const { return bool(m_end); }

private:
    std::function<void()> m_end;
};

template <class... Args> Connection Event<Args...>::connect(std::function<void(Args...)> handler) {
    return Connection(*this, subscribe(std::move(handler)));
}

} // namespace platform
