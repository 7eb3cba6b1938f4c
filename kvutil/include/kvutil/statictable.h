#pragma once
// Static string tables: read-only string tables over a stored blob-array image in which string i
// is blob i with its NUL terminator. The image lies in memory, or in a file from which strings
// are read on demand. Stored tables are already sorted, so lookups are binary searches; a caller
// that knows a table is unsorted clears the flag with set_sorted(false).
//
// Images are outside input: an image whose header or offsets do not fit gives an empty table, a
// string whose stored bytes lack their terminator is cut at its end, and nothing outside the
// image is read.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/filepointer.h"
#include "kvutil/strtable.h"

class KVUTIL_INTERFACE Istatic_string_table : public Tstrtable_base {
 protected:
  Istatic_string_table() = default;
  ~Istatic_string_table() = default;
};

// When file is null or holds its bytes in memory, image is the address of the image in memory
// (inside the file's bytes when there is a file); otherwise image carries the image's byte offset
// in the file. The table owns neither the file nor the image; both must outlive it.
VELDARO_EXPORT Istatic_string_table* _create_ststrtbl(Ifile_pointer* file, const void* image,
                                                      int case_sensitive, int allows_duplicates);
// The same for a memory image of known size (bytes from image on): nothing past image + size is
// read. With a file, the file's size bounds the image in either case.
VELDARO_EXPORT Istatic_string_table* _create_ststrtbl_sized(Ifile_pointer* file, const void* image,
                                                            uint32_t size, int case_sensitive,
                                                            int allows_duplicates);
