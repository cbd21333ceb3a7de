/*
 * Turns outside files and text into checked or printable strings. readInputFile opens first and
 * then judges the open descriptor, so its kind and size checks concern the same file it goes on to
 * read. storePathProblem applies the same two checks by path alone, with the same wording.
 * Failures come back as a reason in words, not as exceptions. The two text functions work byte by
 * byte and share no state with the file functions.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Only an exact multiple of 1048576 is given in MiB: 2097152 becomes "2 MiB", 1500000 stays
// "1500000 bytes".
std::string sizeLimitText(std::size_t limit) {
    if (limit % (1 << 20) == 0) return std::to_string(limit >> 20) + " MiB";
    return std::to_string(limit) + " bytes";
}

std::string kindProblem(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    return {};
}

} // namespace

FileRead readInputFile(const std::string& path, std::size_t limit) {
    FileRead out;
    // O_NONBLOCK has to be set at the open itself, since opening a FIFO for reading would
    // otherwise wait for a writer before fstat could reject it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out.missing = errno == ENOENT;
        out.reason = out.missing ? "no such file" : std::string("cannot be read: ") + std::strerror(errno);
        return out;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        out.reason = std::string("cannot be read: ") + std::strerror(errno);
    } else if (std::string kind = kindProblem(info); !kind.empty()) {
        out.reason = kind;
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        out.reason = "larger than " + sizeLimitText(limit);
    } else {
        // The size may change while we read: never take more than the limit.
        std::string text;
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.reason = std::string("cannot be read: ") + std::strerror(errno);
                break;
            }
            if (n == 0) {
                // The text is handed over only at end of file, so a failed read never exposes a
                // partial one. An empty file gives an empty string, not an unset optional.
                out.text = std::move(text);
                break;
            }
            text.append(buffer, static_cast<std::size_t>(n));
            // Checked after the append, so the buffer may pass the limit by up to one 64 KiB chunk
            // before it is dropped.
            if (text.size() > limit) {
                out.reason = "larger than " + sizeLimitText(limit);
                break;
            }
        }
    }
    ::close(fd);
    return out;
}

std::string storePathProblem(const std::string& path, std::size_t limit) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    if (std::string kind = kindProblem(info); !kind.empty()) return kind;
    if (static_cast<std::size_t>(info.st_size) > limit) return "larger than " + sizeLimitText(limit);
    return {};
}

std::string printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    const bool cut = text.size() > maxBytes;
    if (cut) text = text.substr(0, maxBytes);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A backslash is doubled so that an escape made here can't be confused with the same
        // characters in the input.
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else if (c >= 0x20 && c < 0x7f) out += ch;
        else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            // High half first: byte 0x1b gives digits 1 and 11, printed as \x1b.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (cut) out += "...";
    return out;
}

std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Six characters and the terminating NUL fit in eight. The unsigned test above keeps
            // UTF-8 bytes, negative where char is signed, out of this branch.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace platform
