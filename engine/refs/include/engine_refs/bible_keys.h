#pragma once
// Bible book, chapter and verse keys.
//
// A key object holds one key of the canon and keeps it valid: every assignment is checked
// against BibleInfo, and a key outside the canon becomes the invalid key. Inside the engine the
// objects are plain values (Tbible_book, Tbible_chapter, Tbible_verse); chapters and verses are
// at the same time api objects handed to clients. The engine library also exports value objects
// behind the interfaces Tbible_book_base, Tbible_chapter_base and Tbible_verse_base.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine_api/tapi.h"
#include "engine_refs/bible_info.h"
#include "platform/export.h"

class Tkey_wrapper {
 public:
  Tkey_wrapper() = default;
  // The key, unchecked.
  explicit Tkey_wrapper(uint32_t k) : key(k) {}
  Tkey_wrapper(const Tkey_wrapper&) = default;
  Tkey_wrapper& operator=(const Tkey_wrapper&) = default;

  virtual std::string as_string(uint32_t style) const = 0;
  virtual void _set(const char* text) = 0;
  virtual void _set(const std::string& text) = 0;
  virtual void validate() = 0;
  virtual ~Tkey_wrapper() = default;

  uint32_t as_key() const { return key; }
  // Only the invalid key counts as invalid; a key outside the canon is valid until validated.
  bool is_valid() const { return key != INVALID_KEY; }
  void reset() { key = INVALID_KEY; }
  void set(uint32_t k) {
    key = k;
    validate();
  }
  void set(const char* text) { _set(text); }
  void set(const std::string& text) { _set(text); }
  // Steps by plain addition across book and chapter borders; an invalid key stays invalid and
  // a step past either end gives the invalid key.
  void increment(int i) {
    if (is_valid()) set(key + uint32_t(i));
  }
  void decrement(int i) {
    if (is_valid()) set(key - uint32_t(i));
  }

  bool operator>(const Tkey_wrapper& o) const { return key > o.key; }
  bool operator>=(const Tkey_wrapper& o) const { return key >= o.key; }
  bool operator<(const Tkey_wrapper& o) const { return key < o.key; }
  bool operator<=(const Tkey_wrapper& o) const { return key <= o.key; }
  bool operator==(const Tkey_wrapper& o) const { return key == o.key; }
  bool operator!=(const Tkey_wrapper& o) const { return key != o.key; }

  uint32_t key = INVALID_KEY;
};

// The steps and the arithmetic the book, chapter and verse values share, each answering its own
// type. Adds no virtual operation and no data, so the values keep Tkey_wrapper's layout.
template <typename Self>
class Tkey_value : public Tkey_wrapper {
 public:
  using Tkey_wrapper::Tkey_wrapper;
  Tkey_value() = default;
  Tkey_value(const Tkey_value&) = default;
  Tkey_value& operator=(const Tkey_value&) = default;

  Self operator++() { increment(1); return self(); }
  Self operator++(int) { Self old(self()); increment(1); return old; }
  Self operator--() { decrement(1); return self(); }
  Self operator--(int) { Self old(self()); decrement(1); return old; }
  // An invalid key stays invalid; a step past either end gives the invalid key.
  Self operator+(uint32_t n) const { return Self(is_valid() ? key + n : INVALID_KEY); }
  Self operator-(uint32_t n) const { return Self(is_valid() ? key - n : INVALID_KEY); }
  uint32_t operator-(const Self& other) const { return key - other.key; }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tbible_chapter;
class Tbible_verse;

class Tbible_book : public Tkey_value<Tbible_book> {
 public:
  Tbible_book() = default;
  Tbible_book(const Tbible_book&) = default;
  explicit Tbible_book(std::string_view text) : Tkey_value(BibleInfo.book(text)) {}
  explicit Tbible_book(uint32_t k) { set(k); }

  std::string as_string(uint32_t style) const override;
  void _set(const char* text) override;
  void _set(const std::string& text) override;
  void validate() override;

  Tbible_book& operator=(const Tbible_book& other) {
    set(other.key);
    return *this;
  }

  Tbible_chapter chapter(uint32_t n) const;
  uint32_t chapters() const;
  Tbible_chapter first_chapter() const;
  Tbible_verse first_verse() const;
  bool is_new_testament() const;
  bool is_old_testament() const;
  Tbible_chapter last_chapter() const;
  Tbible_verse last_verse() const;
  Tbible_verse verse(uint32_t c, uint32_t v) const;
  uint32_t verses() const;
};

class Tbible_verse_api;

class ENGINE_INTERFACE Tbible_chapter_api : public Tapi {
 public:
  virtual uint32_t api_get_key() = 0;
  virtual void api_set_key(uint32_t k) = 0;
  virtual void api_increment() = 0;
  virtual void api_decrement() = 0;
  // New verse api objects owned by the caller.
  virtual Tbible_verse_api* api_first_verse() = 0;
  virtual uint32_t api_number() = 0;
  virtual Tbible_verse_api* api_verse(uint32_t n) = 0;
};

class ENGINE_INTERFACE Tbible_verse_api : public Tapi {
 public:
  virtual uint32_t api_get_key() = 0;
  // The verse's text in the default style, held by the object until its next call.
  virtual const char* api_get_as_string() = 0;
  virtual void api_set_key(uint32_t k) = 0;
  virtual void api_set_as_string(const char* text) = 0;
  virtual void api_increment() = 0;
  virtual void api_decrement() = 0;
  // A new chapter api object owned by the caller.
  virtual Tbible_chapter_api* api_chapter() = 0;
};

class Tbible_chapter : public Tkey_value<Tbible_chapter>, public Tbible_chapter_api {
 public:
  Tbible_chapter() = default;
  Tbible_chapter(const Tbible_chapter& o) : Tkey_value(o), Tbible_chapter_api() {}
  Tbible_chapter(const Tbible_book& book, uint32_t number);
  explicit Tbible_chapter(std::string_view text) : Tkey_value(BibleInfo.chapter(text)) {}
  explicit Tbible_chapter(uint32_t k) { set(k); }

  std::string as_string(uint32_t style) const override;
  void _set(const char* text) override;
  void _set(const std::string& text) override;
  void validate() override;

  Tbible_chapter& operator=(const Tbible_chapter& other) {
    set(other.key);
    return *this;
  }
  using Tkey_wrapper::operator<;
  using Tkey_wrapper::operator>;
  using Tkey_wrapper::operator==;
  using Tkey_wrapper::operator!=;

  Tbible_book book() const;
  Tbible_verse first_verse() const;
  Tbible_verse last_verse() const;
  uint32_t number() const;
  Tbible_verse verse(uint32_t n) const;
  uint32_t verses() const;

  uint32_t api_get_key() override { return as_key(); }
  void api_set_key(uint32_t k) override { set(k); }
  void api_increment() override { increment(1); }
  void api_decrement() override { decrement(1); }
  Tbible_verse_api* api_first_verse() override;
  uint32_t api_number() override { return number(); }
  Tbible_verse_api* api_verse(uint32_t n) override;
};

class Tbible_verse : public Tkey_value<Tbible_verse>, public Tbible_verse_api {
 public:
  Tbible_verse() = default;
  Tbible_verse(const Tbible_verse& o) : Tkey_value(o), Tbible_verse_api() {}
  Tbible_verse(const Tbible_book& book, uint32_t chapter, uint32_t verse);
  explicit Tbible_verse(std::string_view text) : Tkey_value(BibleInfo.verse(text)) {}
  explicit Tbible_verse(uint32_t k) { set(k); }

  std::string as_string(uint32_t style) const override;
  void _set(const char* text) override;
  void _set(const std::string& text) override;
  void validate() override;

  Tbible_verse& operator=(const Tbible_verse& other) {
    set(other.key);
    return *this;
  }
  using Tkey_wrapper::operator<;
  using Tkey_wrapper::operator>;
  using Tkey_wrapper::operator==;
  using Tkey_wrapper::operator!=;

  Tbible_book book() const;
  Tbible_chapter chapter() const;
  uint32_t number() const;
  // Reads the text as a whole verse, else as a verse number in the context's chapter, else
  // after the context's book name.
  void set(std::string_view text, const Tbible_verse& context);
  using Tkey_wrapper::set;

  uint32_t api_get_key() override { return as_key(); }
  const char* api_get_as_string() override;
  void api_set_key(uint32_t k) override { set(k); }
  void api_set_as_string(const char* text) override { _set(text); }
  void api_increment() override { increment(1); }
  void api_decrement() override { decrement(1); }
  Tbible_chapter_api* api_chapter() override;

 private:
  std::string _text;
};

// Exported value objects.

class Tbible_chapter_base;
class Tbible_verse_base;

class ENGINE_INTERFACE Tbible_book_base {
 public:
  virtual Tbible_book_base* operator=(const Tbible_book_base* other) = 0;
  virtual Tbible_book_base* operator++() = 0;
  virtual Tbible_book_base* operator++(int) = 0;
  virtual Tbible_book_base* operator--() = 0;
  virtual Tbible_book_base* operator--(int) = 0;
  virtual Tbible_book_base* operator+(uint32_t n) = 0;
  virtual Tbible_book_base* operator-(uint32_t n) = 0;
  virtual uint32_t operator-(const Tbible_book_base* other) = 0;
  virtual const char* as_string(uint32_t style) = 0;
  virtual void validate() = 0;
  virtual Tbible_chapter_base* chapter(uint32_t number) = 0;
  virtual uint32_t chapters() = 0;
  virtual Tbible_chapter_base* first_chapter() = 0;
  virtual Tbible_verse_base* first_verse() = 0;
  virtual bool is_new_testament() = 0;
  virtual bool is_old_testament() = 0;
  virtual Tbible_chapter_base* last_chapter() = 0;
  virtual Tbible_verse_base* last_verse() = 0;
  virtual Tbible_verse_base* verse(uint32_t chapter_number, uint32_t verse_number) = 0;
  virtual uint32_t verses() = 0;
  virtual void DestroySelf() = 0;
  virtual uint32_t as_key() = 0;
  virtual void decrement(int i) = 0;
  virtual void increment(int i) = 0;
  virtual bool is_valid() = 0;
  virtual void reset() = 0;
  virtual bool operator>(const Tbible_book_base* other) = 0;
  virtual bool operator>=(const Tbible_book_base* other) = 0;
  virtual bool operator<(const Tbible_book_base* other) = 0;
  virtual bool operator<=(const Tbible_book_base* other) = 0;
  virtual bool operator==(const Tbible_book_base* other) = 0;
  virtual bool operator!=(const Tbible_book_base* other) = 0;

 protected:
  ~Tbible_book_base() = default;
};

class ENGINE_INTERFACE Tbible_chapter_base {
 public:
  virtual Tbible_chapter_base* operator=(const Tbible_chapter_base* other) = 0;
  virtual Tbible_chapter_base* operator++() = 0;
  virtual Tbible_chapter_base* operator++(int) = 0;
  virtual Tbible_chapter_base* operator--() = 0;
  virtual Tbible_chapter_base* operator--(int) = 0;
  virtual Tbible_chapter_base* operator+(uint32_t n) = 0;
  virtual Tbible_chapter_base* operator-(uint32_t n) = 0;
  virtual uint32_t operator-(const Tbible_chapter_base* other) = 0;
  virtual const char* as_string(uint32_t style) = 0;
  virtual void validate() = 0;
  virtual Tbible_book_base* book() = 0;
  virtual Tbible_verse_base* first_verse() = 0;
  virtual Tbible_verse_base* last_verse() = 0;
  virtual uint32_t number() = 0;
  virtual Tbible_verse_base* verse(uint32_t number) = 0;
  virtual uint32_t verses() = 0;
  virtual void DestroySelf() = 0;
  virtual uint32_t as_key() = 0;
  virtual void decrement(int i) = 0;
  virtual void increment(int i) = 0;
  virtual bool is_valid() = 0;
  virtual void reset() = 0;
  virtual bool operator>(const Tbible_chapter_base* other) = 0;
  virtual bool operator>=(const Tbible_chapter_base* other) = 0;
  virtual bool operator<(const Tbible_chapter_base* other) = 0;
  virtual bool operator<=(const Tbible_chapter_base* other) = 0;
  virtual bool operator==(const Tbible_chapter_base* other) = 0;
  virtual bool operator!=(const Tbible_chapter_base* other) = 0;

 protected:
  ~Tbible_chapter_base() = default;
};

class ENGINE_INTERFACE Tbible_verse_base {
 public:
  virtual Tbible_verse_base* operator=(const Tbible_verse_base* other) = 0;
  virtual Tbible_verse_base* operator++() = 0;
  virtual Tbible_verse_base* operator++(int) = 0;
  virtual Tbible_verse_base* operator--() = 0;
  virtual Tbible_verse_base* operator--(int) = 0;
  virtual Tbible_verse_base* operator+(uint32_t n) = 0;
  virtual Tbible_verse_base* operator-(uint32_t n) = 0;
  virtual uint32_t operator-(const Tbible_verse_base* other) = 0;
  virtual const char* as_string(uint32_t style) = 0;
  virtual void validate() = 0;
  virtual Tbible_book_base* book() = 0;
  virtual Tbible_chapter_base* chapter() = 0;
  virtual uint32_t number() = 0;
  virtual void set(const char* text, const Tbible_verse_base* context) = 0;
  virtual void set(const char* text) = 0;
  virtual void set(uint32_t key) = 0;
  virtual void DestroySelf() = 0;
  virtual uint32_t as_key() = 0;
  virtual void decrement(int i) = 0;
  virtual void increment(int i) = 0;
  virtual bool is_valid() = 0;
  virtual void reset() = 0;
  virtual bool operator>(const Tbible_verse_base* other) = 0;
  virtual bool operator>=(const Tbible_verse_base* other) = 0;
  virtual bool operator<(const Tbible_verse_base* other) = 0;
  virtual bool operator<=(const Tbible_verse_base* other) = 0;
  virtual bool operator==(const Tbible_verse_base* other) = 0;
  virtual bool operator!=(const Tbible_verse_base* other) = 0;

 protected:
  ~Tbible_verse_base() = default;
};

// The key held by an exported object made by this engine (the invalid key for null).
uint32_t key_of(const Tbible_book_base* book);
uint32_t key_of(const Tbible_chapter_base* chapter);
uint32_t key_of(const Tbible_verse_base* verse);
// A new exported verse object holding the verse's key (unchecked), for the engine's own use.
Tbible_verse_base* make_verse_object(const Tbible_verse& verse);
// The internal verse behind an exported verse object made by this engine.
Tbible_verse& verse_of(Tbible_verse_base* verse);
const Tbible_verse& verse_of(const Tbible_verse_base* verse);

// Factories. Each returns a new object owned by the caller, ended with DestroySelf; null when
// the engine raised an error (recorded in the engine error state), such as the use of keys
// before the engine's start-up.
VELDARO_EXPORT Tbible_book_base* _create_bblbook_default();
VELDARO_EXPORT Tbible_book_base* _create_bblbook_pchar(const char* text);
VELDARO_EXPORT Tbible_book_base* _create_bblbook_key(uint32_t key);
VELDARO_EXPORT Tbible_book_base* _copy_bblbook(const Tbible_book_base* other);
VELDARO_EXPORT Tbible_chapter_base* _create_bblchpt_default();
VELDARO_EXPORT Tbible_chapter_base* _create_bblchpt_pchar(const char* text);
VELDARO_EXPORT Tbible_chapter_base* _create_bblchpt_key(uint32_t key);
VELDARO_EXPORT Tbible_chapter_base* _copy_bblchpt(const Tbible_chapter_base* other);
VELDARO_EXPORT Tbible_verse_base* _create_bblverse_default();
VELDARO_EXPORT Tbible_verse_base* _create_bblverse_pchar(const char* text);
VELDARO_EXPORT Tbible_verse_base* _create_bblverse_key(uint32_t key);
VELDARO_EXPORT Tbible_verse_base* _copy_bblverse(const Tbible_verse_base* other);
