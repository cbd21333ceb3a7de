/*
 * Hands out handles made of a slot and a generation; retire() raises the generation, so old
 * handles no longer match once add() reuses the slot.
 */
#include "platform/ref.h"

namespace platform {

std::vector<std::uint32_t>& HandleTable::freeSlots() {
    thread_local std::vector<std::uint32_t> slots;
    return slots;
}

HandleId HandleTable::add(Handled* target) {
    auto& t = entries();
    std::uint32_t slot;
    if (!freeSlots().empty()) {
        slot = freeSlots().back();
        freeSlots().pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.size());
        t.push_back({});
    }
    t[slot].target = target;
    return {slot, t[slot].generation};
}

void HandleTable::retire(HandleId id) {
    auto& t = entries();
    // A second retire of the same id fails the generation test, so a slot never enters this
    // thread's free list twice.
    if (id.slot == 0 || id.slot >= t.size() || t[id.slot].generation != id.generation) return;
    t[id.slot].target = nullptr;
    ++t[id.slot].generation;
    freeSlots().push_back(id.slot);
}

std::size_t HandleTable::liveCount() {
    std::size_t n = 0;
    for (auto& e : entries()) n += e.target != nullptr;
    return n;
}

} // namespace platform
