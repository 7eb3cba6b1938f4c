#pragma once
// The start-up log c:\vldrinit.log: a few diagnostic entries from the library's containers.
#include <cstdint>

namespace kvutil {

// Appends one entry: build date, local time line, ": ", message, " in File: ", source,
// " at line ", line, a line feed and a NUL byte. Failures are ignored.
void startup_log(const char* build_date, const char* message, const char* source_file,
                 uint32_t line);

}  // namespace kvutil

#define KVUTIL_STARTUP_LOG(message, source) \
  ::kvutil::startup_log(__DATE__, (message), (source), __LINE__)
