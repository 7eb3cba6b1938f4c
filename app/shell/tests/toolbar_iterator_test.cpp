// The information panel's list of buttons: which buttons of the docked toolbars are listed and in
// which order, what each line says, the copies laid into the text and when nothing is rendered.
#include <QApplication>

#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_display/display_object.h"
#include "app_display/program_message_delivery.h"
#include "app_display/render_interface.h"
#include "app_script/window_templates.h"
#include "app_shell/speed_button.h"
#include "app_shell/toolbar.h"
#include "app_shell/toolbar_iterator.h"
#include "foundation/emancipated_object.h"
#include "foundation_ui/shared_handles.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using app_shell::TToolbar_Iterator;
using app_shell::TVLDR_Speed_Button;

// Writes what the list renders as lines: text as it comes, "[style]" for each style applied,
// "<button HINT>" for each copy laid in, "{alt}" for the second font, "~" for the end of the
// keystroke's lines; a line ends at each end of line and paragraph.
class Tlines : public display::TRender_Interface {
 public:
  std::vector<std::string> lines;
  std::string line;
  TUEC add_text(char* text, uint32_t length) override {
    line.append(text, length);
    return {0, 0};
  }
  TUEC add_eol() override {
    lines.push_back(line);
    line.clear();
    return {0, 0};
  }
  void end_paragraph() override { add_eol(); }
  void end_strikethrough(int32_t position) override {
    if (position == -99) line += "~";
  }
  void Add_Object(display::TDisplay_Object* object) override {
    auto* copy = dynamic_cast<TVLDR_Speed_Button*>(object->Control());
    line += "<button " + (copy ? copy->Enabled_Hint : std::string("?")) + ">";
    objects.push_back(object);
  }
  void Set_Font(foundation::TXFont*) override { line += "{alt}"; }
  std::vector<display::TDisplay_Object*> objects;
};

class Tstyled_iterator final : public TToolbar_Iterator {
 protected:
  void Paragraph_Style(display::TRender_Interface& ri, int32_t, const std::string& name) override {
    static_cast<Tlines&>(ri).line += "[" + name + "]";
  }
  void Text_Style(display::TRender_Interface& ri, const std::string& name) override {
    static_cast<Tlines&>(ri).line += "[" + name.substr(std::string("Info Panel - ").size()) + "]";
  }
};

// A Bible pane that names the keystroke of the global command 157 ("Ctrl+C").
class Tkeyed_pane final : public TVLDR_Control {
 public:
  explicit Tkeyed_pane(QWidget* owner) : TVLDR_Control(owner) { Set_Script_Name("Bible Pane"); }

 protected:
  bool event(QEvent* e) override {
    if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(e))
      if (message->Index == 27) {
        const auto* id = reinterpret_cast<const TScript_Id*>(message->Word);
        static const char key[] = "Ctrl+C";
        message->Result = id && id->Category == GLOBAL_CATEGORY && id->Number == -157 ? reinterpret_cast<intptr_t>(key) : 0;
        return true;
      }
    return TVLDR_Control::event(e);
  }
};

class ToolbarList : public pane_test::Panes {
 protected:
  ToolbarList() {
    Register_Window_Templates();
    window.resize(800, 300);
    pane = new Tkeyed_pane(&window);
    pane->setGeometry(0, 100, 800, 200);
    dock = new QWidget(&window);
    dock->setGeometry(0, 0, 800, 40);
    first = new app_shell::TVLDR_Toolbar(dock);
    first->setGeometry(0, 0, 300, 30);
    second = new app_shell::TVLDR_Toolbar(dock);
    second->setGeometry(300, 0, 300, 30);
    TToolbar_Iterator::Set_Docked_Containers([this] { return std::vector<QWidget*>{first, second}; });
    window.show();
    window.activateWindow();
    pane->setFocus();
    QApplication::processEvents();
  }
  ~ToolbarList() override { TToolbar_Iterator::Set_Docked_Containers(nullptr); }
  TVLDR_Speed_Button* Button(app_shell::TVLDR_Toolbar* toolbar, const std::string& hint, int32_t number,
                             const std::string& group = "Tools") {
    auto* button = new TVLDR_Speed_Button(toolbar);
    button->Enabled_Hint = hint;
    button->Command = {GLOBAL_CATEGORY, number};
    button->Toolbar_Group_Name = group;
    button->resize(24, 24);
    button->show();
    toolbar->Add_Control(button, group);
    toolbar->Relayout();
    return button;
  }
  QWidget window;
  Tkeyed_pane* pane = nullptr;
  QWidget* dock = nullptr;
  app_shell::TVLDR_Toolbar* first = nullptr;
  app_shell::TVLDR_Toolbar* second = nullptr;
};

TEST_F(ToolbarList, EachDockedButtonALineInOrder) {
  Button(first, "Copy the verse", 157);
  Button(first, "Next chapter$!Moves to the next chapter of the work", 158);
  Button(first, "", 159);
  Button(first, "Linked verses", 160, "CrossReference_Tools");
  Button(second, "Search in $$1", 161);
  Button(second, "Marks\x1a" "bold\x1a" "back", 162);
  auto* nested = new app_shell::TVLDR_Toolbar(second);
  nested->setObjectName("pathmarker_tools");
  nested->setGeometry(200, 0, 60, 30);
  nested->show();
  Button(nested, "Pathmark", 163);
  second->Add_Control(nested, "Tools");
  second->Relayout();
  // A button's info text stands before its hint; a button marked for exclusion gets no line.
  TVLDR_Speed_Button* described = Button(second, "Print", 165);
  described->Info_Text = "Print the chapter";
  Button(second, "Kept from the list", 166)->Exclude_From_Info_Panel = true;
  Button(second, "Last of the second", 164);

  Tstyled_iterator list;
  Tlines ri;
  EXPECT_TRUE(list.Render(&ri));
  EXPECT_EQ(ri.lines, (std::vector<std::string>{
                          "[Info Panel - Title]INSTRUCTIONS",
                          "(Use these buttons or the buttons on the local toolbar)",
                          "[Info Panel - Description]<button Copy the verse> Copy the verse[Keystroke] (Ctrl+C)~[Description]",
                          "<button Next chapter$!Moves to the next chapter of the work> Next chapter",
                          "<button Search in $$1> Search",
                          "<button Marks\x1a" "bold\x1a" "back> Marks{alt}bold[Description]back",
                          "<button Print> Print the chapter",
                          "<button Last of the second> Last of the second",
                          "",
                      }));
  ASSERT_EQ(list.Button_Copies().size(), 6u);
  // Each copy is the button's own copy (Assign): its texts, with the display object that holds
  // it in the text, and kept off the screen as a window of its own.
  TVLDR_Speed_Button* copy = list.Button_Copies()[4];
  EXPECT_EQ(copy->Info_Text, "Print the chapter");
  EXPECT_EQ(copy->Enabled_Hint, "Print");
  EXPECT_EQ(copy->Command, described->Command);
  ASSERT_EQ(ri.objects.size(), 6u);
  EXPECT_EQ(copy->Display_Object, ri.objects[4]);
  EXPECT_FALSE(copy->isVisible());
  EXPECT_EQ(copy->pos(), QPoint(0, 0));
  // The copies carry their buttons' commands and follow their enabled state, also when the
  // state is broadcast to the global tools list.
  list.Set_Copies_Enabled({GLOBAL_CATEGORY, 158}, false);
  EXPECT_FALSE(list.Button_Copies()[1]->isEnabled());
  EXPECT_TRUE(list.Button_Copies()[0]->isEnabled());
  app_core::Broadcast_Command({GLOBAL_CATEGORY, 157}, false, nullptr, true);
  EXPECT_FALSE(list.Button_Copies()[0]->isEnabled());
  app_core::Broadcast_Command({GLOBAL_CATEGORY, 157}, true, nullptr, true);
  EXPECT_TRUE(list.Button_Copies()[0]->isEnabled());
  // A copy destroyed elsewhere leaves the list; its display object no longer holds it.
  display::TDisplay_Object* held = ri.objects[5];
  delete list.Button_Copies()[5];
  EXPECT_EQ(list.Button_Copies().size(), 5u);
  EXPECT_EQ(held->Control(), nullptr);
}

// Holds each font it is given while it lives, as an editor's text does, and lets go at its end.
class Tholding_lines final : public Tlines {
 public:
  ~Tholding_lines() override {
    for (foundation::TXFont* font : fonts) font->Detach();
  }
  void Set_Font(foundation::TXFont* font) override {
    font->Attach();
    fonts.push_back(font);
  }
  std::vector<foundation::TXFont*> fonts;
};

// The descriptions' second font is the list's own for the whole run: every text it is given
// holds it only while it lives, so it is still there for the next text (it was freed with the
// first text that let go of it).
TEST_F(ToolbarList, TheSecondFontOutlivesTheTextsItIsGivenTo) {
  Button(first, "One\x1a" "two", 157);
  Button(first, "Three\x1a" "four", 158);
  Tstyled_iterator list;
  foundation::TXFont* given = nullptr;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Tholding_lines ri;
    EXPECT_TRUE(list.Render(&ri));
    ASSERT_EQ(ri.fonts.size(), 2u);
    EXPECT_EQ(ri.fonts[0], ri.fonts[1]);
    if (given) EXPECT_EQ(ri.fonts[0], given);
    given = ri.fonts[0];
    // The text's two holds and the list's own.
    ASSERT_NE(given->Counter(), nullptr);
    EXPECT_EQ(given->Counter()->Reference_Count(), 3);
  }
}

TEST_F(ToolbarList, HiddenWorkStepsAndNothingWithoutACurrentPane) {
  Button(first, "Next work", 25);
  Button(first, "Previous work", 26);
  Button(first, "Next chapter", 158);
  Button(first, "Excluded", 159)->Exclude_From_Info_Panel = true;
  const std::vector<TVLDR_Speed_Button*> shown = app_shell::Info_Panel_Buttons(first, false);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2]->Enabled_Hint, "Next chapter");
  // While the work steps are hidden, the exclusion mark does not count.
  const std::vector<TVLDR_Speed_Button*> hidden = app_shell::Info_Panel_Buttons(first, true);
  ASSERT_EQ(hidden.size(), 2u);
  EXPECT_EQ(hidden[0]->Enabled_Hint, "Next chapter");
  EXPECT_EQ(hidden[1]->Enabled_Hint, "Excluded");

  Tstyled_iterator list;
  Tlines ri;
  list.Render(&ri);
  ASSERT_EQ(list.Button_Copies().size(), 3u);
  // No current pane: nothing is rendered and the copies stay.
  pane->clearFocus();
  window.setFocus();
  QApplication::processEvents();
  ASSERT_EQ(app_core::Get_Current_Pane(), nullptr);
  Tlines again;
  EXPECT_TRUE(list.Render(&again));
  EXPECT_TRUE(again.lines.empty());
  EXPECT_EQ(list.Button_Copies().size(), 3u);
}

TEST(ToolbarListText, DescriptionsAreCutAtTheirMarks) {
  struct Tcase {
    const char* text;
    const char* line;
  } cases[] = {
      {"Copy", " Copy"},
      {"Copy$!Copies the verse", " Copy"},
      // A "$" left after the codes are filled in ("$$" gives one) cuts the text, with a word of
      // message 484 and its blank before it.
      {"Search in $$1", " Search"},
      {"Open for $$1 now", " Open"},
      {"Look$$", " Look"},
      {"Print en $", " Print"},
      {"Open $$1", " Open "},
      // The codes are filled in first: an unknown code goes with the character after it, a code
      // that gives nothing takes a word of message 484 before it along.
      {"Search in $1", " Search in "},
      {"Show$Zx the verse", " Show the verse"},
      {"Notes in $N", " Notes "},
      {"Copy$!Costs $$1", " Copy"},
  };
  for (const Tcase& c : cases) EXPECT_EQ(app_shell::Info_Panel_Description(c.text), c.line) << c.text;
}

}  // namespace
