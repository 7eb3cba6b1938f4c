#pragma once
// Test helper: counts the syncs that SQLite asks of its files, so that a test can show that a
// commit reaches the disk. While an object of SqliteSyncCounter lives, a shim over the default
// SQLite file system is the default; every connection opened meanwhile (in this process, also
// inside the project's libraries, which share the one SQLite library) goes through it. Header
// only, for the tests of the components that keep data in SQLite.
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace platform {

class SqliteSyncCounter {
 public:
  SqliteSyncCounter() {
    base_ = sqlite3_vfs_find(nullptr);
    shim_ = *base_;
    shim_.szOsFile = static_cast<int>(sizeof(Shim_File)) + base_->szOsFile;
    shim_.zName = "veldaro_sync_counter";
    shim_.pAppData = this;
    shim_.xOpen = &Open;
    sqlite3_vfs_register(&shim_, 1);
  }
  ~SqliteSyncCounter() {
    sqlite3_vfs_unregister(&shim_);
    sqlite3_vfs_register(base_, 1);
  }
  SqliteSyncCounter(const SqliteSyncCounter&) = delete;
  SqliteSyncCounter& operator=(const SqliteSyncCounter&) = delete;

  // Syncs asked since the counter was made.
  int syncs() const { return syncs_.load(); }

 private:
  // The shim's file: its methods first, then the real file of the base file system.
  struct Shim_File {
    sqlite3_file base;
    sqlite3_file* real;
    SqliteSyncCounter* owner;
  };

  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<Shim_File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags) {
    auto* self = static_cast<SqliteSyncCounter*>(vfs->pAppData);
    auto* shim = reinterpret_cast<Shim_File*>(file);
    std::memset(shim, 0, sizeof(Shim_File));
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->owner = self;
    int rc = self->base_->xOpen(self->base_, name, shim->real, flags, out_flags);
    if (rc == SQLITE_OK && shim->real->pMethods) shim->base.pMethods = &Methods();
    return rc;
  }

  static const sqlite3_io_methods& Methods() {
    static const sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
          return Real(f)->pMethods->xRead(Real(f), b, n, o);
        },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
          return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); },
        [](sqlite3_file* f, int flags) {
          reinterpret_cast<Shim_File*>(f)->owner->syncs_.fetch_add(1);
          return Real(f)->pMethods->xSync(Real(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); },
        [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); },
        [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); },
        [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); },
        [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        [](sqlite3_file* f, int p, int s, int e, void volatile** out) {
          return Real(f)->pMethods->xShmMap(Real(f), p, s, e, out);
        },
        [](sqlite3_file* f, int o, int n, int flags) {
          return Real(f)->pMethods->xShmLock(Real(f), o, n, flags);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
          return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) {
          return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        },
    };
    return methods;
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs shim_{};
  std::atomic<int> syncs_{0};
};

}  // namespace platform
