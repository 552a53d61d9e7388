/*
 * Puts a layer over SQLite's default VFS so that tests can make chosen file operations fail, slow
 * down or be counted. Each file call goes on to the real file, but the open, access, write,
 * truncate and sync paths first look at switches shared by the whole process. The switches and
 * counters are atomic because SQLite may call in from several threads, while the file sizes behind
 * the space limit sit in one map under a mutex. The VFS is registered the first time its name is
 * asked for, so a connection has to get the name from there.
 */
#include "platform/store/FaultVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace storetest {

namespace {

std::atomic<bool> diskFull{false};
std::atomic<bool> readOnly{false};
std::atomic<long long> spaceLimit{-1};
std::atomic<int> syncs{0};
std::atomic<int> refusals{0};
std::atomic<int> mainOpens{0};
std::atomic<int> syncGeneration{0};
std::atomic<int> syncDelayMs{0};
// Reset cannot reach another thread's counter, so each thread keeps the generation its count
// belongs to. A thread with 5 syncs from generation 0 reads 0 once Reset has moved to generation
// 1, and its next sync counts as 1.
thread_local int threadSyncs = 0, threadGeneration = 0;

// The size of every named file written through the VFS; two connections share one entry.
std::mutex sizesMutex;
std::map<std::string, long long> sizes;

struct FaultFile {
  // Must stay first: SQLite holds only a sqlite3_file pointer, which is cast back to FaultFile.
  sqlite3_file base;
  sqlite3_file* real;  // the default VFS's file, allocated right after this header
  const char* name;    // null for SQLite's nameless temporary files
};

// The caller holds sizesMutex; locking it here as well would deadlock, since the mutex is not
// recursive.
long long Used() {
  long long used = 0;
  for (auto& [name, size] : sizes) used += size;
  return used;
}

// Whether the file may grow to `end` bytes; notes its new size when it may.
bool Grow(sqlite3_file* f, long long end) {
  auto* file = reinterpret_cast<FaultFile*>(f);
  if (!file->name) return true;
  std::lock_guard lock(sizesMutex);
  long long& size = sizes[file->name];
  // Overwriting bytes the file already has takes no room, so it passes even with the limit
  // reached. This lets a journal be folded into a main file that is already large enough.
  if (end <= size) return true;
  long long limit = spaceLimit;
  // Only the growth counts. With a limit of 1000, 900 used and this file at 300, a write ending at
  // 350 makes 950 and passes; one ending at 450 makes 1050 and is refused.
  if (limit >= 0 && Used() + (end - size) > limit) {
    ++refusals;
    return false;
  }
  size = end;
  return true;
}

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f)->real;
}

int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  // diskFull is tested first, so a write it stops neither counts as a space refusal nor notes a
  // new size.
  if (diskFull || !Grow(f, off + n)) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (diskFull) return SQLITE_FULL;
  int rc = Real(f)->pMethods->xTruncate(Real(f), size);
  auto* file = reinterpret_cast<FaultFile*>(f);
  if (rc == SQLITE_OK && file->name) {
    std::lock_guard lock(sizesMutex);
    long long& known = sizes[file->name];
    // Cutting a file gives its room back to the limit, but never raises the noted size.
    known = std::min<long long>(known, size);
  }
  return rc;
}
int Sync(sqlite3_file* f, int flags) {
  if (diskFull) return SQLITE_FULL;
  if (threadGeneration != syncGeneration) threadSyncs = 0, threadGeneration = syncGeneration;
  ++threadSyncs;
  ++syncs;
  // Sleeps on the syncing thread with no mutex held, so other threads can go on writing.
  if (int ms = syncDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l) {
  return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l) {
  return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

// The entries are positional. Version 3 tells SQLite that the shared-memory calls, which WAL uses
// across connections, and the fetch calls are present.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<FaultFile*>(f);
  // SQLite closes a file after a failed open if its methods are set, so a refused open must leave
  // them null.
  file->base.pMethods = nullptr;
  if (flags & SQLITE_OPEN_MAIN_DB) ++mainOpens;
  if (readOnly && (flags & SQLITE_OPEN_READWRITE)) return SQLITE_CANTOPEN;
  auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  // The default VFS is passed itself, not this copy, because pAppData here holds the base pointer.
  int rc = base->xOpen(base, name, file->real, flags, outFlags);
  // Follows the real file's methods rather than rc, so a failed open that still needs closing
  // reaches the real xClose.
  if (file->real->pMethods) file->base.pMethods = &kMethods;
  // The pointer is kept without a copy; SQLite keeps the name valid until the file is closed.
  file->name = name;
  if (rc == SQLITE_OK && name) {
    sqlite3_int64 size = 0;
    file->real->pMethods->xFileSize(file->real, &size);
    std::lock_guard lock(sizesMutex);
    // Bytes already in the file count towards the limit before anything is written.
    sizes[name] = size;
  }
  return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  {
    std::lock_guard lock(sizesMutex);
    sizes.erase(name);
  }
  auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xDelete(base, name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  int rc = base->xAccess(base, name, flags, out);
  // Only the question of write access is answered differently; whether a file exists is still told
  // truly.
  if (rc == SQLITE_OK && readOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
  return rc;
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
  auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return base->xFullPathname(base, name, n, out);
}

sqlite3_vfs* Registered() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    sqlite3_vfs v = *base;
    v.iVersion = base->iVersion;
    // SQLite allocates this many bytes per file, which makes room for the real file behind the
    // header.
    v.szOsFile = static_cast<int>(sizeof(FaultFile)) + base->szOsFile;
    v.pNext = nullptr;
    v.zName = "orbfall-fault";
    v.pAppData = base;
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    return v;
  }();
  // The 0 keeps the default VFS as default, so connections that do not name this one meet no
  // faults. SQLite keeps the pointer, hence the static object.
  static bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  (void)registered;
  return &vfs;
}

}  // namespace

const char* FaultVfs::Name() {
  return Registered()->zName;
}
void FaultVfs::SetDiskFull(bool full) {
  diskFull = full;
}
void FaultVfs::SetReadOnly(bool ro) {
  readOnly = ro;
}
void FaultVfs::SetSyncDelay(int milliseconds) {
  syncDelayMs = milliseconds;
}
void FaultVfs::SetSpaceLimit(long long bytes) {
  spaceLimit = bytes;
}
long long FaultVfs::SpaceUsed() {
  std::lock_guard lock(sizesMutex);
  return Used();
}
int FaultVfs::SyncsOnThisThread() {
  return threadGeneration == syncGeneration ? threadSyncs : 0;
}
int FaultVfs::Syncs() {
  return syncs;
}
int FaultVfs::SpaceRefusals() {
  return refusals;
}
int FaultVfs::MainOpens() {
  return mainOpens;
}
void FaultVfs::Reset() {
  diskFull = false;
  readOnly = false;
  spaceLimit = -1;
  syncDelayMs = 0;
  syncs = 0;
  refusals = 0;
  mainOpens = 0;
  // Makes every thread's own count stale at once.
  ++syncGeneration;
  std::lock_guard lock(sizesMutex);
  sizes.clear();
}

}  // namespace storetest
