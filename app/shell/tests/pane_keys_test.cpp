// A pane's program messages, keys and focus: content events turned into pane commands, keys run
// through the pane's translator, Tab between panes and to the popup panel, and the key texts of
// menus.
#include <QApplication>
#include <memory>

#include "app_core/active_pane.h"
#include "app_core/program_broadcasts.h"
#include "app_display/key_text.h"
#include "app_display/key_translator.h"
#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/control_retirement.h"
#include "app_shell/document_window.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using pane_test::Trecording_pane;
namespace message = display::vldr_message;

// A parent that records the program messages that reach it as "index word parameter".
class Tmessage_recorder : public QWidget {
 public:
  bool event(QEvent* event) override {
    if (auto* m = dynamic_cast<display::TProgram_Message_Event*>(event)) {
      heard.push_back(std::to_string(m->Index) + " " + std::to_string(m->Word) + " " + std::to_string(m->Parameter));
      return true;
    }
    return QWidget::event(event);
  }
  std::vector<std::string> heard;
};

class Keys : public pane_test::Panes {
 protected:
  Keys() {
    display::Register_Program_Messages();
    auto own = std::make_unique<TScript_Class>();
    own->Name = "Key Pane";
    own->Base_Code = 5000;
    Register_Class(std::move(own));
  }
  ~Keys() override { display::Unregister_Program_Messages(); }
  intptr_t send(QWidget* to, int32_t index, intptr_t word, intptr_t parameter) {
    return display::Perform_Program_Message(to, index, word, parameter);
  }
};

// A key bound to several commands runs them in the translator's order; a command whose template
// slot is disabled is skipped, and the key is not passed on. An unbound key goes to the parent.
TEST_F(Keys, BoundKeysRunTheirCommandsInOrder) {
  Tmessage_recorder parent;
  auto* pane = new Trecording_pane(heard, &parent);
  pane->Set_Script_Name("Key Pane");
  pane->Key_Translator = std::make_unique<display::TKey_Translator>();
  const int32_t commands[] = {54, 140, 56};
  pane->Key_Translator->Define_Key('K', 0, 3, commands, 0);
  const int32_t properties[] = {65535};
  pane->Key_Translator->Define_Key('P', display::SHIFT_Ctrl, 1, properties, 0);

  send(pane, message::Key_Down, 0, 'K');
  EXPECT_EQ(heard, (std::vector<std::string>{"pane 54", "pane 140", "pane 56"}));
  pane->Enable_Command(Make_Script_Id(-1, 5140), false);
  heard.clear();
  send(pane, message::Key_Down, 0, 'K');
  EXPECT_EQ(heard, (std::vector<std::string>{"pane 54", "pane 56"}));
  EXPECT_TRUE(parent.heard.empty());

  heard.clear();
  send(pane, message::Key_Down, display::SHIFT_Ctrl, 'P');
  EXPECT_EQ(heard, std::vector<std::string>{"pane 18"});

  heard.clear();
  send(pane, message::Key_Down, display::SHIFT_Shift, 'Q');
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(parent.heard, std::vector<std::string>{std::to_string(message::Key_Down) + " 1 " + std::to_string('Q')});
}

// Content events by code: the fixed codes become their commands; a negative code is a pane
// command (command 20 carrying the pane itself, others the sender); outside the template's block
// it goes to the parent; other positive codes are errors.
TEST_F(Keys, ChildCommandsBecomePaneCommands) {
  Tmessage_recorder parent;
  auto* pane = new Trecording_pane(heard, &parent);
  pane->Set_Script_Name("Key Pane");
  QWidget sender;
  const intptr_t from = reinterpret_cast<intptr_t>(&sender);
  const intptr_t self = reinterpret_cast<intptr_t>(pane);
  const struct {
    intptr_t code;
    std::string heard;
    intptr_t cell;
    bool to_parent;
  } cases[] = {
      {-20, "pane 20", self, false},     {-54, "pane 54", from, false},   {-5054, "pane 54", from, false},
      {-5200, "", 0, false},             {-700, "", 0, true},             {65529, "pane 98", from, false},
      {65530, "pane 34", from, false},   {65535, "pane 18", from, false}, {65534, "pane 19", from, false},
  };
  for (const auto& k : cases) {
    heard.clear();
    parent.heard.clear();
    pane->last_cell = 0;
    send(pane, message::Child_Command_Notification, k.code, from);
    if (k.heard.empty())
      EXPECT_TRUE(heard.empty() || heard[0].rfind("pane", 0) != 0) << k.code;
    else {
      ASSERT_EQ(heard.size(), 1u) << k.code;
      EXPECT_EQ(heard[0], k.heard) << k.code;
      EXPECT_EQ(pane->last_cell, k.cell) << k.code;
    }
    EXPECT_EQ(parent.heard.size(), k.to_parent ? 1u : 0u) << k.code;
  }
  log.lines.clear();
  send(pane, message::Child_Command_Notification, 12345, from);
  bool logged = false;
  for (const std::string& line : log.lines) logged |= line.find("Invalid child command: 12345") != std::string::npos;
  EXPECT_TRUE(logged);
}

// A caret movement in a pane's content waits in the caret queue: the pane hears Script_Caret_Moved,
// with the whole address of the control the caret moved in, once another pane's caret moves or a
// pane runs Script_Caret_Moved. An immediate pane hears it at once; an ignoring one never.
TEST_F(Keys, CaretMovementsWaitInTheCaretQueue) {
  std::vector<std::string> other_heard;
  Trecording_pane first(heard), second(other_heard);
  first.Set_Script_Name("Key Pane");
  second.Set_Script_Name("Key Pane");
  QWidget moved_in;
  const intptr_t from = reinterpret_cast<intptr_t>(&moved_in);
  send(&first, message::Child_Command_Notification, display::CBCOMMAND_Caret_Movement, from);
  EXPECT_TRUE(heard.empty());
  send(&second, message::Child_Command_Notification, display::CBCOMMAND_Caret_Movement, from);
  EXPECT_EQ(heard, std::vector<std::string>{"pane 33"});
  EXPECT_EQ(first.last_cell, from);
  EXPECT_TRUE(other_heard.empty());
  // The second pane's movement is handed over when a pane runs Script_Caret_Moved.
  heard.clear();
  first.Send_Caret_Moved(0);
  EXPECT_EQ(other_heard, std::vector<std::string>{"pane 33"});
  EXPECT_EQ(second.last_cell, from);

  const struct {
    TVLDR_Control::TCaret_Movement_Mode mode;
    std::vector<std::string> heard;
  } modes[] = {{TVLDR_Control::CMM_Immediate, {"pane 33"}}, {TVLDR_Control::CMM_Ignore, {}}};
  for (const auto& k : modes) {
    heard.clear();
    first.Caret_Movement_Mode = k.mode;
    send(&first, message::Child_Command_Notification, display::CBCOMMAND_Caret_Movement, from);
    EXPECT_EQ(heard, k.heard) << int(k.mode);
  }
  app_core::Set_Active_Pane(nullptr, 0);
}

// Tab moves between child panes; with a single child it goes to the popup panel, or without one
// up to the parent pane as Script_Focus_Next.
TEST_F(Keys, TabMovesBetweenPanesAndToThePopupPanel) {
  app_shell::TVLDR_Window window;
  window.resize(400, 300);
  window.show();
  auto* outer = new Trecording_pane(heard);
  window.Root_Pane().Place_Child(outer);
  outer->setGeometry(0, 0, 400, 300);
  TVLDR_Control* single = outer->Add_Editor_Child(-1, "Single");
  single->setGeometry(0, 0, 400, 300);
  road_test::App().processEvents();

  heard.clear();
  send(single, message::Key_Down, 0, 9);
  EXPECT_EQ(heard, std::vector<std::string>{"pane 89"});
  heard.clear();
  send(single, message::Key_Down, display::SHIFT_Shift, 9);
  EXPECT_EQ(heard, std::vector<std::string>{"pane 90"});

  single->Show_Popup_Panel(true);
  road_test::App().processEvents();
  heard.clear();
  send(single, message::Key_Down, 0, 9);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Current_Control(), single->Popup_Panel());

  // Two child panes: Tab goes to the other one and round again.
  TVLDR_Control* second = outer->Add_Editor_Child(-1, "Second");
  second->setGeometry(0, 150, 400, 150);
  road_test::App().processEvents();
  single->setFocus();
  send(outer, message::Key_Down, 0, 9);
  EXPECT_EQ(Current_Control(), second);
}

// The key text of a menu command: the binding's keys; without one, the template's
// Script_Query_Reference as an indirect code shows Escape's text only when no close button is
// visible from the pane up.
TEST_F(Keys, CommandKeyTextFallsBackToEscapeWithoutACloseButton) {
  app_shell::TVLDR_Window window;
  TVLDR_Control& root = window.Root_Pane();
  TVLDR_Control* pane = root.Add_Editor_Child(-1, "Pane");
  pane->Set_Script_Name("Key Pane");
  const TScript_Id query = Make_Script_Id(-1, -(5000 + 76));
  const std::string escape = display::Key_Text(27, 0);
  ASSERT_FALSE(escape.empty());
  const struct {
    bool pane_close, root_caption, root_close;
    std::string text;
  } cases[] = {
      {false, false, false, escape},
      {true, false, false, ""},
      {false, true, true, ""},
      {false, false, true, escape},  // a close button on a hidden caption is not visible
  };
  for (const auto& k : cases) {
    pane->Set_Close_Button_Visible(k.pane_close);
    root.Set_Caption_Visible(k.root_caption);
    root.Set_Close_Button_Visible(k.root_close);
    const auto* text = reinterpret_cast<const char*>(
        send(pane, 27, reinterpret_cast<intptr_t>(&query), 0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), k.text) << k.pane_close << k.root_caption << k.root_close;
  }
  // A binding gives its keys.
  pane->Key_Translator = std::make_unique<display::TKey_Translator>();
  const int32_t bound[] = {query.Number};
  pane->Key_Translator->Define_Key('R', display::SHIFT_Ctrl, 1, bound, 0);
  const auto* text = reinterpret_cast<const char*>(send(pane, 27, reinterpret_cast<intptr_t>(&query), 0));
  EXPECT_EQ(std::string(text), pane->Key_Translator->Sequence_Text(0));
  EXPECT_NE(std::string(text), escape);
}

// Entering a pane draws its caption active and activates it once; leaving it (after it was
// activated) draws it inactive and deactivates it. A pane's own visibility change sends
// Script_Visibility.
TEST_F(Keys, EnteringAndLeavingDrawTheCaptionAndActivate) {
  Tmessage_recorder parent;
  auto* pane = new Trecording_pane(heard, &parent);
  pane->Set_Script_Name("Key Pane");
  pane->Set_Caption_Visible(true);
  send(pane, 21, 0, 0);  // never activated: leaving changes nothing
  EXPECT_TRUE(heard.empty());
  send(pane, 20, 0, 0);
  send(pane, 20, 0, 0);
  EXPECT_TRUE(pane->Caption().Is_Active());
  // The activation ends with Script_Alignment for the content.
  EXPECT_EQ(heard, (std::vector<std::string>{"pane 8", "pane 36"}));
  EXPECT_EQ(Last_Active_Pane(), pane);
  // Update_Popup_UI on each entry, the child-focus change (26) with 0 once.
  const std::string self = std::to_string(reinterpret_cast<intptr_t>(pane));
  EXPECT_EQ(parent.heard, (std::vector<std::string>{"24 0 " + self, "26 0 " + self, "24 0 " + self}));
  heard.clear();
  parent.heard.clear();
  send(pane, 21, 0, 0);
  EXPECT_FALSE(pane->Caption().Is_Active());
  EXPECT_EQ(heard, std::vector<std::string>{"pane 9"});
  EXPECT_EQ(parent.heard, std::vector<std::string>{"26 65535 " + self});
  EXPECT_FALSE(pane->Active_Mark());

  heard.clear();
  pane->hide();
  pane->show();
  pane->show();
  EXPECT_EQ(heard, (std::vector<std::string>{"pane 39", "pane 39"}));
}

// A direct child's focus-change notice makes it the current focus child and reaches the pane as
// Script_Sibling_Focus_Change with the sender.
TEST_F(Keys, FocusChangeNoticesFollowTheChild) {
  Trecording_pane pane(heard);
  QWidget* first = pane.Add_Editor_Child(-1, "first");
  heard.clear();
  send(&pane, 32, 0, reinterpret_cast<intptr_t>(first));
  EXPECT_EQ(pane.Current_Focus_Child(), first);
  EXPECT_EQ(heard, std::vector<std::string>{"pane 12"});
  EXPECT_EQ(pane.last_cell, reinterpret_cast<TScript_Cell>(first));
}

// A program broadcast reaches every pane of three windows (each pane hands it on to its
// children); in a window it stops at the first control that answers non-zero.
TEST_F(Keys, BroadcastsReachEveryPaneOfEveryWindow) {
  // A control that answers every program message with 1.
  class Tanswering : public QWidget {
   public:
    using QWidget::QWidget;
    bool event(QEvent* event) override {
      if (auto* m = dynamic_cast<display::TProgram_Message_Event*>(event)) {
        m->Result = 1;
        return true;
      }
      return QWidget::event(event);
    }
  };
  app_shell::TVLDR_Window windows[3];
  std::vector<std::string> heard_by[4];
  for (int w = 0; w < 3; ++w) {
    TVLDR_Control& root = windows[w].Root_Pane();
    auto* outer = new Trecording_pane(heard_by[w]);
    root.Place_Child(outer);
    outer->Place_Child(new Trecording_pane(heard_by[w]));
  }
  new Tanswering(&windows[1]);
  auto* after = new Trecording_pane(heard_by[3], &windows[1]);
  (void)after;
  for (auto& heard_here : heard_by) heard_here.clear();
  app_core::Broadcast_Message({40, 5, 0, 0});
  for (int w = 0; w < 3; ++w) EXPECT_EQ(heard_by[w], (std::vector<std::string>{"pane 61", "pane 61"})) << w;
  EXPECT_TRUE(heard_by[3].empty());
}

}  // namespace
