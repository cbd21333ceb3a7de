#pragma once
// A file system layer under SQLite for tests: while it lives it is SQLite's default, so a store
// opened by path goes through it. It passes every call to the real one and counts the calls that
// change or guard a file (writes, truncations, syncs and lock requests); armed, it fails one of
// them, or every one from then on, or plays a power loss there.
//
// A power loss: from the fatal call on nothing reaches any file (every call fails as the machine
// would if it went dark) and restoreSynced() then puts every file back as it stood at its last
// sync, which is what a disk holds when the power comes back: writes not yet synced are gone. The
// shared-memory index (-shm) is never synced and is removed.
//
// One thread; one instance at a time.
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {

class FaultVfs {
public:
    enum class Fault {
        None,
        Once,       // call N fails, the calls after it work (a lock held for a moment, an I/O error)
        FromThen,   // call N and every write, sync and lock after it fail (disk full, a write lock never let go)
        PowerLoss,  // nothing from call N on reaches the disk; restoreSynced() shows what survived
    };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Counting starts again at 0; the fault (if any) strikes at the `at`-th counted call.
    void arm(Fault fault, long at);
    void disarm() { arm(Fault::None, 0); }
    long calls() const { return m_calls; }
    bool struck() const { return m_struck; }
    // Time SQLite slept waiting on a lock since arm(): a busy handler at work.
    long sleptMicros() const { return m_slept; }

    // After a power loss: every file touched since arm() back to its content at its last sync
    // (removed when it never was synced and did not exist before), every -shm removed.
    void restoreSynced();

    // Called by the layer's own callbacks.
    enum class Call { Write, Sync, Lock };
    // 0: go ahead; else the SQLite error to return. `sharedIndexRead`: a shared lock on the WAL index.
    int before(Call call, bool sharedIndexRead);
    bool dark() const { return m_dark; }    // after a power loss: nothing reaches the disk
    void opened(const std::string& path);   // first sight of a file: what the disk holds now
    void synced(const std::string& path);   // its content is safe from now on
    void deleted(const std::string& path);
    void slept(int micros) { m_slept += micros; }

private:
    struct Layer;
    std::unique_ptr<Layer> m_layer;
    Fault m_fault = Fault::None;
    long m_at = 0;
    long m_calls = 0;
    bool m_struck = false;
    bool m_dark = false;
    long m_slept = 0;
    std::map<std::string, std::optional<std::string>> m_durable;  // none: no file
};

} // namespace testsupport
