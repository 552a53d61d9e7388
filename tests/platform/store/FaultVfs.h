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
  // The disk has room for this many bytes in all the files the VFS wrote to (main file, journal);
  // a write that would grow them beyond fails as on a full disk. Negative: no limit.
  static void SetSpaceLimit(long long bytes);
  // Writes refused for want of room since the last Reset.
  static int SpaceRefusals();
  // Database files opened (each connection, each try) since the last Reset.
  static int MainOpens();
  // Bytes the files opened through the VFS take now.
  static long long SpaceUsed();
  // Every sync takes this long (a slow disk).
  static void SetSyncDelay(int milliseconds);
  // Syncs (fsync) made on the calling thread, and on all threads, since the last Reset.
  static int SyncsOnThisThread();
  static int Syncs();
  // Every fault off, counts to 0.
  static void Reset();
};

}  // namespace storetest
