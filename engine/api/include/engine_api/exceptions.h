#pragma once
// The engine's error state and its exceptions.
//
// Every engine exception, when it is constructed, records an error type and a message entry in
// one engine-wide state (read by clients through their error object) and appends a record to the
// exception log c:\except.log. The exception objects themselves carry no data, so copying or
// destroying them changes nothing. They are always thrown by value.
#include <cstdint>
#include <string>
#include "engine_api/tapi.h"

// Error types of the engine error state.
enum : int32_t {
  ENGINE_ERROR_NONE = -1,
  ENGINE_ERROR_GENERAL = 0,
  ENGINE_ERROR_FATAL = 1,
  ENGINE_ERROR_INVALID_DATA = 2,
  ENGINE_ERROR_INVALID_OPERATION = 3,
  ENGINE_ERROR_IO = 4,
  ENGINE_ERROR_OUT_OF_BOUNDS = 5,
};

class ENGINE_INTERFACE Tdll_exception {
 public:
  // Size of the message buffer, terminator included.
  static constexpr uint32_t MESSAGE_SIZE = 2048;

  // Changes nothing.
  Tdll_exception() = default;
  // Sets the type to general when none is recorded yet, then adds the text.
  explicit Tdll_exception(const char* text);
  // Adds "file[line]:text"; leaves the type unchanged.
  Tdll_exception(const char* estr, const char* filename, int line);
  // Copies write nothing.
  Tdll_exception(const Tdll_exception&) {}
  Tdll_exception& operator=(const Tdll_exception&) { return *this; }
  virtual ~Tdll_exception() = default;

  // Type -1 and an empty message.
  static void clear();
  // Appends a line feed and the text when both fit with the terminator; otherwise drops the
  // text whole.
  static void add(const char* text);
  static void set_exception_type(int32_t et);
  static int32_t error_type();
  // The recorded entries, each after a line feed; changes with every later entry and clear.
  static const char* error_message();
  // Does nothing.
  static void cause_exception() {}
};

class ENGINE_INTERFACE Xlarkmoor : public Tdll_exception {
 public:
  explicit Xlarkmoor(const char* text);
  explicit Xlarkmoor(const std::string& text) : Xlarkmoor(text.c_str()) {}
  Xlarkmoor(const char* text, const char* filename, int line);
  // Records name + ": " + message + "\n" + location; the log record is name followed by message.
  Xlarkmoor(const char* name, const std::string& message, const char* location);
  Xlarkmoor(const Xlarkmoor& other) : Tdll_exception(other) {}
  ~Xlarkmoor() override = default;
};

class ENGINE_INTERFACE Xfatal : public Xlarkmoor {
 public:
  explicit Xfatal(const char* text);
  explicit Xfatal(const std::string& text) : Xfatal(text.c_str()) {}
  Xfatal(const Xfatal& other) : Xlarkmoor(other) {}
  ~Xfatal() override = default;
};

class ENGINE_INTERFACE Xinvalid_data : public Xlarkmoor {
 public:
  explicit Xinvalid_data(const char* text);
  explicit Xinvalid_data(const std::string& text) : Xinvalid_data(text.c_str()) {}
  Xinvalid_data(const Xinvalid_data& other) : Xlarkmoor(other) {}
  ~Xinvalid_data() override = default;
};

class ENGINE_INTERFACE Xinvalid_operation : public Xlarkmoor {
 public:
  explicit Xinvalid_operation(const char* text);
  explicit Xinvalid_operation(const std::string& text) : Xinvalid_operation(text.c_str()) {}
  Xinvalid_operation(const Xinvalid_operation& other) : Xlarkmoor(other) {}
  ~Xinvalid_operation() override = default;
};

class ENGINE_INTERFACE Xio : public Xlarkmoor {
 public:
  explicit Xio(const char* text);
  explicit Xio(const std::string& text) : Xio(text.c_str()) {}
  Xio(const Xio& other) : Xlarkmoor(other) {}
  ~Xio() override = default;
};

class ENGINE_INTERFACE Xout_of_bounds : public Xlarkmoor {
 public:
  explicit Xout_of_bounds(const char* text);
  explicit Xout_of_bounds(const std::string& text) : Xout_of_bounds(text.c_str()) {}
  Xout_of_bounds(const Xout_of_bounds& other) : Xlarkmoor(other) {}
  ~Xout_of_bounds() override = default;
};

// The client's error object: reads and clears the engine error state.
class ENGINE_INTERFACE Tdll_exception_api : public Tapi {
 public:
  Tdll_exception_api() = default;
  explicit Tdll_exception_api(const char* s) : _exception(s) {}
  Tdll_exception_api(const char* s, const char* f, int n) : _exception(s, f, n) {}
  ~Tdll_exception_api() override = default;

  virtual int32_t exception_type();
  virtual const char* error_message();
  virtual void clear();
  virtual void cause_exception();

  const Tdll_exception& exception() const { return _exception; }

 private:
  Tdll_exception _exception;
};

// Runs f for a client that takes null for failure: an exception leaves null, the engine error
// state already holding what went wrong.
template <typename F>
auto null_on_exception(F f) -> decltype(f()) {
  try {
    return f();
  } catch (...) {
    return nullptr;
  }
}
