#pragma once
// SQLite's own integrity check of a store file, as the crash and fault tests judge what they left.
#include <string>

namespace testsupport {

// "ok" for a whole file; otherwise SQLite's findings, or "cannot open". Opened read-write, as the
// game opens it: a read-only connection cannot recover a WAL without its -shm.
std::string integrityCheck(const std::string& path);

} // namespace testsupport
