#pragma once
// The Englishman's highlight: an Englishman's concordance entry lists places in the Englishman's
// work (section 8, one key per verse) as section hits; this list highlights, in the Bible text
// of the verse, the Bible words that the hit words are mapped to.
//
// The word mapping of a verse is the mapping work's interlinear record (section 15) of the key:
// a stream of values in which a value below 51 is a step (it moves the Englishman's word counter
// on by the value, at least 1) and each value of 51 or more that follows a step names a Bible
// word (its zero-based word index + 51) belonging to the word the counter then stands on. Words
// of a code array are counted over the codes the unsigned-integer converter calls words, from 1.
//
// Each highlighted Bible word runs from its own code up to the last PARAMETER code that follows
// it (its letter case), and is marked as a search hit is (internal text type 17 at the list's
// text priority, the search flag with the hit's index), in section 1 of the Bible.
#include <cstdint>
#include <vector>

#include "engine_navigate/section_attachment_list.h"

class ENGINE_INTERFACE Tenglishmans_attachment_list : public Tsection_attachment_list {
 public:
  // The Bible is the work that the reference-work manager finds under the name "KJV".
  Tenglishmans_attachment_list(uint32_t priority, Tsection_hits_base* hits,
                               const Treference_work& mapping, const Treference_work& englishmans);

  // The hits of the Englishman's work in section 8, whatever work and section are given.
  bool prepare(const Treference_work& work, uint32_t section) override;
  // Maps the key's hits to Bible word runs; false when none maps or a record is missing.
  bool prepare(uint32_t section, uint32_t key) override;
  // The runs' fronts and backs in order of their start.
  bool fetch(uint32_t& section, uint32_t& offset, std::vector<uint32_t>& codes) override;

 private:
  Treference_work _bible;
  std::vector<uint32_t> _bible_index;
  std::vector<uint32_t> _bible_start;
  std::vector<uint32_t> _bible_stop;
  Treference_work _englishmans;
  bool _front = false;
  uint32_t _index = 0;
  uint32_t _last = 0;
  Treference_work _mapping;
};
