// The footnote pane's iterator over a copy of the shipped KJV in the test's own engine and
// catalogue: for every verse of the chapters below, the footnotes it collects are the footnote
// marks the engine renders in the verse (each once, in order), and each footnote it renders
// carries the text the engine renders for that footnote. The KJV as Debian ships it has notes in
// the Old Testament only: John 3 shows none, Genesis 1 and Psalm 119 show many.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_display/footnote_iterator.h"
#include "app_display/render_interface.h"
#include "engine_api/creator.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "platform/paths.h"
#include "testsupport/engine_env.h"

namespace {

using namespace display;
using namespace foundation;

const std::string shipped_footnote_works = platform::resolve_path("C:\\Larkmoor\\Works");

// The footnote marks of a render in order, each number once, and its text (every text run joined;
// with after_tag, only what follows the footnote-key tag of the pane's decoration).
class Tmark_recorder final : public TRender_Interface {
 public:
  explicit Tmark_recorder(bool after_tag = false) : taking_(!after_tag) {}
  void add_tag(Ttag tag) override {
    if (tag.type == TAG_FOOTNOTE_KEY) taking_ = true;
    if (tag.type != TAG_FOOTNOTE) return;
    for (uint32_t seen : marks)
      if (seen == tag.value) return;
    marks.push_back(tag.value);
  }
  TUEC add_text(char* text, uint32_t length) override {
    if (taking_) this->text.append(text, length);
    return {0, 0};
  }
  std::vector<uint32_t> marks;
  std::string text;

 private:
  bool taking_;
};

class ShippedFootnotes : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    const int32_t id = env.install_copy(shipped_footnote_works + "/KJV.KSR");
    ASSERT_GE(id, 0);
    kjv = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id));
  }
  void TearDown() override {
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  int32_t kjv = -1;
};

TEST_F(ShippedFootnotes, TheFootnotesCollectedAreThoseTheEngineRenders) {
  struct Tchapter {
    const char* name;
    uint32_t book;  // from 0, Genesis
    uint32_t chapter;
    bool has_notes;
  };
  const Tchapter chapters[] = {{"John 3", 42, 3, false}, {"Genesis 1", 0, 1, true}, {"Psalm 119", 18, 119, true}};
  app_core::TReference_Work_Info& entry = *app_core::Reference_Work_List().Get_Item(kjv);
  for (const Tchapter& c : chapters) {
    SCOPED_TRACE(c.name);
    size_t footnotes = 0, verses = 0;
    TFootnote_Iterator iterator(kjv, DK_Bible);
    const uint32_t count = BibleInfo.verses_of_chapter(BibleInfo.chapter(c.chapter, c.book));
    ASSERT_GT(count, 0u);
    for (uint32_t number = 1; number <= count; ++number) {
      const uint32_t key = BibleInfo.verse(c.chapter, number, c.book);
      if (!entry.Has_Data(DK_Bible, key)) continue;
      ++verses;
      SCOPED_TRACE(number);
      Tmark_recorder engine;
      entry.Render_Key(DK_Bible, key, &engine, false);
      iterator.Load_Footnotes(key);
      ASSERT_EQ(iterator.Key_Count(), int32_t(engine.marks.size()));
      app_core::TRSK_Record record;
      for (int32_t i = 0; i < iterator.Key_Count(); ++i) {
        iterator.Footnotes()->Get_Record(i, record);
        EXPECT_EQ(record.Key, engine.marks[size_t(i)]);
        EXPECT_FALSE(iterator.Labels()[size_t(i)].empty());
        Tmark_recorder note;
        entry.Render_Key(DK_Footnote, record.Key, &note, false);
        EXPECT_FALSE(note.text.empty());
        iterator.Set_Key(uint32_t(i));
        Tmark_recorder shown(true);
        EXPECT_TRUE(iterator.Render(&shown));
        EXPECT_EQ(shown.text, note.text);
        ++footnotes;
      }
    }
    EXPECT_GT(verses, 0u);
    EXPECT_EQ(footnotes > 0, c.has_notes) << footnotes;
  }
}

}  // namespace
