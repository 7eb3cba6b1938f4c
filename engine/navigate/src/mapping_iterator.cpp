/*
 * Walks a section paragraph by paragraph; a position is a key and the number of a paragraph in it.
 * Loading a key reads its codes with the attachments merged in, adds the KEY code and notes where
 * paragraphs begin, all in a cache for one key that the position, range and read methods share.
 * Loading also moves the base iterator, so its key can differ from _position after a call. The
 * range is held twice: _range limits the positions, and the base range limits the keys that can be
 * loaded.
 */
#include "engine_navigate/mapping_iterator.h"

#include <algorithm>

#include "engine_store/engine_globals.h"
#include "kvutil/uintconv.h"

Tmapping_iterator::Tmapping_iterator(const Treference_work& work, const Tsection& section)
    : Tmerging_iterator(work, section),
      PARAGRAPH_FIRST(UintConverter->first(PARAGRAPH_TYPE)),
      PARAGRAPH_LAST(UintConverter->last(PARAGRAPH_TYPE)),
      _paragraph_normal(PARAGRAPH_FIRST) {
  Tstrtable_base* names = refdb.string_table(SECTION_PARAGRAPH_TYPE_NAMES);
  if (names) {
    // Without a paragraph type of this name, the first paragraph-type code stays in use.
    const uint32_t n = names->index("Normal");
    if (names->has_index(n)) _paragraph_normal = UintConverter->encoded(PARAGRAPH_TYPE, n);
  }
  _range.set({Treference_work_iterator::first(), 0}, {Treference_work_iterator::last(), 0});
  _position = _range.first;
  Tmapping_iterator::set_maximum_range();
  // Set again because the call above replaces the range.
  _position = _range.first;
}

bool Tmapping_iterator::load_mapping_info(uint32_t key) {
  // The base iterator moves even when the cache already holds the key, because callers step on
  // from it with ++ and --.
  if (!set_key(key)) return false;
  if (key == cache.current) return true;
  // The cache still holds the key named by cache.current when this fails, so its data do not
  // belong to the key asked for.
  if (!has_data()) return false;
  // No key is named during the refill, so a load that breaks off cannot pass for a finished one
  // later.
  cache.current = NO_KEY;
  Tmerging_iterator::read(cache.data);
  const bool opened = !cache.data.empty() && opens_record(cache.data[0]);
  // Behind an opening paragraph code, so that this paragraph still begins at index 0.
  cache.data.insert(cache.data.begin() + (opened ? 1 : 0), UintConverter->encoded(KEY, key));
  find_paragraphs();
  if (_paragraph_key_synch) synchronise();
  cache.current = key;
  return true;
}

bool Tmapping_iterator::update_mapping_info(uint32_t key) {
  // Without this, a key that is already cached would be answered from the cache and a change in
  // its record or attachments would not show.
  invalidate_cache();
  return load_mapping_info(key);
}

void Tmapping_iterator::find_paragraphs() {
  cache.index.clear();
  cache.offset.clear();
  bool open = false;
  uint32_t merge_start = 0;
  uint32_t merged = 0;
  for (uint32_t j = 0; j < cache.data.size(); ++j) {
    const uint32_t code = cache.data[j];
    if (code == MERGE_START) {
      open = true;
      merge_start = j;
    } else if (code == MERGE_STOP) {
      // A stop without a start counts only itself.
      merged += open ? (j - merge_start) + 1 : 1;
      open = false;
    } else if (is_paragraph(code)) {
      cache.index.push_back(j);
      // The offset leaves out merged codes but counts the KEY code. For P, KEY, a, MERGE_START, x,
      // MERGE_STOP, P the indexes are 0 and 6 and the offsets 0 and 6 - 3 = 3. A paragraph inside
      // an attachment gets the offset at which the attachment starts.
      cache.offset.push_back((open ? merge_start : j) - merged);
    }
  }
}

void Tmapping_iterator::synchronise() {
  auto placeholder = [](uint32_t code) {
    uint32_t range = 0;
    uint32_t value = 0;
    UintConverter->decode(code, range, value);
    return UintConverter->encoded(PARAGRAPH_PLACEHOLDER, value);
  };
  // Makes the whole key one paragraph: P1, a, P2, b keeps P1 and turns P2 into a placeholder with
  // the same value, while a, P1, b gets the normal paragraph code in front and a placeholder for
  // P1.
  if (!cache.index.empty()) {
    for (size_t p = cache.index.size() - 1; p >= 1; --p)
      cache.data[cache.index[p]] = placeholder(cache.data[cache.index[p]]);
    if (cache.index[0] != 0) {
      cache.data[cache.index[0]] = placeholder(cache.data[cache.index[0]]);
      cache.data.insert(cache.data.begin(), _paragraph_normal);
    }
  } else {
    cache.data.insert(cache.data.begin(), _paragraph_normal);
  }
  // The offsets are not adjusted; the methods that use them take another branch in this mode.
  cache.index.assign(1, 0);
}

bool Tmapping_iterator::has_paragraph(uint32_t key) {
  return load_mapping_info(key) && !cache.index.empty();
}

Titerator_position Tmapping_iterator::position_of(uint32_t key) {
  // A key belongs to the paragraph that holds its first code. If its first paragraph code sits at
  // index 3, the position lies in an earlier key, although the key has a paragraph of its own.
  if (load_mapping_info(key) && !cache.index.empty() && cache.index[0] == 0) return {key, 0};
  // The key's first codes continue the last paragraph of the nearest earlier key that has one.
  while (Treference_work_iterator::operator--()) {
    if (has_paragraph(Treference_work_iterator::key())) break;
  }
  // With no paragraph before it, the key continues the first key's position 0.
  return {Treference_work_iterator::key(), std::max<int32_t>(0, int32_t(paragraph_count()) - 1)};
}

uint32_t Tmapping_iterator::find_paragraph_backwards(uint32_t key) {
  // Unlike in position_of, a paragraph anywhere in the key is enough. When none is found, the
  // answer is the key where the walk stopped.
  if (has_paragraph(key)) return key;
  while (Treference_work_iterator::operator--()) {
    if (has_paragraph(Treference_work_iterator::key())) break;
  }
  return Treference_work_iterator::key();
}

Titerator_position Tmapping_iterator::last_position(uint32_t key) {
  const uint32_t k = find_paragraph_backwards(key);
  // The count below comes from the cache, so k has to be the loaded key.
  load_mapping_info(k);
  // A key without paragraph codes (when no key before it has any) still has its position 0.
  return {k, std::max<int32_t>(0, int32_t(paragraph_count()) - 1)};
}

bool Tmapping_iterator::valid_position(const Titerator_position& p) {
  // The index limits apply only at the two end keys of the range. A true answer also leaves the
  // position's key loaded, and the stepping and reading methods rely on that.
  if (!refdb.key_is_in_range(section_id(), p.key, _range.first.key, _range.last.key)) return false;
  if (p.key == _range.first.key && p.index < _range.first.index) return false;
  if (p.key == _range.last.key && p.index > _range.last.index) return false;
  if (!load_mapping_info(p.key)) return false;
  // A key without paragraph codes has the one position 0.
  return p.index >= 0 && (uint32_t(p.index) < paragraph_count() ||
                          (paragraph_count() == 0 && p.index == 0));
}

bool Tmapping_iterator::set_position(const Titerator_position& p) {
  if (!valid_position(p)) return false;
  _position = p;
  return true;
}

bool Tmapping_iterator::set_position(uint32_t key) { return set_position(position_of(key)); }

bool Tmapping_iterator::operator++() {
  if (!valid_position(_position)) return false;
  // The next paragraph of the same key is tried first. Past the last one the loop goes to position
  // 0 of the following key, and passes over keys without paragraphs, whose codes continue the
  // paragraph before them.
  Titerator_position candidate(_position.key, _position.index + 1);
  while (candidate.index < 0 || uint32_t(candidate.index) >= paragraph_count()) {
    if (!Treference_work_iterator::operator++()) return false;
    const uint32_t key = Treference_work_iterator::key();
    if (!load_mapping_info(key)) return false;
    candidate.set(key, 0);
  }
  return set_position(candidate);
}

bool Tmapping_iterator::operator--() {
  if (!valid_position(_position)) return false;
  // From paragraph 0 the index becomes -1, which sends the loop to the key before and its last
  // paragraph. A key without paragraphs gives -1 again and is passed over.
  Titerator_position candidate(_position.key, _position.index - 1);
  while (candidate.index < 0 || uint32_t(candidate.index) >= paragraph_count()) {
    if (!Treference_work_iterator::operator--()) return false;
    const uint32_t key = Treference_work_iterator::key();
    if (!load_mapping_info(key)) return false;
    candidate.set(key, int32_t(paragraph_count()) - 1);
  }
  return set_position(candidate);
}

void Tmapping_iterator::read(std::vector<uint32_t>& codes, uint32_t& merged_start,
                             uint32_t& offset) {
  codes.clear();
  offset = 0;
  // On an invalid position merged_start keeps the caller's value.
  if (!valid_position(_position)) return;
  const uint32_t i = uint32_t(_position.index);
  // A key without paragraph codes reads as one paragraph from its start.
  const bool has_own = i < cache.index.size();
  const uint32_t begin = has_own ? cache.index[i] : 0;
  const bool has_next = i + 1 < cache.index.size();
  // With paragraphs at indexes 0 and 6 in 9 codes, paragraph 0 takes codes 0 to 5 and paragraph 1
  // codes 6 to 8.
  const uint32_t end = has_next ? cache.index[i + 1] : uint32_t(cache.data.size());
  merged_start = _paragraph_key_synch ? 0 : begin;
  offset = _paragraph_key_synch || !has_own ? 0 : cache.offset[i];
  codes.assign(cache.data.begin() + begin, cache.data.begin() + end);
  if (has_next || single_key_range()) return;
  // A key's last paragraph runs on through later keys up to the next paragraph code, the end of
  // the base range or a key that cannot be loaded. The first part has been copied by now, since
  // each load replaces the cache.
  while (Treference_work_iterator::operator++()) {
    if (!load_mapping_info(Treference_work_iterator::key())) return;
    if (!cache.index.empty()) {
      codes.insert(codes.end(), cache.data.begin(), cache.data.begin() + cache.index[0]);
      return;
    }
    codes.insert(codes.end(), cache.data.begin(), cache.data.end());
  }
}

void Tmapping_iterator::update_range() {
  set_base_to_section();
  _range.set({Treference_work_iterator::first(), 0}, {Treference_work_iterator::last(), 0});
}

void Tmapping_iterator::set_first(const Titerator_position& position) {
  load_mapping_info(position.key);
  _range.first = position;
}

void Tmapping_iterator::set_last(const Titerator_position& position) {
  load_mapping_info(position.key);
  _range.last = position;
}

void Tmapping_iterator::set_maximum_range() {
  // Opened to the whole section first, because keys outside the base range cannot be loaded and
  // last_position has to walk back through them.
  set_base_to_section();
  set_first(Titerator_position(first_key_in_section(), 0));
  set_last(last_position(last_key_in_section()));
  if (is_bible_text()) update_range();
}

void Tmapping_iterator::_set_range(const Titerator_range& r) {
  set_base_to_section();
  // Set when the range ends at a key past the one in which the section's last paragraph begins;
  // the Bible text then gets the whole section as its range.
  if (is_bible_text()) special_range = last_position(last_key_in_section()).key < r.last.key;
  set_first(r.first);
  set_last(r.last);
  set_base_range(_range.first.key, _range.last.key);
  if (is_bible_text() && special_range) update_range();
}

void Tmapping_iterator::_set_range(const Tkey_range& r) {
  set_base_to_section();
  if (is_bible_text()) special_range = last_position(last_key_in_section()).key < r.last;
  set_first(r.first);
  set_last(last_position(r.last));
  // The last paragraph begins at or before the range's last key; it is read on through that key
  // (the keys after its start have no paragraph of their own), never beyond it.
  const bool through_last = r.last != NO_KEY && last_key_in_section() != NO_KEY &&
                            key_is_in_range(r.last, _range.last.key, last_key_in_section());
  // If the range asked for ends at key 12 and its last paragraph begins in key 11, _range ends at
  // 11 but the base range at 12.
  set_base_range(_range.first.key, through_last ? r.last : _range.last.key);
  if (is_bible_text() && special_range) update_range();
}

Titerator_range Tmapping_iterator::paragraphs_range() {
  if (!is_bible_text()) return _range;
  const Titerator_position first = _range.first;
  // For Bible text the stored end can be just the last key with index 0, so the paragraph that
  // holds this key is looked up.
  return {first, position_of(_range.last.key)};
}

uint32_t Tmapping_iterator::lower_offset(uint32_t offset, bool& exact) const {
  // Offsets never fall from one paragraph to the next, which the binary search needs. With offsets
  // 0, 3, 8, the offset 5 gives 2 and is not exact; 3 gives 1 and is exact.
  auto it = std::lower_bound(cache.offset.begin(), cache.offset.end(), offset);
  exact = it != cache.offset.end() && *it == offset;
  return uint32_t(it - cache.offset.begin());
}

void Tmapping_iterator::set_search(uint32_t key, uint32_t offset) {
  set_base_range(key, key);
  if (!load_mapping_info(key)) return;
  if (_paragraph_key_synch) {
    _position.set(key, 0);
    _range.set(_position, _position);
    return;
  }
  bool exact = false;
  const uint32_t i = lower_offset(offset, exact);
  if (exact) return;
  set_range(Tkey_range(key, key));
  // The paragraph of the key before the first paragraph offset past the given one; an offset
  // before the key's first paragraph lies in the paragraph that runs on from an earlier key.
  Titerator_position p = _range.first;
  // With paragraph offsets 0, 3, 8, the offset 5 gives i = 2 and so paragraph 1.
  if (i > 0) p.set(key, int32_t(i) - 1);
  _range.set(p, p);
  // Must come before set_position: p may lie in an earlier key, which the base range has to admit
  // before it can be loaded.
  set_base_range(p.key, p.key);
  set_position(p);
}

uint32_t Tmapping_iterator::set_key_offset(uint32_t key, uint32_t offset) {
  // Only the paragraph number is asked for: the base range comes back as it was.
  const uint32_t first = Treference_work_iterator::first();
  const uint32_t last = Treference_work_iterator::last();
  set_base_range(key, key);
  uint32_t answer = NO_KEY;
  if (load_mapping_info(key)) {
    if (_paragraph_key_synch) {
      _position.set(key, 0);
      _range.set(_position, _position);
      return 0;
    }
    bool exact = false;
    const uint32_t i = lower_offset(offset, exact);
    if (!exact) answer = i > 0 ? i - 1 : 0;
  }
  set_base_range(first, last);
  return answer;
}

void Tmapping_iterator::load_iterator() {
  // Brings the base iterator back to _range and _position, since loading moves it about and the
  // counts and indexes asked of it depend on both.
  set_base_range(_range.first.key, _range.last.key);
  set_key(_position.key);
}

uint32_t Tmapping_iterator::position_count() {
  // In a range of one key, counts and indexes number the paragraphs; in a longer range they number
  // the keys. The three methods below follow the same rule.
  if (single_key_range()) {
    load_mapping_info(_position.key);
    return paragraph_count();
  }
  load_iterator();
  return key_count();
}

uint32_t Tmapping_iterator::position_index() {
  if (single_key_range()) return uint32_t(_position.index);
  load_iterator();
  return uint32_t(key_index());
}

uint32_t Tmapping_iterator::position_to_index(const Titerator_position& p) {
  if (single_key_range()) return uint32_t(p.index);
  load_iterator();
  return uint32_t(key_to_index(p.key));
}

Titerator_position Tmapping_iterator::index_to_position(int32_t index) {
  if (single_key_range()) {
    load_mapping_info(_position.key);
    const int32_t last = std::max<int32_t>(0, int32_t(paragraph_count()) - 1);
    return {_position.key, std::clamp(index, 0, last)};
  }
  load_iterator();
  // set_position writes _position, so it is borrowed and put back. If the key is refused, the
  // answer is the saved position.
  const Titerator_position saved = _position;
  set_position(index_to_key(uint32_t(index)));
  const Titerator_position taken = _position;
  _position = saved;
  return taken;
}

const std::vector<uint32_t>& Tmapping_iterator::data(uint32_t key) {
  static const std::vector<uint32_t> none;
  // May load an earlier key, so the key itself is loaded after it. The reference returned points
  // into the cache and its contents change with the next load of another key.
  set_position(key);
  // The popup's codes are the key's own, also when its position lies in an earlier key.
  return load_mapping_info(key) ? cache.data : none;
}

void Tmapping_iterator::delete_key() {
  // The base class deletes its own current key, which has to be brought back to _position first.
  load_iterator();
  Treference_work_iterator::delete_key();
  invalidate_cache();
}

void Tmapping_iterator::set_paragraph_key_synch(bool on) {
  if (on == _paragraph_key_synch) return;
  _paragraph_key_synch = on;
  // The cached codes were built for the other mode, and a load of the same key would return them
  // as they are.
  invalidate_cache();
}
