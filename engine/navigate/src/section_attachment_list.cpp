/*
 * Turns the hits of one work into markers that are merged into the text of a key. Preparing for a
 * work builds two entries per hit, one for its first code and one for its last; preparing for a
 * key then selects that key's run, and fetch hands the run out one entry per call. The calls must
 * come in that order, since the key lookup relies on the sorted entries.
 */
#include "engine_navigate/section_attachment_list.h"

#include <algorithm>
#include <memory>

#include "engine_store/engine_globals.h"
#include "kvutil/uintconv.h"

namespace {
int32_t next_entry_serial_number = 0;
}

Tsection_attachment_list::Tsection_attachment_list(uint32_t priority, Tsection_hits_base* hits)
    : Tattachment_list(priority), _hits(hits) {}

bool Tsection_attachment_list::prepare(const Treference_work& work, uint32_t) {
  data.clear();
  first = last = 0;
  if (!_hits) return false;
  const uint32_t count = _hits->count();
  for (uint32_t i = 0; i < count; ++i) {
    // The indexed hit is owned here and deleted at the end of each pass, so its values are copied
    // into the entries.
    const std::unique_ptr<Tsection_hit_base> hit((*_hits)[i]);
    if (!hit || hit->reference_work() != work.id()) continue;
    data.push_back(Tentry{true, uint32_t(hit->section()), hit->key(), hit->first(), i,
                          next_entry_serial_number++});
    data.push_back(Tentry{false, uint32_t(hit->section()), hit->key(), hit->last(), i,
                          next_entry_serial_number++});
  }
  // The sort must be stable: a hit whose first and last are both 4 gives two equal entries, and
  // its front has to stay before its back.
  std::stable_sort(data.begin(), data.end(), [](const Tentry& a, const Tentry& b) {
    return a.key != b.key ? a.key < b.key : a.offset < b.offset;
  });
  return !data.empty();
}

bool Tsection_attachment_list::prepare(uint32_t, uint32_t key) {
  _key = key;
  first = size_t(std::lower_bound(data.begin(), data.end(), key,
                                  [](const Tentry& e, uint32_t k) { return e.key < k; }) -
                 data.begin());
  last = first;
  while (last < data.size() && data[last].key == key) ++last;
  return first < last;
}

bool Tsection_attachment_list::fetch(uint32_t& section, uint32_t& offset,
                                     std::vector<uint32_t>& codes) {
  if (first >= last) return false;
  const Tentry& e = data[first++];
  section = e.section;
  if (e.front) {
    offset = e.offset;
    codes = _front;
  } else {
    // The last code belongs to the hit, so a hit ending at 7 gets its back run at offset 8, behind
    // that code.
    offset = e.offset + 1;
    codes = _back;
  }
  _used_front = e.front;
  _used_index = e.index;
  return true;
}

Tsearch_attachment_list::Tsearch_attachment_list(uint32_t priority, Tsection_hits_base* hits)
    : Tsection_attachment_list(priority, hits) {
  Tuint_converter_base& c = *UintConverter;
  const uint32_t p = text_priority();
  _front = {c.encoded(INTERNAL_TEXT_TYPE, 17), c.encoded(PRIORITY, p), c.encoded(CONTROL, 8),
            c.encoded(PARAMETER, 0)};
  _back = {c.encoded(CONTROL, 9), c.encoded(PARAMETER, 0), c.encoded(PRIORITY, p)};
}

bool Tsearch_attachment_list::fetch(uint32_t& section, uint32_t& offset,
                                    std::vector<uint32_t>& codes) {
  // The base call must come first: it sets _used_front and the used index, and fills codes with a
  // copy, so the stored run keeps its 0 parameter.
  if (!Tsection_attachment_list::fetch(section, offset, codes)) return false;
  // The hit slot: the fourth code of the front run, the second of the back run.
  codes[_used_front ? 3 : 1] = UintConverter->encoded(PARAMETER, used_index());
  return true;
}
