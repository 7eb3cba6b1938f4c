#pragma once
// The exception of the storage layer.
//
// It carries a constant text (not owned) naming the step that failed, the operating-system error
// number of that failure (0 when there is none) and the kind of failure, so that a caller can turn
// it into its own error form: an input/output failure, an operation the object does not allow
// (a change to a file opened for reading), or stored data that is not a valid file.
#include <cstdint>

namespace dTools {

class dTools_error {
 public:
  enum Kind : uint32_t { io = 0, invalid_operation = 1, invalid_data = 2 };

  explicit dTools_error(const char* message, uint32_t os_error = 0, Kind kind = io)
      : _message(message), _os_error(os_error), _kind(kind) {}

  const char* message() const { return _message; }
  uint32_t os_error() const { return _os_error; }
  Kind kind() const { return _kind; }

 private:
  const char* _message;
  uint32_t _os_error;
  Kind _kind;
};

// Error pairs that the storage layer reports under its own facility.
constexpr uint32_t DTOOLS_FACILITY = 30;
// A file whose header, index or records do not hold together.
constexpr uint32_t DTOOLS_INVALID_DATA = 13;

}  // namespace dTools
