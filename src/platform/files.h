#pragma once
// Reading the small text files the game takes from outside (level files, play scripts, save files)
// without trusting what the path names: a FIFO would block for ever, /dev/zero never ends and a
// directory reads as nothing. Only a regular file up to kMaxInputBytes is read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// No level file, script or save file of ours comes near this; anything larger is not one.
constexpr std::size_t kMaxInputBytes = 1 << 20;

struct FileRead {
    std::optional<std::string> text;  // the whole file, when it could be read
    std::string reason;               // why not: "not a regular file", "larger than 1 MiB", ...
    bool missing = false;             // nothing at that path at all
};

// Opens without blocking (a FIFO never stalls the caller), then reads at most `limit` bytes.
FileRead readInputFile(const std::string& path, std::size_t limit = kMaxInputBytes);

// Why `path` cannot hold a store file: "" when it is a regular file of at most `limit` bytes or does
// not exist yet (a new store is made there), else the reason. Does not open the file.
std::string storePathProblem(const std::string& path, std::size_t limit = kMaxInputBytes);

// Text from outside, safe to print on one terminal line: printable ASCII as it is, the rest as
// \n, \t, \r or \xHH (a NUL or an escape byte never reaches the terminal raw), at most `maxBytes`
// input bytes, "..." when cut.
std::string printable(std::string_view text, std::size_t maxBytes = 60);

// Text as a JSON string, quotes included: '"' and '\\' escaped, control bytes as \u00XX, UTF-8 as it is.
std::string jsonText(std::string_view text);

} // namespace platform
