// The history behind the back and forward buttons: snapshots of a form's state (here one text),
// a current position that moves back, forward and to an index, forward snapshots dropped by a new
// addition, and a snapshot that cannot capture blocking the move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_display/history_lists.h"

namespace {

using display::THistory_List;
using display::THistory_Snapshot;

// The form's state and what happened to the snapshots, shared by all of them.
struct TForm_Model {
  std::string state;
  std::vector<std::string> events;
  bool capture_fails = false;
};

QWidget* const FORM = reinterpret_cast<QWidget*>(0x10);

class TText_Snapshot final : public THistory_Snapshot {
 public:
  TText_Snapshot(TForm_Model& model, std::string name) : model_(model), name_(std::move(name)) {}
  ~TText_Snapshot() override { model_.events.push_back("free " + name_); }
  void Restore(QWidget* form) override {
    EXPECT_EQ(form, FORM);
    model_.state = recorded_;
    model_.events.push_back("restore " + name_ + " " + recorded_);
  }
  bool Capture(QWidget* form) override {
    EXPECT_EQ(form, FORM);
    if (model_.capture_fails) {
      model_.events.push_back("refuse " + name_);
      return false;
    }
    recorded_ = model_.state;
    model_.events.push_back("capture " + name_ + " " + recorded_);
    return true;
  }

 private:
  TForm_Model& model_;
  std::string name_;
  std::string recorded_;
};

// Steps on one list, each with its answer, the form's state, the position and what the snapshots
// did. "visit X" adds snapshot X and then shows X.
TEST(HistoryList, BackForwardGoToAndAddingAfterGoingBack) {
  TForm_Model model;
  THistory_List list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Back_Count(), 0);
  EXPECT_EQ(list.Forward_Count(), 0);
  EXPECT_FALSE(list.Back(FORM));
  EXPECT_FALSE(list.Go_To(0, FORM));

  struct Step {
    const char* action;  // visit, back, forward, goto, failing back, failing visit
    std::string argument;
    bool answer;
    std::string state;
    int32_t current, count, back_count, forward_count;
    std::vector<std::string> events;
  };
  const std::vector<Step> steps = {
      {"visit", "A", true, "A", 0, 1, 0, 0, {}},
      {"visit", "B", true, "B", 1, 2, 1, 0, {"capture A A"}},
      {"visit", "C", true, "C", 2, 3, 2, 0, {"capture B B"}},
      {"back", "", true, "B", 1, 3, 1, 1, {"capture C C", "restore B B"}},
      {"back", "", true, "A", 0, 3, 0, 2, {"capture B B", "restore A A"}},
      // Back at the first snapshot: nothing moves, nothing is captured.
      {"back", "", false, "A", 0, 3, 0, 2, {}},
      {"forward", "", true, "B", 1, 3, 1, 1, {"capture A A", "restore B B"}},
      // Adding after going back drops the forward snapshot C.
      {"visit", "D", true, "D", 2, 3, 2, 0, {"capture B B", "free C"}},
      // Forward at the last snapshot: nothing moves.
      {"forward", "", false, "D", 2, 3, 2, 0, {}},
      // The current index captures the form and restores it again.
      {"goto", "2", true, "D", 2, 3, 2, 0, {"capture D D", "restore D D"}},
      {"goto", "0", true, "A", 0, 3, 0, 2, {"capture D D", "restore A A"}},
      {"goto", "3", false, "A", 0, 3, 0, 2, {}},
      {"goto", "-1", false, "A", 0, 3, 0, 2, {}},
      // A snapshot that cannot capture blocks the move and the addition (the new one is freed).
      {"failing forward", "", false, "A", 0, 3, 0, 2, {"refuse A"}},
      {"failing visit", "E", false, "A", 0, 3, 0, 2, {"refuse A", "free E"}},
      {"forward", "", true, "B", 1, 3, 1, 1, {"capture A A", "restore B B"}},
  };
  for (const Step& step : steps) {
    const std::string name = std::string(step.action) + " " + step.argument;
    model.events.clear();
    const std::string action = step.action;
    model.capture_fails = action.rfind("failing", 0) == 0;
    bool answer = false;
    if (action == "visit" || action == "failing visit") {
      answer = list.Add(FORM, new TText_Snapshot(model, step.argument));
      if (answer) model.state = step.argument;
    } else if (action == "back") {
      answer = list.Back(FORM);
    } else if (action == "forward" || action == "failing forward") {
      answer = list.Forward(FORM);
    } else if (action == "goto") {
      answer = list.Go_To(std::stoi(step.argument), FORM);
    }
    model.capture_fails = false;
    EXPECT_EQ(answer, step.answer) << name;
    EXPECT_EQ(model.state, step.state) << name;
    EXPECT_EQ(list.Current(), step.current) << name;
    EXPECT_EQ(list.Count(), step.count) << name;
    EXPECT_EQ(list.Back_Count(), step.back_count) << name;
    EXPECT_EQ(list.Forward_Count(), step.forward_count) << name;
    EXPECT_EQ(model.events, step.events) << name;
  }
}

TEST(HistoryList, BadIndexesAndMissingSnapshotsRaise) {
  TForm_Model model;
  THistory_List list;
  list.Add(FORM, new TText_Snapshot(model, "A"));
  ASSERT_NE(list.Snapshot(0), nullptr);
  for (int32_t index : {-1, 1}) {
    try {
      list.Snapshot(index);
      ADD_FAILURE() << index << " raised nothing";
    } catch (const display::EInvalid_Index& e) {
      EXPECT_EQ(std::string(e.what()), "THistory_List.Snapshot[ " + std::to_string(index) + " ]");
    }
  }
  try {
    list.Add(FORM, nullptr);
    ADD_FAILURE() << "a missing snapshot raised nothing";
  } catch (const display::ENil_History_Snapshot& e) {
    EXPECT_STREQ(e.what(), "THistory_List.Add( nil )");
  }
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
