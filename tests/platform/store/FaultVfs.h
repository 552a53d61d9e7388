#pragma once

namespace storetest {

// An SQLite VFS over the default one that fails on demand, to show how the store meets a full
// disk or a folder it may not write to (the tests run as root, where file modes do not bite).
struct FaultVfs {
  // Name to pass as the store's Options::vfs.
  static const char* Name();
  // Writes, truncations and syncs fail as on a full disk.
  static void SetDiskFull(bool full);
  // Opening any file for writing fails as in a read-only folder; reading still works.
  static void SetReadOnly(bool readOnly);
  // Both faults off.
  static void Reset();
};

}  // namespace storetest
