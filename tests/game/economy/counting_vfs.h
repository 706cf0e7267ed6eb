/*
 * SQLite sees a handle in two parts: ours in front, whose method table points at the static
 * forwarders, and the real VFS's handle behind it. A forwarder gets our part, steps to the handle
 * behind and makes the same call there; the one for syncs first bumps a counter reached through
 * the handle's owner pointer. The object has to outlive the databases opened through it, because
 * SQLite and the open handles keep pointers into it. A connection opened before construction stays
 * on its own VFS and is not counted.
 */
#pragma once
// A SQLite VFS that passes everything to the default one and counts the syncs to disk, installed as
// the default for the life of the object: the number of fsync/fdatasync calls an operation makes.

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace jg::testing {

class CountingVfs {
 public:
  CountingVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    // The copy keeps the default VFS's functions for whatever is not replaced below, such as
    // deleting a file, so only opening one is diverted.
    vfs_ = *real_;
    vfs_.zName = "jg_counting";
    // SQLite allocates this many bytes for a handle, so it must cover both parts; with less, the
    // real VFS would write past the end.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    // Open is static and finds its way back to this object through here.
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~CountingVfs() { sqlite3_vfs_unregister(&vfs_); }
  // SQLite holds the address of vfs_, and pAppData points at this object, so a copy would carry a
  // pointer to the wrong owner.
  CountingVfs(const CountingVfs&) = delete;
  CountingVfs& operator=(const CountingVfs&) = delete;

  // Running total over the files opened through this VFS; to measure one operation, subtract the
  // count taken before it.
  int Syncs() const { return syncs_.load(); }

 private:
  // Our part of the file handle, with the real VFS's handle right behind it.
  struct File {
    sqlite3_file base;
    CountingVfs* owner;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static sqlite3_file* RealOf(sqlite3_file* file) { return Of(file)->Real(); }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<CountingVfs*>(vfs->pAppData);
    File* ours = Of(file);
    ours->owner = self;
    // Null methods tell SQLite there is nothing to close if the open fails early.
    ours->base.pMethods = nullptr;
    const int code = self->real_->xOpen(self->real_, name, ours->Real(), flags, outFlags);
    // Decided by the real handle and not by the return code: a VFS may set its methods even when
    // the open fails, and SQLite then still calls xClose, which has to reach the real handle.
    if (ours->Real()->pMethods != nullptr) {
      ours->base.pMethods = &kMethods;
    }
    return code;
  }

  static int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
  static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return RealOf(f)->pMethods->xRead(RealOf(f), b, n, o);
  }
  static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return RealOf(f)->pMethods->xWrite(RealOf(f), b, n, o);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 s) { return RealOf(f)->pMethods->xTruncate(RealOf(f), s); }
  static int Sync(sqlite3_file* f, int flags) {
    // Counted before the call is passed on, so a sync that fails counts too.
    ++Of(f)->owner->syncs_;
    return RealOf(f)->pMethods->xSync(RealOf(f), flags);
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* s) { return RealOf(f)->pMethods->xFileSize(RealOf(f), s); }
  static int Lock(sqlite3_file* f, int l) { return RealOf(f)->pMethods->xLock(RealOf(f), l); }
  static int Unlock(sqlite3_file* f, int l) { return RealOf(f)->pMethods->xUnlock(RealOf(f), l); }
  static int CheckReservedLock(sqlite3_file* f, int* r) {
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), r);
  }
  static int FileControl(sqlite3_file* f, int op, void* a) {
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, a);
  }
  static int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, p);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); }

  // Version 2: the shared-memory calls WAL needs; no memory-mapped reads.
  static constexpr sqlite3_io_methods kMethods{2,
                                               &Close,
                                               &Read,
                                               &Write,
                                               &Truncate,
                                               &Sync,
                                               &FileSize,
                                               &Lock,
                                               &Unlock,
                                               &CheckReservedLock,
                                               &FileControl,
                                               &SectorSize,
                                               &DeviceCharacteristics,
                                               &ShmMap,
                                               &ShmLock,
                                               &ShmBarrier,
                                               &ShmUnmap,
                                               nullptr,
                                               nullptr};

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  // Atomic because connections on different threads may sync at the same time.
  std::atomic<int> syncs_{0};
};

}  // namespace jg::testing
