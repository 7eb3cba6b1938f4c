#pragma once
// The version interface of a work: general-data item 34 (the engine version that last wrote the
// work) and item 33 (the lowest engine version that can read it). A user raises the required
// version as the work comes to use newer features; destroying the interface on a writable work
// stamps item 34 with the running engine's version and writes item 33 when it was raised.
// A work without an item reads as 3.0.0.
#include <cstdint>
#include <string>

#include "engine_api/tapi.h"
#include "platform/export.h"
#include "rwapi/reference_work_api.h"

class ENGINE_INTERFACE Tversion_interface_base {
 public:
  // "major.minor" and the letter a + build: 4.0.0 reads 4.0a, 3.2.2 reads 3.2c. The text lives
  // until the next call.
  virtual const char* as_string(Tversion version) = 0;
  virtual Tversion engine_used() = 0;
  virtual Tversion engine_required() = 0;
  // (The name "requires" is a keyword of the language.)
  virtual void requires_version(Tversion version) = 0;
  virtual void requires_30b() = 0;
  virtual void requires_31a() = 0;
  virtual void requires_32a() = 0;
  virtual void requires_32b() = 0;
  virtual void requires_32c() = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tversion_interface_base() = default;
};

class Tversion_interface : public Tversion_interface_base {
 public:
  // The work must outlive the interface.
  explicit Tversion_interface(Treference_work_api_base* work);
  virtual ~Tversion_interface();
  Tversion_interface(const Tversion_interface&) = delete;
  Tversion_interface& operator=(const Tversion_interface&) = delete;

  const char* as_string(Tversion version) override;
  Tversion engine_used() override { return _engine_used; }
  Tversion engine_required() override { return _engine_required; }
  void requires_version(Tversion version) override;
  void requires_30b() override { requires_version(Tversion(3, 0, 1)); }
  void requires_31a() override { requires_version(Tversion(3, 1, 0)); }
  void requires_32a() override { requires_version(Tversion(3, 2, 0)); }
  void requires_32b() override { requires_version(Tversion(3, 2, 1)); }
  void requires_32c() override { requires_version(Tversion(3, 2, 2)); }
  void DestroySelf() override { delete this; }

  // The text form of a version, without an interface.
  static std::string text(Tversion version);

 private:
  bool _dirty = false;
  bool _used_stored = false;  // the work holds item 34 as three bytes
  Treference_work_api_base* _reference_work;
  Tversion _engine_required;
  Tversion _engine_used;
};

// A new interface on the work; null when the engine raised an error.
VELDARO_EXPORT Tversion_interface_base* _create_versionint(Treference_work_api_base* work);
