// The application core's engine root, global reference work and named styles, over the engine's
// own code in this process with a settings work in memory that defines the styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/render_styles.h"
#include "app_core/paragraph_styles.h"
#include "engine_api/style_api.h"
#include "engine_render/paragraph_type.h"
#include "foundation/message_table.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "foundation_ui/shared_handles.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"
#include "testsupport/renderer_fixture.h"

namespace {

// Records the calls a named style makes.
class Trecorder final : public app_core::TStyle_Render_Interface {
 public:
  // One string for each recorded call, in the order made; the tests compare the whole vector, so
  // order counts as much as content.
  std::vector<std::string> calls;
  // The pointers as they were passed, not copies. They show whether two calls used the same style
  // object, and can be read only as long as that object lives.
  std::vector<const Tparagraph_style_api*> paragraphs;
  void add_alignment(Talignment) override {}
  void add_bitmap_index(int32_t, uint32_t) override {}
  void add_break() override {}
  TUEC add_eol() override { return {0, 0}; }
  void add_horizontal_line() override {}
  void add_hot_spot(const tagRECT*, const Tuint_array_api_base*) override {}
  void add_hyphen() override {}
  TUEC add_tab() override { return {0, 0}; }
  void add_tag(Ttag) override {}
  TUEC add_text(char*, uint32_t) override { return {0, 0}; }
  void begin_paragraph(const Tparagraph_style_api* style) override { paragraphs.push_back(style); }
  void end_blink() override {}
  void end_block(bool) override {}
  void end_paragraph() override {}
  void end_strikethrough(int32_t v) override { calls.push_back("end " + std::to_string(v)); }
  int32_t get_version() override { return 2; }
  void render_complete() override {}
  void set_alignment(Talignment) override {}
  void set_background_color(uint32_t) override {}
  void set_center_tag(Ttag) override {}
  void set_color(uint32_t c) override { calls.push_back("color " + std::to_string(c)); }
  void set_direction(int32_t) override {}
  void set_scale(int32_t, int32_t) override {}
  void set_style(const Tcharacter_style_api*) override {}
  void start_blink() override {}
  void start_block(const Tnested_block_style*) override {}
  void start_strikethrough(int32_t v) override { calls.push_back("start " + std::to_string(v)); }
  void add_embedding(Tembedding_id, char*) override {}
  void add_page(int32_t) override {}
  // Attach and Detach are paired within the call, so the recorder holds no reference to the brush
  // once it returns.
  void Set_Background(foundation::TXBrush* brush) override {
    calls.push_back("background");
    brush->Attach();
    brush->Detach();
  }
  void Set_Font(foundation::TXFont* font) override {
    const platform::ui::Font& f = font->Font();
    // Name, size and then only the attributes that are set, as in "font DejaVu Serif 14 bold". The
    // text is built before the Attach and Detach pair, so the font is not read after the recorder
    // has given its reference back.
    calls.push_back("font " + f.name() + " " + std::to_string(f.point_size()) + (f.bold() ? " bold" : "") +
                    (f.italic() ? " italic" : "") + (f.strike_out() ? " struck" : ""));
    font->Attach();
    font->Detach();
  }
  void Set_Script(int32_t s) override { calls.push_back("script " + std::to_string(s)); }
};

// A text type stored in the settings work.
void add_text_type(Tmemory_reference_work* work, const char* name, void (*fill)(Ttext_type&)) {
  Ttext_type type;
  fill(type);
  // The type is written in its stored binary form to a blob, and those bytes become the record in
  // the work.
  Tblob_base* blob = _create_blob(0, 64);
  type.store(blob);
  Tstrtable_base* names = work->string_table(SECTION_TEXT_TYPE_NAMES);
  // The name has to be in the table before its index is asked for, since that index is the key the
  // record is stored under and so ties name and type together.
  names->add(name);
  work->put(SECTION_TEXT_TYPES, names->index(name),
            std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
  // The string has its own copy of the bytes by now, so the blob can go.
  blob->DestroySelf();
}

class Styles : public ::testing::Test {
 protected:
  // Fills the settings work completely before load_cache registers it, then makes it the engine's
  // settings work under the id it was given. Only then are the engine and the managers set up for
  // the application core.
  Styles() {
    auto* settings = new Tmemory_reference_work("Settings.KDR");
    settings->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Settings Reference Work");
    settings->put_text(SECTION_GENERAL_DATA, GD_SHORT_NAME, "Settings");
    // A type with no attribute set; applying it is expected to make no call at all.
    add_text_type(settings, "Normal", [](Ttext_type&) {});
    add_text_type(settings, "BIBLE CHAPTER NUMBER", [](Ttext_type& t) {
      t.set_font("DejaVu Serif");
      // The setters take addresses, so each value needs a named variable that lives through the
      // call.
      const int32_t size = 14;
      t.set_size(&size);
      const bool bold = true;
      t.set_bold(&bold);
      const Tunderline underline = UNDERLINE_Double;
      t.set_underline(&underline);
    });
    add_text_type(settings, "STRUCK", [](Ttext_type& t) {
      const bool strike = true;
      t.set_strikethru(&strike);
      const Tscript_type script = SCRIPT_Superscript;
      t.set_script(&script);
    });
    // A paragraph type with its own margin, alignment and direction, and one based on it.
    renderer_fixture::Trenderer_fixture::paragraph_type(settings, "Indented", [](Tparagraph_type& p) {
      const uint32_t margin = 20;
      p.set_margin_left(&margin);
      const Talignment centre = ALIGN_Center;
      p.set_alignment(&centre);
      const Ttext_direction backwards = Right_To_Left;
      p.set_direction(&backwards);
    });
    id = ReferenceWorkManager->load_cache(settings, "Settings.KDR");
    *SettingsReferenceWork = Treference_work(id);
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
  }
  ~Styles() override {
    // The kept styles are dropped while the engine is still set. They would otherwise outlast this
    // test, and the next one, which builds a fresh settings work, could be answered with a style
    // from the old one.
    app_core::Release_Style_Caches();
    app_core::Use_Engine(nullptr);
  }
  Tengine_test_environment env;
  uint32_t id = 0;
};

}  // namespace

// Runs without the fixture and clears the engine itself. Applying a style must fail before the
// render interface is touched, hence the check that nothing was recorded.
TEST(EngineBridge, NoEngineCallIsMadeOnNothing) {
  app_core::Use_Engine(nullptr);
  EXPECT_THROW(app_core::Get_Engine(), app_core::ENo_Engine);
  Trecorder ri;
  EXPECT_THROW(app_core::Apply_Text_Style(ri, "Normal", false), app_core::ENo_Engine);
  EXPECT_TRUE(ri.calls.empty());
}

TEST_F(Styles, TheGlobalReferenceWorkIsTheSettingsWork) { EXPECT_EQ(app_core::Global_Reference_Work_Id(), int32_t(id)); }

// The first type sets font, size, bold and a double underline: one font call, then both "end"
// calls before the two "start" calls. It sets no script, so no script call is expected, just as
// "STRUCK" names no font and gets no font call.
TEST_F(Styles, ANamedStyleBecomesFontScriptAndDecorations) {
  struct Case {
    const char* name;
    std::vector<std::string> calls;
  } cases[] = {
      {"BIBLE CHAPTER NUMBER", {"font DejaVu Serif 14 bold", "end 0", "end -99", "start 0", "start -99"}},
      {"STRUCK", {"script 2", "end 50"}},
      {"Normal", {}},
  };
  for (const Case& c : cases) {
    Trecorder ri;
    app_core::Apply_Text_Style(ri, c.name, false);
    EXPECT_EQ(ri.calls, c.calls) << c.name;
  }
}

// The first call must come before the type is changed, since it fills the cache. Afterwards the
// same name and flag still give the old "script 2", while the flag true forces a new fetch and
// gives "script 1".
TEST_F(Styles, AStyleIsFetchedAgainOnlyForAnotherNameOrMergeFlag) {
  Trecorder first;
  app_core::Apply_Text_Style(first, "STRUCK", false);
  // The stored type changes; the cached one answers until the flag differs.
  Ttext_type_api changed(id, "STRUCK", false);
  changed.set_script(SCRIPT_Subscript);
  Trecorder same, other_flag;
  app_core::Apply_Text_Style(same, "STRUCK", false);
  app_core::Apply_Text_Style(other_flag, "STRUCK", true);
  EXPECT_EQ(same.calls, first.calls);
  EXPECT_EQ(other_flag.calls.front(), "script 1");
}

// The rows close in on the limit: 31 characters are kept, while 32 are already too many for the
// replacement font.
TEST(FontNames, TheFirstNameTheFontKeeps) {
  const std::string long_name(40, 'F');
  struct Case {
    std::string name, error_font, expected;
  } cases[] = {
      {"DejaVu Serif", "Arial", "DejaVu Serif"},
      {long_name, "Arial", "Arial"},              // too long: the replacement font
      {long_name, std::string(32, 'E'), "Courier New"},  // that too long as well
      {std::string(31, 'G'), "Arial", std::string(31, 'G')},
  };
  for (const Case& c : cases) {
    app_core::Preferences().Error_Font = c.error_font;
    EXPECT_EQ(app_core::Available_Font_Name(c.name), c.expected) << c.name;
  }
  // The error font is a global preference, so the 32-character name from the loop must not be left
  // for later tests. The loop uses EXPECT, which does not return on failure, so this line is still
  // reached.
  app_core::Preferences().Error_Font = "Arial";
}

// A paragraph style resolved from the work of default styles carries the type's attributes and
// name; a name the work lacks gives a style with that name alone.
TEST_F(Styles, AParagraphStyleIsResolvedFromTheWorksType) {
  struct Case {
    const char* name;
    uint32_t margin_left, alignment, direction;
  } cases[] = {{"Indented", 20, ALIGN_Center, Right_To_Left}, {"Missing Type", 0, ALIGN_Default, Left_To_Right}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The caller owns the resolved style, and the holder releases it at the end of each pass. The
    // work given is -1, yet "Indented" must bring the margin of 20 stored in the settings work.
    app_core::Tengine_owned<Tparagraph_style_api> style(app_core::Resolve_Paragraph_Style(-1, c.name));
    ASSERT_NE(style, nullptr);
    EXPECT_STREQ(style->get_name(), c.name);
    EXPECT_EQ(style->get_margin_left(), c.margin_left);
    EXPECT_EQ(style->get_alignment(), c.alignment);
    EXPECT_EQ(style->get_text_direction(), c.direction);
  }
}

// Applying a paragraph style begins a paragraph with it; the style is kept by work and name, so
// the same work and name give the kept style while another name resolves again. An empty name
// is refused.
TEST_F(Styles, AnAppliedParagraphStyleIsKeptByWorkAndName) {
  Trecorder ri;
  app_core::Apply_Paragraph_Style(-1, ri, "Indented");
  app_core::Apply_Paragraph_Style(-1, ri, "Indented");
  app_core::Apply_Paragraph_Style(-1, ri, "Missing Type");
  ASSERT_EQ(ri.paragraphs.size(), 3u);
  // Only the addresses are compared here, as the third call has resolved another name since and
  // these styles are not read again.
  EXPECT_EQ(ri.paragraphs[0], ri.paragraphs[1]);
  EXPECT_STREQ(ri.paragraphs[2]->get_name(), "Missing Type");
  // Caught by hand rather than with EXPECT_THROW because the message is checked too; ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    app_core::Apply_Paragraph_Style(-1, ri, "");
    ADD_FAILURE() << "an empty name was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), foundation::Msg_Render_Paragraph_Style_With_Null_423());
  }
  // Still three, so the empty name was refused before a paragraph was begun.
  EXPECT_EQ(ri.paragraphs.size(), 3u);
}
