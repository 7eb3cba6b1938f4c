#pragma once
// Bible reference lists: ordered lists of verse ranges, read from and written to the compact text
// a user types ("Gen 1:1-5; 3:2, 7; Exo 4"), sorted, collapsed, searched and stored in a blob.
//
// Stored form of a non-empty list, little-endian: a count word (bits 0-25 the number of ranges,
// bit 26 collapsed, bit 27 sorted), then each range in its 4-byte form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine_refs/verse_range.h"
#include "kvutil/blob.h"
#include "kvutil/uec.h"

constexpr uint32_t LIST_SORTED_FLAG = 0x8000000u;
constexpr uint32_t LIST_COLLAPSED_FLAG = 0x4000000u;

class Tbible_reference_list {
 public:
  static constexpr uint32_t GROW_BY = 20;

  Tbible_reference_list();
  Tbible_reference_list(const Tbible_reference_list& other);
  // The list keeps that very range object and owns it from then on.
  explicit Tbible_reference_list(Tverse_range* range);
  explicit Tbible_reference_list(std::string_view text);
  // One single-verse range.
  Tbible_reference_list(uint32_t book, uint32_t chapter_number, uint32_t verse_number);
  explicit Tbible_reference_list(const Tbible_verse& verse);
  ~Tbible_reference_list();

  Tbible_reference_list& operator=(const Tbible_reference_list& other);
  Tbible_reference_list& operator=(std::string_view text) {
    set(text);
    return *this;
  }
  bool operator==(const Tbible_reference_list& other) const;
  bool operator!=(const Tbible_reference_list& other) const { return !(*this == other); }
  Tbible_reference_list operator+(const Tbible_reference_list& other) const;
  Tbible_reference_list& operator+=(const Tverse_range& range) {
    append(range);
    return *this;
  }
  Tbible_reference_list& operator+=(const Tbible_verse& verse) {
    append(verse);
    return *this;
  }
  // Nothing for an invalid range or verse.
  Tbible_reference_list& operator-=(const Tverse_range& range);
  Tbible_reference_list& operator-=(const Tbible_verse& verse);
  // The range at position i; the list keeps ownership. The slot holds ranges made by this
  // engine only.
  Tverse_range_base*& operator[](int i) { return _ranges[size_t(i)]; }
  Tverse_range* at(int i) const { return &range_of(_ranges[size_t(i)]); }

  // Replaces the items by the ranges read from the text; one unreadable item gives an empty
  // list.
  void set(std::string_view text);
  std::string as_string(uint32_t style) const;
  // The item under a character offset of as_string(style), or the count.
  uint32_t index(uint32_t style, uint32_t offset) const;
  void append(const Tverse_range& range);
  void append(const Tbible_verse& verse);
  void insert(const Tbible_verse& verse, int index);
  // Inserts that very range object; the list owns it from then on.
  void insert(Tverse_range* range, int index);
  void remove(const Tverse_range& range);
  void remove(const Tbible_verse& verse);
  int count() const { return int(_ranges.size()); }
  int verses() const;
  bool is_empty() const { return _ranges.empty(); }
  bool is_valid() const;
  void clear();
  void sort();
  void collapse();
  bool find_range(const Tverse_range& range, int& index, bool& whole) const;
  // Raises Xinvalid_operation "Blob cannot receive list." or "Invalid list.".
  void store(Tblob_base* blob) const;
  // Raises Xinvalid_data when the blob holds no valid list; returns {34, 0} otherwise.
  TUEC load(const Tblob_base* blob);
  uint32_t stored_size() const { return 4 + 4 * uint32_t(_ranges.size()); }
  static const char* trim(const char* text);

  bool is_sorted() const { return _is_sorted; }
  bool is_collapsed() const { return _is_collapsed; }
  TUEC get_last_error() const { return last_error; }

 private:
  void fix_flags();
  void destroy_items();
  std::string item_text(size_t i, uint32_t style) const;

  Tverse_range& item(size_t i) const { return range_of(_ranges[i]); }

  std::vector<Tverse_range_base*> _ranges;
  bool _is_sorted = true;
  bool _is_collapsed = true;
  TUEC last_error{FACILITY_BIBLE_REFERENCE_LIST, 0};
};
