// The pane's context menu: the shared menu made for the pane with the alignment of its content
// checked, the template's own items, and the items the tag at the editor's caret adds by its type
// and by the arrangement of windows; a right-button release in the pane asks for it.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "app_core/menu_factories.h"
#include "app_core/preferences.h"
#include "app_display/fake_iterator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"
#include "app_display/render_interface.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_shell/command_frame.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
namespace message = display::vldr_message;

// One paragraph that begins with a tag of the given type.
class Ttagged_text final : public display::TFake_Iterator {
 public:
  explicit Ttagged_text(Ttag_type type) : TFake_Iterator(nullptr, 0), type_(type) {}
  bool Render(display::TRender_Interface* ri) override {
    ri->add_tag(Ttag{type_, 7, 0, 0});
    std::string text = "Gen 1:1 tagged";
    ri->add_text(text.data(), uint32_t(text.size()));
    ri->add_eol();
    return true;
  }

 private:
  Ttag_type type_;
};

class ContextMenu : public pane_test::Panes {
 protected:
  ContextMenu() {
    display::Register_Program_Messages();
    // The context-menu template: "&Alignment" with its five entries, then "Pane &Help".
    alignment = app_core::Create_Menu_Item("&Alignment", "", 0, {-1, -1}, true, true);
    for (const char* entry : {"&Default", "&Left", "&Right", "&Center", "&Full"})
      alignment->Add_Item(app_core::Create_Menu_Item(entry, "", 0, {-1, 43}, true, true));
    templ.addAction(alignment->Action());
    templ.addAction(app_core::Create_Menu_Item("Pane &Help", "", 0, {-1, 13}, true, true)->Action());
    frame.Set_Context_Menu_Template(&templ);

    auto own = std::make_unique<TScript_Class>();
    own->Name = "Menu Pane";
    own->Base_Code = 5000;
    app_core::TProgram_Menu_Item* template_menu = app_core::Create_Menu_Item("Menu Pane", "", 0, {-1, -1}, true, true);
    template_menu->Add_Item(app_core::Create_Menu_Item("Template Item", "", 0, {-1, 5160}, true, true));
    own->Menu_Item = template_menu->Action();
    Register_Class(std::move(own));
  }
  ~ContextMenu() override {
    app_core::Preferences().UI_Classic = false;
    display::Unregister_Program_Messages();
  }

  // The texts of the shared menu's items, separators as "-".
  static std::vector<std::string> Items() {
    std::vector<std::string> texts;
    for (QAction* action : app_core::Command_Shell().Property_Popup()->actions())
      texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
  }

  app_shell::TCommand_Frame frame;
  QMenu templ;
  app_core::TProgram_Menu_Item* alignment = nullptr;
};

TEST_F(ContextMenu, TheTagAtTheCaretAddsItsOpeningItems) {
  const std::vector<std::string> shared = {"&Alignment", "Pane &Help", "-", "Template Item"};
  const std::string right = "Open (in Right Pane)", fresh = "Open (in New Window)";
  const std::string strongs_right = "Open Strongs definition (in Right Pane)",
                    strongs_new = "Open Strongs Definition (In New Window)",
                    englishmans = "Perform Englishman's Concordance search";
  struct Tcase {
    const char* what;
    Ttag_type type;
    bool classic;
    std::vector<std::string> added;
    std::vector<int32_t> commands;
  };
  const std::vector<Tcase> cases = {
      {"a verse, tabbed", TAG_VERSES, false, {"-", right, fresh}, {148, 149}},
      {"a verse, classic", TAG_VERSES, true, {"-", fresh}, {149}},
      {"a book", TAG_BOOKS, false, {"-", right, fresh}, {148, 149}},
      {"a chapter", TAG_CHAPTERS, true, {"-", fresh}, {149}},
      {"an outline entry", TAG_OUTLINE, false, {"-", right, fresh}, {148, 149}},
      {"a topic", TAG_TOPICS, false, {"-", right, fresh}, {148, 149}},
      {"a Strong's number, tabbed", TAG_STRONGS_NUM, false, {"-", strongs_right, strongs_new, englishmans},
       {113, 149, 150}},
      {"a Strong's number, classic", TAG_STRONGS_NUM, true, {"-", strongs_new, englishmans}, {149, 150}},
      {"a footnote adds nothing", TAG_FOOTNOTE, false, {}, {}},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    app_core::Preferences().UI_Classic = c.classic;
    QWidget window;
    window.resize(400, 300);
    auto* pane = new TVLDR_Control(&window);
    pane->Set_Script_Name("Menu Pane");
    pane->resize(400, 300);
    display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
    Ttagged_text source(c.type);
    editor->Virtual_Editor().Set_Data_Source(&source);
    window.show();
    QApplication::processEvents();

    ASSERT_TRUE(pane->Context_Menu());
    std::vector<std::string> expected = shared;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(Items(), expected);
    std::vector<int32_t> commands;
    const QList<QAction*> actions = app_core::Command_Shell().Property_Popup()->actions();
    for (qsizetype i = qsizetype(shared.size()) + 1; i < actions.size(); ++i)
      commands.push_back(app_core::As_Menu_Item(actions[i])->Command.Number);
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(Context_Menu_Pane(), pane);
    EXPECT_TRUE(app_core::Command_Shell().Property_Popup()->isVisible());
    app_core::Command_Shell().Property_Popup()->hide();
    editor->Virtual_Editor().Set_Data_Source(nullptr);
  }
}

// The alignment entry of the content's alignment is checked, the others not; a content that
// cannot align text leaves the entries as they were made; help on the pane names its template.
TEST_F(ContextMenu, TheAlignmentOfTheContentIsChecked) {
  QWidget window;
  auto* pane = new TVLDR_Control(&window);
  pane->Set_Script_Name("Menu Pane");
  display::TVLDR_Virtual_Editor* editor = pane->Ensure_Editor();
  window.show();
  auto checked = [] {
    std::vector<bool> marks;
    for (QAction* action : app_core::Command_Shell().Property_Popup()->actions())
      if (action->menu())
        for (QAction* entry : action->menu()->actions()) marks.push_back(entry->isChecked());
    return marks;
  };
  for (int32_t alignment : {3, 0, 4}) {
    SCOPED_TRACE(alignment);
    display::Perform_Program_Message(editor, message::Set_Alignment, 0, alignment);
    ASSERT_TRUE(pane->Context_Menu());
    std::vector<bool> expected(5, false);
    expected[size_t(alignment)] = true;
    EXPECT_EQ(checked(), expected);
    app_core::Command_Shell().Property_Popup()->hide();
  }
  for (QAction* action : app_core::Command_Shell().Property_Popup()->actions()) {
    app_core::TProgram_Menu_Item* item = app_core::As_Menu_Item(action);
    if (item && item->Command.Number == 13) {
      EXPECT_EQ(item->Class_Name, "Menu Pane");
    }
  }

  // A content that is no editor does not answer the alignment question.
  TVLDR_Control plain(&window);
  plain.Insert_Content(new QWidget);
  plain.show();
  ASSERT_TRUE(plain.Context_Menu());
  EXPECT_EQ(checked(), std::vector<bool>(5, false));
  app_core::Command_Shell().Property_Popup()->hide();
}

// A right-button release in the pane asks for the context menu (Script_Properties with 0); a left
// one does not. A pane that cannot take the focus shows no menu.
TEST_F(ContextMenu, ARightButtonReleaseAsksForTheMenu) {
  QWidget window;
  auto* pane = new pane_test::Trecording_pane(heard, &window);
  window.show();
  QApplication::processEvents();
  heard.clear();
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(pane, &release);
  }
  EXPECT_EQ(heard, std::vector<std::string>{"pane 18"});
  EXPECT_EQ(pane->last_cell, 0);
  app_core::Command_Shell().Property_Popup()->hide();

  TVLDR_Control hidden;
  EXPECT_FALSE(hidden.Context_Menu());
  EXPECT_NE(Context_Menu_Pane(), &hidden);
}

}  // namespace
