// The next and prior tag commands of a pane whose content lists search hits or items: a hit list
// steps only over hits of the kind that goes with the tag type; a list box steps item by item.
#include <gtest/gtest.h>

#include <QListWidget>
#include <string>
#include <vector>

#include "app_script/text_activation.h"
#include "app_script/search_hit_content.h"
#include "foundation/data_kinds.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using namespace foundation;

class Thit_list final : public QWidget, public TSearch_Hit_Content {
 public:
  explicit Thit_list(std::vector<uint8_t> kinds) : kinds_(std::move(kinds)) {}
  int32_t Hit_Count() const override { return int32_t(kinds_.size()); }
  uint8_t Hit_Kind(int32_t index) const override {
    return index >= 0 && index < Hit_Count() ? kinds_[size_t(index)] : 0;
  }
  int32_t Current_Hit() const override { return current_; }
  void Set_Current_Hit(int32_t index) override { current_ = index; }

 private:
  std::vector<uint8_t> kinds_;
  int32_t current_ = -1;
};

// A pane that records the commands reaching its handler with their cells.
class Tactivating_pane final : public TVLDR_Control {
 public:
  void Handle_Command(int32_t code, TScript_Cell& cell) override {
    if (code == Script_Activate_Text) activated.push_back(cell);
    TVLDR_Control::Handle_Command(code, cell);
  }
  std::vector<TScript_Cell> activated;
};

class PaneSearchHits : public pane_test::Panes {
 protected:
  ~PaneSearchHits() override { Tag_Activation_Settings().Open_Tags_On_Navigation = false; }
  static void Run(TVLDR_Control& pane, int32_t command) {
    pane.Enable_Command(Make_Script_Id(GLOBAL_CATEGORY, command), true);
    pane.Send_Command(command);
  }
};

// A Strong's-number step passes over the Bible and topic hits; a Bible step over the rest; at
// either end the hit stays; from no hit the first (last) one of the kind is taken.
TEST_F(PaneSearchHits, AHitListStepsOnlyOverHitsOfTheCommandsKind) {
  TVLDR_Control pane;
  auto* hits = new Thit_list({DK_Bible, DK_Lexicon, DK_Bible, DK_Lexicon, DK_Encyclopedia});
  pane.Insert_Content(hits);
  struct Tcase {
    int32_t command;
    int32_t from, to;
  };
  const std::vector<Tcase> cases = {
      {65, -1, 1}, {65, 1, 3}, {65, 3, 3}, {66, 3, 1}, {66, 1, 1}, {66, -1, 3},
      {49, 0, 2},  {49, 2, 2}, {50, 2, 0}, {49, -1, 0}, {45, 0, 0},  // no hit of kind 0
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " from " + std::to_string(c.from));
    hits->Set_Current_Hit(c.from);
    Run(pane, c.command);
    EXPECT_EQ(hits->Current_Hit(), c.to);
  }
}

// A list box steps to its next or previous item, from none the first; with the preference to
// open tags on navigation a move activates the content, a step that stays does not.
TEST_F(PaneSearchHits, AListBoxStepsItemByItemAndAMoveMayOpenTheItem) {
  Tactivating_pane pane;
  auto* list = new QListWidget;
  list->addItems({"one", "two", "three"});
  pane.Insert_Content(list);
  list->setCurrentRow(-1);
  struct Tcase {
    int32_t command;
    int32_t to;
  };
  for (const Tcase& c : {Tcase{65, 0}, Tcase{65, 1}, Tcase{65, 2}, Tcase{65, 2}, Tcase{66, 1}, Tcase{66, 0},
                         Tcase{66, 0}}) {
    SCOPED_TRACE(c.to);
    Run(pane, c.command);
    EXPECT_EQ(list->currentRow(), c.to);
  }
  EXPECT_TRUE(pane.activated.empty());
  Tag_Activation_Settings().Open_Tags_On_Navigation = true;
  Run(pane, 65);
  ASSERT_EQ(pane.activated.size(), 1u);
  EXPECT_EQ(pane.activated[0], reinterpret_cast<TScript_Cell>(static_cast<QWidget*>(list)));
  list->setCurrentRow(2);
  Run(pane, 65);
  EXPECT_EQ(pane.activated.size(), 1u);
}

}  // namespace
