// The footnote collection and the footnote pane's iterator over the engine's own code in this
// process: the collecting renderer fed by hand, then a Bible with footnotes that
// fixtures/make_footnote_bible.sh compiles from readable sources with the project's compiler,
// beside a settings work in memory that gives the footnote styles distinct point sizes, so the
// recorded render shows which style each text was sent in.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_core/clipboard_copy.h"
#include "app_core/engine_accessor.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/message_boxes.h"
#include "app_core/passage_texts.h"
#include "app_core/engine_bridge.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_core/search_hit_list.h"
#include "app_display/editor_copies.h"
#include "app_display/footnote_collection.h"
#include "app_display/footnote_iterator.h"
#include "app_display/render_interface.h"
#include "app_display/virtual_editor.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "engine_render/text_type.h"
#include "engine_refs/bible_info.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation_ui/shared_handles.h"
#include "platform/test_support.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

using namespace display;
using namespace foundation;

// Writes the calls that carry the footnote pane's content as lines: paragraphs with their style
// name, tags as "tag TYPE VALUE", texts, and fonts by point size.
class Trecording_footnote_render final : public TRender_Interface {
 public:
  TUEC add_text(char* text, uint32_t length) override {
    calls.push_back("text " + std::string(text, length));
    return {0, 0};
  }
  void add_tag(Ttag tag) override {
    calls.push_back("tag " + std::to_string(tag.type) + " " + std::to_string(tag.value));
  }
  void begin_paragraph(const Tparagraph_style_api* style) override {
    const char* name = style ? style->get_name() : nullptr;
    calls.push_back(std::string("paragraph ") + (name ? name : ""));
  }
  void Set_Font(foundation::TXFont* font) override {
    calls.push_back("font " + std::to_string(font->Font().point_size()));
    font->Attach();
    font->Detach();
  }
  std::vector<std::string> calls;
};


// Feeds the collecting renderer by hand: each step a tag of (type, work, value) or a text.
TEST(FootnoteCollection, EachFootnoteOnceWithTheTextThatFollowsItsFirstMark) {
  struct Tstep {
    Ttag_type type;  // TAG_INVALID: a text
    uint32_t work;
    uint32_t value;
    const char* text;
  };
  auto mark = [](uint32_t value, uint32_t work = TAG_NO_WORK) { return Tstep{TAG_FOOTNOTE, work, value, ""}; };
  auto text = [](const char* t) { return Tstep{TAG_INVALID, 0, 0, t}; };
  struct Tcase {
    const char* what;
    std::vector<Tstep> steps;
    std::vector<uint32_t> keys;
    std::vector<std::string> labels;
  };
  const std::vector<Tcase> cases = {
      {"a, b, a: the second a adds no entry and its text joins none",
       {text("In "), mark(1), text("a"), text(" God"), mark(2), text("b"), mark(1), text("a"), text(" end")},
       {1, 2},
       {"a God", "b"}},
      {"text after a tag of another type is not collected",
       {mark(1), text("a"), Tstep{TAG_STRONGS_NUM, 0, 7, ""}, text(" word")},
       {1},
       {"a"}},
      {"text before the first mark is not collected", {text("before"), mark(5), text("e")}, {5}, {"e"}},
      {"the same number in two works is two footnotes", {mark(1, 3), text("x"), mark(1, 4), text("y")}, {1, 1}, {"x", "y"}},
      {"no marks, no footnotes", {text("plain")}, {}, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    app_core::TRSK_List footnotes;
    std::vector<std::string> labels;
    TFootnote_Search_Renderer renderer(footnotes, labels);
    for (const Tstep& s : c.steps) {
      if (s.type == TAG_INVALID) {
        std::string t = s.text;
        renderer.add_text(t.data(), uint32_t(t.size()));
      } else {
        renderer.add_tag(Ttag{s.type, s.value, 0, s.work});
      }
    }
    std::vector<uint32_t> keys;
    app_core::TRSK_Record record;
    for (int32_t i = 0; i < footnotes.Count(); ++i) {
      footnotes.Get_Record(i, record);
      keys.push_back(record.Key);
      EXPECT_EQ(record.Kind, DK_Footnote);
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(labels, c.labels);
  }
  // A zero-ended text (length 0xFFFFFFFF) is taken up to its zero.
  app_core::TRSK_List footnotes;
  std::vector<std::string> labels;
  TFootnote_Search_Renderer renderer(footnotes, labels);
  renderer.add_tag(Ttag{TAG_FOOTNOTE, 9, 0, TAG_NO_WORK});
  char zero_ended[] = "iv";
  renderer.add_text(zero_ended, 0xFFFFFFFFu);
  EXPECT_EQ(labels, std::vector<std::string>{"iv"});
}

// A text type of the settings work: its name and point size.
void add_text_type(Tmemory_reference_work* work, const char* name, int32_t size) {
  Ttext_type type;
  if (size > 0) {
    type.set_font("DejaVu Sans");
    type.set_size(&size);
  }
  Tblob_base* blob = _create_blob(0, 64);
  type.store(blob);
  Tstrtable_base* names = work->string_table(SECTION_TEXT_TYPE_NAMES);
  names->add(name);
  work->put(SECTION_TEXT_TYPES, names->index(name),
            std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
  blob->DestroySelf();
}

constexpr int32_t VERSE_SIZE = 11, REFERENCE_SIZE = 13, MESSAGE_SIZE = 17;

class FootnoteBible : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill_Kind_Nouns();
    auto* settings = new Tmemory_reference_work("Settings.KDR");
    settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
    settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
    add_text_type(settings, "Normal", 0);
    add_text_type(settings, "Bible Verse Number", VERSE_SIZE);
    add_text_type(settings, "Footnote Reference", REFERENCE_SIZE);
    add_text_type(settings, "No Footnotes Message", MESSAGE_SIZE);
    const uint32_t settings_id = ReferenceWorkManager->load_cache(settings, "Settings.KDR");
    *SettingsReferenceWork = Treference_work(settings_id);
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();

    const std::string folder = env.works() + "/footnotes";
    const platform::ProgramRun made = platform::run_program(
        {"/bin/bash", std::string(SOURCE_DIR) + "/fixtures/make_footnote_bible.sh", BUILD_DIR, folder});
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    const std::string path = env.works() + "/FootnoteBible.KDR";
    std::filesystem::rename(folder + "/FootnoteBible.KDR", path);
    Treference_work work;
    ReferenceWorkManager->install(path.c_str(), &work, false, nullptr, nullptr, 0);
    ASSERT_TRUE(work.is_valid());
    // The catalogue holds the settings work at its engine id, so the styles are found there.
    ASSERT_EQ(settings_id, 0u);
    app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(settings_id)));
    bible = app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(work.id())));
    ASSERT_EQ(app_core::Engine_Work_Id(app_core::Global_Reference_Work_Id()), int32_t(settings_id));
  }
  void TearDown() override {
    app_core::Release_Style_Caches();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  static uint32_t verse(uint32_t chapter, uint32_t number) { return BibleInfo.verse(chapter, number, 0); }
  app_core::TReference_Work_Info& entry() { return *app_core::Reference_Work_List().Get_Item(bible); }
  // The render of the iterator's current footnote.
  static std::vector<std::string> render(TFootnote_Iterator& iterator) {
    Trecording_footnote_render ri;
    EXPECT_TRUE(iterator.Render(&ri));
    return ri.calls;
  }

  Tengine_test_environment env;
  int32_t bible = -1;
};

TEST_F(FootnoteBible, TheVerseMarkedABAHasTwoFootnotesWithTheirLabels) {
  std::vector<std::string> labels;
  const std::unique_ptr<app_core::TRSK_List> footnotes = Collect_Footnotes(bible, DK_Bible, verse(1, 1), labels);
  ASSERT_EQ(footnotes->Count(), 2);
  EXPECT_EQ(labels, (std::vector<std::string>{"a", "b"}));
  app_core::TRSK_Record record;
  for (int32_t i = 0; i < 2; ++i) {
    footnotes->Get_Record(i, record);
    EXPECT_EQ(record.Key, uint32_t(i + 1));
    EXPECT_EQ(record.Kind, DK_Footnote);
    EXPECT_LT(record.Work, 0) << "the footnote is the rendered work's own";
  }
  // A work outside the catalogue has no footnotes to give.
  EXPECT_EQ(Collect_Footnotes(bible + 1, DK_Bible, verse(1, 1), labels)->Count(), 0);
  EXPECT_EQ(Collect_Footnotes(-1, DK_Bible, verse(1, 1), labels)->Count(), 0);
}

TEST_F(FootnoteBible, MovesWalkTheFootnotesAndARestartLandsOnAnEnd) {
  TFootnote_Iterator iterator(bible, DK_Bible);
  EXPECT_EQ(iterator.Get_Reference_Work(), bible);
  EXPECT_EQ(iterator.Get_Data_Kind(), DK_Bible);
  EXPECT_TRUE(iterator.Get_Read_Only());
  iterator.Load_Footnotes(verse(1, 1));
  EXPECT_EQ(iterator.Loaded_Key(), verse(1, 1));
  EXPECT_EQ(iterator.Key_Count(), 2);
  EXPECT_EQ(iterator.Get_Key_Range().first, 0u);
  EXPECT_EQ(iterator.Get_Key_Range().last, 1u);
  EXPECT_EQ(iterator.Position_Count(), 1);
  struct Tstep {
    const char* what;
    bool restart;
    bool forward;
    bool moved;
    uint32_t key;
  };
  const Tstep steps[] = {
      {"next after a restart: footnote 0", true, true, true, 0},
      {"next", false, true, true, 1},
      {"next past the last", false, true, false, 1},
      {"prior after a restart: the last footnote", true, false, true, 1},
      {"prior", false, false, true, 0},
      {"prior before the first", false, false, false, 0},
  };
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.restart) iterator.Restart();
    EXPECT_EQ(s.forward ? iterator.Move_To_Next() : iterator.Move_To_Prior(), s.moved);
    EXPECT_EQ(iterator.Get_Key(), s.key);
  }
  // A restart pending renders nothing.
  iterator.Restart();
  Trecording_footnote_render pending;
  EXPECT_FALSE(iterator.Render(&pending));
  EXPECT_TRUE(pending.calls.empty());
  // A key without footnotes: an empty range.
  iterator.Load_Footnotes(verse(1, 2));
  EXPECT_EQ(iterator.Key_Count(), 0);
  EXPECT_EQ(iterator.Get_Key_Range().last, 0u);
}

// Each case loads a key and renders one footnote (or the message of a key without any): the
// verse label comes before footnote 0 of a Bible-related kind only, shortened to chapter and
// verse unless it names a range, in the verse style; the label in the reference style; the
// footnote's own text after the two tags.
TEST_F(FootnoteBible, EachFootnoteRendersWithItsLabels) {
  const std::string keys = "tag " + std::to_string(TAG_KEYS), note = "tag " + std::to_string(TAG_FOOTNOTE_KEY);
  const std::string words = "tag " + std::to_string(TAG_WORDS) + " 0";
  const std::string verse_font = "font " + std::to_string(VERSE_SIZE);
  const std::string reference_font = "font " + std::to_string(REFERENCE_SIZE);
  struct Tcase {
    const char* what;
    uint8_t kind;
    std::string key;
    uint32_t footnote;
    std::vector<std::string> calls;
  };
  const std::vector<Tcase> cases = {
      {"footnote 0 of a verse has its verse label", DK_Bible, "Gen 1:1", 0,
       {"paragraph Normal", keys + " 0", verse_font, "text 1:1", "text  ", reference_font, "text a", "text  ",
        note + " 1", words, "text Or, at first."}},
      {"a later footnote has none", DK_Bible, "Gen 1:1", 1,
       {"paragraph Normal", keys + " 1", reference_font, "text b", "text  ", note + " 2", words,
        "text Hebrew Elohim."}},
      {"a verse range keeps its book name", DK_Commentary_Verse, "Gen 1:1-3", 0,
       {"paragraph Normal", keys + " 0", verse_font, "text Gen 1:1-3", "text  ", reference_font, "text c", "text  ",
        note + " 3", words, "text The days of making."}},
      {"a kind Bible references do not address has no verse label", DK_Dictionary, "Firmament", 0,
       {"paragraph Normal", keys + " 0", reference_font, "text d", "text  ", note + " 4", words,
        "text Or, expansion."}},
      {"a verse without footnotes shows the message in its style", DK_Bible, "Gen 1:2", 0,
       {"paragraph Missing Footnote", verse_font, "text 1:2", "text  ", "font " + std::to_string(MESSAGE_SIZE),
        "text No footnote"}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t key = c.kind == DK_Commentary_Verse ? entry().Verse_Key(c.key) : entry().Key_Of_Text(c.key, c.kind);
    ASSERT_GE(key, 0);
    TFootnote_Iterator iterator(bible, c.kind);
    iterator.Load_Footnotes(uint32_t(key));
    iterator.Set_Key(c.footnote);
    EXPECT_EQ(render(iterator), c.calls);
  }
}

// The decoration is sent once for a footnote: a second paragraph of the same footnote, or the
// same footnote rendered again without a move, is passed on as it comes; a move starts it afresh.
TEST_F(FootnoteBible, TheLabelsComeOncePerFootnote) {
  TFootnote_Iterator iterator(bible, DK_Bible);
  iterator.Load_Footnotes(verse(1, 1));
  iterator.Set_Key(1);
  const std::vector<std::string> first = render(iterator);
  const std::vector<std::string> again = render(iterator);
  EXPECT_EQ(again, (std::vector<std::string>{"paragraph Normal", "tag " + std::to_string(TAG_WORDS) + " 0",
                                             "text Hebrew Elohim."}));
  iterator.Restart();
  ASSERT_TRUE(iterator.Move_To_Prior());
  EXPECT_EQ(render(iterator), first);
}

// The pane's editor shows the two footnotes of Genesis 1:1, a paragraph each, with the tags the
// filter put before them (TAG_KEYS, TAG_FOOTNOTE_KEY) and the engine's word tags, all at tag
// offset 0. The search walks those tags; TAG_ANY matches none of them.
TEST_F(FootnoteBible, EmbeddingsAreTheTagsShownInThePanesEditor) {
  display_test::App();
  TFootnote_Iterator iterator(bible, DK_Bible);
  iterator.Load_Footnotes(verse(1, 1));
  Titerator_position at = Make_Position(0, 0);
  EXPECT_FALSE(iterator.Has_Next_Embedding(at, 0xFFFFFFFFu, TAG_FOOTNOTE_KEY)) << "no editor";
  TVirtual_Editor editor;
  editor.resize(300, 400);
  editor.show();
  QApplication::processEvents();
  iterator.Restart();
  editor.Set_Data_Source(&iterator);
  iterator.Set_Editor(&editor);
  QApplication::processEvents();
  ASSERT_EQ(editor.Paragraph_Count(), 2);

  struct Tsearch {
    const char* what;
    bool forward;
    int32_t paragraph;
    uint32_t offset;
    Ttag_type type;
    int32_t found_paragraph;  // as the position is left
    uint32_t found_offset;
    Ttag_type found_type;
  };
  const uint32_t before = 0xFFFFFFFFu;
  const Tsearch searches[] = {
      {"next from before every tag", true, 0, before, TAG_FOOTNOTE_KEY, 0, 0, TAG_FOOTNOTE_KEY},
      {"next in the second footnote", true, 1, before, TAG_KEYS, 1, 0, TAG_KEYS},
      {"no tag after the offset: unchanged", true, 0, 0, TAG_FOOTNOTE_KEY, 0, 0, TAG_FOOTNOTE_KEY},
      {"TAG_ANY passes over the structural tags", true, 0, before, TAG_ANY, 0, before, TAG_ANY},
      {"a paragraph past the editor's", true, 2, 5, TAG_KEYS, 2, before, TAG_INVALID},
      {"previous from the second footnote", false, 1, 1, TAG_FOOTNOTE_KEY, 0, 0, TAG_FOOTNOTE_KEY},
      {"previous from past the last paragraph", false, 9, 1, TAG_KEYS, 0, 0, TAG_KEYS},
      {"previous from the first: unchanged", false, 0, 1, TAG_KEYS, 0, 1, TAG_KEYS},
  };
  for (const Tsearch& s : searches) {
    SCOPED_TRACE(s.what);
    Titerator_position position = Make_Position(s.paragraph, 0);
    uint32_t offset = s.offset;
    Ttag_type type = s.type;
    const bool has = s.forward ? iterator.Has_Next_Embedding(position, offset, type)
                               : iterator.Has_Previous_Embedding(position, offset, type);
    if (s.forward)
      iterator.Get_Next_Embedding(position, offset, type);
    else
      iterator.Get_Previous_Embedding(position, offset, type);
    EXPECT_EQ(position.index, s.found_paragraph);
    EXPECT_EQ(offset, s.found_offset);
    EXPECT_EQ(type, s.found_type);
    const bool moved = s.found_type != TAG_INVALID && (position.index != s.paragraph || offset != s.offset);
    EXPECT_EQ(has, moved);
  }
  // Not asked for: a position of another key, or no type.
  EXPECT_FALSE(iterator.Has_Next_Embedding(Make_Position(0, 1), before, TAG_FOOTNOTE_KEY));
  EXPECT_FALSE(iterator.Has_Previous_Embedding(Make_Position(1, 0), 1, TAG_INVALID));
  editor.Set_Data_Source(nullptr);
}

}  // namespace

// Copy footnotes: the verse's two footnotes in order under "Footnotes for" and its reference,
// then the work's source line, as plain text only; a verse without footnotes copies nothing.
class Tshown_boxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t, const std::string&, bool, int32_t,
                           bool&, int32_t) override {
    shown.push_back(text);
    return 0;
  }
  std::vector<std::string> shown;
};

TEST_F(FootnoteBible, CopyingFootnotesHeadsThemAndEndsWithTheSourceLine) {
  display_test::App();
  Tshown_boxes boxes;
  app_core::TMessage_Box_Face* boxes_before = app_core::Set_Message_Box_Face(&boxes);
  // A copy that replaces the clipboard, without the box that announces it.
  const bool append = app_core::Preferences().Clipboard_Append, message = app_core::Preferences().Clipboard_Message;
  app_core::Preferences().Clipboard_Append = false;
  app_core::Preferences().Clipboard_Message = false;
  app_core::Clear_Copy_State();
  ASSERT_TRUE(Copy_Footnotes(bible, DK_Bible, verse(1, 1)));
  const std::string text = app_core::Last_Clipboard_Text();
  const std::string heading = "Footnotes for " + app_core::Reference_Text_For_Kind(bible, DK_Bible, int32_t(verse(1, 1)));
  EXPECT_EQ(text.rfind(heading + "\r\n", 0), 0u) << text;
  EXPECT_NE(heading.find("1:1"), std::string::npos) << heading;
  const size_t first = text.find("Or, at first.");
  const size_t second = text.find("Hebrew Elohim.");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  const std::string ending = "\r\n" + app_core::Reference_Source_Line(bible) + "\r\n";
  ASSERT_GE(text.size(), ending.size());
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
  EXPECT_TRUE(app_core::Last_Copy_RTF().empty());
  EXPECT_TRUE(app_core::Last_Copy_Program_Text().empty());

  app_core::Clear_Copy_State();
  EXPECT_FALSE(Copy_Footnotes(bible, DK_Bible, verse(1, 2)));
  EXPECT_TRUE(app_core::Last_Clipboard_Text().empty());
  EXPECT_TRUE(boxes.shown.empty());
  app_core::Preferences().Clipboard_Append = append;
  app_core::Preferences().Clipboard_Message = message;
  app_core::Set_Message_Box_Face(boxes_before);
}
