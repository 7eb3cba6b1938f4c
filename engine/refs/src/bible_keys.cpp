/*
 * Gives books, chapters and verses the form of small values around one key, which ask the global
 * BibleInfo for the rest, and wraps them as objects for clients of the exported interface. A
 * failed lookup yields an invalid key, so a chain from book to chapter to verse ends in an invalid
 * value instead of an error; before BibleInfo is initialized the lookups throw. Each exported
 * object owns one such value and is freed through DestroySelf. The create and copy functions at
 * the end hand the objects out and turn engine errors into null.
 */
#include "engine_refs/bible_keys.h"

#include "engine_api/exceptions.h"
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
// c and v are numbers from 1, not keys; a number the book lacks gives an invalid verse.
Tbible_verse Tbible_book::verse(uint32_t c, uint32_t v) const { return Tbible_verse(*this, c, v); }
uint32_t Tbible_book::verses() const { return BibleInfo.verses_of_book(key); }

// Tbible_chapter

Tbible_chapter::Tbible_chapter(const Tbible_book& book, uint32_t number)
    : Tkey_value(BibleInfo.chapter(number, book.as_key())) {}
std::string Tbible_chapter::as_string(uint32_t style) const {
  return BibleInfo.chapter_as_string(style, key);
}
void Tbible_chapter::_set(const char* text) { set(BibleInfo.chapter(text ? text : "")); }
void Tbible_chapter::_set(const std::string& text) { set(BibleInfo.chapter(text)); }
void Tbible_chapter::validate() {
  if (!BibleInfo.is_valid_chapter(key)) reset();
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
// The api calls return objects made with new, which the caller owns.
Tbible_verse_api* Tbible_chapter::api_first_verse() { return new Tbible_verse(first_verse()); }
Tbible_verse_api* Tbible_chapter::api_verse(uint32_t n) { return new Tbible_verse(verse(n)); }

// Tbible_verse

Tbible_verse::Tbible_verse(const Tbible_book& book, uint32_t chapter, uint32_t verse)
    : Tkey_value(BibleInfo.verse(chapter, verse, book.as_key())) {}
std::string Tbible_verse::as_string(uint32_t style) const {
  return BibleInfo.verse_as_string(style, key);
}
void Tbible_verse::_set(const char* text) { set(BibleInfo.verse(text ? text : "")); }
void Tbible_verse::_set(const std::string& text) { set(BibleInfo.verse(text)); }
void Tbible_verse::validate() {
  if (!BibleInfo.is_valid_verse(key)) reset();
}
Tbible_book Tbible_verse::book() const { return Tbible_book(BibleInfo.book_of_verse(key)); }
Tbible_chapter Tbible_verse::chapter() const {
  return Tbible_chapter(BibleInfo.chapter_of_verse(key));
}
uint32_t Tbible_verse::number() const { return BibleInfo.verse_number(key); }

// Tries three readings in turn: the text as a full verse, as a bare verse number in the context's
// chapter, and with the context's book name in front. With John 3:16 as context, 18 becomes John
// 3:18 through the second; a text such as 4:2 that the number reading does not accept is looked up
// as John 4:2 by the third.
void Tbible_verse::set(std::string_view text, const Tbible_verse& context) {
  set(BibleInfo.verse(text));
  // An invalid context has no chapter to offer, so the number reading is skipped.
  if (!is_valid() && context.is_valid())
    set(BibleInfo.verse(refs_text::ib_value(text), BibleInfo.chapter_of_verse(context.key)));
  if (!is_valid()) {
    // For an invalid context the book name is empty, and the lookup sees the same text again
    // behind a blank, which it trims.
    std::string whole = context.book().as_string(STYLE_DEFAULT);
    whole += ' ';
    whole += text;
    set(BibleInfo.verse(whole));
  }
}

// The text is kept in the object, so the pointer holds until the next call on the same verse or
// the end of that verse.
const char* Tbible_verse::api_get_as_string() {
  _text = as_string(STYLE_DEFAULT);
  return _text.c_str();
}
Tbible_chapter_api* Tbible_verse::api_chapter() { return new Tbible_chapter(chapter()); }

// Exported value objects.

namespace {

class Cbible_chapter;
class Cbible_verse;

// What the three exported key objects do alike: each forwards to the key value it owns, which
// Self hands out through held(). Only overrides live here, so the order of the operations stays
// the one the interface declares.
template <typename Base, typename Key, typename Self>
class Ckey_object : public Base {
 public:
  using Interface = Base;
  using Value = Key;

  // Virtual so that delete this in DestroySelf runs the destructor of the concrete class, which
  // frees the key value.
  virtual ~Ckey_object() = default;

  // Takes over only the key, and a null other sets INVALID_KEY. The object returned is this one,
  // not a new one.
  Base* operator=(const Base* other) override {
    value().set(key_of(other));
    return this;
  }
  Base* operator++() override { value().increment(1); return this; }
  // Prefix and postfix do the same: the object changes and is returned, with no copy of the old
  // value.
  Base* operator++(int) override { value().increment(1); return this; }
  Base* operator--() override { value().decrement(1); return this; }
  Base* operator--(int) override { value().decrement(1); return this; }
  // The difference is unsigned: key 5 minus key 8 gives 0xFFFFFFFD, not -3.
  uint32_t operator-(const Base* other) override { return value().as_key() - key_of(other); }
  // There is one buffer for each of the three classes, shared by its objects: the text of a second
  // verse overwrites that of the first, so callers copy a text they need to keep.
  const char* as_string(uint32_t style) override {
    static std::string buffer;
    buffer = value().as_string(style);
    return buffer.c_str();
  }
  void validate() override { value().validate(); }
  void DestroySelf() override { delete this; }
  uint32_t as_key() override { return value().as_key(); }
  void decrement(int i) override { value().decrement(i); }
  void increment(int i) override { value().increment(i); }
  bool is_valid() override { return value().is_valid(); }
  void reset() override { value().reset(); }
  // Comparisons go by key alone, so canon order decides, and a null operand compares as
  // INVALID_KEY.
  bool operator>(const Base* o) override { return as_key() > key_of(o); }
  bool operator>=(const Base* o) override { return as_key() >= key_of(o); }
  bool operator<(const Base* o) override { return as_key() < key_of(o); }
  bool operator<=(const Base* o) override { return as_key() <= key_of(o); }
  bool operator==(const Base* o) override { return as_key() == key_of(o); }
  bool operator!=(const Base* o) override { return as_key() != key_of(o); }

 private:
  Key& value() { return static_cast<Self*>(this)->held(); }
};

class Cbible_book final : public Ckey_object<Tbible_book_base, Tbible_book, Cbible_book> {
 public:
  explicit Cbible_book(const Tbible_book& b) : pBook(new Tbible_book(b)) {}
  ~Cbible_book() override { delete pBook; }

  // A book changes itself.
  Tbible_book_base* operator+(uint32_t n) override { *pBook = *pBook + n; return this; }
  // Declaring this overload hides the base's operator- that takes an object, so the using line
  // below brings it back. The result is this same object, so a caller must not destroy both.
  Tbible_book_base* operator-(uint32_t n) override { *pBook = *pBook - n; return this; }
  using Ckey_object::operator-;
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

  Tbible_book& held() { return *pBook; }
  Tbible_book* pBook;
};

class Cbible_chapter final
    : public Ckey_object<Tbible_chapter_base, Tbible_chapter, Cbible_chapter> {
 public:
  explicit Cbible_chapter(const Tbible_chapter& c) : pChapter(new Tbible_chapter(c)) {}
  ~Cbible_chapter() override { delete pChapter; }

  // A chapter answers a new object and stays as it is.
  Tbible_chapter_base* operator+(uint32_t n) override {
    // The result is a second object that the caller has to destroy, unlike the book's, which is
    // the same object again.
    return new Cbible_chapter(*pChapter + n);
  }
  Tbible_chapter_base* operator-(uint32_t n) override {
    return new Cbible_chapter(*pChapter - n);
  }
  using Ckey_object::operator-;
  Tbible_book_base* book() override { return new Cbible_book(pChapter->book()); }
  Tbible_verse_base* first_verse() override;
  Tbible_verse_base* last_verse() override;
  uint32_t number() override { return pChapter->number(); }
  Tbible_verse_base* verse(uint32_t number) override;
  uint32_t verses() override { return pChapter->verses(); }

  Tbible_chapter& held() { return *pChapter; }
  Tbible_chapter* pChapter;
};

class Cbible_verse final : public Ckey_object<Tbible_verse_base, Tbible_verse, Cbible_verse> {
 public:
  explicit Cbible_verse(const Tbible_verse& v) : pVerse(new Tbible_verse(v)) {}
  ~Cbible_verse() override { delete pVerse; }

  Tbible_verse_base* operator+(uint32_t n) override { return new Cbible_verse(*pVerse + n); }
  Tbible_verse_base* operator-(uint32_t n) override { return new Cbible_verse(*pVerse - n); }
  using Ckey_object::operator-;
  Tbible_book_base* book() override { return new Cbible_book(pVerse->book()); }
  Tbible_chapter_base* chapter() override { return new Cbible_chapter(pVerse->chapter()); }
  uint32_t number() override { return pVerse->number(); }
  // A missing context is replaced by one default-made verse shared by all calls, and null text by
  // an empty view, since the value's set takes a reference and a view.
  void set(const char* text, const Tbible_verse_base* context) override {
    static const Tbible_verse no_verse;
    pVerse->set(text ? std::string_view(text) : std::string_view(),
                context ? verse_of(context) : no_verse);
  }
  void set(const char* text) override { pVerse->_set(text); }
  void set(uint32_t key) override { pVerse->set(key); }

  Tbible_verse& held() { return *pVerse; }
  Tbible_verse* pVerse;
};

// These bodies stand after the three classes because they make objects of a class that is only
// declared, not complete, where they are first named.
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

// The downcast relies on the object being one of the classes above; another implementation of the
// interface would be misread. Null is answered with INVALID_KEY, which the operators and
// copy_object rely on.
uint32_t key_of(const Tbible_book_base* book) {
  return book ? static_cast<const Cbible_book*>(book)->pBook->as_key() : INVALID_KEY;
}
uint32_t key_of(const Tbible_chapter_base* chapter) {
  return chapter ? static_cast<const Cbible_chapter*>(chapter)->pChapter->as_key() : INVALID_KEY;
}
uint32_t key_of(const Tbible_verse_base* verse) {
  return verse ? static_cast<const Cbible_verse*>(verse)->pVerse->as_key() : INVALID_KEY;
}
// Unlike key_of this has no answer for null, so the caller checks first, as Cbible_verse::set
// does. The reference points into the object and ends with it.
Tbible_verse& verse_of(Tbible_verse_base* verse) {
  return *static_cast<Cbible_verse*>(verse)->pVerse;
}
const Tbible_verse& verse_of(const Tbible_verse_base* verse) {
  return *static_cast<const Cbible_verse*>(verse)->pVerse;
}

namespace {

// A new exported object around a key value made from args; null when making it raised an engine
// error.
template <typename Object, typename... Args>
typename Object::Interface* create_object(Args... args) {
  // The argument types pick the constructor of the value: none, a text view or a key. A text that
  // names nothing makes an object with an invalid key, not null; null is left for errors such as a
  // text looked up before the canon is initialized.
  return null_on_exception([&]() -> typename Object::Interface* {
    return new Object(typename Object::Value(args...));
  });
}

// A new exported object holding other's key as it is, unchecked.
template <typename Object>
typename Object::Interface* copy_object(const typename Object::Interface* other) {
  return null_on_exception([&]() -> typename Object::Interface* {
    typename Object::Value copy;
    // The key is written directly rather than through set, and a null other gives an object with
    // INVALID_KEY.
    copy.key = key_of(other);
    return new Object(copy);
  });
}

std::string_view text_of(const char* text) { return std::string_view(text ? text : ""); }

}  // namespace

Tbible_book_base* _create_bblbook_default() { return create_object<Cbible_book>(); }
Tbible_book_base* _create_bblbook_pchar(const char* text) {
  return create_object<Cbible_book>(text_of(text));
}
Tbible_book_base* _create_bblbook_key(uint32_t key) { return create_object<Cbible_book>(key); }
Tbible_book_base* _copy_bblbook(const Tbible_book_base* other) {
  return copy_object<Cbible_book>(other);
}
Tbible_chapter_base* _create_bblchpt_default() { return create_object<Cbible_chapter>(); }
Tbible_chapter_base* _create_bblchpt_pchar(const char* text) {
  return create_object<Cbible_chapter>(text_of(text));
}
Tbible_chapter_base* _create_bblchpt_key(uint32_t key) {
  return create_object<Cbible_chapter>(key);
}
Tbible_chapter_base* _copy_bblchpt(const Tbible_chapter_base* other) {
  return copy_object<Cbible_chapter>(other);
}
Tbible_verse_base* _create_bblverse_default() { return create_object<Cbible_verse>(); }
Tbible_verse_base* _create_bblverse_pchar(const char* text) {
  return create_object<Cbible_verse>(text_of(text));
}
Tbible_verse_base* _create_bblverse_key(uint32_t key) { return create_object<Cbible_verse>(key); }
Tbible_verse_base* _copy_bblverse(const Tbible_verse_base* other) {
  return copy_object<Cbible_verse>(other);
}

// Made outside null_on_exception, so an error reaches the caller, who also owns the object
// returned.
Tbible_verse_base* make_verse_object(const Tbible_verse& verse) { return new Cbible_verse(verse); }
