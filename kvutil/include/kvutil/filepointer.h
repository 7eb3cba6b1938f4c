#pragma once
// The file pointer: a whole file opened read-only and made addressable in memory, mapped while
// the mapping budget lasts and read into the heap after that; the four process-wide file-space
// accounts that hold those budgets; and the wildcard matcher.
#include <cstdint>
#include "kvutil/api.h"
#include "kvutil/uec.h"
#include "platform/files.h"

// File-space accounts.
enum : int32_t {
  Mapped_Index_Size = 0,   // index files mapped into memory
  Mapped_Static_Size = 1,  // static works mapped
  Local_Index_Size = 2,    // index files read into memory
  Local_Static_Size = 3,   // static works read into memory
};

// The open file behind a file pointer; the file forms of blob arrays and range tables read
// through it.
using Tfile_handle = platform::File*;

class KVUTIL_INTERFACE Ifile_pointer {
 public:
  // The file's bytes, or null when the file could not be opened or had no room in memory.
  virtual operator void*() = 0;
  virtual void* operator+(uint32_t offset) = 0;
  // The file's current size as the operating system reports it.
  virtual uint32_t size() = 0;
  virtual void DestroySelf() = 0;
  // {0, operating-system error code}; {0, 0} after success.
  virtual TUEC get_last_error() = 0;
  virtual Tfile_handle get_handle() = 0;

 protected:
  Ifile_pointer() = default;
  ~Ifile_pointer() = default;
};

// Match results of Tfilmatch_base::match_result.
enum : int32_t {
  FILMATCH_MATCH = 1,
  FILMATCH_PATTERN_ENDED = 2,
  FILMATCH_TEXT_ENDED = 3,
  FILMATCH_SET_MISMATCH = 4,
  FILMATCH_LITERAL_MISMATCH = 5,
  FILMATCH_BAD_PATTERN = 6,
};

class KVUTIL_INTERFACE Tfilmatch_base {
 public:
  virtual void DestroySelf() = 0;
  virtual bool match(const char* pattern, const char* text) = 0;
  virtual int32_t match_result(const char* pattern, const char* text) = 0;
  virtual bool has_wildcards(const char* pattern) = 0;
  // error: 0 good, -1 escape at the end, -2 range without end, -3 set not closed, -4 empty set,
  // -5 set member that is neither letter nor digit nor escaped.
  virtual bool check_pattern(const char* pattern, int32_t& error) = 0;

 protected:
  Tfilmatch_base() = default;
  ~Tfilmatch_base() = default;
};

// Sets the budget of an account (0 to 3); the first call takes off what was charged so far.
VELDARO_EXPORT void Set_File_Space(int32_t account, int32_t bytes);
// Charges bytes to an account: true when they fit (or the account has no budget yet). A negative
// amount gives bytes back (always true): what the account has in use never goes below zero, so
// the room it has never grows beyond its budget. A file pointer gives its charge back when it is
// destroyed, unless the account's budget was set again (or set for the first time) after the
// charge; the storage layer's files give theirs back when they close.
VELDARO_EXPORT bool File_Space_For(int32_t account, int32_t bytes);
// Always returns an object; failure shows in get_last_error and a null data address.
VELDARO_EXPORT Ifile_pointer* _create_file_pointer(const char* path);
VELDARO_EXPORT Tfilmatch_base* _create_filmatch();
