/*
 * Compresses and expands byte blocks with zlib. The blob form of compress_data writes a block as a
 * four-byte little-endian raw size followed by the zlib stream, and uncompress_block reads that
 * layout back, testing the size word before it allocates. The pointer forms handle a bare stream
 * without the size word.
 */
#include "engine_kvcomp/compressor.h"

#include <zlib.h>

#include <cmath>
#include <limits>

#include "engine_api/exceptions.h"
#include "platform/byte_order.h"

uint32_t Tcompressor::uncompress_data(void* destination, uint32_t destination_length,
                                      const void* source, uint32_t source_length) {
  uLongf produced = destination_length;
  ::uncompress(static_cast<Bytef*>(destination), &produced, static_cast<const Bytef*>(source),
               source_length);
  return static_cast<uint32_t>(produced);
}

uint32_t Tcompressor::compress_data(void* destination, uint32_t destination_length,
                                    const void* source, uint32_t source_length) {
  uLongf produced = destination_length;
  ::compress2(static_cast<Bytef*>(destination), &produced, static_cast<const Bytef*>(source),
              source_length, static_cast<int>(compression_level));
  return static_cast<uint32_t>(produced);
}

void Tcompressor::compress_data(Tblob_base* blob, const void* source, uint32_t size) {
  // Room for the size word and a stream: 1.2 times the input and 1024 bytes, which is always
  // more than zlib's worst case.
  const double room = std::trunc(double(size) * 1.2 + 1024.0);
  // Refuses sizes above about 3.58 billion bytes, whose room would pass 32 bits; the blob is then
  // left empty.
  if (room > double(std::numeric_limits<uint32_t>::max()) || blob->resize(uint32_t(room)).Code) {
    blob->resize(0);
    return;
  }
  platform::put_le32(blob->pointer(0), size);
  const uint32_t n = compress_data(blob->pointer(4), blob->size() - 4, source, size);
  blob->resize(n + 4);
}

// Deflate cannot expand data by more than about 1032 to 1, so a larger size word must be wrong. A
// 10-byte stream allows 10384 bytes; the 64-bit product cannot wrap.
uint64_t largest_raw_size(uint32_t stream_length) { return uint64_t(stream_length) * 1032 + 64; }

void uncompress_block(const void* block, uint32_t length, Tblob_base* out) {
  out->resize(0);
  auto refuse = [out] {
    out->resize(0);
    throw Xinvalid_data("Damaged compressed block.");
  };
  // The length test also keeps length - 4 below from wrapping round.
  if (block == nullptr || length < 4) refuse();
  const auto* bytes = static_cast<const uint8_t*>(block);
  const uint32_t raw = platform::get_le32(bytes);
  if (raw > largest_raw_size(length - 4)) refuse();
  if (out->resize(raw).Code != 0) refuse();
  uLongf produced = raw;
  // An empty destination still needs a valid address for zlib.
  Bytef spare = 0;
  Bytef* destination = raw ? static_cast<Bytef*>(out->pointer(0)) : &spare;
  const int result = ::uncompress(destination, &produced, bytes + 4, length - 4);
  // A stream that ends early counts as damaged too, even if zlib reports success.
  if (result != Z_OK || produced != raw) refuse();
}

VELDARO_EXPORT Tcompressor_base* create_compressor_default() {
  return null_on_exception([] { return new Tcompressor(); });
}

VELDARO_EXPORT Tcompressor_base* create_compressor_level(uint32_t level) {
  return null_on_exception([level] { return new Tcompressor(level); });
}
