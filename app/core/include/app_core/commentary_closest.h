#pragma once
// The verse-commentary entry closest to a Bible reference: bisections over the work's verse
// entries by index, each entry read as the range of verses its name gives. The entries are in
// the order of their first verses, as a compiled commentary keeps its verse ranges.
//
// The entry that holds the reference's first verse is an exact match; failing that, the entry
// that holds its last verse (a range whose first verse has no entry). Without either the result
// is the last entry that starts at or before the reference's first verse (the first entry when
// every entry starts after it): not exact.
#include <cstdint>
#include <string>

namespace app_core {

struct TClosest_Entry {
  int32_t Key = -1;  // the entry's commentary key; -1 none
  bool Exact = false;
};

// The verse entries of one commentary, by index 0 .. Count()-1.
class TVerse_Entries {
 public:
  virtual ~TVerse_Entries() = default;
  virtual int32_t Count() const = 0;
  // The entry's key and the first and last verse keys of its range; false when the entry is
  // missing or its name is no verse range.
  virtual bool Entry(int32_t index, int32_t& key, uint32_t& first, uint32_t& last) const = 0;
};

// The search. A missing entry met on the way ends it with no result (Key -1); so does an empty
// list.
TClosest_Entry Closest_Entry(const TVerse_Entries& entries, uint32_t first_verse, uint32_t last_verse);

// The verse entries of a work in the catalogue (an index): counted from its first verse-
// commentary key to its last, each read through the work's range table.
class TWork_Verse_Entries final : public TVerse_Entries {
 public:
  explicit TWork_Verse_Entries(int32_t work);
  int32_t Count() const override { return count_; }
  bool Entry(int32_t index, int32_t& key, uint32_t& first, uint32_t& last) const override;

 private:
  int32_t work_;
  uint32_t first_key_ = 0xFFFFFFFFu;
  int32_t count_ = 0;
};

// Closest_Entry over the work's entries for a reference text (a verse or a verse range); no
// result when the text is no valid verse range or the work has no verse commentary.
TClosest_Entry Closest_Entry(int32_t work, const std::string& reference);

}  // namespace app_core
