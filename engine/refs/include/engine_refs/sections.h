#pragma once
// Section ids: every reference work is divided into 89 sections, and every record of a work is
// addressed by (section id, key). The engine-wide section table gives each id its name text and
// its storage kind; Tsection is the small value object that names, tests and steps through ids.
#include <cstdint>

#include "engine_api/tapi.h"
#include "kvutil/intset.h"
#include "kvutil/strtable.h"
#include "platform/export.h"
#include "section_ids/section_ids.h"

// Storage kind of a section.
enum Tsection_type : uint32_t {
  BINARY = 0,
  CASE_SENSITIVE = 1,    // sorted, case-sensitive string table
  CASE_INSENSITIVE = 2,  // sorted, case-insensitive string table
  TEXT = 3,
  CS_UNSORTED = 4,       // unsorted, case-sensitive string table
  CI_UNSORTED = 5,       // unsorted, case-insensitive string table
};

// The longest name text with its terminator.
constexpr uint32_t SECTION_NAME_SIZE = 23;

class ENGINE_INTERFACE Tsection_api_base : public Tapi {
 public:
  virtual void api_advance() = 0;
  // Copies the name text into the caller's buffer of `size` bytes, cut to fit and terminated.
  virtual void api_as_string(char* buffer, uint32_t size) = 0;
  virtual uint32_t api_id() = 0;
  virtual bool api_is_binary() = 0;
  virtual bool api_is_string_table() = 0;
  virtual bool api_is_text() = 0;
  virtual bool api_is_valid() = 0;
  virtual void api_set_id(uint32_t id) = 0;
  virtual Tsection_api_base& operator=(const char* name) = 0;
  virtual Tsection_api_base& operator=(const Tsection_api_base& other) = 0;
  virtual Tsection_api_base& operator=(uint32_t id) = 0;
  virtual bool operator==(const Tsection_api_base& other) const = 0;
  virtual bool operator==(uint32_t id) const = 0;
  virtual bool operator!=(const Tsection_api_base& other) const = 0;
  virtual bool operator!=(uint32_t id) const = 0;
  virtual Tsection_api_base& operator++() = 0;
  virtual Tsection_api_base& operator--() = 0;
  virtual operator unsigned int() const = 0;
  virtual operator Tsection_id() const = 0;
  // The name text in one engine-wide string, valid until the next call of this operation.
  virtual const char* as_string() const = 0;
  virtual void as_string(char* buffer, uint32_t size) const = 0;
  virtual uint32_t id() const = 0;
  virtual bool is_binary() const = 0;
  virtual bool is_case_sensitive() const = 0;
  virtual bool can_sort() const = 0;
  virtual bool is_string_table() const = 0;
  virtual bool is_text() const = 0;
  virtual bool is_valid() const = 0;
  // The name text of any id ("" outside 0 to 88), held like as_string().
  virtual const char* as_string(uint32_t id) const = 0;
  virtual void as_string(uint32_t id, char* buffer, uint32_t size) const = 0;
  // The id of a name text (exact, case-sensitive); 0xFFFFFFFF when there is none.
  virtual uint32_t id(const char* name) const = 0;
  virtual void initialize() = 0;
  virtual bool is_binary(uint32_t id) const = 0;
  virtual bool is_case_sensitive(uint32_t id) const = 0;
  virtual bool can_sort(uint32_t id) const = 0;
  virtual bool is_string_table(uint32_t id) const = 0;
  virtual bool is_text(uint32_t id) const = 0;
  virtual bool is_valid(uint32_t id) const = 0;
  // The engine-wide tables, owned by the engine; callers never release them.
  virtual Iunsorted_string_table* names() const = 0;
  virtual Tuintset_base* binary() const = 0;
  virtual Tuintset_base* case_sensitive() const = 0;
  virtual Tuintset_base* string_table() const = 0;
  virtual Tuintset_base* text() const = 0;
  virtual Tuintset_base* unsorted_table() const = 0;
  virtual Tuintset_base* used() const = 0;
  virtual void DestroySelf() = 0;
};

class ENGINE_INTERFACE Tsection_api : public Tsection_api_base {};

class ENGINE_INTERFACE Tsection : public Tsection_api {
 public:
  Tsection() = default;
  explicit Tsection(uint32_t id) : _id(Tsection_id(id)) {}
  Tsection(const Tsection& other) : Tsection_api(), _id(other._id) {}
  Tsection& operator=(const Tsection& other) {
    _id = other._id;
    return *this;
  }

  // Fills the engine-wide tables. Every call empties them first, so that a repeated call leaves
  // the same 89 names and the same sets rather than a names table twice as long.
  static void initialize_tables();
  // The storage kind of a used id (what the kind sets say of it).
  static Tsection_type kind(uint32_t id);

  void api_advance() override { ++*this; }
  void api_as_string(char* buffer, uint32_t size) override { as_string(buffer, size); }
  uint32_t api_id() override { return id(); }
  bool api_is_binary() override { return is_binary(); }
  bool api_is_string_table() override { return is_string_table(); }
  bool api_is_text() override { return is_text(); }
  bool api_is_valid() override { return is_valid(); }
  void api_set_id(uint32_t id) override { _id = Tsection_id(id); }
  Tsection_api_base& operator=(const char* name) override;
  Tsection_api_base& operator=(const Tsection_api_base& other) override;
  Tsection_api_base& operator=(uint32_t id) override;
  bool operator==(const Tsection_api_base& other) const override { return _id == other.id(); }
  bool operator==(uint32_t id) const override { return _id == id; }
  bool operator!=(const Tsection_api_base& other) const override { return _id != other.id(); }
  bool operator!=(uint32_t id) const override { return _id != id; }
  Tsection_api_base& operator++() override;
  Tsection_api_base& operator--() override;
  operator unsigned int() const override { return _id; }
  operator Tsection_id() const override { return _id; }
  const char* as_string() const override;
  void as_string(char* buffer, uint32_t size) const override;
  uint32_t id() const override { return _id; }
  bool is_binary() const override { return is_binary(_id); }
  bool is_case_sensitive() const override { return is_case_sensitive(_id); }
  bool can_sort() const override { return can_sort(_id); }
  bool is_string_table() const override { return is_string_table(_id); }
  bool is_text() const override { return is_text(_id); }
  bool is_valid() const override { return is_valid(_id); }
  const char* as_string(uint32_t id) const override;
  void as_string(uint32_t id, char* buffer, uint32_t size) const override;
  uint32_t id(const char* name) const override;
  void initialize() override { initialize_tables(); }
  bool is_binary(uint32_t id) const override;
  bool is_case_sensitive(uint32_t id) const override;
  bool can_sort(uint32_t id) const override;
  bool is_string_table(uint32_t id) const override;
  bool is_text(uint32_t id) const override;
  bool is_valid(uint32_t id) const override;
  Iunsorted_string_table* names() const override { return _names; }
  Tuintset_base* binary() const override { return _binary; }
  Tuintset_base* case_sensitive() const override { return _case_sensitive; }
  Tuintset_base* string_table() const override { return _string_table; }
  Tuintset_base* text() const override { return _text; }
  Tuintset_base* unsorted_table() const override { return _unsorted_table; }
  Tuintset_base* used() const override { return _used; }
  void DestroySelf() override { delete this; }

  // The engine-wide tables, made empty when the library loads and released when it unloads.
  // Entry i of the names (case-sensitive, duplicates allowed) is the name text of id i, "*" for
  // the unused id 64; each set holds the ids of one group of kinds.
  static Iunsorted_string_table* const _names;
  static Tuintset_base* const _used;
  static Tuintset_base* const _binary;
  static Tuintset_base* const _string_table;
  static Tuintset_base* const _text;
  static Tuintset_base* const _case_sensitive;
  static Tuintset_base* const _unsorted_table;

 private:
  Tsection_id _id = SECTION_FIRST;
};

// Factories; each returns a new section owned by the caller, ended with DestroySelf.
VELDARO_EXPORT Tsection_api_base* _create_section_default();
VELDARO_EXPORT Tsection_api_base* _create_section_uint(uint32_t id);
VELDARO_EXPORT Tsection_api_base* _create_section_id(Tsection_id id);
VELDARO_EXPORT Tsection_api_base* _create_section_pchar(const char* name);
VELDARO_EXPORT Tsection_api_base* _copy_section(const Tsection_api_base* other);
