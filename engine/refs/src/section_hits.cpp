/*
 * Represents hits inside sections of a reference work, singly as Tsection_hit and in bulk as
 * Tsection_hits, which stores compact records. A list keeps one reference work for its records,
 * taken from the first hit if it was empty, and operator[] combines it with a record to build a
 * full hit. A single hit added with += or add() stays separate, while append() joins it to the
 * last record when they overlap. merge() interleaves two ordered lists through the same joining
 * step.
 */
#include "engine_refs/section_hits.h"

#include <algorithm>
#include <new>

#include "engine_refs/generic_reference.h"

namespace {

// Not protected: hits are made by one thread at a time.
int32_t Next_Serial_Number = 0;

}  // namespace

Tsection_hit::Tsection_hit() : Serial_Number(Next_Serial_Number++) {}

Tsection_hit::Tsection_hit(uint32_t reference_work, Tsection_id section, uint32_t key,
                           uint32_t first, uint32_t last, int32_t paragraph)
    : _first(first),
      _key(key),
      _last(last),
      _reference_work(reference_work),
      _section(section),
      _paragraph(paragraph),
      Serial_Number(Next_Serial_Number++) {}

// A copy is a new hit with a serial number of its own, so the number tells apart objects whose
// other fields are equal.
Tsection_hit::Tsection_hit(const Tsection_hit& other)
    : Tsection_hit_base(),
      _first(other._first),
      _key(other._key),
      _last(other._last),
      _reference_work(other._reference_work),
      _section(other._section),
      _paragraph(other._paragraph),
      _string(other._string),
      Serial_Number(Next_Serial_Number++) {}

// Serial_Number stays, because it belongs to the object and not to its contents. The text in
// _string stays too, until as_string() next rewrites it.
Tsection_hit& Tsection_hit::operator=(const Tsection_hit& other) {
  _first = other._first;
  _key = other._key;
  _last = other._last;
  _reference_work = other._reference_work;
  _section = other._section;
  _paragraph = other._paragraph;
  return *this;
}

// Orders by key and then by first position; last position, section and reference work have no
// influence.
bool Tsection_hit::operator<(const Tsection_hit_base& o) const {
  return _key < o.key() || (_key == o.key() && _first < o.first());
}

// Stricter than the ordering: hits with the same key and first position but different ends are
// neither less than one another nor equal.
bool Tsection_hit::operator==(const Tsection_hit_base& o) const {
  return _key == o.key() && _first == o.first() && _last == o.last() && _section == o.section();
}

bool Tsection_hit::operator<=(const Tsection_hit_base& o) const {
  return *this < o || *this == o;
}

bool Tsection_hit::operator>(const Tsection_hit_base& o) const { return !(*this <= o); }

bool Tsection_hit::operator>=(const Tsection_hit_base& o) const { return !(*this < o); }

// The text is kept in the hit, so the returned pointer lasts until the next call on the same hit
// or until the hit is destroyed.
const char* Tsection_hit::as_string(uint32_t style) {
  const Tgeneric_reference reference(_reference_work, _section, Tkey_offset(_key, _first),
                                     Tkey_offset(_key, _last));
  _string = reference.as_string(style, false, false);
  return _string.c_str();
}

Tsection_hits::Tsection_hits() { hits.reserve(INITIAL_CAPACITY); }

Tsection_hits::Tsection_hits(uint32_t reference_work, Tsection_id section)
    : _reference_work(reference_work), _section(section) {
  hits.reserve(INITIAL_CAPACITY);
}

// Builds a new hit on each call, which uses up a serial number, and changes to it do not reach the
// list. An index past the end gives a default hit.
Tsection_hit Tsection_hits::operator[](uint32_t i) const {
  if (i >= hits.size()) return Tsection_hit();
  const Tsection_hit_record& r = hits[i];
  return Tsection_hit(_reference_work, Tsection_id(r._section), r._key, r._first, r._last,
                      r._paragraph);
}

// Both ends move by the same amount, so a hit keeps its length, and its key does not change.
void Tsection_hits::offset(uint32_t d) {
  if (d == 0) return;
  for (Tsection_hit_record& r : hits) {
    r._first += d;
    r._last += d;
  }
}

void Tsection_hits::plain_append(const Tsection_hit_record& record, uint32_t reference_work) {
  // The first hit decides which work and section the list stands for; later hits do not change
  // them.
  if (hits.empty()) {
    _reference_work = reference_work;
    _section = Tsection_id(record._section);
  }
  hits.push_back(record);
  // The work is held once for the list, so the record's own field is cleared.
  hits.back()._rw = 0;
}

// Looks only at the last record, so hits must arrive in order for overlaps to be found. With 10-20
// last, 15-25 under the same key turns it into 10-25, while 21-30 becomes a record of its own,
// because adjoining is not overlapping.
void Tsection_hits::coalescing_append(const Tsection_hit_record& n, uint32_t reference_work) {
  if (hits.empty() || hits.back()._key != n._key) return plain_append(n, reference_work);
  Tsection_hit_record& h = hits.back();
  // Both ends are inclusive: 10-20 and 20-30 share position 20 and are joined.
  const bool overlap = (n._first <= h._first && h._first <= n._last) ||
                       (h._first <= n._first && n._first <= h._last);
  if (!overlap) return plain_append(n, reference_work);
  h._first = std::min(n._first, h._first);
  h._last = std::max(n._last, h._last);
  h._paragraph = n._paragraph;
  h._section = _section;
}

// Keeps the hit as a separate record even if it overlaps the last one; append() is the joining
// form.
Tsection_hits& Tsection_hits::operator+=(const Tsection_hit_base& hit) {
  plain_append({hit.first(), hit.key(), hit.last(), 0, hit.section(), hit.paragraph()},
               hit.reference_work());
  return *this;
}

void Tsection_hits::add(uint32_t reference_work, Tsection_id section, uint32_t key,
                        uint32_t first, uint32_t last, int32_t paragraph) {
  plain_append({first, key, last, 0, section, paragraph}, reference_work);
}

Tsection_hits& Tsection_hits::operator+=(const Tsection_hits& list) {
  // Returning early keeps an empty list from passing on its work and section.
  if (list.hits.empty()) return *this;
  if (hits.empty()) {
    _reference_work = list._reference_work;
    _section = list._section;
  }
  // A list added to itself adds its hits once.
  const size_t n = list.hits.size();
  // The count is fixed before the loop and the items are reached by index, so the loop ends and
  // reads the right records even when list is this list.
  hits.reserve(hits.size() + n);
  for (size_t i = 0; i < n; ++i) hits.push_back(list.hits[i]);
  return *this;
}

void Tsection_hits::append(const Tsection_hit_base& hit) {
  coalescing_append({hit.first(), hit.key(), hit.last(), 0, hit.section(), hit.paragraph()},
                    hit.reference_work());
}

void Tsection_hits::append(const Tsection_hits& list) {
  // Works from a copy because joining changes and extends hits, which may be the very vector being
  // read.
  const std::vector<Tsection_hit_record> added(list.hits);
  for (const Tsection_hit_record& r : added) coalescing_append(r, list._reference_work);
}

// Expects both inputs in the order of less() and adds the result after the hits this list already
// holds.
void Tsection_hits::merge(const Tsection_hits& a_in, const Tsection_hits& b_in) {
  // Either operand may be this list: merge from copies then.
  const Tsection_hits a_copy = (&a_in == this) ? a_in : Tsection_hits();
  const Tsection_hits b_copy = (&b_in == this) ? b_in : Tsection_hits();
  const Tsection_hits& a = (&a_in == this) ? a_copy : a_in;
  const Tsection_hits& b = (&b_in == this) ? b_copy : b_in;
  // With nothing to interleave, the other list is added as it stands, without joining overlaps
  // inside it.
  if (a.hits.empty()) {
    *this += b;
    return;
  }
  if (b.hits.empty()) {
    *this += a;
    return;
  }
  if (hits.empty()) {
    _reference_work = a._reference_work;
    _section = a._section;
  }
  size_t i = 0;
  size_t j = 0;
  while (i < a.hits.size() && j < b.hits.size()) {
    // On a tie the hit from a goes first.
    if (less(b.hits[j], a.hits[i]))
      coalescing_append(b.hits[j++], b._reference_work);
    else
      coalescing_append(a.hits[i++], a._reference_work);
  }
  // At most one of these two loops has hits left, and they still pass through the joining step
  // because the first may overlap the last one added.
  for (; i < a.hits.size(); ++i) coalescing_append(a.hits[i], a._reference_work);
  for (; j < b.hits.size(); ++j) coalescing_append(b.hits[j], b._reference_work);
}

// Returns a separate heap object, or null when memory runs out. The list keeps no pointer to it.
Tsection_hit_base* Csection_hits::operator[](uint32_t i) {
  return new (std::nothrow) Tsection_hit(_hits[i]);
}

Tsection_hit_base* _create_sectionhit_default() { return new (std::nothrow) Tsection_hit(); }

Tsection_hit_base* _create_sectionhit_uint(uint32_t reference_work, uint32_t section,
                                           uint32_t key, uint32_t first, uint32_t last) {
  // A paragraph of -1 is passed because this form receives none.
  return new (std::nothrow)
      Tsection_hit(reference_work, Tsection_id(section), key, first, last, -1);
}

Tsection_hit_base* _create_sectionhit_paragraph(uint32_t reference_work, uint32_t section,
                                                uint32_t key, uint32_t first, uint32_t last,
                                                int32_t paragraph) {
  return new (std::nothrow)
      Tsection_hit(reference_work, Tsection_id(section), key, first, last, paragraph);
}

Tsection_hits_base* _create_sectionhits_default() { return new (std::nothrow) Csection_hits(); }

Tsection_hits_base* _create_sectionhits_uint(uint32_t reference_work, uint32_t section) {
  return new (std::nothrow) Csection_hits(reference_work, Tsection_id(section));
}
