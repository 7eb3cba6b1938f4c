#pragma once
// Attachment lists over a list of section hits (search results and the like): a hit is a run of
// positions, first to last, in the codes of one key of one section. The list marks both ends of
// every hit of the rendered work: a front attachment in front of the hit's first code and a back
// attachment behind its last code (offset last + 1).
//
// Tsection_attachment_list gathers the ends of the hits as (key, offset) entries, sorted by key
// then offset; entries of equal key and offset keep the order in which they were made (by hit,
// and a hit's start before its end). It sends two fixed code runs, one for fronts and one for
// backs. Tsearch_attachment_list fills them with the search-hit highlight.
#include <cstdint>
#include <vector>

#include "engine_navigate/attachment_manager.h"
#include "engine_refs/section_hits.h"

class ENGINE_INTERFACE Tsection_attachment_list : public Tattachment_list {
 public:
  // The hit list is borrowed: it must outlive this list.
  Tsection_attachment_list(uint32_t priority, Tsection_hits_base* hits);

  // Rebuilds the entries from the hits whose work is the given work (the section is not
  // compared); true when there are any.
  bool prepare(const Treference_work& work, uint32_t section) override;
  // Chooses the entries of the key; true when it has any.
  bool prepare(uint32_t section, uint32_t key) override;
  // The next entry of the key: a front at the hit's first position with the front run, a back
  // behind its last position with the back run.
  bool fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes) override;

 protected:
  struct Tentry {
    bool front;
    uint32_t section;
    uint32_t key;
    uint32_t offset;
    uint32_t index;  // the hit's place in the hit list
    int32_t Serial_Number;
  };

  // The hit index of the entry that fetch delivered last.
  uint32_t used_index() const { return _used_index; }

  Tsection_hits_base* _hits;
  std::vector<uint32_t> _back;
  std::vector<uint32_t> _front;
  std::vector<Tentry> data;
  size_t first = 0;  // the next entry of the key
  size_t last = 0;   // one past the key's last entry
  uint32_t _key = 0xFFFFFFFFu;
  bool _used_front = false;

 private:
  uint32_t _used_index = 0;
};

// The search-hit highlight: in front of a hit the internal text type 17 (the search-hit style)
// at the list's text priority and the search-flag control with the hit's index; behind it the
// flag's end with the index and the priority's close.
class ENGINE_INTERFACE Tsearch_attachment_list : public Tsection_attachment_list {
 public:
  Tsearch_attachment_list(uint32_t priority, Tsection_hits_base* hits);

  bool fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes) override;
};
