#pragma once
// The error interface through which a facility names itself and gives the text of its codes.
// The library keeps one instance per facility for its own containers.
#include <cstdint>

namespace kvutil {

class tError_Interface {
 public:
  virtual int32_t id() = 0;
  virtual const char* name() = 0;
  virtual const char* text(int32_t code) = 0;
  virtual void release() = 0;
  virtual int32_t rank_major() = 0;
  virtual int32_t rank_minor() = 0;
  // Per-code value; 0 unless a facility gives one.
  virtual int32_t value(int32_t) { return 0; }
  // The text of a code with its length in *length.
  virtual const char* text_with_length(int32_t code, uint32_t* length);

 protected:
  virtual ~tError_Interface() = default;
};

// The library's error interface of the blob facility (18); null after it was released.
tError_Interface* blob_error_interface();

}  // namespace kvutil
