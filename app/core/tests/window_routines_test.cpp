// The window, pane and message routines: the one repaint freeze, the owner window and the window
// level of a control, program messages by index and the broadcasts, the hourglass, the mouse
// input dropped after a window opens and the help folder.
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>

#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/help.h"
#include "app_core/hourglass.h"
#include "app_core/main_window.h"
#include "app_core/pane_freeze.h"
#include "app_core/program_broadcasts.h"
#include "app_core/selection_modes.h"
#include "foundation/os_interface.h"
#include "foundation/vak_access.h"
#include "pane_test_support.h"
#include "platform/files.h"
#include "platform/test_support.h"

namespace {

using namespace pane_test;
using app_core::TControl_Role;

bool frozen(const QWidget* w) { return w->testAttribute(Qt::WA_ForceUpdatesDisabled); }

// A window W holding pane P with a child C, and a second window X holding pane Q: a freeze table
// over them, each case from no freeze.
TEST_F(Tpane_world, OneFreezeAtATime) {
  struct Ttree {
    QWidget w, x;
    Tpane* p = new Tpane(&w);
    QWidget* c = new QWidget(p);
    Tpane* q = new Tpane(&x);
    QWidget* unshown = nullptr;
    Ttree() {
      w.show();
      x.show();
    }
    QWidget* named(char name) {
      switch (name) {
        case 'P': return p;
        case 'C': return c;
        case 'Q': return q;
        case 'U': return unshown;
        default: return nullptr;
      }
    }
  };
  struct Tcase {
    const char* what;
    const char* steps;  // L<x> lock, U<x> unlock, S suppress, F lift pending freeze, N new child of P
    char holder;        // '-' none
    const char* frozen_now;
    bool pending;
    char unlock_answer = '?';  // answer of the last unlock: '-' nullptr
  } cases[] = {
      {"lock a pane", "LP", 'P', "P", false},
      {"a nested lock on the same control changes nothing", "LPLP", 'P', "P", false},
      {"a lock inside the holder changes nothing", "LPLC", 'P', "P", false},
      {"a freeze outside moves it", "LPLQ", 'Q', "Q", false},
      {"unlocking another control leaves the freeze", "LPUQ", 'P', "P", false, 'Q'},
      {"unlocking the holder leaves the window frozen until the idle pass", "LPUP", '-', "P", true, '-'},
      {"the idle pass lifts it", "LPUPF", '-', "", false, '-'},
      {"the event loop lifts it once it has handled what was waiting", "LPUPE", '-', "", false, '-'},
      {"a new freeze before the idle pass moves it", "LPUPLQ", 'Q', "Q", false, '-'},
      {"no freeze while suppressed", "SLP", '-', "", false},
      {"a control without its window freezes its parent's", "NLU", 'P', "P", false},
      {"the control without its window lets its parent's freeze go", "NLUUU", '-', "P", true, '-'},
  };
  for (const Tcase& k : cases) {
    Ttree tree;
    QWidget* last_unlock = reinterpret_cast<QWidget*>(1);
    for (const char* s = k.steps; *s; ++s) {
      switch (*s) {
        case 'L': app_core::Lock_Pane_Updates(tree.named(*++s)); break;
        case 'U': last_unlock = app_core::Unlock_Pane_Updates(tree.named(*++s)); break;
        case 'S': app_core::Set_Freeze_Suppressed(true); break;
        case 'F': app_core::Lift_Pending_Freeze(); break;
        case 'E': QCoreApplication::processEvents(); break;
        case 'N': tree.unshown = new QWidget(tree.p); break;
      }
    }
    EXPECT_EQ(app_core::Locked_Pane(), k.holder == '-' ? nullptr : tree.named(k.holder)) << k.what;
    for (char name : std::string("PQ"))
      EXPECT_EQ(frozen(tree.named(name)), std::string(k.frozen_now).find(name) != std::string::npos)
          << k.what << " " << name;
    EXPECT_FALSE(frozen(tree.c)) << k.what;
    EXPECT_EQ(app_core::Freeze_Release_Pending(), k.pending) << k.what;
    if (k.unlock_answer != '?')
      EXPECT_EQ(last_unlock, k.unlock_answer == '-' ? nullptr : tree.named(k.unlock_answer)) << k.what;
    // Back to no freeze for the next case.
    app_core::Set_Freeze_Suppressed(false);
    app_core::Unlock_Pane_Updates(app_core::Locked_Pane());
    app_core::Lift_Pending_Freeze();
  }
  // An unshown control without any windowed parent takes no freeze.
  QWidget alone;
  app_core::Lock_Pane_Updates(&alone);
  EXPECT_EQ(app_core::Locked_Pane(), nullptr);
}

// Forgetting the freeze holder lets go of its freeze.
TEST_F(Tpane_world, ForgettingTheHolderReleasesTheFreeze) {
  QWidget w;
  auto* p = new Tpane(&w);
  w.show();
  app_core::Lock_Pane_Updates(p);
  app_core::Forget_Control(p);
  EXPECT_EQ(app_core::Locked_Pane(), nullptr);
  EXPECT_TRUE(app_core::Freeze_Release_Pending());
  app_core::Lift_Pending_Freeze();
  EXPECT_FALSE(frozen(p));
}

TEST_F(Tpane_world, OwnerWindowAndWindowLevel) {
  QWidget main;
  app_core::Set_Main_Window(&main);
  auto* window = new Twindow(&main);
  auto* pane = new Tpane(window);
  auto* inner = new QWidget(pane);
  auto* deep = new QWidget(inner);
  auto* panel = new Trole_control(TControl_Role::Resizable_Panel, &main);
  auto* in_panel = new QWidget(panel);
  // A tab sheet in a tab control of a pane that stands in the main window.
  auto* top_pane = new Tpane(&main);
  auto* tabs = new QWidget(top_pane);
  auto* sheet = new Trole_control(TControl_Role::Tab_Sheet, tabs);
  auto* other_tabs = new QWidget(pane);
  auto* inner_sheet = new Trole_control(TControl_Role::Tab_Sheet, other_tabs);
  QWidget loose;
  struct Tcase {
    const char* what;
    QWidget* control;
    QWidget* owner;
    bool window_level;
  } cases[] = {
      {"nothing", nullptr, nullptr, true},
      {"the window itself", window, window, true},
      {"a pane in the window", pane, window, true},
      {"a control in that pane", inner, window, false},
      {"deeper in it", deep, window, false},
      {"a resizable panel", panel, nullptr, true},
      {"a control in the panel", in_panel, nullptr, true},
      {"a tab sheet of a pane in the main window", sheet, nullptr, true},
      {"a tab sheet of a pane in a document window", inner_sheet, window, false},
      {"a control in no window", &loose, nullptr, false},
  };
  for (const Tcase& k : cases) {
    EXPECT_EQ(app_core::Find_Owner_Window(k.control), k.owner) << k.what;
    EXPECT_EQ(app_core::Is_Window_Level_Control(k.control), k.window_level) << k.what;
  }
  app_core::Set_Main_Window(nullptr);
}

// A window template's pane stands in its window when its parent is the window or when it is the
// window's content pane deeper inside it (under the root pane); other panes of the window do not.
TEST_F(Tpane_world, TheTemplatePaneStandsInItsWindow) {
  Twindow bare, document;
  auto* in_bare = new Tpane(&bare);
  auto* root = new Tpane(&document);
  auto* content = new Tpane(root);
  auto* inner = new Tpane(content);
  document.content = content;
  Tpane loose;
  const struct {
    const char* what;
    const QWidget* pane;
    bool stands;
  } cases[] = {{"a pane whose parent is the window", in_bare, true},
               {"the content pane under the root pane", content, true},
               {"a pane inside the content pane", inner, false},
               {"a pane in no window", &loose, false},
               {"no pane", nullptr, false}};
  for (const auto& c : cases) EXPECT_EQ(app_core::Stands_In_Window(c.pane), c.stands) << c.what;
}

// Set_Window_Caption: a document window takes it as its caption, a pane as its pane caption, any
// other control hands it to its first child pane.
TEST_F(Tpane_world, CaptionsGoToTheWindowOrThePane) {
  Twindow window;
  Tpane pane;
  QWidget holder;
  auto* child = new Tpane(&holder);
  app_core::Set_Window_Caption(&window, "Genesis");
  app_core::Set_Window_Caption(&pane, "Exodus");
  app_core::Set_Window_Caption(&holder, "Numbers");
  EXPECT_EQ(window.caption, "Genesis");
  EXPECT_EQ(pane.caption, "Exodus");
  EXPECT_EQ(child->caption, "Numbers");
}

// The broadcast reaches the main window, then the controls of each document window in child order
// until one answers non-zero; each window starts again from 0. The caller's record is unchanged.
TEST_F(Tpane_world, BroadcastStopsAtTheFirstAnswerOfEachWindow) {
  QWidget main;
  app_core::Set_Main_Window(&main);
  Twindow first, second;
  QWidget* a = new QWidget(&first);
  QWidget* b = new QWidget(&first);
  new QWidget(&first);  // not reached: b answers
  QWidget* d = new QWidget(&second);
  QWidget* e = new QWidget(&second);
  framework.windows = {&first, &second};
  carrier.answers[b] = 5;
  carrier.answers[&main] = 9;
  const app_core::TProgram_Message_Record record{40, 3, 77, 0};
  app_core::Broadcast_Message(record);
  const std::vector<Tcarrier::Tsent> expected = {
      {&main, 40, 3, 77}, {a, 40, 3, 77}, {b, 40, 3, 77}, {d, 40, 3, 77}, {e, 40, 3, 77}};
  EXPECT_EQ(carrier.sent, expected);
  EXPECT_EQ(record.Result, 0);
  app_core::Set_Main_Window(nullptr);
}

TEST_F(Tpane_world, ReloadBroadcastsCarryTheirMessages) {
  Twindow window;
  QWidget* child = new QWidget(&window);
  framework.windows = {&window};
  std::vector<app_core::TReload_RSK_Record> seen;
  carrier.on_perform = [&](QWidget* control, int32_t index, intptr_t, intptr_t parameter) {
    if (control == child && index == app_core::VLDR_MESSAGE_RELOAD_RSK)
      seen.push_back(*reinterpret_cast<const app_core::TReload_RSK_Record*>(parameter));
  };
  app_core::Broadcast_Reload_All();
  app_core::Broadcast_Reload_RSK(12, 3, 1001, 1042);
  ASSERT_EQ(carrier.sent.size(), 4u);
  EXPECT_EQ(carrier.sent[1], (Tcarrier::Tsent{child, app_core::VLDR_MESSAGE_RELOAD_ALL, 0, 0}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Engine_Work, 12u);
  EXPECT_EQ(seen[0].Kind, 3);
  EXPECT_EQ(seen[0].First_Key, 1001u);
  EXPECT_EQ(seen[0].Last_Key, 1042u);
}

TEST_F(Tpane_world, SelectionModesGoToThePanes) {
  Twindow first, second;
  Tpane one, two;
  first.content = &one;
  second.content = &two;
  framework.windows = {&first, &second};
  app_core::Apply_Selection_Modes_To_All();
  std::vector<Tcarrier::Tsent> expected;
  for (Tpane* pane : {&one, &two}) {
    for (int32_t mode = 0; mode < 4; ++mode)
      expected.push_back({pane, app_core::VLDR_MESSAGE_RELOAD_SELECTION, mode,
                          reinterpret_cast<intptr_t>(&app_core::Selection_Mode(mode))});
    expected.push_back({pane, app_core::VLDR_MESSAGE_INVALIDATE, 0, 0});
  }
  EXPECT_EQ(carrier.sent, expected);
}

TEST_F(Tpane_world, MessagesByIndexNeedTheCarrier) {
  QWidget control;
  EXPECT_TRUE(app_core::Post_Program_Message(&control, 9, 1, 2));
  EXPECT_FALSE(app_core::Post_Program_Message(nullptr, 9, 1, 2));
  EXPECT_EQ(carrier.posted, (std::vector<Tcarrier::Tsent>{{&control, 9, 1, 2}}));
  carrier.answers[&control] = 4;
  EXPECT_EQ(app_core::Perform_Program_Message(&control, 7, 0, 0), 4);
  app_core::Set_Program_Message_Carrier(nullptr);
  EXPECT_THROW(app_core::Perform_Program_Message(&control, 7, 0, 0), app_core::ENo_Message_Carrier);
  EXPECT_THROW(app_core::Broadcast_Reload_All(), app_core::ENo_Message_Carrier);
  app_core::Set_Program_Message_Carrier(&carrier);
  app_core::Set_Pane_Framework(nullptr);
  EXPECT_THROW(app_core::Broadcast_Reload_All(), app_core::ENo_Pane_Framework);
  EXPECT_TRUE(carrier.sent.size() == 1u) << "nothing is sent before the framework is asked";
}

TEST_F(Tpane_world, TheHourglassWaitsForTheLeftButton) {
  QWidget main;
  main.resize(200, 100);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  app_core::Set_Main_Window(&main);
  QTest::mousePress(main.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
  app_core::Show_Hourglass_Cursor();
  EXPECT_FALSE(app_core::Hourglass_Shown());
  EXPECT_FALSE(main.testAttribute(Qt::WA_SetCursor));
  QTest::mouseRelease(main.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
  app_core::Show_Hourglass_Cursor();
  EXPECT_TRUE(app_core::Hourglass_Shown());
  EXPECT_EQ(main.cursor().shape(), Qt::WaitCursor);
  app_core::Restore_Normal_Cursor();
  EXPECT_FALSE(app_core::Hourglass_Shown());
  EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
  app_core::Set_Main_Window(nullptr);
}

// A click queued before a window opens does not reach anything; one made after it does.
TEST_F(Tpane_world, MouseInputQueuedBeforeAWindowOpensIsDropped) {
  struct Tclicks : QWidget {
    int presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
  } target;
  target.show();
  QWidget opened;
  framework.added = &opened;
  int32_t opening_count = -1;
  framework.on_add = [&] { opening_count = app_core::Opening_Window_Count(); };
  auto click = [&] {
    QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  };
  click();
  click();
  EXPECT_EQ(app_core::Open_Window(nullptr, "Bible", false), &opened);
  EXPECT_EQ(opening_count, 1);
  EXPECT_EQ(app_core::Opening_Window_Count(), 0);
  click();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(target.presses, 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"add window Bible"}));
}

// The help folder: the first folder of the help path holding the file, else of the reference-work
// path, else the installation's Help folder.
TEST(HelpFolder, SearchesTheConfiguredFoldersThenTheInstallation) {
  platform::TempRoot root;
  platform::create_directories(root.native("c/prog/veldaro"));
  foundation::Set_Program_File_Name(root.native("c/prog/veldaro/kavrel"));
  for (const char* folder : {"c/one", "c/two", "c/works"}) platform::create_directories(root.native(folder));
  platform::write_file_bytes(root.native("c/two/contents.html"), "x", 1);
  platform::write_file_bytes(root.native("c/works/works.html"), "x", 1);
  platform::write_file_bytes(root.native("c/one/works.html"), "x", 1);
  foundation::VAK_Write_String("Software\\Larkmoor\\Veldaro\\Help Path", "C:\\One;;C:\\Two\\");
  foundation::VAK_Write_String("Software\\Larkmoor\\Veldaro\\Reference Work Path", "C:\\Works");
  foundation::VAK_Write_String("Software\\Larkmoor\\Veldaro\\Installation Path", "C:\\Larkmoor");
  struct Tcase {
    const char* file;
    const char* folder;
  } cases[] = {
      {"contents.html", "C:\\Two\\"},
      {"works.html", "C:\\One\\"},
      {"missing.html", "C:\\Larkmoor\\Help\\"},
  };
  for (const Tcase& k : cases) EXPECT_EQ(app_core::Find_Help_Folder(k.file), k.folder) << k.file;
  foundation::VAK_Write_String("Software\\Larkmoor\\Veldaro\\Help Path", "C:\\None");
  EXPECT_EQ(app_core::Find_Help_Folder("works.html"), "C:\\Works\\");
  foundation::Close_VAK();
  foundation::Set_Program_File_Name("");
}

}  // namespace
