// The display's renderer of work texts over works held in memory: the plain text of one key of a
// section, whatever paragraphs the section's keys begin.
#include <gtest/gtest.h>

#include <string>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_display/work_text_rendering.h"
#include "engine_api/creator.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/bible_info.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

class Work_Text_Rendering : public ::testing::Test {
 protected:
  Work_Text_Rendering() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  ~Work_Text_Rendering() override {
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
  Tfixture_works works;
};

// The keys of a work's embedded content are references without paragraphs of their own: each
// key still gives its own text, not the first key's. A text ends with the blank after its last
// word and the paragraph's line end.
TEST_F(Work_Text_Rendering, EachKeyGivesItsOwnText) {
  const uint32_t notes = works.add("E.KDR", "Embedding Notes", "ENotes");
  const uint32_t bible = works.add("B.KDR", "A Bible", "Bible");
  auto c = [](uint32_t range, uint32_t index) { return Tfixture_works::code(range, index); };
  works.put_codes(notes, SECTION_EMBEDDED_CONTENT, 0, {c(VERSE, BibleInfo.verse("Gen 1:1"))});
  works.put_codes(notes, SECTION_EMBEDDED_CONTENT, 1, {c(VERSE, BibleInfo.verse("John 3:16"))});
  works.put_codes(notes, SECTION_EMBEDDED_CONTENT, 2, {c(CHAPTER, BibleInfo.chapter("John 3"))});
  for (const char* verse : {"John 3:16", "John 3:17"})
    works.put_codes(bible, SECTION_BIBLE_TEXT, BibleInfo.verse(verse), works.words(bible, std::string("words of ") + verse));
  struct Case {
    uint32_t work, section, key;
    const char* text;
  } cases[] = {
      {notes, SECTION_EMBEDDED_CONTENT, 0, "Gen 1:1 \r\n"},
      {notes, SECTION_EMBEDDED_CONTENT, 1, "John 3:16 \r\n"},
      {notes, SECTION_EMBEDDED_CONTENT, 2, "John 3 \r\n"},
      {bible, SECTION_BIBLE_TEXT, BibleInfo.verse("John 3:17"), "words of John 3:17 \r\n"},
      {bible, SECTION_BIBLE_TEXT, BibleInfo.verse("John 3:16"), "words of John 3:16 \r\n"},
  };
  display::TBuffer_Work_Text_Renderer renderer;
  for (const Case& k : cases) {
    EXPECT_EQ(renderer.Render_Text(int32_t(k.work), k.section, k.key), k.text) << k.key;
  }
}

}  // namespace
