#pragma once
// The exported Bible reference list: a value object behind Tbible_reference_list_base that holds
// one engine reference list and forwards every operation to it.
#include <cstdint>

#include "engine_api/tapi.h"
#include "engine_refs/reference_list.h"
#include "kvutil/blob.h"
#include "kvutil/uec.h"
#include "platform/export.h"

class ENGINE_INTERFACE Tbible_reference_list_base {
 public:
  // Operations that take another list reach its held list: the other must be made by this
  // engine.
  virtual Tbible_reference_list_base* operator=(const Tbible_reference_list_base* other) = 0;
  virtual Tbible_reference_list_base* operator=(const char* text) = 0;
  virtual bool operator==(const Tbible_reference_list_base* other) = 0;
  virtual bool operator!=(const Tbible_reference_list_base* other) = 0;
  virtual Tbible_reference_list_base* operator+=(const Tverse_range_base* range) = 0;
  virtual Tbible_reference_list_base* operator+=(const Tbible_verse_base* verse) = 0;
  // A new list (owned by the caller) of this list's ranges and then the other's.
  virtual Tbible_reference_list_base* operator+(const Tbible_reference_list_base* other) = 0;
  virtual Tbible_reference_list_base* operator-=(const Tverse_range_base* range) = 0;
  virtual Tbible_reference_list_base* operator-=(const Tbible_verse_base* verse) = 0;
  virtual Tverse_range_base*& operator[](int i) = 0;
  virtual void append(const Tbible_verse_base* verse) = 0;
  virtual void append(const Tverse_range_base* range) = 0;
  // The text in one string shared by all lists, valid until the next call on any of them.
  virtual const char* as_string(uint32_t style) = 0;
  virtual void clear() = 0;
  virtual void collapse() = 0;
  virtual int count() = 0;
  virtual bool find_range(const Tverse_range_base* range, int& index, bool& whole) = 0;
  virtual uint32_t index(uint32_t style, uint32_t offset) = 0;
  virtual void insert(const Tbible_verse_base* verse, int index) = 0;
  // Inserts that very range object; the list owns it from then on.
  virtual void insert(const Tverse_range_base* range, int index) = 0;
  virtual bool is_empty() = 0;
  virtual bool is_valid() = 0;
  virtual TUEC load(const Tblob_base*& blob) = 0;
  virtual void remove(const Tbible_verse_base* verse) = 0;
  virtual void remove(const Tverse_range_base* range) = 0;
  virtual void set(const char* text) = 0;
  virtual void sort() = 0;
  virtual void store(Tblob_base*& blob) = 0;
  virtual uint32_t stored_size() = 0;
  virtual int verses() = 0;
  virtual void DestroySelf() = 0;

 protected:
  ~Tbible_reference_list_base() = default;
};

class Cbible_reference_list final : public Tbible_reference_list_base {
 public:
  Cbible_reference_list() : pBblrefli(new Tbible_reference_list()) {}
  explicit Cbible_reference_list(Tbible_reference_list* held) : pBblrefli(held) {}
  Cbible_reference_list(const Cbible_reference_list& other)
      : Tbible_reference_list_base(), pBblrefli(new Tbible_reference_list(*other.pBblrefli)) {}
  Cbible_reference_list& operator=(const Cbible_reference_list&) = delete;
  virtual ~Cbible_reference_list() { delete pBblrefli; }

  Tbible_reference_list_base* operator=(const Tbible_reference_list_base* other) override;
  Tbible_reference_list_base* operator=(const char* text) override;
  bool operator==(const Tbible_reference_list_base* other) override;
  bool operator!=(const Tbible_reference_list_base* other) override;
  Tbible_reference_list_base* operator+=(const Tverse_range_base* range) override;
  Tbible_reference_list_base* operator+=(const Tbible_verse_base* verse) override;
  Tbible_reference_list_base* operator+(const Tbible_reference_list_base* other) override;
  Tbible_reference_list_base* operator-=(const Tverse_range_base* range) override;
  Tbible_reference_list_base* operator-=(const Tbible_verse_base* verse) override;
  Tverse_range_base*& operator[](int i) override { return (*pBblrefli)[i]; }
  void append(const Tbible_verse_base* verse) override;
  void append(const Tverse_range_base* range) override;
  const char* as_string(uint32_t style) override;
  void clear() override { pBblrefli->clear(); }
  void collapse() override { pBblrefli->collapse(); }
  int count() override { return pBblrefli->count(); }
  bool find_range(const Tverse_range_base* range, int& index, bool& whole) override;
  uint32_t index(uint32_t style, uint32_t offset) override {
    return pBblrefli->index(style, offset);
  }
  void insert(const Tbible_verse_base* verse, int index) override;
  void insert(const Tverse_range_base* range, int index) override;
  bool is_empty() override { return pBblrefli->is_empty(); }
  bool is_valid() override { return pBblrefli->is_valid(); }
  TUEC load(const Tblob_base*& blob) override { return pBblrefli->load(blob); }
  void remove(const Tbible_verse_base* verse) override;
  void remove(const Tverse_range_base* range) override;
  void set(const char* text) override;
  void sort() override { pBblrefli->sort(); }
  void store(Tblob_base*& blob) override { pBblrefli->store(blob); }
  uint32_t stored_size() override { return pBblrefli->stored_size(); }
  int verses() override { return pBblrefli->verses(); }
  void DestroySelf() override { delete this; }

  Tbible_reference_list* pBblrefli;
};

// Factories; each returns a new list owned by the caller, ended with DestroySelf, or null when
// the engine raised an error (recorded in the engine error state).
VELDARO_EXPORT Tbible_reference_list_base* _create_bblrefli_default();
// The list holds that very range object (not a copy) and owns it from then on.
VELDARO_EXPORT Tbible_reference_list_base* _create_bblrefli_vrsrange(Tverse_range_base* range);
VELDARO_EXPORT Tbible_reference_list_base* _create_bblrefli_pchar(const char* text);
VELDARO_EXPORT Tbible_reference_list_base* _create_bblrefli_uint(uint32_t book,
                                                                 uint32_t chapter_number,
                                                                 uint32_t verse_number);
VELDARO_EXPORT Tbible_reference_list_base* _create_bblrefli_verse(const Tbible_verse_base* verse);
