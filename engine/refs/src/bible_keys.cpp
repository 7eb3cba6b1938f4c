#include "engine_refs/bible_keys.h"

#include "engine_refs/text.h"

// Tbible_book

std::string Tbible_book::as_string(uint32_t style) const {
  return BibleInfo.book_as_string(style, key);
}
void Tbible_book::_set(const char* text) { set(BibleInfo.book(text ? text : "")); }
void Tbible_book::_set(const std::string& text) { set(BibleInfo.book(text)); }
void Tbible_book::validate() {
  if (!BibleInfo.is_valid_book(key)) reset();
}
Tbible_book Tbible_book::operator+(uint32_t n) const {
  return Tbible_book(is_valid() ? key + n : INVALID_KEY);
}
Tbible_book Tbible_book::operator-(uint32_t n) const {
  return Tbible_book(is_valid() ? key - n : INVALID_KEY);
}
Tbible_chapter Tbible_book::chapter(uint32_t n) const { return Tbible_chapter(*this, n); }
uint32_t Tbible_book::chapters() const { return BibleInfo.chapters(key); }
Tbible_chapter Tbible_book::first_chapter() const {
  return Tbible_chapter(BibleInfo.first_chapter(key));
}
Tbible_verse Tbible_book::first_verse() const {
  return Tbible_verse(BibleInfo.first_verse_of_book(key));
}
bool Tbible_book::is_new_testament() const { return BibleInfo.is_new_testament(key); }
bool Tbible_book::is_old_testament() const { return BibleInfo.is_old_testament(key); }
Tbible_chapter Tbible_book::last_chapter() const {
  return Tbible_chapter(BibleInfo.last_chapter(key));
}
Tbible_verse Tbible_book::last_verse() const {
  return Tbible_verse(BibleInfo.last_verse_of_book(key));
}
Tbible_verse Tbible_book::verse(uint32_t c, uint32_t v) const { return Tbible_verse(*this, c, v); }
uint32_t Tbible_book::verses() const { return BibleInfo.verses_of_book(key); }

// Tbible_chapter

Tbible_chapter::Tbible_chapter(const Tbible_book& book, uint32_t number)
    : Tkey_wrapper(BibleInfo.chapter(number, book.as_key())) {}
std::string Tbible_chapter::as_string(uint32_t style) const {
  return BibleInfo.chapter_as_string(style, key);
}
void Tbible_chapter::_set(const char* text) { set(BibleInfo.chapter(text ? text : "")); }
void Tbible_chapter::_set(const std::string& text) { set(BibleInfo.chapter(text)); }
void Tbible_chapter::validate() {
  if (!BibleInfo.is_valid_chapter(key)) reset();
}
Tbible_chapter Tbible_chapter::operator+(uint32_t n) const {
  return Tbible_chapter(is_valid() ? key + n : INVALID_KEY);
}
Tbible_chapter Tbible_chapter::operator-(uint32_t n) const {
  return Tbible_chapter(is_valid() ? key - n : INVALID_KEY);
}
Tbible_book Tbible_chapter::book() const { return Tbible_book(BibleInfo.book_of_chapter(key)); }
Tbible_verse Tbible_chapter::first_verse() const {
  return Tbible_verse(BibleInfo.first_verse_of_chapter(key));
}
Tbible_verse Tbible_chapter::last_verse() const {
  return Tbible_verse(BibleInfo.last_verse_of_chapter(key));
}
uint32_t Tbible_chapter::number() const { return BibleInfo.chapter_number(key); }
Tbible_verse Tbible_chapter::verse(uint32_t n) const { return Tbible_verse(BibleInfo.verse(n, key)); }
uint32_t Tbible_chapter::verses() const { return BibleInfo.verses_of_chapter(key); }
Tbible_verse_api* Tbible_chapter::api_first_verse() { return new Tbible_verse(first_verse()); }
Tbible_verse_api* Tbible_chapter::api_verse(uint32_t n) { return new Tbible_verse(verse(n)); }

// Tbible_verse

Tbible_verse::Tbible_verse(const Tbible_book& book, uint32_t chapter, uint32_t verse)
    : Tkey_wrapper(BibleInfo.verse(chapter, verse, book.as_key())) {}
std::string Tbible_verse::as_string(uint32_t style) const {
  return BibleInfo.verse_as_string(style, key);
}
void Tbible_verse::_set(const char* text) { set(BibleInfo.verse(text ? text : "")); }
void Tbible_verse::_set(const std::string& text) { set(BibleInfo.verse(text)); }
void Tbible_verse::validate() {
  if (!BibleInfo.is_valid_verse(key)) reset();
}
Tbible_verse Tbible_verse::operator+(uint32_t n) const {
  return Tbible_verse(is_valid() ? key + n : INVALID_KEY);
}
Tbible_verse Tbible_verse::operator-(uint32_t n) const {
  return Tbible_verse(is_valid() ? key - n : INVALID_KEY);
}
Tbible_book Tbible_verse::book() const { return Tbible_book(BibleInfo.book_of_verse(key)); }
Tbible_chapter Tbible_verse::chapter() const {
  return Tbible_chapter(BibleInfo.chapter_of_verse(key));
}
uint32_t Tbible_verse::number() const { return BibleInfo.verse_number(key); }

void Tbible_verse::set(std::string_view text, const Tbible_verse& context) {
  set(BibleInfo.verse(text));
  if (!is_valid() && context.is_valid())
    set(BibleInfo.verse(refs_text::ib_value(text), BibleInfo.chapter_of_verse(context.key)));
  if (!is_valid()) {
    std::string whole = context.book().as_string(STYLE_DEFAULT);
    whole += ' ';
    whole += text;
    set(BibleInfo.verse(whole));
  }
}

const char* Tbible_verse::api_get_as_string() {
  _text = as_string(STYLE_DEFAULT);
  return _text.c_str();
}
Tbible_chapter_api* Tbible_verse::api_chapter() { return new Tbible_chapter(chapter()); }

// Exported value objects.

namespace {

template <typename F>
auto guarded(F f) -> decltype(f()) {
  try {
    return f();
  } catch (...) {
    // The engine error state already holds what went wrong.
    return nullptr;
  }
}

class Cbible_chapter;
class Cbible_verse;

class Cbible_book final : public Tbible_book_base {
 public:
  explicit Cbible_book(const Tbible_book& b) : pBook(new Tbible_book(b)) {}
  virtual ~Cbible_book() { delete pBook; }

  Tbible_book_base* operator=(const Tbible_book_base* other) override {
    pBook->set(key_of(other));
    return this;
  }
  Tbible_book_base* operator++() override { pBook->increment(1); return this; }
  Tbible_book_base* operator++(int) override { pBook->increment(1); return this; }
  Tbible_book_base* operator--() override { pBook->decrement(1); return this; }
  Tbible_book_base* operator--(int) override { pBook->decrement(1); return this; }
  // A book changes itself.
  Tbible_book_base* operator+(uint32_t n) override { *pBook = *pBook + n; return this; }
  Tbible_book_base* operator-(uint32_t n) override { *pBook = *pBook - n; return this; }
  uint32_t operator-(const Tbible_book_base* other) override {
    return pBook->as_key() - key_of(other);
  }
  const char* as_string(uint32_t style) override {
    static std::string buffer;
    buffer = pBook->as_string(style);
    return buffer.c_str();
  }
  void validate() override { pBook->validate(); }
  Tbible_chapter_base* chapter(uint32_t number) override;
  uint32_t chapters() override { return pBook->chapters(); }
  Tbible_chapter_base* first_chapter() override;
  Tbible_verse_base* first_verse() override;
  bool is_new_testament() override { return pBook->is_new_testament(); }
  bool is_old_testament() override { return pBook->is_old_testament(); }
  Tbible_chapter_base* last_chapter() override;
  Tbible_verse_base* last_verse() override;
  Tbible_verse_base* verse(uint32_t c, uint32_t v) override;
  uint32_t verses() override { return pBook->verses(); }
  void DestroySelf() override { delete this; }
  uint32_t as_key() override { return pBook->as_key(); }
  void decrement(int i) override { pBook->decrement(i); }
  void increment(int i) override { pBook->increment(i); }
  bool is_valid() override { return pBook->is_valid(); }
  void reset() override { pBook->reset(); }
  bool operator>(const Tbible_book_base* o) override { return as_key() > key_of(o); }
  bool operator>=(const Tbible_book_base* o) override { return as_key() >= key_of(o); }
  bool operator<(const Tbible_book_base* o) override { return as_key() < key_of(o); }
  bool operator<=(const Tbible_book_base* o) override { return as_key() <= key_of(o); }
  bool operator==(const Tbible_book_base* o) override { return as_key() == key_of(o); }
  bool operator!=(const Tbible_book_base* o) override { return as_key() != key_of(o); }

  Tbible_book* pBook;
};

class Cbible_chapter final : public Tbible_chapter_base {
 public:
  explicit Cbible_chapter(const Tbible_chapter& c) : pChapter(new Tbible_chapter(c)) {}
  virtual ~Cbible_chapter() { delete pChapter; }

  Tbible_chapter_base* operator=(const Tbible_chapter_base* other) override {
    pChapter->set(key_of(other));
    return this;
  }
  Tbible_chapter_base* operator++() override { pChapter->increment(1); return this; }
  Tbible_chapter_base* operator++(int) override { pChapter->increment(1); return this; }
  Tbible_chapter_base* operator--() override { pChapter->decrement(1); return this; }
  Tbible_chapter_base* operator--(int) override { pChapter->decrement(1); return this; }
  // A chapter answers a new object and stays as it is.
  Tbible_chapter_base* operator+(uint32_t n) override {
    return new Cbible_chapter(*pChapter + n);
  }
  Tbible_chapter_base* operator-(uint32_t n) override {
    return new Cbible_chapter(*pChapter - n);
  }
  uint32_t operator-(const Tbible_chapter_base* other) override {
    return pChapter->as_key() - key_of(other);
  }
  const char* as_string(uint32_t style) override {
    static std::string buffer;
    buffer = pChapter->as_string(style);
    return buffer.c_str();
  }
  void validate() override { pChapter->validate(); }
  Tbible_book_base* book() override { return new Cbible_book(pChapter->book()); }
  Tbible_verse_base* first_verse() override;
  Tbible_verse_base* last_verse() override;
  uint32_t number() override { return pChapter->number(); }
  Tbible_verse_base* verse(uint32_t number) override;
  uint32_t verses() override { return pChapter->verses(); }
  void DestroySelf() override { delete this; }
  uint32_t as_key() override { return pChapter->as_key(); }
  void decrement(int i) override { pChapter->decrement(i); }
  void increment(int i) override { pChapter->increment(i); }
  bool is_valid() override { return pChapter->is_valid(); }
  void reset() override { pChapter->reset(); }
  bool operator>(const Tbible_chapter_base* o) override { return as_key() > key_of(o); }
  bool operator>=(const Tbible_chapter_base* o) override { return as_key() >= key_of(o); }
  bool operator<(const Tbible_chapter_base* o) override { return as_key() < key_of(o); }
  bool operator<=(const Tbible_chapter_base* o) override { return as_key() <= key_of(o); }
  bool operator==(const Tbible_chapter_base* o) override { return as_key() == key_of(o); }
  bool operator!=(const Tbible_chapter_base* o) override { return as_key() != key_of(o); }

  Tbible_chapter* pChapter;
};

class Cbible_verse final : public Tbible_verse_base {
 public:
  explicit Cbible_verse(const Tbible_verse& v) : pVerse(new Tbible_verse(v)) {}
  virtual ~Cbible_verse() { delete pVerse; }

  Tbible_verse_base* operator=(const Tbible_verse_base* other) override {
    pVerse->set(key_of(other));
    return this;
  }
  Tbible_verse_base* operator++() override { pVerse->increment(1); return this; }
  Tbible_verse_base* operator++(int) override { pVerse->increment(1); return this; }
  Tbible_verse_base* operator--() override { pVerse->decrement(1); return this; }
  Tbible_verse_base* operator--(int) override { pVerse->decrement(1); return this; }
  Tbible_verse_base* operator+(uint32_t n) override { return new Cbible_verse(*pVerse + n); }
  Tbible_verse_base* operator-(uint32_t n) override { return new Cbible_verse(*pVerse - n); }
  uint32_t operator-(const Tbible_verse_base* other) override {
    return pVerse->as_key() - key_of(other);
  }
  const char* as_string(uint32_t style) override {
    static std::string buffer;
    buffer = pVerse->as_string(style);
    return buffer.c_str();
  }
  void validate() override { pVerse->validate(); }
  Tbible_book_base* book() override { return new Cbible_book(pVerse->book()); }
  Tbible_chapter_base* chapter() override { return new Cbible_chapter(pVerse->chapter()); }
  uint32_t number() override { return pVerse->number(); }
  void set(const char* text, const Tbible_verse_base* context) override {
    static const Tbible_verse no_verse;
    pVerse->set(text ? std::string_view(text) : std::string_view(),
                context ? verse_of(context) : no_verse);
  }
  void set(const char* text) override { pVerse->_set(text); }
  void set(uint32_t key) override { pVerse->set(key); }
  void DestroySelf() override { delete this; }
  uint32_t as_key() override { return pVerse->as_key(); }
  void decrement(int i) override { pVerse->decrement(i); }
  void increment(int i) override { pVerse->increment(i); }
  bool is_valid() override { return pVerse->is_valid(); }
  void reset() override { pVerse->reset(); }
  bool operator>(const Tbible_verse_base* o) override { return as_key() > key_of(o); }
  bool operator>=(const Tbible_verse_base* o) override { return as_key() >= key_of(o); }
  bool operator<(const Tbible_verse_base* o) override { return as_key() < key_of(o); }
  bool operator<=(const Tbible_verse_base* o) override { return as_key() <= key_of(o); }
  bool operator==(const Tbible_verse_base* o) override { return as_key() == key_of(o); }
  bool operator!=(const Tbible_verse_base* o) override { return as_key() != key_of(o); }

  Tbible_verse* pVerse;
};

Tbible_chapter_base* Cbible_book::chapter(uint32_t number) {
  return new Cbible_chapter(pBook->chapter(number));
}
Tbible_chapter_base* Cbible_book::first_chapter() {
  return new Cbible_chapter(pBook->first_chapter());
}
Tbible_verse_base* Cbible_book::first_verse() { return new Cbible_verse(pBook->first_verse()); }
Tbible_chapter_base* Cbible_book::last_chapter() {
  return new Cbible_chapter(pBook->last_chapter());
}
Tbible_verse_base* Cbible_book::last_verse() { return new Cbible_verse(pBook->last_verse()); }
Tbible_verse_base* Cbible_book::verse(uint32_t c, uint32_t v) {
  return new Cbible_verse(pBook->verse(c, v));
}
Tbible_verse_base* Cbible_chapter::first_verse() {
  return new Cbible_verse(pChapter->first_verse());
}
Tbible_verse_base* Cbible_chapter::last_verse() {
  return new Cbible_verse(pChapter->last_verse());
}
Tbible_verse_base* Cbible_chapter::verse(uint32_t number) {
  return new Cbible_verse(pChapter->verse(number));
}

}  // namespace

uint32_t key_of(const Tbible_book_base* book) {
  return book ? static_cast<const Cbible_book*>(book)->pBook->as_key() : INVALID_KEY;
}
uint32_t key_of(const Tbible_chapter_base* chapter) {
  return chapter ? static_cast<const Cbible_chapter*>(chapter)->pChapter->as_key() : INVALID_KEY;
}
uint32_t key_of(const Tbible_verse_base* verse) {
  return verse ? static_cast<const Cbible_verse*>(verse)->pVerse->as_key() : INVALID_KEY;
}
Tbible_verse& verse_of(Tbible_verse_base* verse) {
  return *static_cast<Cbible_verse*>(verse)->pVerse;
}
const Tbible_verse& verse_of(const Tbible_verse_base* verse) {
  return *static_cast<const Cbible_verse*>(verse)->pVerse;
}

Tbible_book_base* _create_bblbook_default() {
  return guarded([]() -> Tbible_book_base* { return new Cbible_book(Tbible_book()); });
}
Tbible_book_base* _create_bblbook_pchar(const char* text) {
  return guarded([&]() -> Tbible_book_base* {
    return new Cbible_book(Tbible_book(std::string_view(text ? text : "")));
  });
}
Tbible_book_base* _create_bblbook_key(uint32_t key) {
  return guarded([&]() -> Tbible_book_base* { return new Cbible_book(Tbible_book(key)); });
}
Tbible_book_base* _copy_bblbook(const Tbible_book_base* other) {
  return guarded([&]() -> Tbible_book_base* {
    Tbible_book copy;
    copy.key = key_of(other);
    return new Cbible_book(copy);
  });
}
Tbible_chapter_base* _create_bblchpt_default() {
  return guarded([]() -> Tbible_chapter_base* { return new Cbible_chapter(Tbible_chapter()); });
}
Tbible_chapter_base* _create_bblchpt_pchar(const char* text) {
  return guarded([&]() -> Tbible_chapter_base* {
    return new Cbible_chapter(Tbible_chapter(std::string_view(text ? text : "")));
  });
}
Tbible_chapter_base* _create_bblchpt_key(uint32_t key) {
  return guarded([&]() -> Tbible_chapter_base* { return new Cbible_chapter(Tbible_chapter(key)); });
}
Tbible_chapter_base* _copy_bblchpt(const Tbible_chapter_base* other) {
  return guarded([&]() -> Tbible_chapter_base* {
    Tbible_chapter copy;
    copy.key = key_of(other);
    return new Cbible_chapter(copy);
  });
}
Tbible_verse_base* _create_bblverse_default() {
  return guarded([]() -> Tbible_verse_base* { return new Cbible_verse(Tbible_verse()); });
}
Tbible_verse_base* _create_bblverse_pchar(const char* text) {
  return guarded([&]() -> Tbible_verse_base* {
    return new Cbible_verse(Tbible_verse(std::string_view(text ? text : "")));
  });
}
Tbible_verse_base* _create_bblverse_key(uint32_t key) {
  return guarded([&]() -> Tbible_verse_base* { return new Cbible_verse(Tbible_verse(key)); });
}
Tbible_verse_base* _copy_bblverse(const Tbible_verse_base* other) {
  return guarded([&]() -> Tbible_verse_base* {
    Tbible_verse copy;
    copy.key = key_of(other);
    return new Cbible_verse(copy);
  });
}

Tbible_verse_base* make_verse_object(const Tbible_verse& verse) { return new Cbible_verse(verse); }
