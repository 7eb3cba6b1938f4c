// Stored compressed blocks are outside input: any bytes either read back whole or are refused.
#include <cstddef>
#include <cstdint>

#include "engine_api/exceptions.h"
#include "engine_kvcomp/compressor.h"
#include "kvutil/blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  Tblob_base* out = _create_blob(0, 1024);
  try {
    uncompress_block(data, uint32_t(size), out);
    // A block that was accepted produced exactly the bytes its size word names.
    if (size < 4 || out->size() != (data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24))
      __builtin_trap();
  } catch (const Xinvalid_data&) {
    if (out->size() != 0) __builtin_trap();
  }
  out->DestroySelf();
  return 0;
}
