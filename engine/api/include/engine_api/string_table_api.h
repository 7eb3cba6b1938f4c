#pragma once
// The api wrapper of a string table handed to clients: each operation forwards to the held
// table. Making the wrapper sets the table's sorted flag; the wrapper releases the table only
// when it owns it.
#include <cstdint>

#include "engine_api/tapi.h"
#include "kvutil/strtable.h"

class ENGINE_INTERFACE Tstring_table_api_base : public Tapi {
 public:
  virtual void add(const char* text) = 0;
  virtual const char* address(uint32_t index) = 0;
  virtual bool has_index(uint32_t index) = 0;
  virtual bool includes(const char* text) = 0;
  virtual uint32_t index(const char* text) = 0;
  virtual bool is_empty() = 0;
  virtual uint32_t last_index() = 0;
  virtual void sort() = 0;
};

class ENGINE_INTERFACE Tstring_table_api : public Tstring_table_api_base {
 public:
  Tstring_table_api(Tstrtable_base* table, bool owned, bool sorted);
  ~Tstring_table_api() override;
  Tstring_table_api(const Tstring_table_api&) = delete;
  Tstring_table_api& operator=(const Tstring_table_api&) = delete;

  void add(const char* text) override;
  const char* address(uint32_t index) override;
  bool has_index(uint32_t index) override;
  bool includes(const char* text) override;
  uint32_t index(const char* text) override;
  bool is_empty() override;
  uint32_t last_index() override;
  void sort() override;

  Tstrtable_base* table() const { return string_table; }

 private:
  Tstrtable_base* string_table;
  bool owned;
};
