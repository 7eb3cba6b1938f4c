// The current pane, the focus destination, controls that go away, the pane tree searches, the
// active pane and the checks made before a window opens or the program closes.
#include <QDialog>
#include <QTest>

#include "app_core/active_pane.h"
#include "app_core/control_tree.h"
#include "app_core/current_pane.h"
#include "app_core/focus.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/pane_freeze.h"
#include "app_core/program_globals.h"
#include "app_core/system_checks.h"
#include "foundation/text_filter.h"
#include "pane_test_support.h"
#include "platform/single_instance.h"
#include "platform/test_support.h"

namespace {

using namespace pane_test;
using app_core::TControl_Role;

// Makes the form active with the keyboard focus on the control.
void focus_on(QWidget* form, QWidget* control) {
  // Showing, activating and waiting come before setFocus because Qt gives a widget the
  // application's keyboard focus only once its window is active; before that the widget is just
  // its window's focus child. A failed ASSERT leaves this helper but not the test that called it,
  // so the caller's own expectations still run afterwards.
  form->show();
  QApplication::setActiveWindow(form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  control->setFocusPolicy(Qt::StrongFocus);
  control->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), control);
}

// Reports its role through the second base class. The plain QDialog used beside it has no role to
// report, and that difference decides which dialog rule a case meets.
class Tmacro_dialog final : public QDialog, public app_core::TControl_Role_Face {
 public:
  TControl_Role Control_Role() const override { return TControl_Role::Macro_Dialog; }
};

// Each rule of the current pane in turn.
TEST_F(Tpane_world, TheCurrentPane) {
  // A fresh set of widgets for one case. The order of the members matters: each initializer uses
  // the address of one declared above it, and the window, the dialog and the macro dialog own the
  // children made with them as parent, deleting them when the screen goes.
  struct Tscreen {
    Twindow window;
    Tpane* pane = new Tpane(&window, "Bible Pane", "KJV");
    QWidget* editor = new QWidget(pane);
    QWidget* loose = new QWidget(&window);  // in the window, under no pane
    Tpane other;
    QDialog dialog;
    QWidget* dialog_edit = new QWidget(&dialog);
    Tmacro_dialog macro;
    QWidget* macro_edit = new QWidget(&macro);
    Tscreen() { window.content = pane; }
  };
  // The expected pane is a function, not a pointer, because the widgets exist only once the loop
  // has built the case's screen.
  struct Tcase {
    const char* what;
    bool classic;
    std::function<void(Tscreen&, Tframework&)> set_up;
    std::function<QWidget*(Tscreen&)> expected;
  } cases[] = {
      {"the pane around the focused control", true,
       [](Tscreen& s, Tframework&) { focus_on(&s.window, s.editor); }, [](Tscreen& s) { return s.pane; }},
      {"a focused control under no pane gives the window's content pane", true,
       [](Tscreen& s, Tframework&) { focus_on(&s.window, s.loose); }, [](Tscreen& s) { return s.pane; }},
      {"tabbed: the tab's current pane first", false,
       [](Tscreen& s, Tframework& f) {
         // The focus goes to a control inside s.pane while the tab names s.other, so getting
         // s.other back shows that the tab's pane is asked before the focus.
         f.last_active = &s.other;
         focus_on(&s.window, s.editor);
       },
       [](Tscreen& s) { return &s.other; }},
      {"tabbed without a current pane: the focus decides", false,
       [](Tscreen& s, Tframework&) { focus_on(&s.window, s.editor); }, [](Tscreen& s) { return s.pane; }},
      {"a dialog gives the last activated pane", true,
       [](Tscreen& s, Tframework& f) {
         // The dialog's edit lies under no pane and the dialog has no content pane, so the answer
         // can only come from what was activated last.
         f.last_activated = &s.other;
         focus_on(&s.dialog, s.dialog_edit);
       },
       [](Tscreen& s) { return &s.other; }},
      {"a dialog without a last activated pane gives nothing", true,
       [](Tscreen& s, Tframework&) { focus_on(&s.dialog, s.dialog_edit); }, [](Tscreen&) { return nullptr; }},
      {"the macro dialog gives the pane around the control it remembered", false,
       [](Tscreen& s, Tframework& f) {
         // The tabbed interface is on and has a current pane, yet s.pane is expected: the macro
         // dialog's rule goes before the tab's. What is remembered is the editor, a control inside
         // the pane, so the search still has to climb from it to the pane.
         f.last_active = &s.other;
         f.macro_pane = s.editor;
         focus_on(&s.macro, s.macro_edit);
       },
       [](Tscreen& s) { return s.pane; }},
      {"the macro dialog with nothing remembered gives nothing", true,
       [](Tscreen& s, Tframework&) { focus_on(&s.macro, s.macro_edit); }, [](Tscreen&) { return nullptr; }},
      {"no window active: the control focused inside the main window decides", true,
       [](Tscreen& s, Tframework&) {
         // Without this the focus child set below would lead nowhere, as the next case shows with
         // the same focus and no main window.
         app_core::Set_Main_Window(&s.window);
         // The window is not shown, so it is not active: the control is only its focus child.
         s.editor->setFocusPolicy(Qt::StrongFocus);
         // On a window that is not shown this only records the editor as the window's focus child.
         // The two assertions after it confirm that state, since a real application focus would
         // let the case pass by the ordinary focus rule.
         s.editor->setFocus();
         ASSERT_EQ(QApplication::focusWidget(), nullptr);
         ASSERT_EQ(s.window.focusWidget(), s.editor);
       },
       [](Tscreen& s) { return s.pane; }},
      {"no window active and no main window: nothing", true,
       [](Tscreen& s, Tframework&) {
         // The editor is again the focus child of its window, but no main window is set through
         // which it could be found.
         s.editor->setFocusPolicy(Qt::StrongFocus);
         s.editor->setFocus();
       },
       [](Tscreen&) { return nullptr; }},
  };
  for (const Tcase& k : cases) {
    Tscreen screen;
    // The framework outlives each screen, so its pointers would still name widgets of the case
    // before. They are cleared before set_up fills in the ones this case needs.
    framework.last_active = framework.last_activated = framework.macro_pane = nullptr;
    app_core::Classic_UI = k.classic;
    k.set_up(screen, framework);
    EXPECT_EQ(app_core::Get_Current_Pane(), k.expected(screen)) << k.what;
    // Done while the screen still exists, so the main window pointer never outlives the window it
    // names.
    app_core::Set_Main_Window(nullptr);
  }
  app_core::Classic_UI = false;
}

// Both windows remember a different pane, so the result tells which window was asked: the form
// with the focus in the classic interface, the framework's tab window in the tabbed one.
TEST_F(Tpane_world, CurrentFormRememberedPaneAndContentPane) {
  Twindow window, tab_window;
  auto* pane = new Tpane(&window);
  auto* editor = new QWidget(pane);
  Tpane remembered, tab_remembered;
  window.content = pane;
  window.remembered = &remembered;
  tab_window.remembered = &tab_remembered;
  framework.tab_window = &tab_window;
  focus_on(&window, editor);
  app_core::Classic_UI = true;
  EXPECT_EQ(app_core::Current_Form(), &window);
  EXPECT_EQ(app_core::Remembered_Window_Pane(), &remembered);
  app_core::Classic_UI = false;
  EXPECT_EQ(app_core::Remembered_Window_Pane(), &tab_remembered);

  // The content pane: from the focus destination upwards, a pop-up panel's last child.
  Tpane popup(nullptr, "", "", TControl_Role::Popup_Panel);
  // This first child is there so that the last child is not also the only one; taking the first
  // child would give the wrong widget.
  new QWidget(&popup);
  auto* last = new QWidget(&popup);
  auto* inside = new QWidget(pane);
  // With no destination set, the answer falls back to the focused editor's pane. The later calls
  // set a destination, and the focus, which has not moved, no longer decides.
  app_core::Set_Current_Control(nullptr);
  EXPECT_EQ(app_core::Current_Content_Pane(), pane) << "no destination: the current pane";
  app_core::Set_Current_Control(inside);
  EXPECT_EQ(app_core::Current_Content_Pane(), pane);
  app_core::Set_Current_Control(&popup);
  EXPECT_EQ(app_core::Current_Content_Pane(), last);
  // The pop-up is a local, so the destination must let go of it before the test ends.
  app_core::Set_Current_Control(nullptr);
}

// The trace of a pane without a script class name has its caption only.
TEST_F(Tpane_world, FocusDestinationDescribesThePane) {
  // One pane has a caption and no script name, the other the reverse. The expected lines show that
  // the bracketed script name is left out when empty, while the caption's quotes stay even around
  // nothing.
  Tpane pane(nullptr, "", "Notes");
  Tpane named(nullptr, "Commentary Pane", "");
  // The wording depends on what was set before: the first call finds no destination, the second
  // replaces one and the third, with null, cancels it. Reordering the calls changes the expected
  // lines.
  app_core::Set_Focus_Destination(&pane);
  app_core::Set_Focus_Destination(&named);
  app_core::Set_Focus_Destination(nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Focus destination= Tpane ($" + foundation::Object_Address_Hex(&pane) + ") \"Notes\"",
                           "Changing previous focus destination to Tpane ($" +
                               foundation::Object_Address_Hex(&named) + ") [Commentary Pane] \"\"",
                           "Canceling previous focus destination"}));
  // Each nesting level the trace opened must be closed again, or later log lines would be indented
  // wrongly.
  EXPECT_EQ(foundation::Log_Nesting, 0);
}

// Forgetting a control, step by step; a plain control skips the pane steps.
TEST_F(Tpane_world, ForgettingAControlClearsEveryReference) {
  struct Tcase {
    const char* what;
    bool pane;
    std::vector<std::string> steps;
  } cases[] = {
      {"a pane", true, {"message 23", "leave", "clear last activated", "remove links"}},
      {"a plain control", false, {"message 23", "leave"}},
  };
  for (const Tcase& k : cases) {
    QWidget window;
    framework.windows = {};
    QWidget* control = k.pane ? static_cast<QWidget*>(new Tpane(&window)) : new QWidget(&window);
    window.show();
    framework.last_activated = control;
    // Every reference is pointed at the control first, so a null found afterwards can only come
    // from Forget_Control.
    app_core::Set_Current_Control(control);
    app_core::Set_Reload_Marked_Pane(control);
    app_core::Set_Active_Pane(control, 3);
    app_core::Lock_Pane_Updates(control);
    // The set-up calls may have recorded steps and messages of their own; clearing here leaves
    // only those of Forget_Control to compare.
    steps.clear();
    carrier.sent.clear();
    app_core::Forget_Control(control);
    EXPECT_EQ(steps, k.steps) << k.what;
    ASSERT_FALSE(carrier.sent.empty());
    EXPECT_EQ(carrier.sent[0].parameter, reinterpret_cast<intptr_t>(control)) << k.what;
    // The reload mark and the update lock are dropped for both kinds of control. The focus
    // destination, the active pane and the last activated pane are dropped only for a pane; for
    // the plain control they must still be set, which is what the comparisons with k.pane check.
    EXPECT_EQ(app_core::Reload_Marked_Pane(), nullptr) << k.what;
    EXPECT_EQ(app_core::Current_Control() == nullptr, k.pane) << k.what;
    EXPECT_EQ(app_core::Active_Pane() == nullptr, k.pane) << k.what;
    EXPECT_EQ(framework.last_activated == nullptr, k.pane) << k.what;
    EXPECT_EQ(app_core::Locked_Pane(), nullptr) << k.what;
    app_core::Lift_Pending_Freeze();
    // After the plain control's case these two still name it, and the window deletes it at the end
    // of the round.
    app_core::Set_Current_Control(nullptr);
    app_core::Set_Active_Pane(nullptr, 0);
  }
  // Null is accepted; the call only has to return.
  app_core::Forget_Control(nullptr);
}

// A retired control is hidden and stays barred from the focus even when it shows again.
TEST_F(Tpane_world, ARetiredControlCannotTakeTheFocus) {
  QWidget window;
  auto* pane = new Tpane(&window);
  window.show();
  app_core::Retire_Control(pane);
  EXPECT_TRUE(pane->isHidden());
  pane->show();
  // Showing the pane again satisfies Can_Focus_Control, while Can_Focus still refuses. The
  // retirement is therefore kept apart from visibility, and code that must respect it has to ask
  // Can_Focus.
  EXPECT_TRUE(app_core::Can_Focus_Control(pane));
  EXPECT_FALSE(app_core::Can_Focus(pane));
  app_core::Retire_Control(nullptr);
}

TEST_F(Tpane_world, PaneTreeSearches) {
  // Three panes share the name "Bible Pane": second, the one nested in second, and later. From the
  // root the search must stop at second, before its child and before later. It tests the starting
  // widget itself too, and looks only downwards, so grid does not find the "Window" above it.
  Tpane root(nullptr, "Window");
  auto* grid = new QWidget(&root);
  auto* first = new Tpane(grid, "bible pane");
  auto* second = new Tpane(grid, "Bible Pane");
  new Tpane(second, "Bible Pane");
  auto* later = new Tpane(&root, "Bible Pane");
  struct Tcase {
    QWidget* from;
    const char* name;
    QWidget* found;
  } cases[] = {
      {&root, "Bible Pane", second},  // depth first, in child order, case-sensitive
      {&root, "bible pane", first},
      {&root, "Window", &root},
      {later, "Bible Pane", later},
      {grid, "Window", nullptr},
      {nullptr, "Window", nullptr},
  };
  for (const Tcase& k : cases) EXPECT_EQ(app_core::Find_Pane_By_Script_Name(k.from, k.name), k.found) << k.name;
  EXPECT_EQ(app_core::Parent_Pane(later), &root);
  EXPECT_EQ(app_core::Parent_Pane(&root), nullptr);
}

TEST_F(Tpane_world, WhetherAWindowHasTheFocus) {
  QWidget form;
  auto* outer = new Tpane(&form);
  auto* single = new Tpane(outer);   // the only child pane of outer
  auto* inside = new QWidget(single);
  auto* grid = new Tpane(&form);
  auto* left = new Tpane(grid);
  new Tpane(grid);
  auto* in_left = new QWidget(left);
  auto* in_grid = new QWidget(grid);
  auto* bar = new Trole_control(TControl_Role::Caption_Bar, single);
  auto* focused = new QWidget(&form);
  focus_on(&form, focused);
  // The keyboard focus sits outside all the panes, so the answers for them rest on these marks.
  // The outer pane is left unmarked and gives false although its only child pane is marked. The
  // grid is marked and gives true, yet a control directly in it gives false because it holds two
  // panes. The caption bar gives false even inside a marked pane.
  single->active = true;
  left->active = true;
  grid->active = true;
  struct Tcase {
    const char* what;
    QWidget* window;
    bool has_focus;
  } cases[] = {
      {"nothing", nullptr, false},
      {"the focused control", focused, true},
      {"the form holding the focus", &form, true},
      {"a control in an active pane", inside, true},
      {"a caption bar", bar, false},
      {"the pane under a grid of panes decides", left, true},
      {"a control in a pane of a grid", in_left, true},
      {"a pane whose pane holds one child pane: its own mark", outer, false},
      {"a grid of panes: its own mark", grid, true},
      {"a control directly in a grid of two panes", in_grid, false},
  };
  for (const Tcase& k : cases) EXPECT_EQ(app_core::Window_Has_Focus(k.window), k.has_focus) << k.what;
}

// Making another pane active hands the one before its activation with its own value; activation
// asked for while one runs is ignored; the direct mode asks the pane itself.
TEST_F(Tpane_world, TheActivePane) {
  // Setting a with 4 activates nothing, as no pane was active. Activating b with 9 hands a its 4.
  // Setting a with 2 hands b its 9, and the call b makes meanwhile is dropped. In direct mode b
  // receives 7 at once and a stays active, so clearing at the end hands a its 2.
  Tpane a, b;
  app_core::Set_Active_Pane(&a, 4);
  app_core::Activate_Pane(&b, 9);
  EXPECT_EQ(a.activations, std::vector<intptr_t>{4});
  EXPECT_EQ(app_core::Active_Pane(), &b);
  EXPECT_EQ(app_core::Active_Pane_Value(), 9);
  b.on_activate = [&](intptr_t) { app_core::Set_Active_Pane(&b, 1); };
  app_core::Set_Active_Pane(&a, 2);
  EXPECT_EQ(b.activations, std::vector<intptr_t>{9});
  EXPECT_EQ(app_core::Active_Pane(), &a) << "the nested call changed nothing";
  b.on_activate = nullptr;
  app_core::Set_Pane_Activation_Direct(true);
  app_core::Activate_Pane(&b, 7);
  app_core::Set_Pane_Activation_Direct(false);
  EXPECT_EQ(b.activations, (std::vector<intptr_t>{9, 7}));
  EXPECT_EQ(app_core::Active_Pane(), &a);
  app_core::Set_Active_Pane(nullptr, 0);
  EXPECT_EQ(a.activations, (std::vector<intptr_t>{4, 2}));

  QWidget form;
  app_core::Set_Last_Active_Form(&form);
  // Forgetting a widget that is not the remembered form must leave the form remembered.
  app_core::Forget_Active_Form(&a);
  EXPECT_EQ(app_core::Last_Active_Form(), &form);
  app_core::Forget_Active_Form(&form);
  EXPECT_EQ(app_core::Last_Active_Form(), nullptr);
}

// Keeps the help context and the text of each message as one string, so a single comparison covers
// both, and answers OK without touching the check box flag.
class Tboxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help_context, const std::string&,
                           bool, int32_t, bool&, int32_t) override {
    shown.push_back(std::to_string(help_context) + " " + text);
    return app_core::RESULT_OK;
  }
  std::vector<std::string> shown;
};

TEST(SystemResources, WarnAndRefuseByPercentage) {
  Tboxes boxes;
  app_core::Set_Message_Box_Face(&boxes);
  const std::string low =
      "5800 Windows system resources are low.  You may be able to open one or more additional windows.  We "
      "recommend you close any unneeded windows.";
  const std::string too_low =
      "5801 Windows system resources are too low to open this window.  You must close some windows in order to "
      "view new material.";
  struct Tcase {
    // No value means the system gives no figure, which differs from 0 percent free: the first
    // allows the window silently, the second refuses it. The figures sit on both sides of each
    // limit: 25 is silent, 24 down to 18 warns but allows, 17 and below refuses.
    std::optional<int32_t> free;
    bool allowed;
    std::string box;
  } cases[] = {
      {std::nullopt, true, ""}, {100, true, ""}, {25, true, ""}, {24, true, low},
      {18, true, low},          {17, false, too_low}, {0, false, too_low},
  };
  for (const Tcase& k : cases) {
    boxes.shown.clear();
    // The source refers to k, an element of the local table, so it must be replaced before the
    // test returns; the empty source set after the loop does that.
    app_core::Set_Free_Resources_Source([&] { return k.free; });
    EXPECT_EQ(app_core::Check_System_Resources(), k.allowed) << k.free.value_or(-1);
    EXPECT_EQ(boxes.shown, k.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.box})
        << k.free.value_or(-1);
  }
  // This system gives no figure: new windows are always allowed.
  app_core::Set_Free_Resources_Source({});
  boxes.shown.clear();
  EXPECT_TRUE(app_core::Check_System_Resources());
  EXPECT_TRUE(boxes.shown.empty());
  // The box is a local and must not stay installed after the test.
  app_core::Set_Message_Box_Face(nullptr);
}

// The reading-plan program runs while someone holds its lock; the probe leaves it free.
TEST(ReadingPlan, RunsWhileItsLockIsHeld) {
  pane_test::App();
  platform::TempRoot root;
  EXPECT_FALSE(app_core::Is_Reading_Plan_Running());
  // The holder uses the same lock name as the probe, so the answer has to follow it: running while
  // it is held, not running once released. The last acquire would fail if a probe had kept the
  // lock.
  platform::SingleInstanceLock reading_plan;
  ASSERT_TRUE(reading_plan.acquire(app_core::READING_PLAN_LOCK_NAME, 0));
  EXPECT_TRUE(app_core::Is_Reading_Plan_Running());
  reading_plan.release();
  EXPECT_FALSE(app_core::Is_Reading_Plan_Running());
  // The probe gave its lock up again.
  EXPECT_TRUE(reading_plan.acquire(app_core::READING_PLAN_LOCK_NAME, 0));
}

TEST(EmptyReference, AllWordsZero) {
  app_core::TReference_Record record;
  // One word is made nonzero first, so a call that did nothing would be noticed.
  record.Words[2] = 7;
  app_core::Empty_Reference_Record(record);
  for (uint32_t word : record.Words) EXPECT_EQ(word, 0u);
}

}  // namespace
