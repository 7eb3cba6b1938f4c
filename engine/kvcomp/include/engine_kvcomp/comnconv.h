#pragma once
// The common converter: maps the codes of a compiled-text code array to and from their positions
// in a work's list of common values (general-data item 1, at most 150 full codes). Position p of
// the list is the stored code p; the COMMON codes 0 to 149 take one byte in the variable-length
// form, so the list names the codes that gain most from it.
//
// optimize replaces a code found in the list by the position of its first occurrence;
// deoptimize replaces a code c by the list's value at c when c is a position of the list
// (c below the list's count). Codes from the count up to 149 stay as they are.
#include <cstdint>

#include "engine_kvcomp/compressor.h"
#include "kvutil/numarray.h"

class KVCOMP_INTERFACE Tcommon_converter_base {
 public:
  virtual Tcommon_converter_base& operator=(const Tcommon_converter_base& other) = 0;
  virtual void deoptimize(Tnumeric_array_base* codes) = 0;
  virtual uint32_t deoptimized(uint32_t value) = 0;
  virtual void optimize(Tnumeric_array_base* codes) = 0;
  virtual void DestroySelf() = 0;

 protected:
  Tcommon_converter_base() = default;
  Tcommon_converter_base(const Tcommon_converter_base&) = default;
  ~Tcommon_converter_base() = default;
};

class Tcommon_converter : public Tcommon_converter_base {
 public:
  // Holds its own copy of the values; null or empty values give an empty list.
  explicit Tcommon_converter(Tnumeric_array_base* values);
  Tcommon_converter(const Tcommon_converter& other);
  virtual ~Tcommon_converter();

  Tcommon_converter_base& operator=(const Tcommon_converter_base& other) override;
  Tcommon_converter& operator=(const Tcommon_converter& other);
  void deoptimize(Tnumeric_array_base* codes) override;
  uint32_t deoptimized(uint32_t value) override;
  void optimize(Tnumeric_array_base* codes) override;
  void DestroySelf() override { delete this; }

  uint32_t count() const { return common ? common->count() : 0; }
  int32_t serial() const { return serial_number; }

 private:
  Tnumeric_array_base* common = nullptr;
  int32_t serial_number;
  static int32_t next_serial_number;
};

// A new converter over a copy of the values (released with DestroySelf); null when the engine
// raised an error.
VELDARO_EXPORT Tcommon_converter_base* create_comnconv(Tnumeric_array_base* values);
