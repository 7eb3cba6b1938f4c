/*
 * Manages api object lifetimes and formats version numbers.
 */
#include "engine_api/tapi.h"

#include <cstdio>

void Tapi::api_destroy() { delete this; }

void Tapi::api_attach() { ++_reference_count; }

void Tapi::api_detach() {
  // The count excludes the first holder: after one attach, the first detach leaves 0, the second
  // deletes.
  const int32_t was = _reference_count;
  --_reference_count;
  if (was <= 0) delete this;
}

const char* Tversion::as_string() const {
  static char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u.%u.%u", unsigned(major), unsigned(minor),
                unsigned(build));
  return buffer;
}

const Tversion EngineVersion(4, 0, 0);
