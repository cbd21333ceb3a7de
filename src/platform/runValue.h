#pragma once
// Class-wide values that live for a run (a score, the level read, a flag the map sets once).
//
// Such a value is a `static thread_local` field, defined in its class's .cpp file, that enrols
// itself with runValue() in its initializer (out of the class, where the field can be named):
//
//     class mainscript { ... static thread_local int score; ... };                         // .h
//     thread_local int mainscript::score = platform::runValue<int>(0, []() -> auto& { return score; });
//
// A new Engine sets every value enrolled on its thread back to its start value, so one engine is
// one run: nothing resets another class's fields by hand, and a test, the bot or the editor can
// play game after game without the last one leaking into the next. Thread-local, because each
// worker of the bot plays its own run on its own engine at the same time as the others; a value
// enrols on a thread the first time that thread touches it (until then it holds its start).
// `grep runValue(` lists every one.
//
// Instance pointers count too: a new engine starts with none, never with a behaviour of the last.
// Class-wide events are not values: their subscribers hold a Connection (event.h), which ends
// with them.
#include <cstddef>
#include <functional>
#include <utility>

namespace platform {

class RunValues {
public:
    // Every value enrolled on this thread back to its start. The engine calls it when it is made.
    static void resetAll();
    // Values enrolled on this thread so far.
    static std::size_t count();
    static void enrol(std::function<void()> reset);
};

// Enrols the value `field()` names with its start value and returns that value, for the field's
// initializer. `field` is called only at a reset, once the field exists.
template <class T, class Field> T runValue(T start, Field field) {
    RunValues::enrol([field, start] { field() = start; });
    return start;
}
// The same for a value that starts as T{} and may not be copied (it holds what it owns).
template <class T, class Field> T runValue(Field field) {
    RunValues::enrol([field] { field() = T{}; });
    return T{};
}

} // namespace platform
