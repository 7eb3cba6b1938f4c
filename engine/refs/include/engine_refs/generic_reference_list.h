#pragma once
// Generic reference lists: ordered, growable lists of generic references, the result of
// cross-reference and commentary lookups and the list clients build. A list sorts itself, drops
// duplicates, collapses references that contain or touch each other into one, finds references
// by work and section, forms unions and intersections of two lists, cuts a stretch out of the
// references that contain it, and stores itself in a blob.
//
// Two flags describe the list: sorted (in the order of Tgeneric_reference::operator<) and
// collapsed. Sorting, collapsing and removing duplicates set them; any other change sets both to
// whether the list holds fewer than two references.
//
// Stored form of a non-empty list, little-endian:
//
//   bytes 0-3   the number of references n, plus 0x08000000 (bit 27) when the list is sorted,
//               plus 0x04000000 (bit 26) when it is collapsed
//   bytes 4...  n records of 20 bytes, one per reference in list order (generic_reference.h)
//
// An empty list stores nothing. A stored list is read only when its count is not 0 and its n
// records are all there.
#include <cstdint>
#include <vector>

#include "engine_refs/generic_reference.h"
#include "engine_refs/search_hits.h"
#include "kvutil/intset.h"

class Tbible_reference_list;

class ENGINE_INTERFACE Tgeneric_reference_list_api : public Tapi {
 public:
  virtual void api_append(Tgeneric_reference_api* reference) = 0;
  virtual void api_collapse() = 0;
  virtual uint32_t api_count() = 0;
  // A new uint array, owned by the caller, of the positions that find gives.
  virtual Tuint_array_api_base* api_find(uint32_t work, uint32_t section,
                                         bool include_unqualified) = 0;
  virtual bool api_find_range(Tgeneric_reference_api* reference, uint32_t& index,
                              bool& whole) = 0;
  virtual Tuint_array_api_base* api_find_section(uint32_t section) = 0;
  virtual uint32_t api_index(Tgeneric_reference_api* reference) = 0;
  virtual uint32_t api_index2(uint32_t work, uint32_t section, uint32_t start) = 0;
  virtual void api_insert(Tgeneric_reference_api* reference, uint32_t index) = 0;
  // New lists, owned by the caller.
  virtual Tgeneric_reference_list_api* api_intersection_of_lists(
      Tgeneric_reference_list_api* other) = 0;
  virtual Tgeneric_reference_list_api* api_intersection_of_lists_no_offsets(
      Tgeneric_reference_list_api* other) = 0;
  virtual bool api_is_valid() = 0;
  // Assigns the reference at the index to the caller's reference; false for an index beyond
  // the list.
  virtual bool api_item_at_index(uint32_t index, Tgeneric_reference_api* reference) = 0;
  virtual void api_remove_duplicates() = 0;
  virtual void api_remove_element(uint32_t index) = 0;
  virtual void api_remove(Tgeneric_reference_api* reference) = 0;
  virtual void api_sort() = 0;
  virtual uint32_t api_stored_size() = 0;
  virtual Tgeneric_reference_list_api* api_union_of_lists(Tgeneric_reference_list_api* other) = 0;
};

class ENGINE_INTERFACE Tgeneric_reference_list : public Tgeneric_reference_list_api {
 public:
  static constexpr uint32_t SORTED_FLAG = 0x08000000u;
  static constexpr uint32_t COLLAPSED_FLAG = 0x04000000u;
  static constexpr uint32_t GROW_BY_AMOUNT = 10;
  static constexpr uint32_t NOT_FOUND = 0xFFFFFFFFu;

  Tgeneric_reference_list() = default;
  // The array grows by at least `grow_by` references at a time.
  explicit Tgeneric_reference_list(uint32_t grow_by);
  Tgeneric_reference_list(const Tgeneric_reference_list& other);
  ~Tgeneric_reference_list() override = default;

  // Copies the references and takes over the other list's flags.
  Tgeneric_reference_list& operator=(const Tgeneric_reference_list& other);
  // Both lists valid, the same count and equal references position by position.
  bool operator==(const Tgeneric_reference_list& other) const;
  bool operator!=(const Tgeneric_reference_list& other) const { return !(*this == other); }
  Tgeneric_reference_list& operator+=(const Tgeneric_reference& reference) {
    append(reference);
    return *this;
  }
  Tgeneric_reference_list& operator+=(const Tgeneric_reference_list& other);
  Tgeneric_reference_list operator+(const Tgeneric_reference_list& other) const;

  uint32_t count() const { return uint32_t(items.size()); }
  // The reference at the index, held by the list; the index must be below count.
  Tgeneric_reference& operator[](uint32_t i) { return items[i]; }
  const Tgeneric_reference& operator[](uint32_t i) const { return items[i]; }

  void append(const Tgeneric_reference& reference);
  // Inserts a copy before the index; an index beyond the list appends.
  void insert(const Tgeneric_reference& reference, uint32_t index);
  // Xout_of_bounds for an index not below count.
  void remove(uint32_t index);
  // Cuts the reference out of every item that contains it (an item equal to it goes).
  void remove(const Tgeneric_reference& reference);
  // Replaces the item at the index by the pieces of it before and after the reference, when
  // both have the same work and section.
  void remove_range_from_item(const Tgeneric_reference& reference, uint32_t index);
  void clear();

  // Stable: equal references keep their order.
  void sort();
  void remove_duplicates();
  // Sorts, then joins neighbours that are equal, contain one another or touch.
  void collapse();

  // Positions, ascending, of the references of that work and section (and with
  // include_unqualified of every unqualified reference, whatever its section).
  std::vector<uint32_t> find(uint32_t work, uint32_t section, bool include_unqualified) const;
  std::vector<uint32_t> find_section(uint32_t section) const;
  // The first item that contains the reference: its position, and whether it equals it.
  bool find_range(const Tgeneric_reference& reference, uint32_t& index, bool& whole) const;
  // Position of the first item equal to the reference, NOT_FOUND when none.
  uint32_t index(const Tgeneric_reference& reference) const;
  // Position of the first item at or after start of that work and section, NOT_FOUND when none.
  uint32_t index(uint32_t work, uint32_t section, uint32_t start) const;
  // Every reference valid; an empty list is valid.
  bool is_valid() const;

  // Every reference of both lists, in order; references equal in both appear twice.
  static Tgeneric_reference_list union_of_lists(const Tgeneric_reference_list& a,
                                                const Tgeneric_reference_list& b);
  // The stretches that both lists cover, one reference per overlapping pair of the collapsed
  // lists.
  static Tgeneric_reference_list intersection_of_lists(const Tgeneric_reference_list& a,
                                                       const Tgeneric_reference_list& b);
  // The same over keys only: every offset of the result is the end of its key's text.
  static Tgeneric_reference_list intersection_of_lists_no_offsets(
      const Tgeneric_reference_list& a, const Tgeneric_reference_list& b);

  // References of the hits whose value is the given one, each from (key, offset) to
  // (key, offset + length).
  static Tgeneric_reference_list convert(uint32_t work, uint32_t section,
                                         const Tsearch_hit_list& hits, uint32_t value,
                                         uint32_t length);
  // The same for the hits whose value is one of the given values.
  static Tgeneric_reference_list convert(uint32_t work, uint32_t section,
                                         const Tsearch_hit_list& hits,
                                         const std::vector<uint32_t>& values, uint32_t length);
  // One reference per hit, from (key, offset) to (key, offset + 1).
  static Tgeneric_reference_list convert(uint32_t work, uint32_t section,
                                         const Tsearch_hit_list& hits);
  // No conversion exists between generic and Bible reference lists: both give an empty list.
  static Tbible_reference_list convert(const Tgeneric_reference_list& list);
  static Tgeneric_reference_list convert(uint32_t work, uint32_t section,
                                         const Tbible_reference_list& list);

  // Appends the stored form. Xinvalid_operation when the blob cannot grow or a reference is not
  // valid; an empty list writes nothing.
  TUEC store(Tblob_base* blob) const;
  // Replaces the list by the stored form at the start of the blob. Xinvalid_data for a blob of
  // 4 bytes or fewer, a count of 0 or a blob without all the records; the list is then empty.
  TUEC load(const Tblob_base* blob);
  uint32_t stored_size() const { return 4 + Tgeneric_reference::STORED_SIZE * count(); }

  bool is_sorted() const { return _is_sorted; }
  bool is_collapsed() const { return _is_collapsed; }
  TUEC set_error(uint32_t code);
  TUEC get_last_error() const { return last_error; }

  void api_append(Tgeneric_reference_api* reference) override;
  void api_collapse() override { collapse(); }
  uint32_t api_count() override { return count(); }
  Tuint_array_api_base* api_find(uint32_t work, uint32_t section,
                                 bool include_unqualified) override;
  bool api_find_range(Tgeneric_reference_api* reference, uint32_t& index, bool& whole) override;
  Tuint_array_api_base* api_find_section(uint32_t section) override;
  uint32_t api_index(Tgeneric_reference_api* reference) override;
  uint32_t api_index2(uint32_t work, uint32_t section, uint32_t start) override {
    return index(work, section, start);
  }
  void api_insert(Tgeneric_reference_api* reference, uint32_t index) override;
  Tgeneric_reference_list_api* api_intersection_of_lists(
      Tgeneric_reference_list_api* other) override;
  Tgeneric_reference_list_api* api_intersection_of_lists_no_offsets(
      Tgeneric_reference_list_api* other) override;
  bool api_is_valid() override { return is_valid(); }
  bool api_item_at_index(uint32_t index, Tgeneric_reference_api* reference) override;
  void api_remove_duplicates() override { remove_duplicates(); }
  void api_remove_element(uint32_t index) override { remove(index); }
  void api_remove(Tgeneric_reference_api* reference) override;
  void api_sort() override { sort(); }
  uint32_t api_stored_size() override { return stored_size(); }
  Tgeneric_reference_list_api* api_union_of_lists(Tgeneric_reference_list_api* other) override;

 private:
  void fix_flags();
  void make_room();
  static Tgeneric_reference_list intersection(const Tgeneric_reference_list& a,
                                              const Tgeneric_reference_list& b, bool keys_only);

  std::vector<Tgeneric_reference> items;
  uint32_t grow_by = GROW_BY_AMOUNT;
  bool _is_sorted = true;
  bool _is_collapsed = true;
  // Storing is a reading operation that still records its result.
  mutable TUEC last_error{FACILITY_GENERIC_REFERENCE_LIST, 0};
};

// The list behind an api object made by this engine; null stays null.
inline Tgeneric_reference_list* list_of(Tgeneric_reference_list_api* api) {
  return static_cast<Tgeneric_reference_list*>(api);
}
