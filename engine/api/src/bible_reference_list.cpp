/*
 * Puts a pointer-based interface over an engine reference list that each Cbible_reference_list
 * reaches through pBblrefli. Incoming lists, ranges and verses are first turned into engine values
 * by the small helpers at the top, and the operation is then forwarded to the engine list, which
 * does the real work. The assigning operators change the held list and answer this object, while
 * operator+ makes a new one. The _create_ functions build wrappers from the different kinds of
 * source inside null_on_exception, so a failed construction reaches the caller as null.
 */
#include "engine_api/bible_reference_list.h"

#include <string>

#include "engine_api/exceptions.h"

namespace {

// A null list reads as the shared empty one, so callers need no test of their own. The static_cast
// is unchecked: the pointer must really be a Cbible_reference_list. The reference is borrowed, so
// it must not be kept beyond the call.
const Tbible_reference_list& held(const Tbible_reference_list_base* list) {
  static const Tbible_reference_list empty;
  return list ? *static_cast<const Cbible_reference_list*>(list)->pBblrefli : empty;
}

// A null range or verse reads as an invalid one.
const Tverse_range& range_or_none(const Tverse_range_base* range) {
  static const Tverse_range none;
  return range ? range_of(range) : none;
}

// Only the key is taken over into a fresh verse; the caller's object itself never reaches the
// engine list.
Tbible_verse verse_or_none(const Tbible_verse_base* verse) {
  Tbible_verse v;
  v.key = key_of(verse);
  return v;
}

}  // namespace

Tbible_reference_list_base* Cbible_reference_list::operator=(
    const Tbible_reference_list_base* other) {
  *pBblrefli = held(other);
  return this;
}

Tbible_reference_list_base* Cbible_reference_list::operator=(const char* text) {
  set(text);
  return this;
}

// Null compares as an empty list, so an empty list equals a null pointer.
bool Cbible_reference_list::operator==(const Tbible_reference_list_base* other) {
  return *pBblrefli == held(other);
}

bool Cbible_reference_list::operator!=(const Tbible_reference_list_base* other) {
  return *pBblrefli != held(other);
}

Tbible_reference_list_base* Cbible_reference_list::operator+=(const Tverse_range_base* range) {
  append(range);
  return this;
}

Tbible_reference_list_base* Cbible_reference_list::operator+=(const Tbible_verse_base* verse) {
  append(verse);
  return this;
}

// Neither operand changes. The sum is a new object that belongs to the caller, unlike the result
// of += or -=, which is this same list.
Tbible_reference_list_base* Cbible_reference_list::operator+(
    const Tbible_reference_list_base* other) {
  return new Cbible_reference_list(new Tbible_reference_list(*pBblrefli + held(other)));
}

Tbible_reference_list_base* Cbible_reference_list::operator-=(const Tverse_range_base* range) {
  *pBblrefli -= range_or_none(range);
  return this;
}

Tbible_reference_list_base* Cbible_reference_list::operator-=(const Tbible_verse_base* verse) {
  *pBblrefli -= verse_or_none(verse);
  return this;
}

void Cbible_reference_list::append(const Tbible_verse_base* verse) {
  pBblrefli->append(verse_or_none(verse));
}

void Cbible_reference_list::append(const Tverse_range_base* range) {
  pBblrefli->append(range_or_none(range));
}

// One static text serves all lists: the returned pointer holds only until the next as_string call
// on any of them, so two results needed together must be copied.
const char* Cbible_reference_list::as_string(uint32_t style) {
  static std::string text;
  text = pBblrefli->as_string(style);
  return text.c_str();
}

bool Cbible_reference_list::find_range(const Tverse_range_base* range, int& index, bool& whole) {
  return pBblrefli->find_range(range_or_none(range), index, whole);
}

void Cbible_reference_list::insert(const Tbible_verse_base* verse, int index) {
  pBblrefli->insert(verse_or_none(verse), index);
}

// A null range leaves the list untouched here, whereas append and remove pass an invalid range on
// to the engine list.
void Cbible_reference_list::insert(const Tverse_range_base* range, int index) {
  if (range) pBblrefli->insert(&range_of(const_cast<Tverse_range_base*>(range)), index);
}

void Cbible_reference_list::remove(const Tbible_verse_base* verse) {
  pBblrefli->remove(verse_or_none(verse));
}

void Cbible_reference_list::remove(const Tverse_range_base* range) {
  pBblrefli->remove(range_or_none(range));
}

void Cbible_reference_list::set(const char* text) {
  static std::string copy;
  copy = text ? text : "";
  pBblrefli->set(copy);
}

Tbible_reference_list_base* _create_bblrefli_default() {
  return null_on_exception([] { return new Cbible_reference_list(); });
}

// Null goes to the engine list's constructor as a null pointer, not as the invalid range that
// range_or_none would give.
Tbible_reference_list_base* _create_bblrefli_vrsrange(Tverse_range_base* range) {
  return null_on_exception([&] {
    return new Cbible_reference_list(
        new Tbible_reference_list(range ? &range_of(range) : nullptr));
  });
}

Tbible_reference_list_base* _create_bblrefli_pchar(const char* text) {
  return null_on_exception([&] {
    return new Cbible_reference_list(
        new Tbible_reference_list(std::string_view(text ? text : "")));
  });
}

Tbible_reference_list_base* _create_bblrefli_uint(uint32_t book, uint32_t chapter_number,
                                                  uint32_t verse_number) {
  return null_on_exception([&] {
    return new Cbible_reference_list(
        new Tbible_reference_list(book, chapter_number, verse_number));
  });
}

Tbible_reference_list_base* _create_bblrefli_verse(const Tbible_verse_base* verse) {
  return null_on_exception([&] {
    return new Cbible_reference_list(new Tbible_reference_list(verse_or_none(verse)));
  });
}
