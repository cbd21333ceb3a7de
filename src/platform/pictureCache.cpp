/*
 * Saves painted images and sound clips as a 32-byte header followed by raw data, and gives them
 * back only when header, file size and checksum agree. programIdentity() decides the folder and
 * goes into picture keys and the clips header, so a rebuilt program misses the old files. File
 * errors are not reported: a load returns nullopt and a store leaves the cache without the new
 * file. cacheSprites() prunes the folder first, then wraps each sprite's draw function so that it
 * tries keyOf() and load() and, on a miss, paints and stores.
 */
#include "platform/pictureCache.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Bumped whenever the file layout changes, so older files are simply not found.
constexpr std::uint64_t kLayout = 1;
constexpr char kMagic[8] = {'B', 'B', 'L', 'P', 'I', 'C', 'T', '1'};
// Far beyond any picture of the game (the painter caps a side at 2048): anything larger is no file of ours.
constexpr std::uint32_t kMostSide = 8192;

struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint32_t width, height;
    std::uint64_t checksum;
};
// 8 + 8 + 4 + 4 + 8 bytes leave no padding, so the struct is written and read as raw memory, in
// the machine's own byte order.
static_assert(sizeof(Header) == 32);

constexpr std::uint64_t kOffset = 0xcbf29ce484222325ull, kPrime = 0x100000001b3ull;

// The multiplier is odd, so from the same h two different values of v never give the same result.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * kPrime; }

// For 20 bytes this takes words at 0 and 8, then the single bytes 16 to 19, then the length.
// Changing the order or the step changes every key and checksum, so kLayout has to change too.
std::uint64_t hashBytes(const std::uint8_t* data, std::size_t size) {
    // Eight bytes a step: the pictures of a start add up to megabytes, read on every start.
    std::uint64_t h = kOffset;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        h = mix(h, word);
        // Multiplication carries differences only toward the high bits; this folds them back into
        // the low ones before the next word.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = mix(h, data[i]);
    return mix(h, size);
}

// The running program, told apart from any other build by its file's size and time of change.
std::uint64_t programIdentity() {
    struct stat s {};
    // 0 means the program is unknown, and callers then keep nothing on disk. A real hash that
    // comes out as 0 is turned into 1 below to stay apart from it.
    if (stat("/proc/self/exe", &s) != 0) return 0;
    std::uint64_t h = mix(kOffset, kLayout);
    h = mix(h, std::uint64_t(s.st_size));
    h = mix(h, std::uint64_t(s.st_mtim.tv_sec));
    h = mix(h, std::uint64_t(s.st_mtim.tv_nsec));
    h = mix(h, std::uint64_t(s.st_ino));
    return h ? h : 1;
}

// The folder of one build's files under the cache folder.
std::string buildFolder(const std::string& folder, std::uint64_t program) {
    char name[24];
    // Zero padding and lower case matter: buildFolderName() accepts exactly this form when
    // pruning. Program 0x2a gives "/000000000000002a".
    std::snprintf(name, sizeof name, "/%016llx", static_cast<unsigned long long>(program));
    return folder + name;
}

// read() may return fewer bytes than asked, so it is repeated until the range is full. End of file
// (0) and an error (-1) both count as failure.
bool readAll(int fd, void* to, std::size_t size) {
    auto* p = static_cast<std::uint8_t*>(to);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* from, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(from);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        // Part of the data may already be in the file here; the caller removes it.
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}
} // namespace

// With XDG_CACHE_HOME unset, empty or relative, HOME=/home/u gives /home/u/.cache/bubbles. An
// empty result switches caching off in the functions that take a folder.
std::string userCacheFolder() {
    std::filesystem::path dir;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') dir = cache;  // relative ones are ignored
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/') dir = std::filesystem::path(home) / ".cache";
    else return {};
    return (dir / "bubbles").string();
}

PictureCache::PictureCache(std::string folder) {
    if (!folder.empty()) m_program = programIdentity();
    // m_folder stays empty when no folder was given or the program is unknown, which is what
    // enabled() tests.
    if (m_program) m_folder = buildFolder(folder, m_program);
}

std::string PictureCache::pathOf(std::uint64_t key) const {
    char name[40];
    std::snprintf(name, sizeof name, "/%016llx.picture", static_cast<unsigned long long>(key));
    return m_folder + name;
}

std::uint64_t PictureCache::keyOf(const std::string& name, float pixelsPerUnit) const {
    std::uint32_t density;
    // The float's bits are hashed unrounded, so densities that differ in the last bit get separate
    // files.
    std::memcpy(&density, &pixelsPerUnit, sizeof density);
    std::uint64_t h = mix(m_program, hashBytes(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    return mix(h, density);
}

std::optional<Image> PictureCache::load(std::uint64_t key) const {
    if (!enabled()) return std::nullopt;
    // O_NONBLOCK keeps the open from waiting if the path is a pipe; the S_ISREG test below then
    // turns away anything but a regular file.
    const int fd = ::open(pathOf(key).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<Image> out;
    struct stat s {};
    Header h{};
    // The order counts: the sides are bounded before they are multiplied, and the file size must
    // match before any pixels are allocated. A 100 by 50 picture needs exactly 32 + 20000 = 20032
    // bytes. Comparing the key rejects a file that was copied to another picture's name.
    if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && readAll(fd, &h, sizeof h) && !std::memcmp(h.magic, kMagic, sizeof kMagic) &&
        h.key == key && h.width > 0 && h.height > 0 && h.width <= kMostSide && h.height <= kMostSide &&
        std::uint64_t(s.st_size) == sizeof h + std::uint64_t(h.width) * h.height * 4) {
        Image image(int(h.width), int(h.height));
        if (readAll(fd, image.rgba.data(), image.rgba.size()) && hashBytes(image.rgba.data(), image.rgba.size()) == h.checksum)
            out = std::move(image);
    }
    ::close(fd);
    return out;
}

void PictureCache::store(std::uint64_t key, const Image& image) const {
    // load() works out the file size from width and height, so an image whose pixel data disagrees
    // with them could never be read back.
    if (!enabled() || image.empty() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) return;
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    const std::string path = pathOf(key);
    // The process id keeps two running programs from writing the same temporary file. It lies in
    // the same folder as the target, so the rename replaces the old file in one step.
    const std::string aside = path + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.width = std::uint32_t(image.width);
    h.height = std::uint32_t(image.height);
    h.checksum = hashBytes(image.rgba.data(), image.rgba.size());
    const bool written = writeAll(fd, &h, sizeof h) && writeAll(fd, image.rgba.data(), image.rgba.size());
    // close() comes first so that it runs even after a failed write, and because it can report a
    // late write error. On failure any earlier file at `path` stays as it was.
    if (::close(fd) == 0 && written && std::rename(aside.c_str(), path.c_str()) == 0) return;
    std::remove(aside.c_str());
}

namespace {
constexpr char kClipsMagic[8] = {'B', 'B', 'L', 'S', 'N', 'D', 'S', '1'};
// Far beyond the game's sounds (a few megabytes in all): a larger file is no file of ours.
constexpr std::uint64_t kMostClipBytes = 256ull << 20;

struct ClipsHeader {
    char magic[8];
    std::uint64_t program;
    std::uint64_t size;  // of what follows
    std::uint64_t checksum;
};
static_assert(sizeof(ClipsHeader) == 32);

std::string clipsPath(const std::string& folder, std::uint64_t program) {
    return buildFolder(folder, program) + "/sounds";
}

// The type of v sets how many bytes are written, so callers cast to fixed-width types. loadClips()
// must read the same types in the same order.
template <class T> void put(std::vector<std::uint8_t>& out, const T& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads from a byte range, refusing to run past its end.
struct Reader {
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool bytes(void* to, std::size_t n) {
        // Compares with the bytes left rather than advancing `at` first, so a huge n cannot push
        // the pointer past the end. A refused read consumes nothing.
        if (std::size_t(end - at) < n) return false;
        std::memcpy(to, at, n);
        at += n;
        return true;
    }
    template <class T> bool get(T& v) { return bytes(&v, sizeof v); }
};
} // namespace

std::optional<std::vector<SoundClip>> loadClips(const std::string& folder) {
    const std::uint64_t program = folder.empty() ? 0 : programIdentity();
    if (!program) return std::nullopt;
    const int fd = ::open(clipsPath(folder, program).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat s {};
    ClipsHeader h{};
    std::vector<std::uint8_t> payload;
    // The chain stops at the first failure, so the payload is resized only once its size is within
    // the limit and matches the file.
    const bool read = fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && readAll(fd, &h, sizeof h) &&
                      !std::memcmp(h.magic, kClipsMagic, sizeof kClipsMagic) && h.program == program &&
                      h.size <= kMostClipBytes && std::uint64_t(s.st_size) == sizeof h + h.size &&
                      (payload.resize(h.size), readAll(fd, payload.data(), payload.size()));
    ::close(fd);
    if (!read || hashBytes(payload.data(), payload.size()) != h.checksum) return std::nullopt;
    Reader in{payload.data(), payload.data() + payload.size()};
    std::uint32_t count = 0;
    if (!in.get(count)) return std::nullopt;
    std::vector<SoundClip> clips;
    // Nothing is reserved from count; a count too large for the data ends at the first read that
    // runs short.
    for (std::uint32_t i = 0; i < count; ++i) {
        SoundClip clip;
        std::uint32_t nameSize = 0, rate = 0;
        std::uint64_t frames = 0, silent = 0;
        if (!in.get(nameSize) || nameSize > 256) return std::nullopt;
        clip.name.resize(nameSize);
        // A sample takes two bytes, so more than 134217728 frames could not fit in the largest
        // file; this is checked before the resize.
        if (!in.bytes(clip.name.data(), nameSize) || !in.get(rate) || !in.get(frames) || !in.get(silent) ||
            frames > kMostClipBytes / 2)
            return std::nullopt;
        clip.sampleRate = int(rate);
        clip.silentFrames = std::size_t(silent);
        clip.samples.resize(std::size_t(frames));
        if (!in.bytes(clip.samples.data(), clip.samples.size() * sizeof(std::int16_t))) return std::nullopt;
        clips.push_back(std::move(clip));
    }
    // Bytes left over mean the data was not laid out as read here, so the whole list is refused. A
    // stored empty list, by contrast, loads as an empty vector, not as nullopt.
    if (in.at != in.end) return std::nullopt;
    return clips;
}

void storeClips(const std::string& folder, const std::vector<SoundClip>& clips) {
    const std::uint64_t program = folder.empty() ? 0 : programIdentity();
    if (!program) return;
    // One clip named "pop" with 100 samples takes 4 bytes for the count, then 4 + 3 + 4 + 8 + 8 +
    // 200, so 231 in all and a file of 263.
    std::vector<std::uint8_t> payload;
    put(payload, std::uint32_t(clips.size()));
    for (const SoundClip& clip : clips) {
        put(payload, std::uint32_t(clip.name.size()));
        payload.insert(payload.end(), clip.name.begin(), clip.name.end());
        put(payload, std::uint32_t(clip.sampleRate));
        put(payload, std::uint64_t(clip.samples.size()));
        put(payload, std::uint64_t(clip.silentFrames));
        const auto* p = reinterpret_cast<const std::uint8_t*>(clip.samples.data());
        payload.insert(payload.end(), p, p + clip.samples.size() * sizeof(std::int16_t));
    }
    std::error_code ec;
    std::filesystem::create_directories(buildFolder(folder, program), ec);
    const std::string path = clipsPath(folder, program);
    const std::string aside = path + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ClipsHeader h{};
    std::memcpy(h.magic, kClipsMagic, sizeof kClipsMagic);
    h.program = program;
    h.size = payload.size();
    h.checksum = hashBytes(payload.data(), payload.size());
    const bool written = writeAll(fd, &h, sizeof h) && writeAll(fd, payload.data(), payload.size());
    if (::close(fd) == 0 && written && std::rename(aside.c_str(), path.c_str()) == 0) return;
    std::remove(aside.c_str());
}

namespace {
bool hexName(const std::string& name, std::size_t from, std::size_t count) {
    if (name.size() < from + count) return false;
    // Capitals are refused because the cache writes its names in lower case. The casts are needed
    // as isxdigit() and isupper() are undefined for negative values.
    for (std::size_t i = from; i < from + count; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i]))) return false;
    return true;
}
// A build's folder: sixteen hex digits.
bool buildFolderName(const std::string& name) { return name.size() == 16 && hexName(name, 0, 16); }
// What the layout before builds had folders left loose: "<16 hex>.picture" or ".sounds", and their
// files being written ("….<pid>.new").
bool looseFileName(const std::string& name) {
    if (!hexName(name, 0, 16)) return false;
    const std::string rest = name.substr(16);
    for (const char* kind : {".picture", ".sounds"}) {
        const std::string k = kind;
        if (rest == k) return true;
        // The length test asks for at least one character between the dots: ".picture.7.new"
        // passes, ".picture..new" does not.
        if (rest.rfind(k + ".", 0) == 0 && rest.size() > k.size() + 5 && rest.substr(rest.size() - 4) == ".new") return true;
    }
    return false;
}
} // namespace

void pruneCacheFolder(const std::string& folder, std::size_t keep) {
    namespace fs = std::filesystem;
    const std::uint64_t program = folder.empty() ? 0 : programIdentity();
    if (!program) return;
    std::error_code ec;
    const fs::path own = buildFolder(folder, program);
    fs::create_directories(own, ec);
    fs::last_write_time(own, fs::file_time_type::clock::now(), ec);
    struct Other {
        fs::path path;
        fs::file_time_type time;
    };
    std::vector<Other> others;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        // Kept apart from ec, which the loop tests: trouble with one entry must not end the walk.
        std::error_code typeError;
        const fs::file_status status = entry.symlink_status(typeError);
        if (typeError) continue;
        if (buildFolderName(name) && entry.path() != own) {
            if (fs::is_symlink(status)) {
                fs::remove(entry.path(), typeError);  // the link, not what it points to
            } else if (fs::is_directory(status)) {
                std::error_code timeError;
                const fs::file_time_type time = fs::last_write_time(entry.path(), timeError);
                // A folder whose time cannot be read counts as the oldest and is among the first
                // to go.
                others.push_back({entry.path(), timeError ? fs::file_time_type::min() : time});
            }
        } else if (looseFileName(name) && (fs::is_regular_file(status) || fs::is_symlink(status))) {
            fs::remove(entry.path(), typeError);
        }
    }
    std::sort(others.begin(), others.end(), [](const Other& a, const Other& b) { return a.time > b.time; });
    // This build's folder takes one of the places. With keep = 3 and five others, i starts at 2:
    // the two newest stay and three go. With keep 0 or 1 all the others go.
    for (std::size_t i = keep > 0 ? keep - 1 : 0; i < others.size(); ++i) fs::remove_all(others[i].path, ec);
}

void cacheSprites(SpriteLibrary& library, const std::string& folder) {
    pruneCacheFolder(folder);
    // Shared by the wrapped draw functions, so it lives as long as any of them.
    auto cache = std::make_shared<const PictureCache>(folder);
    if (!cache->enabled()) return;
    for (const std::string& name : library.names()) {
        SpriteInfo info = *library.find(name);
        if (!info.draw) continue;
        // The old draw function moves into `paint` before the new one is assigned. A second call
        // on the same library would wrap the wrapper, and a miss would then look and store twice.
        info.draw = [cache, name, paint = std::move(info.draw)](float pixelsPerUnit) {
            const std::uint64_t key = cache->keyOf(name, pixelsPerUnit);
            if (std::optional<Image> kept = cache->load(key)) return std::move(*kept);
            Image image = paint(pixelsPerUnit);
            cache->store(key, image);
            return image;
        };
        library.add(std::move(info));
    }
}

} // namespace platform
