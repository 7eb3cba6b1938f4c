#pragma once
// String tables: indexed lists of C strings with lookup by text, behind one interface.
//
// Comparisons: case-sensitive ones compare bytes as unsigned; case-free ones fold the ASCII
// letters a-z to A-Z and compare the folded bytes as unsigned. A lookup that finds nothing gives
// 0xFFFFFFFF. Tables hand strings to each other as separated text with the transfer separator
// 0xB7: the first byte is the separator and precedes every string ('|red|green').
//
// Error pairs: facility 61 for the base class and static tables, 63 sorted, 64 unsorted, 62
// hashed; pairs of the string array (28) or its blob (18) are passed back unchanged.
#include <cstdint>
#include <string>
#include "kvutil/api.h"
#include "kvutil/numarray.h"
#include "kvutil/uec.h"
#include "kvutil/words.h"

// Codes of facility 61.
enum : uint32_t {
  STRTABLE_SUCCESS = 0,
  STRTABLE_CANNOT_REPLACE = 1,  // remove by index or replace not possible; replace by a present string
  STRTABLE_CANNOT_REMOVE = 2,   // remove_all or remove by text not possible; remove_duplicates failed
  STRTABLE_NO_WILDCARDS = 3,    // wildcard_find not possible
  STRTABLE_CANNOT_ADD = 4,      // empty or already present string, or add not possible
};

// The byte that separates strings when tables pass them to each other.
constexpr char STRTABLE_TRANSFER_SEPARATOR = static_cast<char>(0xB7);

class KVUTIL_INTERFACE Tstrtable_base {
 public:
  virtual void allocate_index(uint32_t n) = 0;
  virtual TUEC remove_all() = 0;
  virtual void sort() = 0;
  // String i, or null where the kind keeps no storage.
  virtual const char* address(uint32_t i) const = 0;
  // All strings as separated text, held by the library until the next as_string.
  virtual const char* as_string(char separator) const = 0;
  virtual Tstrtable_base& operator=(const Tstrtable_base& other) = 0;
  virtual uint32_t count() const = 0;
  // Same count and byte-equal strings at every index.
  virtual bool operator==(const Tstrtable_base* other) const = 0;
  virtual bool operator!=(const Tstrtable_base* other) const = 0;
  virtual const char* operator[](uint32_t i) const = 0;
  // Indices of the strings that begin with prefix; true when there are any. A null hits
  // pointer receives a new array owned by the caller.
  virtual bool find_wildcard(const char* prefix, Tnumeric_array_base*& hits) = 0;
  virtual uint32_t _index(const char* text) const = 0;
  // Indices of the strings matching a wildcard pattern (at most max of them). as_typed false
  // makes every letter of the pattern match in either case.
  virtual TUEC wildcard_find(const char* pattern, bool as_typed, Tnumeric_array_base*& hits,
                             uint32_t max) = 0;
  virtual TUEC add(const Tstrtable_base* other) = 0;
  virtual bool allows_duplicates() const = 0;
  // The longest string not longer than n, else the shortest string at least n long.
  virtual uint32_t best_fit(uint32_t n) const = 0;
  virtual void DestroySelf() = 0;
  // Writes every string preceded by the separator into the caller's buffer of size bytes; the
  // text is cut to fit and always terminated; out is left on the final terminator.
  virtual void get(char*& out, char separator, uint32_t size) const = 0;
  // Copies string i into the caller's buffer of size bytes, cut to fit and terminated.
  virtual void get(uint32_t i, char*& out, uint32_t size) const = 0;
  virtual bool has_index(uint32_t i) const = 0;
  // Looks a word up in its own case form and then in its other case forms.
  virtual uint32_t index(const Tword_base* word, bool& exact) const = 0;
  virtual bool is_case_sensitive() const = 0;
  virtual bool is_empty() const = 0;
  virtual bool is_sorted() const = 0;
  virtual uint32_t last_index() const = 0;
  virtual uint32_t longest(uint32_t n) const = 0;
  virtual TUEC remove(uint32_t i) = 0;
  virtual TUEC remove_duplicates() = 0;
  // The first position whose string is not less than text (sorted tables).
  virtual uint32_t search_binary(const char* text) const = 0;
  virtual uint32_t search_linear(const char* text) const = 0;
  virtual void set(const Tstrtable_base* other) = 0;
  virtual void set_sorted(bool flag) = 0;
  virtual uint32_t shortest(uint32_t n) const = 0;
  virtual TUEC add(const char* text) = 0;
  virtual bool includes(const char* text) const = 0;
  virtual uint32_t index(const char* text) const = 0;
  virtual TUEC insert(uint32_t i, const char* text) = 0;
  virtual TUEC remove(const char* text) = 0;
  virtual TUEC replace(uint32_t i, const char* text) = 0;

 protected:
  Tstrtable_base() = default;
  Tstrtable_base(const Tstrtable_base&) = default;
  ~Tstrtable_base() = default;
};

// The common base of every table kind. On its own (made by _create_strtable) it holds no
// strings and refuses every change.
class KVUTIL_INTERFACE Tstring_table : public Tstrtable_base {
 public:
  Tstring_table(bool case_sensitive, bool allows_duplicates);

  void allocate_index(uint32_t n) override;
  TUEC remove_all() override;
  void sort() override;
  const char* address(uint32_t i) const override;
  const char* as_string(char separator) const override;
  Tstrtable_base& operator=(const Tstrtable_base& other) override;
  uint32_t count() const override;
  bool operator==(const Tstrtable_base* other) const override;
  bool operator!=(const Tstrtable_base* other) const override;
  const char* operator[](uint32_t i) const override;
  bool find_wildcard(const char* prefix, Tnumeric_array_base*& hits) override;
  uint32_t _index(const char* text) const override;
  TUEC wildcard_find(const char* pattern, bool as_typed, Tnumeric_array_base*& hits,
                     uint32_t max) override;
  TUEC add(const Tstrtable_base* other) override;
  bool allows_duplicates() const override;
  uint32_t best_fit(uint32_t n) const override;
  void DestroySelf() override;
  void get(char*& out, char separator, uint32_t size) const override;
  void get(uint32_t i, char*& out, uint32_t size) const override;
  bool has_index(uint32_t i) const override;
  uint32_t index(const Tword_base* word, bool& exact) const override;
  bool is_case_sensitive() const override;
  bool is_empty() const override;
  bool is_sorted() const override;
  uint32_t last_index() const override;
  uint32_t longest(uint32_t n) const override;
  TUEC remove(uint32_t i) override;
  TUEC remove_duplicates() override;
  uint32_t search_binary(const char* text) const override;
  uint32_t search_linear(const char* text) const override;
  void set(const Tstrtable_base* other) override;
  void set_sorted(bool flag) override;
  uint32_t shortest(uint32_t n) const override;
  TUEC add(const char* text) override;
  bool includes(const char* text) const override;
  uint32_t index(const char* text) const override;
  TUEC insert(uint32_t i, const char* text) override;
  TUEC remove(const char* text) override;
  TUEC replace(uint32_t i, const char* text) override;

  virtual ~Tstring_table();
  // The operations through which each kind keeps its strings.
  virtual void get_into(uint32_t i, char*& buf, uint32_t size) const;
  virtual void get_string(uint32_t i, std::string& out) const;
  virtual TUEC add_one(const char* text);
  virtual TUEC insert_at(uint32_t i, const char* text);
  virtual TUEC remove_at(uint32_t i);
  virtual TUEC remove_text(const char* text);
  virtual TUEC replace_at(uint32_t i, const char* text);
  // Adds every piece of a separated text through the checked add.
  virtual void set_text(const char* text);

  // The last pair produced by the base operations.
  TUEC last_error() const { return last_error_; }

 protected:
  Tstring_table(const Tstring_table&) = default;
  TUEC keep(TUEC result) const {
    last_error_ = result;
    return result;
  }
  // Whether string i equals text under the table's case rule, or case-free.
  bool string_equals(uint32_t i, const char* text, bool case_sensitive) const;

  bool allows_duplicates_;
  bool case_sensitive_;
  mutable TUEC last_error_{FACILITY_STRING_TABLE, 0};
  bool sorted_ = true;
  uint32_t serial_;
};

class KVUTIL_INTERFACE Isorted_string_table : public Tstrtable_base {
 public:
  using Tstrtable_base::operator=;
  // Loads separated text (no checks), then sorts under the case flag.
  virtual Isorted_string_table& operator=(const char* text) = 0;
  virtual Isorted_string_table& operator+=(const char* text) = 0;
  virtual Isorted_string_table& operator+=(const Tstrtable_base& other) = 0;
  virtual Isorted_string_table& operator-=(const char* text) = 0;

 protected:
  Isorted_string_table() = default;
  ~Isorted_string_table() = default;
};

class KVUTIL_INTERFACE Iunsorted_string_table : public Tstrtable_base {
 public:
  using Tstrtable_base::operator=;
  // Loads separated text (no checks).
  virtual Iunsorted_string_table& operator=(const char* text) = 0;
  virtual Iunsorted_string_table& operator+=(const char* text) = 0;
  virtual Iunsorted_string_table& operator+=(const Tstrtable_base& other) = 0;
  virtual Iunsorted_string_table& operator-=(const char* text) = 0;

 protected:
  Iunsorted_string_table() = default;
  ~Iunsorted_string_table() = default;
};

VELDARO_EXPORT Isorted_string_table* _create_sorttbl(int case_sensitive, int allows_duplicates);
VELDARO_EXPORT Iunsorted_string_table* _create_unsrttbl(int case_sensitive, int allows_duplicates);
// A new unsorted table, case-insensitive and allowing duplicates, holding the source's strings
// as they pass in separated text.
VELDARO_EXPORT Iunsorted_string_table* _copy_unsrttbl(const Iunsorted_string_table* source);
VELDARO_EXPORT Tstring_table* _create_strtable(int case_sensitive, int allows_duplicates);
VELDARO_EXPORT Tstring_table* _copy_strtable(const Tstring_table* source);
