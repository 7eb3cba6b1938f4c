#pragma once
// The search tests' works: a reference work in memory that can answer as if it had a presearch
// index (found by reading every record of the section, so it names exactly the keys whose
// records hold a code) and counts the records read, registered with the reference-work manager;
// and the fixture Bible (fixtures/bible.txt) written into it through the encoder.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_kvcomp/encoder.h"
#include "engine_kvcomp/text_work.h"
#include "testsupport/memory_work.h"
#include "testsupport/search_oracle.h"

namespace search_test {

class Tindexed_work : public Tmemory_reference_work {
 public:
  using Tmemory_reference_work::Tmemory_reference_work;
  using Tmemory_reference_work::read;
  bool has_presearch_data() override { return indexed; }
  bool get_presearch(uint32_t section, uint32_t value, Tnumeric_array_base* list, uint32_t first,
                     uint32_t last) override;
  bool read(uint32_t section, uint32_t key, Tblob_base* blob) override {
    if (section == counted_section) ++reads;
    return Tmemory_reference_work::read(section, key, blob);
  }

  // A list of common values, answered as a work does: position c of the list stands for the value
  // in the optimized form, whether or not the work's text is stored in that form.
  void optimize(Tnumeric_array_base* codes) override;
  void deoptimize(Tnumeric_array_base* codes) override;
  uint32_t deoptimized(uint32_t value) override;

  bool indexed = false;
  // Index reads answered before the index finds a record damaged and closes, as a static work's
  // index does: that read answers nothing and the work has no index from then on.
  uint32_t sound_reads = 0xFFFFFFFFu;
  std::vector<uint32_t> common;
  // The records of this section read so far, and the questions asked of the index.
  uint32_t counted_section = SECTION_BIBLE_TEXT;
  uint32_t reads = 0;
  uint32_t index_reads = 0;
};

// The compiled-text face of a work in memory (no common values, no verse ranges).
class Tmemory_text_work final : public Ttext_work {
 public:
  explicit Tmemory_text_work(Tmemory_reference_work& work) : _work(work) {}
  Tstrtable_base* string_table(Tsection_id section) override { return _work.string_table(section); }
  bool read(Tsection_id section, uint32_t key, Tblob_base* blob) override {
    return _work.read(section, key, blob);
  }
  bool write(Tsection_id section, uint32_t key, Tblob_base* blob) override {
    return _work.write(section, key, blob);
  }
  void optimize(Tnumeric_array_base&) override {}
  void deoptimize(Tnumeric_array_base&) override {}
  Tverse_range_array_base* verse_range_array() override { return nullptr; }
  uint32_t define_topic(const char*) override { return 0; }

 private:
  Tmemory_reference_work& _work;
};

// The fixture Bible's verses, as the oracle reads them.
std::vector<oracle::Tverse> fixture_bible_verses();
// Writes the fixture Bible's verses into the work's Bible text.
void write_fixture_bible(Tmemory_reference_work& work);
// Encodes paragraphs of plain text into one record; a paragraph "#name|text" takes the
// paragraph type name.
void write_paragraphs(Tmemory_reference_work& work, Tsection_id section, uint32_t key,
                      const std::vector<std::string>& paragraphs);

}  // namespace search_test
