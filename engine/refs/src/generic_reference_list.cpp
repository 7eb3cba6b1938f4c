/*
 * Keeps a list of references, each a work, a section and a first and last key offset, with two
 * flags that say whether the list is known to be sorted and collapsed. Adding references drops
 * both flags once the list holds two or more; sorting and collapsing set them again. Union and
 * intersection sort or collapse copies of their inputs and leave the inputs as they were. Search
 * hits can be turned into lists, and a list is stored in a blob as one header word followed by
 * fixed-size records. The api functions at the end wrap the same operations for callers that hold
 * interface pointers, taking a null reference as nothing to do and a null list as an empty one.
 */
#include "engine_refs/generic_reference_list.h"

#include <algorithm>
#include <new>

#include "engine_api/exceptions.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/text.h"
#include "platform/byte_order.h"

namespace {

// Key offsets of two references are comparable only when this holds: the same key in another work
// or section is a different place.
bool same_place(const Tgeneric_reference& a, const Tgeneric_reference& b) {
  return a.reference_work() == b.reference_work() && a.section() == b.section();
}

// Whether a's work and section come before b's in the order of the lists' sort.
bool place_before(const Tgeneric_reference& a, const Tgeneric_reference& b) {
  // The class-wide switch picks the major field. Work 1, section 9 comes before work 2, section 3
  // when the work leads, and after it when the section leads. The walk in intersection needs this
  // to agree with operator <, or it would step past references that still have a partner.
  if (Tgeneric_reference::get_sort_ref_work_first()) {
    if (a.reference_work() != b.reference_work()) return a.reference_work() < b.reference_work();
    return a.section() < b.section();
  }
  if (a.section() != b.section()) return a.section() < b.section();
  return a.reference_work() < b.reference_work();
}

// A copy whose offsets are both the end of their key's text.
Tgeneric_reference keys_only_copy(const Tgeneric_reference& r) {
  Tgeneric_reference copy(r);
  // Dropping the offsets makes references within one key coincide: (5,0)-(5,3) and (5,10)-(5,12)
  // both become key 5 at END_OFFSET at either end.
  copy.set(r.reference_work(), r.section(),
           Tkey_offset(r.first_value().key, Tkey_offset::END_OFFSET),
           Tkey_offset(r.last_value().key, Tkey_offset::END_OFFSET));
  return copy;
}

Tuint_array_api_base* new_index_array(const std::vector<uint32_t>& positions) {
  Tuint_array_api_base* array = _create_ua_api(0, 16);
  // No positions gives an array with nothing appended, so a null result means only that the array
  // could not be created.
  if (array && !positions.empty())
    array->append_buffer(positions.data(), uint32_t(positions.size()));
  return array;
}

const Tgeneric_reference_list EMPTY_LIST;

// Lets the list operations take plain references: intersecting with a null list gives an empty
// list, and a union with one gives a sorted copy of this list.
const Tgeneric_reference_list& list_or_empty(Tgeneric_reference_list_api* api) {
  return api ? *list_of(api) : EMPTY_LIST;
}

}  // namespace

// A growth step of zero becomes 1, so that make_room asks for at least one more slot even when the
// list is empty.
Tgeneric_reference_list::Tgeneric_reference_list(uint32_t grow_by_)
    : grow_by(grow_by_ ? grow_by_ : 1) {}

Tgeneric_reference_list::Tgeneric_reference_list(const Tgeneric_reference_list& other)
    : Tgeneric_reference_list_api(other) {
  *this = other;
}

Tgeneric_reference_list& Tgeneric_reference_list::operator=(const Tgeneric_reference_list& other) {
  if (this == &other) return *this;
  // Only the references and their flags are taken over; the growth step and last_error of the
  // target stay as they were.
  items = other.items;
  _is_sorted = other._is_sorted;
  _is_collapsed = other._is_collapsed;
  return *this;
}

// A list holding an invalid reference equals nothing, not even itself. Order counts, the flags do
// not, and two empty lists are equal.
bool Tgeneric_reference_list::operator==(const Tgeneric_reference_list& other) const {
  return is_valid() && other.is_valid() && items == other.items;
}

Tgeneric_reference_list& Tgeneric_reference_list::operator+=(
    const Tgeneric_reference_list& other) {
  // A list added to itself adds its references once.
  const std::vector<Tgeneric_reference> added(other.items);
  items.reserve(items.size() + added.size());
  items.insert(items.end(), added.begin(), added.end());
  fix_flags();
  return *this;
}

Tgeneric_reference_list Tgeneric_reference_list::operator+(
    const Tgeneric_reference_list& other) const {
  Tgeneric_reference_list sum(*this);
  sum += other;
  return sum;
}

// Fewer than two references are sorted and collapsed by nature; for more, nothing is assumed. A
// function that does establish an order must therefore set its flags after this call, not before
// it.
void Tgeneric_reference_list::fix_flags() { _is_sorted = _is_collapsed = items.size() < 2; }

// Grows only when full, by the growth step or by the current size, whichever is larger. With a
// step of 16, a full list of 10 reserves 26 and a full list of 100 reserves 200, so long lists are
// not reallocated every few appends.
void Tgeneric_reference_list::make_room() {
  if (items.size() == items.capacity())
    items.reserve(items.size() + std::max<size_t>(grow_by, items.size()));
}

void Tgeneric_reference_list::append(const Tgeneric_reference& reference) {
  make_room();
  items.push_back(reference);
  fix_flags();
}

void Tgeneric_reference_list::insert(const Tgeneric_reference& reference, uint32_t index) {
  make_room();
  // An index past the end is brought back to the end: index 10 in a list of 4 appends. Removal by
  // index throws instead.
  items.insert(items.begin() + std::min<size_t>(index, items.size()), reference);
  fix_flags();
}

void Tgeneric_reference_list::remove(uint32_t index) {
  if (index >= items.size())
    throw Xout_of_bounds(
        "The given index is outside the valid range of elements in "
        "Tgeneric_reference_list::remove(const uint).");
  items.erase(items.begin() + index);
  // Taking an item out cannot disturb the order of the rest or make two of them mergeable by
  // itself, so the flags stand unless the list has become short enough for both to hold.
  if (items.size() < 2) fix_flags();
}

void Tgeneric_reference_list::clear() {
  items.clear();
  fix_flags();
}

void Tgeneric_reference_list::remove(const Tgeneric_reference& reference) {
  uint32_t index;
  bool whole;
  // Every item that contains the reference is cut, a collapsed list included: collapsing keeps
  // two references that overlap without containing one another, and both may contain it. Every
  // step takes one such item out of the list and puts back only pieces that do not contain the
  // reference, so the loop ends.
  while (find_range(reference, index, whole)) {
    if (whole)
      remove(index);
    else
      remove_range_from_item(reference, index);
  }
  // Runs even when nothing matched, so a list of two or more comes out marked neither sorted nor
  // collapsed.
  fix_flags();
}

void Tgeneric_reference_list::remove_range_from_item(const Tgeneric_reference& r,
                                                     uint32_t index) {
  if (index >= items.size()) return;
  // A copy is needed because the item is erased before the remaining pieces are built from its two
  // ends.
  const Tgeneric_reference item = items[index];
  if (!same_place(item, r)) return;
  remove(index);
  const Tkey_offset& first = r.first_value();
  const Tkey_offset& last = r.last_value();
  const Tkey_offset before = first.offset == 0 ? Tkey_offset(first.key - 1, 0)
                                               : Tkey_offset(first.key, first.offset - 1);
  const Tkey_offset after(last.key, last.offset + 1);
  // Starting from r gives the piece the right work and section, since same_place has shown them
  // equal to the item's.
  const auto piece = [&r](const Tkey_offset& from, const Tkey_offset& to) {
    Tgeneric_reference p(r);
    p.set_first_value(from);
    p.set_last_value(to);
    return p;
  };
  // A cut that starts where the item starts leaves only the tail, and one that ends where it ends
  // leaves only the head. Otherwise both remain: cutting (5,8)-(5,12) out of (5,0)-(5,20) leaves
  // (5,0)-(5,7) at index and (5,13)-(5,20) right after it.
  if (item.first_value() == first) {
    insert(piece(after, item.last_value()), index);
  } else if (item.last_value() == last) {
    insert(piece(item.first_value(), before), index);
  } else {
    insert(piece(item.first_value(), before), index);
    insert(piece(after, item.last_value()), index + 1);
  }
}

void Tgeneric_reference_list::sort() {
  // A stable sort gives the order of the exchange sort by operator < that the stored lists were
  // made with: equal references keep their order.
  std::stable_sort(items.begin(), items.end());
  // Clears the collapsed flag too when there are two or more references, so collapse has to set it
  // again after its own sort.
  fix_flags();
  _is_sorted = true;
}

void Tgeneric_reference_list::remove_duplicates() {
  sort();
  if (items.size() < 2) {
    fix_flags();
    return;
  }
  const size_t before = items.size();
  // std::unique drops only equal neighbours, which is why the list is sorted first.
  items.erase(std::unique(items.begin(), items.end()), items.end());
  if (items.size() != before) {
    fix_flags();
    _is_sorted = _is_collapsed = true;
  }
}

void Tgeneric_reference_list::collapse() {
  sort();
  if (items.size() < 2) {
    fix_flags();
    _is_collapsed = true;
    return;
  }
  size_t i = 0;
  // After a merge i stays put, so the grown reference is tried against its new neighbour.
  // (5,0)-(5,9), (5,4)-(5,7), (5,10)-(5,15) first absorbs the middle one, then joins the last
  // because 9 + 1 is 10, giving (5,0)-(5,15). A partial overlap such as (5,0)-(5,9) with
  // (5,4)-(5,15) meets none of the conditions, and both stay.
  while (i + 1 < items.size()) {
    const Tgeneric_reference& a = items[i];
    const Tgeneric_reference& b = items[i + 1];
    bool whole;
    if (a == b) {
      items.erase(items.begin() + long(i) + 1);
    } else if (a.includes(b, whole) || b.includes(a, whole) ||
               (same_place(a, b) && a.last_value() == b.first_value())) {
      // The contained reference may be either of the two, so the later end is chosen: (5,0)-(5,3)
      // followed by (5,0)-(5,9) must end at 9.
      const Tkey_offset& last =
          a.last_value() < b.last_value() ? b.last_value() : a.last_value();
      // The new reference is complete before it overwrites items[i], which a, and possibly last,
      // still refer to.
      items[i] = Tgeneric_reference(a.reference_work(), a.section(), a.first_value(), last);
      items.erase(items.begin() + long(i) + 1);
    } else if (same_place(a, b) && a.last_value().key == b.first_value().key &&
               a.last_value().offset + 1 == b.first_value().offset) {
      // Joins references that touch without sharing a position, but only inside one key. One that
      // ends in key 5 is not joined to one that starts at offset 0 of key 6.
      items[i] =
          Tgeneric_reference(a.reference_work(), a.section(), a.first_value(), b.last_value());
      items.erase(items.begin() + long(i) + 1);
    } else {
      ++i;
    }
  }
  fix_flags();
  _is_sorted = _is_collapsed = true;
}

// With include_unqualified, references with the unqualified work id match whatever their section
// is. Positions come out ascending, each at most once.
std::vector<uint32_t> Tgeneric_reference_list::find(uint32_t work, uint32_t section,
                                                    bool include_unqualified) const {
  std::vector<uint32_t> positions;
  for (uint32_t i = 0; i < count(); ++i) {
    const Tgeneric_reference& r = items[i];
    if ((r.reference_work() == work && r.section() == section) ||
        (include_unqualified && r.reference_work() == UNQUALIFIED_REFERENCE_WORK))
      positions.push_back(i);
  }
  return positions;
}

std::vector<uint32_t> Tgeneric_reference_list::find_section(uint32_t section) const {
  std::vector<uint32_t> positions;
  for (uint32_t i = 0; i < count(); ++i)
    if (items[i].section() == section) positions.push_back(i);
  return positions;
}

// Reports the first item in list order that includes the reference. The removal loop calls it
// again after each cut, because indexes shift.
bool Tgeneric_reference_list::find_range(const Tgeneric_reference& reference, uint32_t& index,
                                         bool& whole) const {
  index = NOT_FOUND;
  whole = false;
  for (uint32_t i = 0; i < count(); ++i) {
    if (items[i].includes(reference, whole)) {
      index = i;
      return true;
    }
  }
  // The calls to includes write to whole as well, so it is reset for the case where nothing was
  // found.
  whole = false;
  return false;
}

uint32_t Tgeneric_reference_list::index(const Tgeneric_reference& reference) const {
  for (uint32_t i = 0; i < count(); ++i)
    if (items[i] == reference) return i;
  return NOT_FOUND;
}

// To visit every match, pass the last result plus one as start; a start at or past the end gives
// NOT_FOUND.
uint32_t Tgeneric_reference_list::index(uint32_t work, uint32_t section, uint32_t start) const {
  for (uint32_t i = start; i < count(); ++i)
    if (items[i].reference_work() == work && items[i].section() == section) return i;
  return NOT_FOUND;
}

// An empty list counts as valid.
bool Tgeneric_reference_list::is_valid() const {
  return std::all_of(items.begin(), items.end(),
                     [](const Tgeneric_reference& r) { return r.is_valid(); });
}

Tgeneric_reference_list Tgeneric_reference_list::union_of_lists(const Tgeneric_reference_list& a,
                                                                const Tgeneric_reference_list& b) {
  // With one side empty there is nothing to merge, and the result is a sorted copy of the other
  // that keeps its sorted flag.
  if (a.items.empty() || b.items.empty()) {
    Tgeneric_reference_list result(a.items.empty() ? b : a);
    result.sort();
    return result;
  }
  // The merge needs both sides in order, and the arguments are const, so copies are sorted.
  // Nothing is dropped: a reference present in both lists appears twice in the result.
  Tgeneric_reference_list sa(a);
  Tgeneric_reference_list sb(b);
  sa.sort();
  sb.sort();
  Tgeneric_reference_list result;
  result.items.reserve(sa.items.size() + sb.items.size());
  size_t i = 0;
  size_t j = 0;
  // On a tie the second list's reference goes first.
  while (i < sa.items.size() && j < sb.items.size())
    result.items.push_back(sa.items[i] < sb.items[j] ? sa.items[i++] : sb.items[j++]);
  result.items.insert(result.items.end(), sa.items.begin() + long(i), sa.items.end());
  result.items.insert(result.items.end(), sb.items.begin() + long(j), sb.items.end());
  // The merged references are in order, yet a result of two or more is not flagged as sorted; a
  // caller that needs the flag has to sort or collapse it.
  result.fix_flags();
  return result;
}

// Walks the two collapsed lists side by side. Inside one work and section a collapsed list has
// no reference that contains another, so both its first and its last positions ascend; the walk
// steps past whichever of the two current references ends first, so that a long reference meets
// every reference of the other list that lies under it.
Tgeneric_reference_list Tgeneric_reference_list::intersection(const Tgeneric_reference_list& a,
                                                              const Tgeneric_reference_list& b,
                                                              bool keys_only) {
  Tgeneric_reference_list result;
  if (a.items.empty() || b.items.empty()) return result;
  Tgeneric_reference_list ca;
  Tgeneric_reference_list cb;
  if (keys_only) {
    for (const Tgeneric_reference& r : a.items) ca.items.push_back(keys_only_copy(r));
    for (const Tgeneric_reference& r : b.items) cb.items.push_back(keys_only_copy(r));
  } else {
    ca = a;
    cb = b;
  }
  // The walk below depends on the order and the absence of nested references that collapsing
  // gives. For keys_only this comes after the offsets are dropped, since references that differed
  // only in offsets now merge.
  ca.collapse();
  cb.collapse();
  size_t i = 0;
  size_t j = 0;
  while (i < ca.items.size() && j < cb.items.size()) {
    const Tgeneric_reference& g1 = ca.items[i];
    const Tgeneric_reference& g2 = cb.items[j];
    // References that are not valid take no part.
    if (!g1.is_valid()) {
      ++i;
      continue;
    }
    if (!g2.is_valid()) {
      ++j;
      continue;
    }
    Tgeneric_reference common;
    if (g1.overlap(g2, common)) result.append(common);
    // With (5,0)-(5,20) against (5,2)-(5,4) and (5,8)-(5,9), the short ones end first, so the long
    // one stays and meets both. When both end together the first list steps. In different places
    // the one that sorts earlier steps, as the other list has already moved beyond its place.
    const bool g1_ends_first = same_place(g1, g2) ? !(g2.last_value() < g1.last_value())
                                                  : place_before(g1, g2);
    if (g1_ends_first)
      ++i;
    else
      ++j;
  }
  return result;
}

Tgeneric_reference_list Tgeneric_reference_list::intersection_of_lists(
    const Tgeneric_reference_list& a, const Tgeneric_reference_list& b) {
  return intersection(a, b, false);
}

Tgeneric_reference_list Tgeneric_reference_list::intersection_of_lists_no_offsets(
    const Tgeneric_reference_list& a, const Tgeneric_reference_list& b) {
  return intersection(a, b, true);
}

namespace {

// Turns hits into references in hit order. The take callback decides whether a hit counts and
// supplies its length; it must set the length whenever it returns true, as the variable starts out
// uninitialised.
template <typename Take>
Tgeneric_reference_list hits_to_references(uint32_t work, uint32_t section,
                                           const Tsearch_hit_list& hits, Take take) {
  Tgeneric_reference_list list;
  Tgeneric_reference working(work, section, Tkey_offset(0, 0), Tkey_offset());
  for (uint32_t i = 0; i < hits.count(); ++i) {
    const Tsearch_hit hit = hits[i];
    uint32_t length;
    if (!take(hit, length)) continue;
    working.set_first_value(Tkey_offset(hit.key, hit.offset));
    // The end is the hit's offset plus the length: offset 12 with length 3 gives 12 to 15, within
    // the hit's own key.
    working.set_last_value(Tkey_offset(hit.key, hit.offset + length));
    list.append(working);
  }
  return list;
}

}  // namespace

Tgeneric_reference_list Tgeneric_reference_list::convert(uint32_t work, uint32_t section,
                                                         const Tsearch_hit_list& hits,
                                                         uint32_t value, uint32_t length) {
  return hits_to_references(work, section, hits, [&](const Tsearch_hit& hit, uint32_t& n) {
    n = length;
    return hit.value == value;
  });
}

Tgeneric_reference_list Tgeneric_reference_list::convert(uint32_t work, uint32_t section,
                                                         const Tsearch_hit_list& hits,
                                                         const std::vector<uint32_t>& values,
                                                         uint32_t length) {
  // A hit is kept if its value is among the given ones; an empty set of values gives an empty
  // list.
  return hits_to_references(work, section, hits, [&](const Tsearch_hit& hit, uint32_t& n) {
    n = length;
    return std::find(values.begin(), values.end(), hit.value) != values.end();
  });
}

Tgeneric_reference_list Tgeneric_reference_list::convert(uint32_t work, uint32_t section,
                                                         const Tsearch_hit_list& hits) {
  // Every hit is kept with length 1, so a hit at offset 12 becomes 12 to 13.
  return hits_to_references(work, section, hits, [](const Tsearch_hit&, uint32_t& n) {
    n = 1;
    return true;
  });
}

Tbible_reference_list Tgeneric_reference_list::convert(const Tgeneric_reference_list&) {
  return Tbible_reference_list();
}

Tgeneric_reference_list Tgeneric_reference_list::convert(uint32_t, uint32_t,
                                                         const Tbible_reference_list&) {
  return Tgeneric_reference_list();
}

TUEC Tgeneric_reference_list::store(Tblob_base* blob) const {
  // The stored count shares its word with the two flags.
  static constexpr uint32_t MAX_STORED_COUNT = COLLAPSED_FLAG - 1;
  last_error = TUEC{FACILITY_GENERIC_REFERENCE_LIST, 0};
  if (!blob || !blob->can_grow())
    throw Xinvalid_operation(
        "Cannot store a Tgeneric_reference_list object in a Tblob, since the Tblob cannot grow, "
        "in Tgeneric_reference_list::store(Tblob_base*).");
  if (!is_valid() || count() > MAX_STORED_COUNT)
    throw Xinvalid_operation(
        "Cannot store a Tgeneric_reference_list object in a Tblob, since the list is invalid, "
        "in Tgeneric_reference_list::store(Tblob&).");
  // Nothing is written for an empty list, and load refuses a count of zero, so a caller has to
  // record emptiness in some other way.
  if (items.empty()) return last_error;
  uint8_t head[4];
  // Adding the flags works like setting bits because the count was checked to lie below
  // COLLAPSED_FLAG.
  platform::put_le32(head, count() + (_is_sorted ? SORTED_FLAG : 0) +
                               (_is_collapsed ? COLLAPSED_FLAG : 0));
  const TUEC result = blob->append(head, 4);
  std::vector<uint8_t> records(size_t(Tgeneric_reference::STORED_SIZE) * items.size());
  for (size_t i = 0; i < items.size(); ++i)
    items[i].write_record(records.data() + i * Tgeneric_reference::STORED_SIZE);
  blob->append(records.data(), uint32_t(records.size()));
  return result;
}

TUEC Tgeneric_reference_list::load(const Tblob_base* blob) {
  last_error = TUEC{FACILITY_GENERIC_REFERENCE_LIST, 0};
  if (!blob || blob->size() <= 4 || !blob->get_buffer())
    throw Xinvalid_data(
        "The given blob did not have enough data in it, so the data for a "
        "Tgeneric_reference_list object could not be loaded, in "
        "Tgeneric_reference_list::load(const Tblob&)");
  // From here on a throw leaves the list empty, while the check above throws with the old contents
  // still in place.
  clear();
  const uint8_t* bytes = blob->get_buffer();
  uint32_t n = platform::get_le32(bytes);
  bool sorted = false;
  bool collapsed = false;
  // The flags must be taken off in this order, the sorted one being the larger. A sorted and
  // collapsed list of 3 reads as SORTED_FLAG + COLLAPSED_FLAG + 3, drops to COLLAPSED_FLAG + 3,
  // then to 3.
  if (n >= SORTED_FLAG) {
    sorted = true;
    n -= SORTED_FLAG;
  }
  if (n >= COLLAPSED_FLAG) {
    collapsed = true;
    n -= COLLAPSED_FLAG;
  }
  if (n == 0)
    throw Xinvalid_data(
        "A number of items for the list equal to zero was found, which is impossible, in "
        "Tgeneric_reference_list::load(const Tblob_base*).");
  // Computed in 64 bits so that a huge count cannot wrap round and pass the check. Bytes beyond
  // the last record are ignored.
  if (uint64_t(blob->size()) < 4 + uint64_t(Tgeneric_reference::STORED_SIZE) * n)
    throw Xinvalid_data(
        "The given blob did not have enough data in it, so the data for a "
        "Tgeneric_reference_list object could not be loaded, in "
        "Tgeneric_reference_list::load(const Tblob_base*)");
  items.resize(n);
  for (uint32_t i = 0; i < n; ++i)
    items[i].read_record(bytes + 4 + size_t(i) * Tgeneric_reference::STORED_SIZE);
  // clear has set both flags to true, so the stored ones must replace them once the records are
  // in.
  _is_sorted = sorted;
  _is_collapsed = collapsed;
  return last_error;
}

TUEC Tgeneric_reference_list::set_error(uint32_t code) {
  // A nonzero code is thrown and not recorded, so last_error only ever receives zero from here.
  if (code != 0) throw Xlarkmoor("Tgeneric_reference_list error: " + refs_text::decimal(code));
  return last_error = TUEC{FACILITY_GENERIC_REFERENCE_LIST, 0};
}

void Tgeneric_reference_list::api_append(Tgeneric_reference_api* reference) {
  if (reference) append(*reference_of(reference));
}

Tuint_array_api_base* Tgeneric_reference_list::api_find(uint32_t work, uint32_t section,
                                                        bool include_unqualified) {
  return new_index_array(find(work, section, include_unqualified));
}

bool Tgeneric_reference_list::api_find_range(Tgeneric_reference_api* reference,
                                             uint32_t& index, bool& whole) {
  // The outputs are set here as for a failed search, so the caller never reads stale values.
  if (!reference) {
    index = NOT_FOUND;
    whole = false;
    return false;
  }
  return find_range(*reference_of(reference), index, whole);
}

Tuint_array_api_base* Tgeneric_reference_list::api_find_section(uint32_t section) {
  return new_index_array(find_section(section));
}

uint32_t Tgeneric_reference_list::api_index(Tgeneric_reference_api* reference) {
  return reference ? index(*reference_of(reference)) : NOT_FOUND;
}

void Tgeneric_reference_list::api_insert(Tgeneric_reference_api* reference, uint32_t index) {
  if (reference) insert(*reference_of(reference), index);
}

Tgeneric_reference_list_api* Tgeneric_reference_list::api_intersection_of_lists(
    Tgeneric_reference_list_api* other) {
  // The new list passes to the caller; a null result means that the list object could not be
  // allocated.
  return new (std::nothrow)
      Tgeneric_reference_list(intersection_of_lists(*this, list_or_empty(other)));
}

Tgeneric_reference_list_api* Tgeneric_reference_list::api_intersection_of_lists_no_offsets(
    Tgeneric_reference_list_api* other) {
  return new (std::nothrow)
      Tgeneric_reference_list(intersection_of_lists_no_offsets(*this, list_or_empty(other)));
}

Tgeneric_reference_list_api* Tgeneric_reference_list::api_union_of_lists(
    Tgeneric_reference_list_api* other) {
  return new (std::nothrow) Tgeneric_reference_list(union_of_lists(*this, list_or_empty(other)));
}

bool Tgeneric_reference_list::api_item_at_index(uint32_t index,
                                                Tgeneric_reference_api* reference) {
  // On failure the caller's reference is left unchanged; on success it receives a copy, so later
  // changes to it do not reach the list.
  if (!reference || index >= count()) return false;
  *reference_of(reference) = items[index];
  return true;
}

void Tgeneric_reference_list::api_remove(Tgeneric_reference_api* reference) {
  // Cuts the reference's range out of every item that includes it, rather than only dropping items
  // equal to it.
  if (reference) remove(*reference_of(reference));
}
