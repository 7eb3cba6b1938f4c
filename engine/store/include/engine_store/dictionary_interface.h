#pragma once
// The dictionary interface: the entries of a dictionary-like work by number and by name. Entry
// names are the string table of section 6, entry texts the records of section 7 under the entry's
// number.
#include <cstdint>

#include "kvutil/charstr.h"
#include "platform/export.h"
#include "rwapi/reference_work_api.h"

class Tdictionary_interface_base {
 public:
  virtual uint32_t count() = 0;
  // The entry number of the name, adding the name when it is new.
  virtual uint32_t define(const char* name) = 0;
  virtual uint32_t define(Tpchar_base* name) = 0;
  virtual bool has_text(uint32_t entry) = 0;
  // The entry number of the name, 0xFFFFFFFF when absent.
  virtual uint32_t index(const char* name) = 0;
  virtual uint32_t index(Tpchar_base* name) = 0;
  virtual bool is_valid(uint32_t entry) = 0;
  // The entry's name in a text shared by all interfaces, valid until the next call.
  virtual const char* name(uint32_t entry) = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tdictionary_interface_base() = default;
};

class Tdictionary_interface : public Tdictionary_interface_base {
 public:
  // The work must outlive the interface.
  explicit Tdictionary_interface(Treference_work_api_base* work);
  Tdictionary_interface(const Tdictionary_interface& other);
  virtual ~Tdictionary_interface() = default;

  uint32_t count() override;
  uint32_t define(const char* name) override;
  uint32_t define(Tpchar_base* name) override;
  bool has_text(uint32_t entry) override;
  uint32_t index(const char* name) override;
  uint32_t index(Tpchar_base* name) override;
  bool is_valid(uint32_t entry) override;
  const char* name(uint32_t entry) override;
  void DestroySelf() override { delete this; }

 private:
  Tstrtable_base* names;
  Treference_work_api_base* rw;
};

// A new interface over the work; null when the engine raised an error.
VELDARO_EXPORT Tdictionary_interface_base* _create_dictint(Treference_work_api_base* work);
