// Where the focus goes next, how controls are discarded and retired, and the trace of a program
// message delivered to a control.
#include <QPointer>

#include "app_core/focus.h"
#include "app_core/handler_depth.h"
#include "app_core/pane_framework.h"
#include "app_display/layout.h"
#include "app_display/program_message_delivery.h"
#include "app_display/program_messages.h"
#include "app_script/control_retirement.h"
#include "app_script/dispatcher.h"
#include "foundation/text_filter.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;

// A script control that is a pane (with its script class name and caption).
class Tpane final : public TScript_Control, public app_core::TPane_Face {
 public:
  std::string Script_Class_Name() const override { return Script_Name(); }
  std::string Pane_Caption_Text() const override { return caption; }
  bool Active_Mark() const override { return false; }
  void Activate(intptr_t) override {}
  void Set_Pane_Caption(const std::string& text) override { caption = text; }
  std::string caption;
};

// The focus destination's trace lines, and the log's nesting as the caller left it on each step
// (setting the same destination again writes nothing and closes nothing).
TEST_F(Road, TheFocusDestinationTracesEachChange) {
  Tpane a;
  a.Set_Script_Name("Bible Pane");
  a.caption = "John 3";
  TScript_Control b;
  const std::string a_text = "Tpane ($" + foundation::Object_Address_Hex(&a) + ") [Bible Pane] \"John 3\"";
  const std::string b_text = "TScript_Control ($" + foundation::Object_Address_Hex(&b) + ")";
  const struct Tcase {
    TScript_Control* control;
    std::string line;
  } cases[] = {
      {&a, "Focus destination= " + a_text},
      {&a, ""},
      {&b, "Changing previous focus destination to " + b_text},
      {nullptr, "Canceling previous focus destination"},
      {nullptr, ""},
  };
  foundation::Log_Message("outer", foundation::LOG_Other);
  for (const Tcase& k : cases) {
    log.lines.clear();
    if (k.control)
      k.control->Request_Focus();
    else
      Set_Focus_Destination(nullptr);
    EXPECT_EQ(Current_Control(), k.control);
    EXPECT_EQ(log.lines, k.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{"    " + k.line});
    EXPECT_EQ(foundation::Log_Nesting, 1) << k.line;
  }
  foundation::Log_Outdent();
}

// Discarding a control: out of its layout and parent; with a parent it is retired (hidden,
// barred, no longer the focus destination, no dispatcher links) and freed once the event loop
// runs; without one it is freed at once.
TEST_F(Road, DiscardedControlsGoNowOrWhenTheEventLoopRuns) {
  Create_Dispatcher();
  const struct Tcase {
    const char* what;
    bool layout_parent, plain_parent, script;
  } cases[] = {
      {"script control in a layout", true, false, true},
      {"plain control in a layout", true, false, false},
      {"script control in a plain parent", false, true, true},
      {"script control without parent", false, false, true},
      {"plain control without parent", false, false, false},
  };
  for (const Tcase& k : cases) {
    display::TLayout layout;
    QWidget plain;
    QWidget* parent = k.layout_parent ? static_cast<QWidget*>(&layout) : k.plain_parent ? &plain : nullptr;
    QPointer<QWidget> control = k.script ? static_cast<QWidget*>(new TScript_Control(parent)) : new QWidget(parent);
    TScript_Control other;
    if (k.layout_parent) layout.Add_Constraint(control, 0, 5, 0, nullptr, 0);
    Dispatcher().Add_Link(control, &other, 0);
    Set_Focus_Destination(control);
    control->show();

    TScript_Control::Discard_Control(control);
    if (!parent) {
      EXPECT_TRUE(control.isNull()) << k.what;
      Set_Focus_Destination(nullptr);
      continue;
    }
    ASSERT_FALSE(control.isNull()) << k.what;
    EXPECT_EQ(control->parentWidget(), nullptr) << k.what;
    EXPECT_FALSE(control->isVisible()) << k.what;
    EXPECT_TRUE(app_core::Is_Barred_Control(control)) << k.what;
    EXPECT_EQ(Current_Control(), nullptr) << k.what;
    EXPECT_EQ(Dispatcher().Link_Count(), 0) << k.what;
    EXPECT_EQ(Retired_Control_Count(), 1) << k.what;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(control.isNull()) << k.what;
    EXPECT_EQ(Retired_Control_Count(), 0) << k.what;
  }
  Free_Dispatcher();
}

// The deferred frees take each control once, skip one its owner freed meanwhile, and a script
// control still running a command goes when the command ends.
TEST_F(Road, DeferredFreesTakeEachControlOnceAndWaitForRunningCommands) {
  QWidget parent;
  QPointer<QWidget> twice = new QWidget(&parent);
  QWidget* freed_by_owner = new QWidget(&parent);
  Retire_Control(twice);
  Retire_Control(twice);
  Retire_Control(freed_by_owner);
  delete freed_by_owner;
  EXPECT_EQ(Retired_Control_Count(), 2);  // the same control twice
  Free_Retired_Controls();
  EXPECT_TRUE(twice.isNull());
  EXPECT_EQ(Retired_Control_Count(), 0);

  road_test::Trecording_control* busy = new road_test::Trecording_control("busy", heard);
  QPointer<QWidget> watched = busy;
  busy->action = [&](int32_t, TScript_Cell&) {
    Retire_Control(busy);
    Free_Retired_Controls();
    EXPECT_FALSE(watched.isNull());
  };
  busy->Send_Command(1);
  EXPECT_TRUE(watched.isNull());
}

// While one handler runs inside another (a drag loop or a step that lets events in), the deferred
// frees wait; the outermost handler's next call frees each control once.
TEST_F(Road, DeferredFreesWaitWhileAHandlerIsNested) {
  QWidget parent;
  QPointer<QWidget> control = new QWidget(&parent);
  Retire_Control(control);
  Retire_Control(control);
  {
    app_core::THandler_Scope outer;
    {
      app_core::THandler_Scope inner;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
      Free_Retired_Controls();
      EXPECT_FALSE(control.isNull());
      EXPECT_EQ(Retired_Control_Count(), 2);
    }
    Free_Retired_Controls();
  }
  EXPECT_TRUE(control.isNull());
  EXPECT_EQ(Retired_Control_Count(), 0);
}

// A program message delivered to a control is traced in category Windows before it goes; the
// lines of its handling stand one level further in, and the level is closed again also when the
// handler raises.
TEST_F(Road, AProgramMessageIsTracedAroundItsHandling) {
  struct Thandler : QWidget {
    bool raise = false;
    bool event(QEvent* e) override {
      if (dynamic_cast<display::TProgram_Message_Event*>(e)) {
        foundation::Log_Message("handling", foundation::LOG_Other);
        foundation::Log_Outdent();
        if (raise) throw std::runtime_error("handler failed");
        return true;
      }
      return QWidget::event(e);
    }
  } control;
  const std::string line = foundation::Window_Message_Name(display::Program_Message_Id(20)) + " sent to " +
                           std::to_string(reinterpret_cast<uintptr_t>(&control));
  for (bool raise : {false, true}) {
    log.lines.clear();
    control.raise = raise;
    foundation::Log_Message("outer", foundation::LOG_Other);
    if (raise)
      EXPECT_THROW(display::Perform_Program_Message(&control, 20, 0, 0), std::runtime_error);
    else
      display::Perform_Program_Message(&control, 20, 0, 0);
    ASSERT_EQ(log.lines.size(), 3u) << raise;
    EXPECT_EQ(log.lines[1].rfind("    " + line, 0), 0u) << log.lines[1];
    EXPECT_EQ(log.lines[2], "        handling");
    EXPECT_EQ(foundation::Log_Nesting, 1) << raise;
    foundation::Log_Outdent();
  }
}

}  // namespace
