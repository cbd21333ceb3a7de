/*
 * Registers an SQLite VFS whose callbacks forward to the previous default one and consult a
 * FaultVfs object on the way. vfsOpen builds a File in SQLite's buffer and installs kMethods; from
 * then on writes, truncations, syncs and lock requests ask before() ahead of the real call. Opens,
 * successful syncs and deletions feed m_durable, the per-path record from which restoreSynced()
 * rewrites the disk. arm() empties that record, so a file already open at that point enters it
 * only at its next sync or deletion.
 */
#include "support/faultVfs.h"

#include <sqlite3.h>

#include <cassert>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

namespace testsupport {

namespace {

// Nullopt means the file could not be opened, an empty string that it exists with no bytes;
// restoreSynced() removes the first and recreates the second. The read bypasses SQLite, so it is
// not counted.
std::optional<std::string> contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What SQLite sees: the real layer's file behind ours, in one allocation of szOsFile bytes.
struct File {
    sqlite3_file base;  // first: SQLite hands this pointer back to every method
    FaultVfs* owner;
    std::string path;   // empty for SQLite's nameless temporary files
    // Points just past this File in the same allocation, so it is never freed on its own.
    sqlite3_file* real;
};

// pAppData holds two slots filled by the constructor: the real VFS in 0, the FaultVfs in 1.
sqlite3_vfs* realVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(static_cast<void**>(vfs->pAppData)[0]); }
FaultVfs* ownerOf(sqlite3_vfs* vfs) { return static_cast<FaultVfs*>(static_cast<void**>(vfs->pAppData)[1]); }
File* asFile(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return asFile(f)->real; }

int fileClose(sqlite3_file* f) {
    File* file = asFile(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    // SQLite owns the memory, so only the destructor runs, to release the path string.
    file->~File();
    return rc;
}
int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), out, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (const int rc = asFile(f)->owner->before(FaultVfs::Call::Write, false)) return rc;
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    // A truncation counts as a write, so the plain write error is translated to its truncate form;
    // SQLITE_FULL passes through unchanged.
    if (const int rc = asFile(f)->owner->before(FaultVfs::Call::Write, false)) return rc == SQLITE_IOERR_WRITE ? SQLITE_IOERR_TRUNCATE : rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    File* file = asFile(f);
    if (const int rc = file->owner->before(FaultVfs::Call::Sync, false)) return rc;
    const int rc = file->real->pMethods->xSync(file->real, flags);
    // The snapshot follows a successful real sync, so a failed one leaves the older content as
    // what survives.
    if (rc == SQLITE_OK && !file->path.empty()) file->owner->synced(file->path);
    return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) {
    if (const int rc = asFile(f)->owner->before(FaultVfs::Call::Lock, false)) return rc;
    return real(f)->pMethods->xLock(real(f), level);
}
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Letting go of a lock always works; taking one is what another process can refuse.
    if (flags & SQLITE_SHM_LOCK)
        if (const int rc = asFile(f)->owner->before(FaultVfs::Call::Lock, (flags & SQLITE_SHM_SHARED) != 0)) return rc;
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
// No memory-mapped reads: every page comes through xRead, where the layer sees it.
int fileFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int fileUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The initializer is positional: entries must keep the order of sqlite3_io_methods. Version 3 is
// what makes SQLite look at the shared-memory and fetch entries.
constexpr sqlite3_io_methods kMethods = {
    3,           fileClose,        fileRead,          fileWrite,   fileTruncate,       fileSync,
    fileSize,    fileLock,         fileUnlock,        fileCheckReservedLock, fileControl, fileSectorSize,
    fileDeviceCharacteristics,     fileShmMap,        fileShmLock, fileShmBarrier,     fileShmUnmap,
    fileFetch,   fileUnfetch,
};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    FaultVfs* owner = ownerOf(vfs);
    File* file = new (f) File{};
    // SQLite calls xClose after a failed open only if pMethods is set. While it is null, the early
    // returns below must destroy the File themselves.
    file->base.pMethods = nullptr;
    file->owner = owner;
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
    if (name) file->path = name;
    if (owner->dark()) {
        file->~File();
        return SQLITE_IOERR;
    }
    // Has to precede the real open, which may create the file: looked at afterwards, a new file
    // would be recorded as existing and empty instead of absent.
    if (!file->path.empty()) owner->opened(file->path);
    const int rc = realVfs(vfs)->xOpen(realVfs(vfs), name, file->real, flags, outFlags);
    if (rc != SQLITE_OK && !file->real->pMethods) {
        file->~File();
        return rc;
    }
    file->base.pMethods = &kMethods;  // on a failure with the real file open, SQLite still closes it
    return rc;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (ownerOf(vfs)->dark()) return SQLITE_IOERR_DELETE;
    const int rc = realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir);
    // A deletion counts as durable at once, with no sync needed, but only if it succeeded.
    if (rc == SQLITE_OK) ownerOf(vfs)->deleted(name);
    return rc;
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) { return realVfs(vfs)->xDlOpen(realVfs(vfs), name); }
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) { realVfs(vfs)->xDlError(realVfs(vfs), size, out); }
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return realVfs(vfs)->xDlSym(realVfs(vfs), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) { realVfs(vfs)->xDlClose(realVfs(vfs), handle); }
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) { return realVfs(vfs)->xRandomness(realVfs(vfs), size, out); }
int vfsSleep(sqlite3_vfs* vfs, int micros) {
    ownerOf(vfs)->slept(micros);
    return realVfs(vfs)->xSleep(realVfs(vfs), micros);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) { return realVfs(vfs)->xCurrentTime(realVfs(vfs), out); }
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) { return realVfs(vfs)->xGetLastError(realVfs(vfs), size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return realVfs(vfs)->xCurrentTimeInt64(realVfs(vfs), out);
}

} // namespace

// SQLite keeps pointers to the vfs and, through it, to appData, so both must stay at a fixed
// address while registered.
struct FaultVfs::Layer {
    void* appData[2] = {};
    sqlite3_vfs vfs{};
};

FaultVfs::FaultVfs() : m_layer(std::make_unique<Layer>()) {
    // Looked up before registering; afterwards the default would be this layer and calls would
    // forward to themselves.
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    assert(base && "SQLite has a default file system layer");
    m_layer->appData[0] = base;
    m_layer->appData[1] = this;
    sqlite3_vfs& v = m_layer->vfs;
    v.iVersion = 2;
    // Room for our File followed by the real layer's own file object, which vfsOpen places at
    // offset sizeof(File).
    v.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    v.mxPathname = base->mxPathname;
    v.zName = "bubbles-faults";
    v.pAppData = m_layer->appData;
    v.xOpen = vfsOpen;
    v.xDelete = vfsDelete;
    v.xAccess = vfsAccess;
    v.xFullPathname = vfsFullPathname;
    v.xDlOpen = vfsDlOpen;
    v.xDlError = vfsDlError;
    v.xDlSym = vfsDlSym;
    v.xDlClose = vfsDlClose;
    v.xRandomness = vfsRandomness;
    v.xSleep = vfsSleep;
    v.xCurrentTime = vfsCurrentTime;
    v.xGetLastError = vfsGetLastError;
    v.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(&v, 1);
}

// Runs before m_layer is freed. Connections opened through the layer must be closed by then, as
// their files still point to this object.
FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&m_layer->vfs); }

// Also forgets the durable contents, so restoreSynced() must come before the next arm() or
// disarm().
void FaultVfs::arm(Fault fault, long at) {
    m_fault = fault;
    m_at = at;
    m_calls = 0;
    m_struck = false;
    m_dark = false;
    m_slept = 0;
    m_durable.clear();
}

int FaultVfs::before(Call call, bool sharedIndexRead) {
    // Dark, nothing reaches the disk; locks are no disk state and go on working.
    if (m_dark) return call == Call::Lock ? 0 : call == Call::Sync ? SQLITE_IOERR_FSYNC : SQLITE_IOERR_WRITE;
    ++m_calls;
    // With `at` 3, calls 1 and 2 pass and call 3 fails; call 4 passes under Once and fails under
    // FromThen. Counting starts at 1, so Once with 0 never strikes.
    if (m_fault == Fault::None || m_calls < m_at || (m_fault == Fault::Once && m_calls != m_at)) return 0;
    // Another process can keep the write lock for good, never every reader's slot of the WAL index
    // (SQLite would then retry a read for seconds, whatever its busy handler says).
    if (m_fault == Fault::FromThen && call == Call::Lock && sharedIndexRead && m_calls != m_at) return 0;
    m_struck = true;
    if (m_fault == Fault::PowerLoss) {
        m_dark = true;
        // The second pass takes the dark branch at the top, so the fatal call is counted once and
        // a fatal lock request still goes ahead.
        return before(call, sharedIndexRead);
    }
    switch (call) {
    case Call::Write: return m_fault == Fault::FromThen ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    case Call::Sync: return SQLITE_IOERR_FSYNC;
    case Call::Lock: return SQLITE_BUSY;
    }
    return SQLITE_IOERR;
}

void FaultVfs::opened(const std::string& path) {
    // Only the first sight counts: a reopened file may hold unsynced writes, which must not
    // replace the recorded content.
    if (!m_durable.count(path)) m_durable[path] = contentOf(path);
}

void FaultVfs::synced(const std::string& path) { m_durable[path] = contentOf(path); }

// The entry stays as "no file" instead of being erased, so a file recreated under this name and
// never synced is removed on restore.
void FaultVfs::deleted(const std::string& path) { m_durable[path] = std::nullopt; }

void FaultVfs::restoreSynced() {
    std::error_code ec;
    for (const auto& [path, content] : m_durable) {
        if (content) std::ofstream(path, std::ios::binary | std::ios::trunc) << *content;
        else std::filesystem::remove(path, ec);
        // Tried for each recorded path, so "a.db-wal" also yields "a.db-wal-shm"; the error code
        // absorbs names that do not exist.
        std::filesystem::remove(path + "-shm", ec);
    }
    m_durable.clear();
}

} // namespace testsupport
