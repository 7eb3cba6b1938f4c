// Activating the text of a pane's editor by the tag before the caret: a word with a popup tag
// opens the popup, a word without one shows its information, a footnote opens in the popup
// panel, parsing codes are decoded for the "Parsings" template's open, and any other tag is
// carried out as a link with the pane's activation kind. The text is rendered by a source of the
// test's own; links are recorded instead of opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/main_window.h"
#include "app_script/text_activation.h"
#include "app_core/program_globals.h"
#include "app_display/fake_iterator.h"
#include "app_display/render_interface.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/dispatcher.h"
#include "app_script/execute_script.h"
#include "engine_api/creator.h"
#include "engine_api/style_api.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using namespace app_script;
using namespace foundation;

// One paragraph: a word with a popup note inside, a word without one, a footnote, a word's
// parsing codes and a verse link, each after its tag.
class Ttagged_text final : public display::TFake_Iterator {
 public:
  Ttagged_text() : TFake_Iterator(nullptr, DK_Dictionary) {
    Set_Text("-");
    _Set_Range(Titerator_range(Titerator_position(7, 0), Titerator_position(7, 0)));
    _Set_Position(Titerator_position(7, 0));
  }
  Titerator_position Index_To_Position(int32_t index) override { return Titerator_position(7, index); }
  bool Render(display::TRender_Interface* ri) override {
    if (Restart_Pending()) return false;
    Tparagraph_style_api* style = app_core::Get_Kavrel_Interface().New_Paragraph_Style();
    style->set_name("Normal");
    ri->begin_paragraph(style);
    app_core::Destroy_Engine_Object(style);
    auto text = [&](std::string words) { ri->add_text(words.data(), uint32_t(words.size())); };
    ri->add_tag(Ttag{TAG_KEYS, 0, 0, 0});
    ri->add_tag(Ttag{TAG_WORDS, 1, 0, 0});
    text("logos ");
    ri->add_tag(Ttag{TAG_POPUP, 5, 0, 0});
    text("anote ");
    ri->add_tag(Ttag{TAG_WORDS, 2, 0, 0});
    text("theos ");
    ri->add_tag(Ttag{TAG_FOOTNOTE, 9, 0, 0});
    text("fnote ");
    ri->add_tag(Ttag{TAG_PARSINGS, 3, 0, 0});
    text("NMSN|V3SAAI");
    ri->add_tag(Ttag{TAG_VERSES, 77, 0, 0});
    text(" John");
    ri->add_eol();
    return true;
  }
};

class PaneTextActivation : public pane_test::Panes {
 protected:
  PaneTextActivation() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    main.resize(100, 100);
    main.show();
    app_core::Set_Main_Window(&main);
    pane.resize(500, 300);
    editor = pane.Ensure_Editor();
    editor->Virtual_Editor().Set_Data_Source(&source);
    pane.show();
    QApplication::processEvents();
    Set_Tag_Activator([this](TVLDR_Control&, const Ttag& tag, int32_t, uint8_t kind, uint8_t mode, bool& handled) {
      handled = false;
      carried.push_back(std::to_string(tag.type) + " " + std::to_string(tag.value) + " kind " +
                        std::to_string(kind) + " mode " + std::to_string(mode));
      return uint8_t(0);
    });
    Record({GLOBAL_CATEGORY, -55});
    Executor(-55).action = [this](int32_t number, TScript_Control* control, TScript_Cell& data) {
      if (number != 7 || data == 0) return;
      const auto* record = reinterpret_cast<const TScript_Open_Record*>(data);
      parsings = record->Lines;
      parsings_target = record->Target;
      parsings_control = control;
    };
  }
  ~PaneTextActivation() override {
    Set_Tag_Activator(nullptr);
    app_core::Set_Main_Window(nullptr);
    editor->Virtual_Editor().Set_Data_Source(nullptr);
    Tag_Activation_Settings().Popup_Word_Notes = true;
    Tag_Activation_Settings().Information_On_Words = true;
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // Activates the text with the caret on the word given (inside it, after its tag).
  void Activate_At(const char* word) {
    display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
    const int32_t at = ve.Find_Text_From(word, 0);
    ASSERT_GE(at, 0) << word;
    ve.Set_Caret_Position(at + 1);
    heard.clear();
    carried.clear();
    pane.Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, Script_Activate_Text), true);
    TScript_Cell cell = reinterpret_cast<TScript_Cell>(static_cast<QWidget*>(editor));
    pane.Send_Command(Script_Activate_Text, cell);
  }
  bool Information_Ran() const {
    for (const std::string& line : heard)
      if (line.rfind("-1:67", 0) == 0) return true;
    return false;
  }

  Tengine_test_environment env;
  QWidget main;
  Ttagged_text source;
  TVLDR_Control pane;
  display::TVLDR_Virtual_Editor* editor = nullptr;
  std::vector<std::string> carried;
  std::vector<std::string> parsings;
  TScript_Control* parsings_target = nullptr;
  TScript_Control* parsings_control = nullptr;
};

// A word with a popup tag inside opens the popup (the caret goes to it) instead of showing the
// word's information; a word without one, or with word notes off, shows the information; with
// information on words off nothing runs.
TEST_F(PaneTextActivation, AWordOpensItsPopupNoteOrShowsItsInformation) {
  struct Tcase {
    const char* what;
    const char* word;
    bool popups, information;
    std::vector<std::string> carried;
    bool information_ran;
  };
  const std::string popup = std::to_string(TAG_POPUP) + " 5 kind 0 mode 0";
  const std::vector<Tcase> cases = {
      {"a word with a popup inside", "logos", true, true, {popup}, false},
      {"word notes off", "logos", false, true, {}, true},
      {"a word without a popup", "theos", true, true, {}, true},
      {"information on words off", "theos", true, false, {}, false},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    Tag_Activation_Settings().Popup_Word_Notes = c.popups;
    Tag_Activation_Settings().Information_On_Words = c.information;
    Activate_At(c.word);
    EXPECT_EQ(carried, c.carried);
    EXPECT_EQ(Information_Ran(), c.information_ran);
  }
  // The popup tag took the caret.
  Tag_Activation_Settings().Popup_Word_Notes = true;
  Activate_At("logos");
  int32_t distance = -1;
  Ttag tag{};
  editor->Virtual_Editor().Tag_Before_Caret(distance, tag);
  EXPECT_EQ(tag.type, TAG_POPUP);
  EXPECT_EQ(distance, 0);
}

// A footnote tag opens the popup panel at the pane's key; a parsings tag's codes are decoded and
// handed to the "Parsings" template's open for new popup content; any other tag is carried out
// with the pane's activation kind (mode 3 for the verse commentary kind).
TEST_F(PaneTextActivation, FootnotesParsingsAndLinksGoWhereTheyBelong) {
  pane.Stored_Key = 44;
  Activate_At("fnote");
  ASSERT_NE(pane.Popup_Panel(), nullptr);
  EXPECT_TRUE(pane.Popup_Panel()->isVisibleTo(&pane));
  ASSERT_NE(pane.Popup_Content(), nullptr);
  EXPECT_EQ(pane.Popup_Content()->Pane_Key(), 44);
  EXPECT_TRUE(carried.empty());

  Activate_At("NMSN");
  const std::vector<std::string> lines = {"Noun", "Masculine", "Singular", "Nominative", "Variant", "-",
                                          "Verb", "Third person", "Singular", "Aorist", "Active", "Indicative",
                                          "",     "",             ""};
  EXPECT_EQ(parsings, lines);
  ASSERT_NE(parsings_target, nullptr);
  EXPECT_EQ(parsings_target, parsings_control);
  EXPECT_EQ(static_cast<TScript_Control*>(pane.Popup_Content()), parsings_target);

  struct Tcase {
    uint8_t kind;
    const char* carried;
  };
  for (const Tcase& c : {Tcase{DK_Bible, " 77 kind 3 mode 0"}, Tcase{DK_Commentary_Verse, " 77 kind 9 mode 3"}}) {
    pane.Embedding_Activation_Kind = c.kind;
    Activate_At("John");
    EXPECT_EQ(carried, std::vector<std::string>{std::to_string(TAG_VERSES) + c.carried});
  }
}

// A dispatch that names a tag puts the pane's editor on that tag at the key.
TEST_F(PaneTextActivation, ADispatchNamingATagPutsTheCaretOnIt) {
  display::TAbstract_Virtual_Editor& ve = editor->Virtual_Editor();
  ve.Set_Caret_Position(ve.Find_Text_From("logos", 0));
  TDispatch dispatch;
  Make_Dispatch(nullptr, -1, DK_Dictionary, dispatch, -1, TVLDR_Control::DISPATCH_MOVE, {TAG_VERSES, 77, 0, 0}, "", 0, 0);
  pane.Receive_Dispatch(dispatch);
  int32_t distance = -1;
  Ttag tag{};
  ve.Tag_Before_Caret(distance, tag);
  EXPECT_EQ(tag.type, TAG_VERSES);
  EXPECT_EQ(tag.value, 77u);
}

}  // namespace
