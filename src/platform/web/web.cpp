#include "platform/web/web.h"

#include <emscripten.h>

namespace platform::web {

// The JavaScript halves live in the page's pre.js (Module.keepFiles, Module.showGoodbye), which
// knows the folder mounted on IndexedDB.
void keepFiles() {
    EM_ASM({
        if (Module.keepFiles) Module.keepFiles();
    });
}

void showGoodbye() {
    EM_ASM({
        if (Module.showGoodbye) Module.showGoodbye();
    });
}

bool openAddress(const std::string& address) {
    // With "noopener" the browser hands back no window, opened or not: only a throw is a failure.
    return EM_ASM_INT({
        try {
            window.open(UTF8ToString($0), '_blank', 'noopener');
            return 1;
        } catch (e) {
            return 0;
        }
    }, address.c_str()) != 0;
}

} // namespace platform::web
