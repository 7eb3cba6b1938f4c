// The program editor control's render interface over an editor that records what reaches it:
// topic words (ZereRuzod) of an encyclopedia compiled in the test from its readable source
// (fixtures/TopicWords.KTX: topics FAITH, STUDY and BOX) and marked for them in the catalogue,
// with a work of default styles in memory whose "ZereRuzod" style has a colour of its own; the
// language in force; the serial tags; the paragraph's source position; and the hooks' customizer
// and logger.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/main_window.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/render_styles.h"
#include "app_display/editor_interface.h"
#include "app_display/fake_iterator.h"
#include "app_display/vldr_editor_hooks.h"
#include "app_display/vldr_ve_render_interface.h"
#include "display_test_support.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/utility_numbers.h"
#include "foundation_ui/shared_handles.h"
#include "platform/ui/gdi.h"
#include "source_compiler_env.h"
#include "testsupport/memory_work.h"

namespace {

using namespace display;

// The colour of the "ZereRuzod" style and of "Normal".
constexpr uint32_t TOPIC_COLOUR = 0x0000C0;
constexpr uint32_t NORMAL_COLOUR = 0x000000;

// An editor that records the insertions it receives: the text pieces (a styled piece in
// brackets, "|" between pieces) and every other insertion as an event line.
class TRecording_Editor final : public TEditor_Interface {
 public:
  std::vector<std::string> pieces;
  std::vector<std::string> events;
  uint32_t colour = NORMAL_COLOUR;

  std::string Text() const {
    std::string joined;
    for (const std::string& piece : pieces) joined += (joined.empty() ? "" : "|") + piece;
    return joined;
  }
  void Clear_Records() {
    pieces.clear();
    events.clear();
  }

  void Add_Text(const char* text, int32_t length) override {
    const std::string piece = length < 0 ? std::string(text) : std::string(text, size_t(length));
    pieces.push_back(colour == TOPIC_COLOUR ? "[" + piece + "]" : piece);
    events.push_back("text " + pieces.back());
    TEditor_Interface::Add_Text(text, length);
  }
  void Add_Foreground(uint32_t value) override {
    colour = value;
    events.push_back("colour " + std::to_string(value));
    TEditor_Interface::Add_Foreground(value);
  }
  void Add_Font(foundation::TShared_Handle* font) override {
    auto* holder = dynamic_cast<foundation::TXFont*>(font);
    events.push_back("font " + (holder ? holder->Font().name() : std::string("?")));
    TEditor_Interface::Add_Font(font);
  }
  void Add_Tag(const TTag& tag) override {
    events.push_back("tag " + std::to_string(tag.type) + " " + std::to_string(tag.value) + " " +
                     std::to_string(tag.offset) + " " + std::to_string(tag.reference_work_id));
    TEditor_Interface::Add_Tag(tag);
  }
  int32_t Add_Paragraph(const Tparagraph_style_api* style, const int32_t key[2]) override {
    events.push_back("paragraph " + std::to_string(key[0]) + "," + std::to_string(key[1]));
    return TEditor_Interface::Add_Paragraph(style, key);
  }
  void Add_Bitmap(foundation::TShared_Handle* bitmap) override {
    events.push_back("bitmap");
    TEditor_Interface::Add_Bitmap(bitmap);
  }
  void Start_Strikethrough(int32_t value) override {
    events.push_back("line on " + std::to_string(value));
    TEditor_Interface::Start_Strikethrough(value);
  }
  void End_Strikethrough(int32_t value) override {
    events.push_back("line off " + std::to_string(value));
    TEditor_Interface::End_Strikethrough(value);
  }
  void Add_Normal_Text() override {
    events.push_back("script 0");
    TEditor_Interface::Add_Normal_Text();
  }
};

// The render interface with the words it looked up as topics.
class TLooking_Render_Interface final : public TVLDR_VE_Render_Interface {
 public:
  using TVLDR_VE_Render_Interface::TVLDR_VE_Render_Interface;
  std::vector<std::string> lookups;

 protected:
  bool Is_Topic_Word(const std::string& word) override {
    lookups.push_back(word);
    return TVLDR_VE_Render_Interface::Is_Topic_Word(word);
  }
};

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// A text type of the work of default styles.
void Add_Text_Type(Tmemory_reference_work* work, const char* name, uint32_t colour, bool underline_none) {
  Ttext_type type;
  Tcolor_base* foreground = _create_color_uint(colour);
  type.set_foreground(foreground);
  foreground->DestroySelf();
  if (underline_none) {
    const Tunderline none = UNDERLINE_None;
    type.set_underline(&none);
  }
  Tblob_base* blob = _create_blob(0, 64);
  type.store(blob);
  Tstrtable_base* names = work->string_table(SECTION_TEXT_TYPE_NAMES);
  names->add(name);
  work->put(SECTION_TEXT_TYPES, names->index(name),
            std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
  blob->DestroySelf();
}

class TopicWords : public ::testing::Test {
 public:
  TopicWords() {
    display_test::App();
    std::ifstream in(std::string(VELDARO_SOURCE_DIR) + "/app/display/tests/fixtures/TopicWords.KTX", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    source.write("TopicWords.KTX", text.str());
    const TUEC compiled = source.compile("TopicWords");
    EXPECT_EQ(compiled.Code, 0u) << source.log();

    auto* settings = new Tmemory_reference_work("Settings.KDR");
    settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
    settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
    Add_Text_Type(settings, "Normal", NORMAL_COLOUR, false);
    // The topic style also takes away any underline, which must come back after the word.
    Add_Text_Type(settings, "ZereRuzod", TOPIC_COLOUR, true);
    *SettingsReferenceWork = Treference_work(ReferenceWorkManager->load_cache(settings, "Settings.KDR"));
    Treference_work work;
    ReferenceWorkManager->install(source.path("TopicWords.KDR").c_str(), &work, false, nullptr, nullptr, 0);
    EXPECT_TRUE(work.is_valid());

    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Load_Reference_Work_List();
    for (int32_t i = 0; i < app_core::Reference_Work_List().Count(); ++i)
      if (app_core::Reference_Work_List().Get_Item(i)->Short_Name() == "FWords") topics = i;
    EXPECT_GE(topics, 0);
    if (topics >= 0) app_core::Reference_Work_List().Get_Item(topics)->Set_Auto_Highlight(true);

    app_core::Preferences().ZereRuzod = true;
    main_window = std::make_unique<QWidget>();
    main_window->show();
    app_core::Set_Main_Window(main_window.get());
    editor = std::make_unique<TRecording_Editor>();
    ri = std::make_unique<TLooking_Render_Interface>(editor.get(), nullptr, nullptr);
    style.set_name("Normal");
  }
  ~TopicWords() override {
    ri.reset();
    editor.reset();
    app_core::Set_Main_Window(nullptr);
    main_window.reset();
    app_core::Preferences().ZereRuzod = false;
    app_core::Release_Style_Caches();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A paragraph of the text through the render interface; the pieces that reached the editor.
  std::string Render(const std::string& text) {
    ri->begin_paragraph(&style);
    editor->Clear_Records();
    ri->lookups.clear();
    std::string copy = text;
    ri->add_text(copy.data(), uint32_t(copy.size()));
    ri->end_paragraph();
    return editor->Text();
  }

  source_compiler_test::Tsource_fixture source;
  int32_t topics = -1;
  std::unique_ptr<QWidget> main_window;
  std::unique_ptr<TRecording_Editor> editor;
  std::unique_ptr<TLooking_Render_Interface> ri;
  Tparagraph_style_api style;
};

const std::string SENTENCE = "Faiths, Studies and boxes of faith; a Box studied.";

// Each word is looked up whole and then, when it has one of the endings, by its stem: a plural of
// a topic is styled on its stem and its ending written plainly; "Studies" tries "Stud" (the ending
// IES comes first), "boxes" "boxe" and "studied" "studi", none of them topics.
TEST_F(TopicWords, TopicsAndTheirPluralsAreStyledOnTheirStems) {
  struct Case {
    const char* name;
    std::function<void(TopicWords&)> set_up;
    std::string pieces;
    std::string lookups;
  };
  const std::string looked_up = "Faiths Faith Studies Stud and boxes boxe of faith a Box studied studi";
  const std::string word_by_word = "Faiths|,| |Studies| |and| |boxes| |of| |faith|;| |a| |Box| |studied|.";
  const std::vector<Case> cases = {
      {"on", [](TopicWords&) {},
       "[Faith]|s|,| |Studies| |and| |boxes| |of| |[faith]|;| |a| |[Box]| |studied|.", looked_up},
      {"preference off", [](TopicWords&) { app_core::Preferences().ZereRuzod = false; }, word_by_word, ""},
      {"main window hidden", [](TopicWords& t) { t.main_window->hide(); }, word_by_word, ""},
      {"no main window", [](TopicWords&) { app_core::Set_Main_Window(nullptr); }, word_by_word, ""},
      {"work not marked",
       [](TopicWords& t) { app_core::Reference_Work_List().Get_Item(t.topics)->Set_Auto_Highlight(false); },
       word_by_word, looked_up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app_core::Preferences().ZereRuzod = true;
    main_window->show();
    app_core::Set_Main_Window(main_window.get());
    app_core::Reference_Work_List().Get_Item(topics)->Set_Auto_Highlight(true);
    c.set_up(*this);
    EXPECT_EQ(Render(SENTENCE), c.pieces);
    EXPECT_EQ(Joined(ri->lookups), c.lookups);
  }
}

// Text in a Greek font, after a Hebrew embedding or after a tag that marks text of its own is
// written whole; the next paragraph starts in English again.
TEST_F(TopicWords, OtherLanguagesAndMarkedTextStayPlain) {
  struct Case {
    const char* name;
    std::function<void(TVLDR_VE_Render_Interface&)> before;
    std::string pieces;
  };
  const std::vector<Case> cases = {
      {"Greek font",
       [](TVLDR_VE_Render_Interface& r) { r.Set_Font(display_test::New_Font("VLDR Greek", 12)); },
       "faith and Box"},
      {"Hebrew embedding", [](TVLDR_VE_Render_Interface& r) { r.add_embedding(ET_HEBREW, nullptr); }, "faith and Box"},
      {"topics tag", [](TVLDR_VE_Render_Interface& r) { r.add_tag(Ttag{TAG_TOPICS, 1, 0, 0}); }, "faith and Box"},
      {"keys tag", [](TVLDR_VE_Render_Interface& r) { r.add_tag(Ttag{TAG_KEYS, 1, 0, 0}); },
       "[faith]| |and| |[Box]"},
      {"English font after Greek",
       [](TVLDR_VE_Render_Interface& r) {
         r.Set_Font(display_test::New_Font("VLDR Greek", 12));
         r.Set_Font(display_test::New_Font("Arial", 12));
       },
       "[faith]| |and| |[Box]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ri->begin_paragraph(&style);
    c.before(*ri);
    editor->Clear_Records();
    std::string text = "faith and Box";
    ri->add_text(text.data(), uint32_t(text.size()));
    EXPECT_EQ(editor->Text(), c.pieces);
    ri->end_paragraph();
    EXPECT_EQ(Render("faith"), "[faith]") << "the next paragraph is English again";
    EXPECT_EQ(ri->Language(), ET_ENGLISH);
  }
}

// After a styled word the state from before the style comes back: the font, the colour and the
// underline that the style took away.
TEST_F(TopicWords, TheStateBeforeTheStyleComesBack) {
  ri->begin_paragraph(&style);
  ri->Set_Font(display_test::New_Font("Arial", 12));
  ri->start_strikethrough(-99);
  editor->Clear_Records();
  std::string text = "Box";
  ri->add_text(text.data(), uint32_t(text.size()));
  const std::vector<std::string> expected = {
      "colour " + std::to_string(TOPIC_COLOUR), "line off 0", "line off -99", "text [Box]", "font Arial",
      "colour " + std::to_string(NORMAL_COLOUR), "script 0", "line on -99"};
  EXPECT_EQ(editor->events, expected);
}

// A space tag follows every blank when one is set; the words around it are still looked up.
TEST_F(TopicWords, ASpaceTagFollowsEachBlank) {
  ri->Space_Tag_Type = TAG_SEARCH_ITEM;
  ri->begin_paragraph(&style);
  editor->Clear_Records();
  std::string text = "Box of";
  ri->add_text(text.data(), uint32_t(text.size()));
  const std::string tag = "tag " + std::to_string(TAG_SEARCH_ITEM) + " 0 0 0";
  ASSERT_GE(editor->events.size(), 3u);
  EXPECT_EQ(editor->pieces, (std::vector<std::string>{"[Box]", " ", "of"}));
  EXPECT_NE(std::find(editor->events.begin(), editor->events.end(), tag), editor->events.end());
}

// The tag rules: a bitmap gets a bitmap tag with the next number of kind 20 except after an
// annotations or question tag; a paragraph after a run of verses (or the end of one after
// topics) gets a words tag with the next number of kind 12; a parsings tag its offset from the
// numbers of kind 30.
TEST_F(TopicWords, SerialTagsFollowTheirRules) {
  auto next = [](int32_t kind) {
    // Peek at the counter: this takes one number, the interface the next.
    return std::to_string(foundation::utility::Next_Number_Of_Kind(kind) + 1);
  };
  auto bitmap = [] { return new foundation::TXBitmap(platform::ui::create_bitmap(4, 4, 0)); };
  struct Case {
    const char* name;
    std::function<void(TVLDR_VE_Render_Interface&, std::vector<std::string>&)> steps;
  };
  const std::vector<Case> cases = {
      {"bitmap after a question tag",
       [&](TVLDR_VE_Render_Interface& r, std::vector<std::string>& expected) {
         r.add_tag(Ttag{TAG_QA, 5, 6, 7});
         r.Add_Bitmap(bitmap());
         expected = {"tag 15 5 6 7", "bitmap"};
       }},
      {"bitmap after an annotations tag",
       [&](TVLDR_VE_Render_Interface& r, std::vector<std::string>& expected) {
         r.add_tag(Ttag{TAG_ANNOTATIONS, 5, 6, 7});
         r.Add_Bitmap(bitmap());
         expected = {"tag 1 5 6 7", "bitmap"};
       }},
      {"bitmap after a keys tag",
       [&](TVLDR_VE_Render_Interface& r, std::vector<std::string>& expected) {
         r.add_tag(Ttag{TAG_KEYS, 5, 6, 7});
         const std::string number = next(TAG_BITMAP);
         r.Add_Bitmap(bitmap());
         expected = {"tag 6 5 6 7", "tag 20 " + number + " 6 7", "bitmap"};
       }},
      {"bitmap after no tag",
       [&](TVLDR_VE_Render_Interface& r, std::vector<std::string>& expected) {
         const std::string number = next(TAG_BITMAP);
         r.Add_Bitmap(bitmap());
         expected = {"tag 20 " + number + " 0 0", "bitmap"};
       }},
      {"paragraph after a verses tag",
       [&](TVLDR_VE_Render_Interface& r, std::vector<std::string>& expected) {
         r.add_tag(Ttag{TAG_VERSES, 3, 0, 0});
         const std::string number = next(TAG_WORDS);
         r.begin_paragraph(&style);
         expected = {"tag 11 3 0 0", "tag 12 " + number + " 0 0", "paragraph 0,0"};
       }},
      {"end of a paragraph after a topics tag",
       [&](TVLDR_VE_Render_Interface& r, std::vector<std::string>& expected) {
         r.add_tag(Ttag{TAG_TOPICS, 3, 0, 0});
         const std::string number = next(TAG_WORDS);
         r.end_paragraph();
         r.begin_paragraph(&style);
         expected = {"tag 10 3 0 0", "tag 12 " + number + " 0 0", "paragraph 0,0"};
       }},
      {"parsings tag",
       [&](TVLDR_VE_Render_Interface& r, std::vector<std::string>& expected) {
         const std::string number = next(TAG_PARSINGS);
         r.add_tag(Ttag{TAG_PARSINGS, 9, 1234, 2});
         expected = {"tag 30 9 " + number + " 2"};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ri->begin_paragraph(&style);
    editor->Clear_Records();
    std::vector<std::string> expected;
    c.steps(*ri, expected);
    // What follows a new paragraph is its style.
    const std::vector<std::string> first(editor->events.begin(),
                                         editor->events.begin() + std::min(editor->events.size(), expected.size()));
    EXPECT_EQ(first, expected);
    ri->end_paragraph();
  }
}

// Every paragraph begins at the source's position; a style without a name raises after the
// paragraph was added.
// The customizer's paragraph a user begins (Enter) is a paragraph of the "Normal" type of the work
// of default styles; the start of one only sets that type's text style (its colour here).
TEST_F(TopicWords, TheCustomizerBeginsTheNormalParagraphAndStartsItsStyle) {
  TVLDR_Customizer customizer;
  editor->Clear_Records();
  customizer.Render_Paragraph_Style(ri.get());
  ASSERT_FALSE(editor->events.empty());
  EXPECT_EQ(editor->events.front(), "paragraph 0,0");
  editor->Clear_Records();
  customizer.Render_Paragraph_Start(ri.get());
  for (const std::string& event : editor->events) EXPECT_NE(event.rfind("paragraph", 0), 0u) << event;
  EXPECT_NE(std::find(editor->events.begin(), editor->events.end(), "colour " + std::to_string(NORMAL_COLOUR)),
            editor->events.end());
}

TEST_F(TopicWords, ParagraphsTakeTheSourcePositionAndNeedANamedStyle) {
  TFake_Iterator fake(nullptr, foundation::DK_Dictionary);
  fake._Set_Position(Titerator_position(42, 3));
  ri->Set_Source(&fake);
  editor->Clear_Records();
  ri->begin_paragraph(&style);
  ASSERT_FALSE(editor->events.empty());
  EXPECT_EQ(editor->events.front(), "paragraph 3,42");
  ri->Set_Source(nullptr);

  // A style whose name cannot be read.
  class TNameless_Style final : public Tparagraph_style_api {
   public:
    const char* get_name() const override { return nullptr; }
  } nameless;
  editor->Clear_Records();
  try {
    ri->begin_paragraph(&nameless);
    ADD_FAILURE() << "a nameless style raised nothing";
  } catch (const EVLDR_Virtual_Editor& e) {
    EXPECT_STREQ(e.what(), "TParagraph_Style.Name is null");
  }
  EXPECT_EQ(editor->events, (std::vector<std::string>{"paragraph 0,0"}));
}

}  // namespace
