#pragma once
// Compressed blocks: a byte string packed as its raw size and a zlib stream.
//
// Stored layout of a compressed block (one record):
//   offset 0  4 bytes  size of the uncompressed data, unsigned 32-bit little-endian
//   offset 4  rest     the zlib stream of the uncompressed data (as compress2 writes it)
// Example: 1000 bytes packed at level 6 begin E8 03 00 00 78 9C ...
//
// The compressor itself reports what zlib reports and checks nothing; readers of stored blocks
// go through uncompress_block, which refuses a damaged block before it allocates or copies.
#include <cstdint>

#include "kvutil/blob.h"
#include "platform/export.h"

#define KVCOMP_INTERFACE __attribute__((visibility("default")))

class KVCOMP_INTERFACE Tcompressor_base {
 public:
  // zlib uncompress of the source into the destination's room; the length zlib reports.
  virtual uint32_t uncompress_data(void* destination, uint32_t destination_length,
                                   const void* source, uint32_t source_length) = 0;
  // zlib compress2 at the compressor's level; the compressed length zlib reports.
  virtual uint32_t compress_data(void* destination, uint32_t destination_length,
                                 const void* source, uint32_t source_length) = 0;
  // Makes the blob a compressed block of the source.
  virtual void compress_data(Tblob_base* blob, const void* source, uint32_t size) = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tcompressor_base() = default;
};

class Tcompressor : public Tcompressor_base {
 public:
  static constexpr uint32_t DEFAULT_LEVEL = 6;

  explicit Tcompressor(uint32_t level = DEFAULT_LEVEL) : compression_level(level) {}
  virtual ~Tcompressor() = default;

  uint32_t uncompress_data(void* destination, uint32_t destination_length, const void* source,
                           uint32_t source_length) override;
  uint32_t compress_data(void* destination, uint32_t destination_length, const void* source,
                         uint32_t source_length) override;
  void compress_data(Tblob_base* blob, const void* source, uint32_t size) override;
  void DestroySelf() override { delete this; }

  uint32_t level() const { return compression_level; }

 private:
  uint32_t compression_level;
};

// The most a zlib stream can expand: no block of n stream bytes holds more than this many raw
// bytes (zlib's deflate cannot do better than about 1032 to 1).
uint64_t largest_raw_size(uint32_t stream_length);

// Reads a stored compressed block of `length` bytes into `out` (resized to the raw size).
// A block shorter than its size word, whose size word is larger than its stream could hold,
// whose stream is damaged or truncated, or whose stream yields another number of bytes than the
// size word says raises Xinvalid_data "Damaged compressed block." and leaves `out` empty.
void uncompress_block(const void* block, uint32_t length, Tblob_base* out);

// New compressors, released with DestroySelf; null when the engine raised an error.
VELDARO_EXPORT Tcompressor_base* create_compressor_default();
VELDARO_EXPORT Tcompressor_base* create_compressor_level(uint32_t level);
