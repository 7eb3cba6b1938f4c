#include "kavrel_dynamic_db.h"

#include <new>

#include "dTools/spblbarr.h"
#include "platform/export.h"
#include "platform/files.h"

namespace kvdb {

Tkavrel_dynamic_db::Tkavrel_dynamic_db(const char* file_name, uint32_t flags)
    : _work(std::make_unique<Tdynamic_reference_work>(file_name, (flags & OPEN_DB_WRITABLE) != 0)) {
  if (!_work->has_array()) _work.reset();
}

TUEC Tkavrel_dynamic_db::open_status() const {
  return _work != nullptr ? _work->status() : TUEC{KVDB_FACILITY_KVDB_OPEN, KVDB_NOT_MADE};
}

TUEC Tkavrel_dynamic_db::set_status(uint32_t code) {
  _last_status = TUEC{KVDB_FACILITY_KVDB, code};
  return _last_status;
}

TUEC Tkavrel_dynamic_db::store(int32_t section, int32_t key, const void* data, int32_t length) {
  if (_work == nullptr) return set_status(KVDB_NO_DATABASE);
  return set_status(_work->write(section, key, data, length) ? KVDB_SUCCESS : KVDB_ADD_FAILED);
}

TUEC Tkavrel_dynamic_db::Add(int32_t section, int32_t key, const void* data, int32_t length) {
  return store(section, key, data, length);
}

TUEC Tkavrel_dynamic_db::Update(int32_t section, int32_t key, const void* data, int32_t length) {
  return store(section, key, data, length);
}

TUEC Tkavrel_dynamic_db::Delete(int32_t section, int32_t key) {
  if (_work == nullptr) return set_status(KVDB_NO_DATABASE);
  return set_status(_work->remove(section, key) ? KVDB_SUCCESS : KVDB_DELETE_FAILED);
}

int32_t Tkavrel_dynamic_db::First_Key(int32_t section) {
  return _work != nullptr ? _work->first_key(section) : -1;
}

int32_t Tkavrel_dynamic_db::Last_Key(int32_t section) {
  return _work != nullptr ? _work->find_last(section) : -1;
}

TUEC Tkavrel_dynamic_db::Read(int32_t section, int32_t key, void* buffer, int32_t length) {
  if (_work == nullptr) return set_status(KVDB_NO_DATABASE);
  if (buffer == nullptr && length > 0) return set_status(KVDB_READ_FAILED);
  return set_status(_work->read(section, key, buffer, length) ? KVDB_SUCCESS : KVDB_READ_FAILED);
}

bool Tkavrel_dynamic_db::Record_Exists(int32_t section, int32_t key) {
  if (_work == nullptr) {
    set_status(KVDB_NO_DATABASE);
    return false;
  }
  return _work->size(section, key) > 0;
}

int32_t Tkavrel_dynamic_db::Record_Size(int32_t section, int32_t key) {
  if (_work == nullptr) {
    set_status(KVDB_NO_DATABASE);
    return 0;
  }
  return _work->size(section, key);
}

void Tkavrel_dynamic_db::Terminate() {
  _work.reset();
  delete this;
}

namespace {
TUEC last_create_status{KVDB_FACILITY_KVDB_CREATE, KVDB_CREATED};
}

}  // namespace kvdb

// Opens the database file (creating it when missing); with flag bit 1 writing stays enabled
// until Terminate. Answers an object unless memory runs out; status tells whether it is usable.
VELDARO_EXPORT TKavrel_DB* Open_DB(const char* file_name, uint32_t flags, TUEC* status) {
  try {
    auto* db = new kvdb::Tkavrel_dynamic_db(file_name, flags);
    if (status != nullptr) *status = db->open_status();
    return db;
  } catch (...) {
    if (status != nullptr) *status = TUEC{KVDB_FACILITY_KVDB_OPEN, KVDB_NOT_MADE};
    return nullptr;
  }
}

// Makes an empty file at the path (replacing one that exists); it becomes a database the first
// time it is opened. The size is not used. A change journal that a writer of an earlier file of
// that name left behind is removed, and the new name is written through to the disk.
VELDARO_EXPORT void Create_DB(TUEC* status, const char* file_name, int32_t /*size*/) {
  TUEC result{KVDB_FACILITY_KVDB_CREATE, KVDB_CREATED};
  try {
    platform::File f;
    if (file_name == nullptr || *file_name == '\0' ||
        !f.open(file_name, platform::ACCESS_WRITE, platform::SHARE_READ, platform::CREATE_ALWAYS)) {
      result.Code = KVDB_NOT_CREATED;
    } else {
      // Discarded while the new file is held: no other handle has it open, so the journal is
      // not a live writer's.
      dTools::discard_journal(file_name);
      f.close();
      if (!platform::sync_folder_of(file_name)) result.Code = KVDB_NOT_CREATED;
    }
  } catch (...) {
    result.Code = KVDB_NOT_CREATED;
  }
  kvdb::last_create_status = result;
  if (status != nullptr) *status = result;
}
