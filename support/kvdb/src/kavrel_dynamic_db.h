/*
 * Forwards record calls to the reference work it owns and turns the boolean results into status
 * codes. If the file gave no usable array, the constructor drops the work; the object still
 * exists, and open_status() reports the failure.
 */
#pragma once
// The database object of the kvdb library: a thin adapter from the record database interface to
// a dynamic reference work.
#include <memory>

#include "dbapi/kavrel_db.h"
#include "dynamic_reference_work.h"

namespace kvdb {

class Tkavrel_dynamic_db final : public TKavrel_DB {
 public:
  Tkavrel_dynamic_db(const char* file_name, uint32_t flags);

  // Shares store() with Update(), so it replaces an existing record, and length 0 removes it.
  TUEC Add(int32_t section, int32_t key, const void* data, int32_t length) override;
  foundation::TDebug_Interface* Debugger() override { return nullptr; }
  TUEC Delete(int32_t section, int32_t key) override;
  int32_t First_Key(int32_t section) override;
  int32_t First_Section() override { return 0; }
  int32_t Last_Key(int32_t section) override;
  int32_t Last_Section() override { return 86; }
  TUEC Read(int32_t section, int32_t key, void* buffer, int32_t length) override;
  // A record of size 0 counts as absent here.
  bool Record_Exists(int32_t section, int32_t key) override;
  // Answers -1 for a missing record but 0 when there is no database.
  int32_t Record_Size(int32_t section, int32_t key) override;
  int32_t Stats_Error_Count() override { return 0; }
  int32_t Stats_Add_Count() override { return 0; }
  int32_t Stats_Delete_Count() override { return 0; }
  int32_t Stats_Read_Count() override { return 0; }
  int32_t Stats_Update_Count() override { return 0; }
  int32_t Stats_Bytes_Written() override { return 0; }
  int32_t Stats_Bytes_Read() override { return 0; }
  int32_t Stats_Extension_Count() override { return 0; }
  int32_t Stats_Cache_Hits() override { return 0; }
  // Closes the file and ends the object.
  void Terminate() override;
  TUEC Update(int32_t section, int32_t key, const void* data, int32_t length) override;
  int32_t Version() override { return 0; }

  TUEC open_status() const;

 private:
  // Private, so the object must live on the heap and end through Terminate().
  ~Tkavrel_dynamic_db() = default;
  TUEC set_status(uint32_t code);
  TUEC store(int32_t section, int32_t key, const void* data, int32_t length);

  // Null after a failed open, so each use tests it first.
  std::unique_ptr<Tdynamic_reference_work> _work;
  TUEC _last_status{KVDB_FACILITY_KVDB, KVDB_SUCCESS};
};

}  // namespace kvdb
