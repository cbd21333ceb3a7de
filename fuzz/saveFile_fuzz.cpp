// Any bytes as a save file: the import refuses what the game could not have stored, with a message
// safe to print, and leaves the store as it was; what it takes exports to a text that imports
// again to the same values and exports to the same text.
#include "platform/store.h"
#include "tools/SaveFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::Store store(":memory:");
    store.setInt("Gems", 7);
    const tools::SaveCheck check = tools::importSave(text, store);
    if (!check.ok) {
        require(store.entries().size() == 1 && store.getInt("Gems") == 7);
        require(!check.error.empty() && check.error.size() < 400);
        for (const char c : check.error) require(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f);
        return 0;
    }
    const std::string exported = tools::exportSave(store);
    platform::Store again(":memory:");
    const tools::SaveCheck second = tools::importSave(exported, again);
    require(second.ok);
    require(again.entries().size() == store.entries().size());
    require(tools::exportSave(again) == exported);
    return 0;
}
