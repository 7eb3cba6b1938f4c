// The entered-control chain: which controls are told Exit and Enter, in which order, when the
// path moves, when a handler asks for another target, and when a control goes away.
#include "app_display/program_message_delivery.h"
#include "app_core/program_flags.h"
#include "app_script/control_retirement.h"
#include "app_script/entered_controls.h"
#include "road_test_support.h"

namespace {

using namespace app_script;
using road_test::Road;

// Records "Enter <name>" and "Exit <name>"; runs an action on Enter when one is given.
class Tpane final : public QWidget {
 public:
  Tpane(const char* name, QWidget* parent, std::vector<std::string>& heard) : QWidget(parent), heard_(heard) {
    setObjectName(name);
  }
  std::function<void()> on_enter;

 protected:
  bool event(QEvent* e) override {
    if (auto* message = dynamic_cast<display::TProgram_Message_Event*>(e)) {
      const bool enter = message->Index == VLDR_MESSAGE_ENTER;
      heard_.push_back(std::string(enter ? "Enter " : "Exit ") + objectName().toStdString());
      if (enter && on_enter) on_enter();
      return true;
    }
    return QWidget::event(e);
  }

 private:
  std::vector<std::string>& heard_;
};

// root > panes > (left > inner, right)
class Entering : public Road {
 protected:
  ~Entering() override { Leave_Removed_Control(&root); }
  Tpane root{"root", nullptr, heard};
  Tpane panes{"panes", &root, heard};
  Tpane left{"left", &panes, heard};
  Tpane inner{"inner", &left, heard};
  Tpane right{"right", &panes, heard};
};

TEST_F(Entering, MovingThePathLeavesUpToTheCommonAncestorAndEntersDownward) {
  struct Tcase {
    QWidget* target;
    std::vector<std::string> heard;
  } cases[] = {
      {&inner, {"Enter root", "Enter panes", "Enter left", "Enter inner"}},
      {&right, {"Exit inner", "Exit left", "Enter right"}},
      {&right, {}},
      {&panes, {"Exit right"}},
      {&inner, {"Enter left", "Enter inner"}},
  };
  for (const Tcase& c : cases) {
    heard.clear();
    Enter_Control(c.target);
    EXPECT_EQ(heard, c.heard) << c.target->objectName().toStdString();
    EXPECT_EQ(Entered_Control(), c.target);
  }
  EXPECT_TRUE(Is_Inside(&panes, &inner));
  EXPECT_FALSE(Is_Inside(&inner, &panes));
}

TEST_F(Entering, NothingMovesWhileACommandRunsOrAModalDialogShows) {
  Enter_Control(&left);
  heard.clear();
  Record({-2});
  Executor(-2).action = [this](int32_t, TScript_Control*, TScript_Cell&) { Enter_Control(&right); };
  TScript_Cell data = 0;
  Execute_Script(-1, 510, nullptr, data);
  app_core::Modal_Dialog_Active = true;
  Enter_Control(&right);
  app_core::Modal_Dialog_Active = false;
  EXPECT_EQ(heard, std::vector<std::string>{"-2:10 (-2,10)"});
  EXPECT_EQ(Entered_Control(), &left);
}

// The Enter handler of an outer pane gives the focus to a control inside it: the walk stops and
// the chain ends at that control, which was entered.
TEST_F(Entering, ARequestDuringTheWalkWins) {
  panes.on_enter = [this] { Enter_Control(&inner); };
  Enter_Control(&right);
  EXPECT_EQ(heard, (std::vector<std::string>{"Enter root", "Enter panes", "Enter left", "Enter inner"}));
  EXPECT_EQ(Entered_Control(), &inner);
}

TEST_F(Entering, ARemovedControlIsLeftWithTheControlsInsideIt) {
  Enter_Control(&inner);
  heard.clear();
  Leave_Removed_Control(&right);
  EXPECT_TRUE(heard.empty());
  Leave_Removed_Control(&left);
  EXPECT_EQ(heard, (std::vector<std::string>{"Exit inner", "Exit left"}));
  EXPECT_EQ(Entered_Control(), &panes);
  app_core::Shutting_Down = true;
  Leave_Removed_Control(&panes);
  app_core::Shutting_Down = false;
  EXPECT_EQ(Entered_Control(), nullptr);
}

// A removed control hands the keyboard to the parent the path now ends at, unless the program
// already has a focus destination of its own.
TEST_F(Entering, ARemovedControlsParentTakesTheFocusWhenNothingElseHasIt) {
  struct Tcase {
    QWidget* destination_before;
    QWidget* removed;
    QWidget* destination_after;
  } cases[] = {
      {nullptr, &inner, &left},
      {nullptr, &left, &panes},
      {&right, &inner, &right},
      {nullptr, &right, nullptr},
  };
  for (const Tcase& c : cases) {
    Enter_Control(&inner);
    Set_Focus_Destination(c.destination_before);
    Leave_Removed_Control(c.removed);
    EXPECT_EQ(Current_Control(), c.destination_after) << c.removed->objectName().toStdString();
    Set_Focus_Destination(nullptr);
  }
}

}  // namespace
