/*
 * Copies the player's store out to a text file, or reads such a file back into the store, one
 * direction per run; export wins if both paths are set. Both directions open the store with the
 * same log callback, which raises a shared flag when the store reports something. That flag is
 * tested before the store's contents are used.
 */
#include "app/saveCommand.h"

#include "app/arguments.h"
#include "platform/files.h"
#include "platform/store.h"
#include "tools/SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace app {

int saveCommand(const Arguments& arguments) {
    const std::string& exportPath = arguments.exportSave;
    const std::string& importPath = arguments.importSave;
    std::string storePath = arguments.has("--store") ? arguments.engine.storePath : std::string();
    if (storePath.empty()) storePath = platform::Store::defaultPath();
    bool storeTrouble = false;
    // Any line the store logs counts as trouble, whatever it says. The lambda refers to locals, so
    // it must not outlive this call.
    auto log = [&](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        storeTrouble = true;
    };

    if (!exportPath.empty()) {
        const platform::Store store(storePath, log);
        if (storeTrouble) return 1;  // an export of a store we could not read would be a wrong copy
        const std::string text = tools::exportSave(store);
        const std::string shown = platform::printable(exportPath, 200);
        FILE* out = std::fopen(exportPath.c_str(), "wb");
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", shown.c_str(), std::strerror(errno));
            return 1;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        // Buffered bytes may fail to reach the disk only at the close, so both results count.
        // fclose stands first in the condition so that the file is closed after a short write too.
        if (std::fclose(out) != 0 || !written) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", shown.c_str(), std::strerror(errno));
            return 1;
        }
        std::printf("%zu values from %s written to %s\n", store.entries().size(), platform::printable(storePath, 200).c_str(), shown.c_str());
        return 0;
    }

    const std::string shown = platform::printable(importPath, 200);
    const platform::FileRead file = platform::readInputFile(importPath);
    if (!file.text) {
        std::fprintf(stderr, "%s: %s\n", shown.c_str(), file.reason.c_str());
        return 1;
    }
    platform::Store store(storePath, log);
    if (storeTrouble) return 1;
    const tools::SaveCheck check = tools::importSave(*file.text, store);
    if (!check.ok) {
        std::fprintf(stderr, "%s:%s\n", shown.c_str(), check.error.c_str());
        std::fprintf(stderr, "nothing imported: %s is as it was\n", platform::printable(storePath, 200).c_str());
        return 1;
    }
    // Asked again because the store may have logged something during the import.
    if (storeTrouble || !store.saving()) return 1;
    std::printf("%d values from %s imported into %s\n", check.values, shown.c_str(), platform::printable(storePath, 200).c_str());
    return 0;
}

} // namespace app
