// Bible keys rendered with their attachment lists: a small Bible ("KJV", Genesis 1:1-3 and 2:1)
// read through the section iterator with the chapter headings, the verse numbers (with the note
// icon of a commentary's range note) and a search's hits attached, and rendered into the
// recording render interface. For each key the golden holds the merged codes (words as "w") and
// the JSON lines of the render: goldens/bible_attachments.jsonl. To write it anew (and review it
// in the diff): VELDARO_UPDATE_GOLDENS=1 build/tests/render_tests --gtest_filter='BibleAttachments*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/api_text_work.h"
#include "engine_kvcomp/encoder.h"
#include "engine_navigate/section_attachment_list.h"
#include "engine_navigate/section_iterator.h"
#include "engine_navigate/verse_attachment_lists.h"
#include "engine_refs/bible_info.h"
#include "engine_render/renderer.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/goldens.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/renderer_fixture.h"
#include "testsupport/text_tokenizer.h"

namespace {

struct Tverse_text {
  const char* verse;
  const char* text;
};

const Tverse_text BIBLE[] = {
    {"Gen 1:1", "In the beginning God created the heaven and the earth."},
    {"Gen 1:2", "And the earth was without form, and void; and darkness was upon the face of the deep."},
    {"Gen 1:3", "And God said, Let there be light: and there was light."},
    {"Gen 2:1", "Thus the heavens and the earth were finished, and all the host of them."},
};

// The search hits, each a word of a verse (numbered from 1).
const struct {
  const char* verse;
  uint32_t word;
} HITS[] = {{"Gen 1:1", 4}, {"Gen 1:3", 2}, {"Gen 1:3", 7}, {"Gen 1:3", 11}};

// The verse that the commentary has a range note on.
constexpr const char* NOTED_VERSE = "Gen 1:3";

// A code as "NAME value"; words as "w".
std::string code_name(uint32_t code) {
  const uint32_t range = UintConverter->range(code), value = UintConverter->offset(code);
  static const struct {
    uint32_t range;
    const char* name;
  } names[] = {{VERSE, "VERSE"},       {CONTROL, "CONTROL"},   {BITMAP, "BITMAP"},
               {PRIORITY, "PRIORITY"}, {PARAMETER, "PARAMETER"}, {VERSE_FORMAT, "VERSE_FORMAT"},
               {INFIX, "INFIX"},       {PREFIX, "PREFIX"},       {SUFFIX, "SUFFIX"},
               {STANDALONE, "STANDALONE"}, {INTERNAL_TEXT_TYPE, "INTERNAL_TEXT_TYPE"},
               {KEY, "KEY"},           {REFERENCE_WORK_ID, "REFERENCE_WORK_ID"},
               {PARAGRAPH_TYPE, "PARAGRAPH_TYPE"}};
  if (range == SHARED_WORDS || range == LOCAL_WORDS || range == LOCAL_WORDS_EX) return "w";
  for (const auto& n : names)
    if (n.range == range) return std::string(n.name) + " " + std::to_string(value);
  return "range " + std::to_string(range) + " " + std::to_string(value);
}

// The renderer's fixture gives the settings work with its styles and the manager's works.
class BibleAttachments : public ::testing::Test, public renderer_fixture::Trenderer_fixture {
 protected:
  BibleAttachments() {
    // The verse number and the search hit in styles of their own.
    text_type(settings, "KEY", [](Ttext_type& t) {
      const bool on = true;
      t.set_bold(&on);
      const auto up = SCRIPT_Superscript;
      t.set_script(&up);
    });
    text_type(settings, "SEARCH", [](Ttext_type& t) {
      const auto single = UNDERLINE_Single;
      t.set_underline(&single);
    });
    add("Veldrin.kdr", "Study notes", "VELdrin");
    Tmemory_reference_work* notes = add("Notes.kdr", "Notes on Genesis", "NOTES");
    notes_id = settings_id(notes);
    notes->put(SECTION_VERSE_RANGE_LOOKUP, BibleInfo.verse(NOTED_VERSE), std::string(4, '\0'));

    bible = add("Kjv.kdr", "King James Version", "KJV");
    Treference_work handle(settings_id(bible));
    Tapi_text_work text(&handle);
    for (const Tverse_text& v : BIBLE) {
      const uint32_t key = BibleInfo.verse(v.verse);
      Tencoder encoder(&text, UintConverter, SharedWords);
      encode_text(encoder, v.text, Tword_characters::english());
      encoder.write(Tsection(SECTION_BIBLE_TEXT), key);
      // A verse's record opens with control 0.
      std::vector<uint32_t> codes = own_codes(key);
      codes.insert(codes.begin(), tok(CONTROL, 0));
      bible->put(SECTION_BIBLE_TEXT, key, encode_codes(codes));
    }
  }

  std::vector<uint32_t> own_codes(uint32_t key) const {
    Tscoped_blob blob;
    bible->read(SECTION_BIBLE_TEXT, key, blob.get());
    return decode_codes(blob.get());
  }
  // The positions of word n of the key's own codes: its code and the letter-case PARAMETER that
  // may follow it.
  std::pair<uint32_t, uint32_t> word_positions(uint32_t key, uint32_t n) const {
    const std::vector<uint32_t> codes = own_codes(key);
    for (uint32_t i = 0, words = 0; i < codes.size(); ++i) {
      if (!UintConverter->is_word(codes[i]) || ++words != n) continue;
      const bool cased = i + 1 < codes.size() && UintConverter->range(codes[i + 1]) == PARAMETER;
      return {i, cased ? i + 1 : i};
    }
    return {0, 0};
  }

  // The key's merged codes and its render, as golden lines.
  std::string rendered(Tsection_iterator& it, uint32_t key) {
    it.api_set_key(key);
    std::vector<uint32_t> codes;
    uint32_t merged_start = 0, offset = 0;
    it.read(codes, merged_start, offset);
    std::string lines = "# " + std::string(BibleInfo.verse_as_string(0, key)) + "\n";
    std::string listed;
    for (uint32_t c : codes) listed += (listed.empty() ? "" : ", ") + code_name(c);
    lines += "{\"codes\":" + Trecording_render_interface::quoted(listed) + "}\n";
    Tnumeric_array_base* array = _create_uintarray(0, 64);
    for (uint32_t c : codes) array->append(c);
    Trecording_render_interface ri;
    Trenderer renderer{Treference_work(settings_id(bible))};
    renderer.set_forced_paragraph_name(it.forced_paragraph_name());
    renderer.render(&ri, array, false, merged_start, offset);
    array->DestroySelf();
    return lines + ri.lines();
  }

  Tmemory_reference_work* bible = nullptr;
  uint32_t notes_id = NO_REFERENCE_WORK;
};

TEST_F(BibleAttachments, KeysRenderWithVerseNumbersChaptersAndSearchHits) {
  Csection_hits hits(settings_id(bible), SECTION_BIBLE_TEXT);
  for (const auto& h : HITS) {
    const uint32_t key = BibleInfo.verse(h.verse);
    const auto [first, last] = word_positions(key, h.word);
    hits.hits().add(settings_id(bible), SECTION_BIBLE_TEXT, key, first, last, -1);
  }
  Tchapter_attachment_list chapters(0);
  Tverse_attachment_list verses(1);
  verses.note_reference_work() = notes_id;
  Tsearch_attachment_list search(2, &hits);

  Tsection_iterator it(Treference_work(settings_id(bible)), SECTION_BIBLE_TEXT);
  it.api_set_paragraph_key_synch(true);  // one paragraph per verse
  ASSERT_TRUE(it.api_attach_list(&chapters));
  ASSERT_TRUE(it.api_attach_list(&verses));
  ASSERT_TRUE(it.api_attach_list(&search));
  std::string lines;
  for (const Tverse_text& v : BIBLE) lines += rendered(it, BibleInfo.verse(v.verse));

  bool written = false;
  EXPECT_EQ("", golden_difference("engine/render/tests/goldens/bible_attachments.jsonl", lines, written));
  if (written) GTEST_SKIP() << "golden written";
}

}  // namespace
