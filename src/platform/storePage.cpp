#include "platform/storePage.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform {

std::vector<std::string> storePageCommand(const std::string& address) { return {"xdg-open", address}; }

bool openStorePage(const std::string& address) {
    if (address.empty()) return false;
#ifdef __EMSCRIPTEN__
    // A page starts no programs: the browser opens the address itself.
    return web::openAddress(address);
#else
    const std::vector<std::string> command = storePageCommand(address);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // Forked twice: the opener is adopted by init, so the game never waits for the browser and
    // leaves no zombie behind.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (fork() == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

} // namespace platform
