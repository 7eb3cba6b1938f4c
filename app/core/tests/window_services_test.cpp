// The main window's services as the core reaches them (the navigation panel, the controls bound
// to a work, the splitter commands), key input as the panes read it, the bookmark look-up and the
// help work's index.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "app_core/bookmarks.h"
#include "app_core/button_commands.h"
#include "app_core/help.h"
#include "app_core/key_input.h"
#include "app_core/main_form_services.h"
#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_globals.h"
#include "app_core/splitter_commands.h"
#include "app_core/work_change_notices.h"
#include "pane_test_support.h"

namespace {

using namespace pane_test;

class Tservices final : public app_core::TMain_Form_Services {
 public:
  explicit Tservices(std::vector<std::string>& steps) : steps(steps) {}
  void Refresh_Left_Panel(int32_t work) override { steps.push_back("left panel " + std::to_string(work)); }
  void Refresh_Work_Controls(int32_t work) override { steps.push_back("controls " + std::to_string(work)); }
  void Show_Work_Menu_Items(int32_t work) override { steps.push_back("menu items " + std::to_string(work)); }
  std::vector<std::string>& steps;
};

// A work's change and its showing again reach every document window as program message 40 with
// the index, then the main form's controls; without the main form's services only the broadcast
// goes out, and the navigation panel's refresh does nothing.
TEST_F(Tpane_world, WorkChangesReachTheWindowsThenTheMainForm) {
  Twindow window;
  Tpane* pane = new Tpane(&window);
  framework.windows = {&window};
  Tservices services(steps);
  struct Tcase {
    const char* what;
    bool registered;
    std::function<void()> act;
    std::vector<std::string> expected;
  } cases[] = {
      {"change", true, [] { app_core::Window_Work_Change_Notices().Announce_Work_Change(5); },
       {"message 40", "message 40", "controls 5"}},
      {"shown again", true, [] { app_core::Window_Work_Change_Notices().Announce_Work_Shown(3); },
       {"message 40", "message 40", "menu items 3"}},
      {"left panel", true, [] { app_core::Refresh_Left_Panel_For(-1); }, {"left panel -1"}},
      {"change, no main form", false, [] { app_core::Window_Work_Change_Notices().Announce_Work_Change(5); },
       {"message 40", "message 40"}},
      {"left panel, no main form", false, [] { app_core::Refresh_Left_Panel_For(2); }, {}},
  };
  for (const Tcase& c : cases) {
    steps.clear();
    carrier.sent.clear();
    app_core::Set_Main_Form_Services(c.registered ? &services : nullptr);
    c.act();
    EXPECT_EQ(steps, c.expected) << c.what;
    if (!carrier.sent.empty()) {
      // The main window (none here), then the pane of the document window.
      EXPECT_EQ(carrier.sent.back().control, pane) << c.what;
      EXPECT_EQ(carrier.sent.back().word, c.what[0] == 's' ? 3 : 5) << c.what;
      EXPECT_EQ(carrier.sent.back().parameter, 0) << c.what;
    }
  }
  app_core::Set_Main_Form_Services(nullptr);
}

class Ttarget final : public app_core::TButton_Command_Target {
 public:
  void Send_Command(QWidget*, app_core::TCommand_Id, QObject*) override {}
  void Run_Program_Wide(app_core::TCommand_Id, QObject*) override {}
  bool Runs_Script_Class(QWidget*, const std::string&) override { return false; }
  void Run_Command_Script(app_core::TCommand_Id command, QWidget* control, intptr_t request) override {
    runs.push_back({command.Category, command.Number, control, request});
  }
  struct Trun {
    int32_t category, number;
    QWidget* control;
    intptr_t request;
    bool operator==(const Trun&) const = default;
  };
  std::vector<Trun> runs;
};

// Splitters are kept in four parallel lists; one registered again moves to the end with its new
// pane and command. A moved splitter runs its command's script for its pane; an unlisted one, one
// whose pane went away, and any while no scripts are registered run nothing.
TEST_F(Tpane_world, SplitterCommandsRunForTheirPane) {
  app_core::Clear_Splitters();
  QWidget s1, s2, s3, p2, p3;
  auto gone = std::make_unique<QWidget>();
  Ttarget target;
  app_core::Set_Button_Command_Target(&target);
  const app_core::TSplitter_Moved moved = app_core::Register_Splitter(&s1, nullptr, {-1, 5});
  app_core::Register_Splitter(&s2, &p2, {-2, 7});
  app_core::Register_Splitter(&s1, &p3, {-1, 9});
  app_core::Register_Splitter(&s3, gone.get(), {-3, 1});
  const app_core::TSplitter_Lists& lists = app_core::Splitter_Lists();
  EXPECT_EQ(lists.Splitters, (std::vector<QPointer<QWidget>>{&s2, &s1, &s3}));
  EXPECT_EQ(lists.Panes, (std::vector<QPointer<QWidget>>{&p2, &p3, gone.get()}));
  EXPECT_EQ(lists.Categories, (std::vector<int32_t>{-2, -1, -3}));
  EXPECT_EQ(lists.Numbers, (std::vector<int32_t>{7, 9, 1}));

  gone.reset();
  QWidget unlisted;
  moved(&s1);
  moved(&s2);
  moved(&s3);
  moved(&unlisted);
  EXPECT_EQ(target.runs, (std::vector<Ttarget::Trun>{{-1, 9, &p3, 0}, {-2, 7, &p2, 0}}));

  app_core::Set_Button_Command_Target(nullptr);
  EXPECT_NO_THROW(moved(&s1));
  app_core::Clear_Splitters();
  EXPECT_TRUE(app_core::Splitter_Lists().Splitters.empty());
}

// The panes' reading of a key: the program's Ctrl mode takes a plain character again with Ctrl
// held, unless the preference requires real Ctrl keys; codes from 128 on stay as they are.
TEST(KeyInput, CtrlModeTakesPlainCharactersWithCtrl) {
  struct Tcase {
    uint32_t key;
    bool ctrl_mode, require_control_keys;
    int32_t expected;
    const char* what;
  } cases[] = {
      {'A', false, false, 'a', "Ctrl mode off: the letter"},
      {'A', true, false, 1, "Ctrl mode on: Ctrl+A"},
      {'A', true, true, 'a', "real Ctrl keys required"},
      {112, true, false, 112 + 256, "F1 (no character) stays"},
      {'1', true, false, '1', "digits never take Ctrl"},
  };
  for (const Tcase& c : cases) {
    app_core::Ctrl_Mode = c.ctrl_mode;
    app_core::Preferences().Require_Control_Keys = c.require_control_keys;
    EXPECT_EQ(app_core::Pane_Key_Message_Char({c.key, 0x001E0001}, true, false), c.expected) << c.what;
  }
  app_core::Ctrl_Mode = false;
  app_core::Preferences().Require_Control_Keys = false;
}

// A widget that writes down the input it receives.
class Tinput_sink : public QWidget {
 public:
  std::vector<QEvent::Type> heard;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonPress)
      heard.push_back(e->type());
    return QWidget::event(e);
  }
};

// A key press waiting in the queue is seen without being taken: it and every other input queued
// with it arrive afterwards, once each and in their order. Only a key press counts; a key that was
// seen keeps the answer true until it is delivered, and stops counting when its receiver goes.
TEST(KeyInput, AKeyPressWaitingIsSeenAndStaysQueued) {
  App();
  QCoreApplication::processEvents();
  using T = QEvent::Type;
  struct Tcase {
    const char* what;
    std::vector<T> queued;
    bool expected;
  } cases[] = {
      {"nothing queued", {}, false},
      {"a key press", {T::KeyPress}, true},
      {"a key release only", {T::KeyRelease}, false},
      {"a mouse press only", {T::MouseButtonPress}, false},
      {"a mouse press, then a key press", {T::MouseButtonPress, T::KeyPress, T::KeyRelease}, true},
  };
  for (const Tcase& c : cases) {
    Tinput_sink sink;
    for (T type : c.queued) {
      if (type == T::MouseButtonPress)
        QCoreApplication::postEvent(&sink, new QMouseEvent(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
      else
        QCoreApplication::postEvent(&sink, new QKeyEvent(type, Qt::Key_A, Qt::NoModifier, "a"));
    }
    EXPECT_EQ(app_core::Key_Down_Pending(), c.expected) << c.what;
    EXPECT_TRUE(sink.heard.empty()) << c.what << ": nothing was taken";
    EXPECT_EQ(app_core::Key_Down_Pending(), c.expected) << c.what << ": asked again";
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.heard, c.queued) << c.what;
    EXPECT_FALSE(app_core::Key_Down_Pending()) << c.what << ": delivered";
  }

  auto sink = std::make_unique<Tinput_sink>();
  QCoreApplication::postEvent(sink.get(), new QKeyEvent(T::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
  EXPECT_TRUE(app_core::Key_Down_Pending());
  sink.reset();
  EXPECT_FALSE(app_core::Key_Down_Pending()) << "a key whose receiver went is never delivered";
}

// Bookmarks are found by their name without regard to case; the name is the entry's first field,
// so a name that only begins another, or that stands in a later field, is no match.
TEST(Bookmarks, FoundByNameWithoutCase) {
  const auto entry = [](const std::string& name, const std::string& work) {
    const char d = app_core::BOOKMARK_ENTRY_DELIMITER;
    return std::string(1, d) + name + d + work + d + "3" + d + "40" + d + "0" + d + "0";
  };
  const char l = app_core::BOOKMARK_LIST_DELIMITER;
  const std::string two = std::string(1, l) + entry("Genesis start", "KJV") + l + entry("Gen", "Psalms");
  struct Tcase {
    std::string list;
    std::string name;
    int32_t expected;
  } cases[] = {
      {two, "Genesis start", 0},
      {two, "GENESIS START", 0},
      {two, "gen", 1},
      {two, "Psalms", -1},
      {two, "Genesis", -1},
      {std::string(1, l), "Gen", -1},
      {"", "Gen", -1},
      {std::string(1, l) + l + entry("Gen", "x"), "gen", 1},
  };
  const std::string kept = app_core::Bookmark_List();
  EXPECT_EQ(kept, std::string(1, l)) << "the list starts empty";
  for (const Tcase& c : cases) {
    app_core::Bookmark_List() = c.list;
    EXPECT_EQ(app_core::Find_Bookmark(c.name), c.expected) << c.name;
  }
  app_core::Bookmark_List() = kept;
}

TEST(Help, HelpWorkIndexIsUnsetUntilTheStartSetsIt) {
  EXPECT_EQ(app_core::Help_Work_Index(), -1);
  app_core::Set_Help_Work_Index(4);
  EXPECT_EQ(app_core::Help_Work_Index(), 4);
  app_core::Set_Help_Work_Index(-1);
}

}  // namespace
