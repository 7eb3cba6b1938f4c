#pragma once
// The paragraph mapping iterator turns the keys of one section into a sequence of paragraphs.
//
// It reads a key with its merged attachments, inserts the key's KEY code (at index 1, behind the
// code that opens the record, see opens_record; else at index 0) and finds the paragraph-type
// codes in what it read. A position is a key and
// the number of a paragraph in it. A paragraph that begins in one key runs on through the
// following keys that hold no paragraph code (verses that continue a paragraph); such keys have
// no position of their own. In paragraph-key synchronisation every key is one paragraph: its
// later paragraph codes become PARAGRAPH_PLACEHOLDER codes of the same value, and a key that does
// not begin with a paragraph code is given the "Normal" paragraph code in front.
//
// Offsets of paragraphs count the codes of the key's data, the inserted KEY code included, but
// not merged blocks with their two bracket codes; a paragraph code inside a merged block gets
// the offset of the place where the block sits.
//
// One key's mapping is cached: stepping within a key and repeated tests of one key read the
// work once. Anything that changes what a key reads as (attaching or detaching a list, switching
// synchronisation, deleting a key) must be followed by invalidate_cache.
//
// Nothing raises an error: invalid positions are refused (set_position false, position kept),
// stepping beyond the range answers false, and reading an invalid position yields no codes.
#include <cstdint>
#include <vector>

#include "engine_navigate/iterator_position.h"
#include "engine_navigate/work_iterator.h"

class Tmapping_iterator : public Tmerging_iterator {
 public:
  struct Tmapping_info {
    uint32_t current = NO_KEY;
    std::vector<uint32_t> data;
    std::vector<uint32_t> index;
    std::vector<uint32_t> offset;
  };

  Tmapping_iterator(const Treference_work& work, const Tsection& section);
  ~Tmapping_iterator() override = default;

  virtual void set_maximum_range();
  virtual void set_range(const Titerator_range& range) { _set_range(range); }
  virtual void set_range(const Tkey_range& range) { _set_range(range); }
  virtual void _set_range(const Titerator_range& range);
  virtual void _set_range(const Tkey_range& range);

  const Titerator_position& position() const { return _position; }
  const Titerator_position& first() const { return _range.first; }
  const Titerator_position& last() const { return _range.last; }
  const Titerator_range& range() const { return _range; }

  bool set_position(const Titerator_position& position);
  bool set_position(uint32_t key);
  bool operator++();
  bool operator--();
  bool valid_position(const Titerator_position& position);
  // The current paragraph's codes, with its first code's index in merged numbering and its
  // offset in unmerged numbering; the last paragraph of a key runs on through the following keys
  // without paragraphs, up to the next paragraph code (not in a single-key range).
  void read(std::vector<uint32_t>& codes, uint32_t& merged_start, uint32_t& offset);
  void set_search(uint32_t key, uint32_t offset);
  uint32_t set_key_offset(uint32_t key, uint32_t offset);
  void update_range();
  Titerator_range paragraphs_range();
  bool single_key_range() const { return _range.first.key == _range.last.key; }

  uint32_t position_count();
  uint32_t position_index();
  uint32_t position_to_index(const Titerator_position& position);
  Titerator_position index_to_position(int32_t index);

  Titerator_position position_of(uint32_t key);
  Titerator_position last_position(uint32_t key);
  uint32_t find_paragraph_backwards(uint32_t key);
  bool has_paragraph(uint32_t key);
  uint32_t paragraph_count() const { return uint32_t(cache.index.size()); }
  // The codes of the key as mapped (owned by the iterator); empty when the key has no mapping.
  const std::vector<uint32_t>& data(uint32_t key);
  bool load_mapping_info(uint32_t key);
  bool update_mapping_info(uint32_t key);
  void invalidate_cache() { cache.current = NO_KEY; }
  void load_iterator();
  void delete_key();
  bool paragraph_key_synch() const { return _paragraph_key_synch; }
  void set_paragraph_key_synch(bool on);
  const Tmapping_info& mapping() const { return cache; }

  uint32_t PARAGRAPH_FIRST;
  uint32_t PARAGRAPH_LAST;

 protected:
  void set_first(const Titerator_position& position);
  void set_first(uint32_t key) { set_first(position_of(key)); }
  void set_last(const Titerator_position& position);
  // The base iterator's range.
  void set_base_range(uint32_t first, uint32_t last) {
    Treference_work_iterator::set_first(first);
    Treference_work_iterator::set_last(last);
  }
  void set_base_to_section() { set_base_range(first_key_in_section(), last_key_in_section()); }
  bool is_paragraph(uint32_t code) const {
    return code >= PARAGRAPH_FIRST && code <= PARAGRAPH_LAST;
  }
  void find_paragraphs();
  void synchronise();
  bool is_bible_text() const { return section_id() == SECTION_BIBLE_TEXT; }
  // The paragraph of the cached key that holds an unmerged offset: i as in a lower bound.
  uint32_t lower_offset(uint32_t offset, bool& exact) const;

  Titerator_range _range;
  bool _paragraph_key_synch = false;
  Titerator_position _position;
  Tmapping_info cache;
  uint32_t _paragraph_normal;
  bool special_range = false;
};
