#pragma once
// The base of every engine object that a client holds as an object with a life of its own.
// Clients end such objects only through the four operations of Tapi_base (destructor,
// api_destroy, api_attach, api_detach), so that the object is always freed by the library that
// made it. Tapi implements them with a reference count.
#include <cstdint>

#include "kvutil/apibase.h"

#define ENGINE_INTERFACE __attribute__((visibility("default")))

class ENGINE_INTERFACE Tapi : public Tapi_base {
 public:
  Tapi() = default;
  // The count is never copied: a copy starts with no holders.
  Tapi(const Tapi&) : Tapi_base() {}
  Tapi& operator=(const Tapi&) { return *this; }
  ~Tapi() override = default;

  void api_destroy() override;
  void api_attach() override;
  void api_detach() override;

  int32_t reference_count() const { return _reference_count; }

 private:
  int32_t _reference_count = 0;
};

// The same reference count for an api object whose interface is declared below the engine (a
// class derived from Tapi_base there).
template <class Base>
class Tcounted_api : public Base {
 public:
  void api_destroy() override { delete this; }
  void api_attach() override { ++_reference_count; }
  void api_detach() override {
    const int32_t was = _reference_count--;
    if (was <= 0) delete this;
  }
  int32_t reference_count() const { return _reference_count; }

 protected:
  Tcounted_api() = default;
  // The count is never copied: a copy starts with no holders.
  Tcounted_api(const Tcounted_api& other) : Base(other) {}
  Tcounted_api& operator=(const Tcounted_api&) { return *this; }

 private:
  int32_t _reference_count = 0;
};

// A version number: major, minor and build, compared field by field.
class ENGINE_INTERFACE Tversion {
 public:
  Tversion() = default;
  Tversion(uint8_t major_, uint8_t minor_, uint8_t build_)
      : major(major_), minor(minor_), build(build_) {}

  bool operator<(const Tversion& o) const { return as_number() < o.as_number(); }
  bool operator<=(const Tversion& o) const { return as_number() <= o.as_number(); }
  bool operator==(const Tversion& o) const { return as_number() == o.as_number(); }
  bool operator>(const Tversion& o) const { return as_number() > o.as_number(); }
  bool operator>=(const Tversion& o) const { return as_number() >= o.as_number(); }

  // "major.minor.build" in one buffer shared by all versions, valid until the next call.
  const char* as_string() const;

  uint8_t major = 0;
  uint8_t minor = 0;
  uint8_t build = 0;

 private:
  uint32_t as_number() const { return (uint32_t(major) << 16) | (uint32_t(minor) << 8) | build; }
};

// The engine's own version.
extern const Tversion EngineVersion;
