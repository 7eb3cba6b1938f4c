// A pane shows keys in its popup panel: the panel's content follows the key, another target gets
// content of its own, a subordinate pane hands the request to its parent pane, and the pane's
// own key reaches the panel through Script_Set_Reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data_kinds.h"
#include "pane_test_support.h"

namespace {

using namespace app_script;
using namespace foundation;

class PanePopupDisplay : public pane_test::Panes {
 protected:
  int32_t Contents_Built() const {
    int32_t count = 0;
    for (const std::string& line : builders.heard) count += line.rfind("popup content", 0) == 0 ? 1 : 0;
    return count;
  }
};

TEST_F(PanePopupDisplay, ThePopupContentFollowsTheTargetAndANewTargetGetsNewContent) {
  TVLDR_Control pane;
  pane.resize(400, 300);
  pane.Data_Kind = DK_Bible;
  struct Tcase {
    const char* what;
    int32_t target;
    int32_t position;
    int32_t built;  // content built so far
  };
  const std::vector<Tcase> cases = {
      {"shown with the footnote flag: the panel and its content are made", 12, -1, 1},
      {"a negative position moves the same content", 14, -1, 1},
      {"a new target with a position builds content", 20, 0, 2},
      {"the same target and work again keeps it", 20, 0, 2},
      {"another target again builds", 21, 3, 3},
  };
  TVLDR_Control* first = nullptr;
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TVLDR_Control* content = pane.Show_In_Popup_Panel(c.target, DK_Bible, true, c.position);
    ASSERT_NE(content, nullptr);
    if (!first) first = content;
    EXPECT_TRUE(pane.Popup_Panel()->isVisibleTo(&pane));
    EXPECT_EQ(content, pane.Popup_Content());
    EXPECT_EQ(content->Pane_Key(), c.target);
    EXPECT_EQ(Contents_Built(), c.built);
  }
  EXPECT_NE(first, pane.Popup_Content());
  // A negative target counts as none: the content stays where it is.
  pane.Show_In_Popup_Panel(-1, DK_Bible, false, -1);
  EXPECT_EQ(pane.Popup_Content()->Pane_Key(), 21);
  // The pane's own key goes to the panel when the pane is set to its reference.
  pane.Stored_Key = 40;
  pane.Send_Command(23);
  EXPECT_EQ(pane.Popup_Content()->Pane_Key(), 40);
}

TEST_F(PanePopupDisplay, ASubordinatePaneHandsAllButFootnotesToItsParent) {
  TVLDR_Control parent;
  parent.resize(400, 300);
  parent.Show_Popup_Panel(true);
  TVLDR_Control* child = parent.Add_Blank_Child(false, false);
  child->Set_Subordinate(true);
  TVLDR_Control* content = child->Show_In_Popup_Panel(30, DK_Bible, false, -1);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content, parent.Popup_Content());
  EXPECT_EQ(content->Pane_Key(), 30);
  // A footnote stays with the subordinate pane: new content over the popup content's work.
  const int32_t built = int32_t(builders.heard.size());
  TVLDR_Control* footnote = child->Show_In_Popup_Panel(31, DK_Footnote, false, 0);
  ASSERT_NE(footnote, nullptr);
  EXPECT_NE(footnote, content);
  EXPECT_EQ(footnote->Pane_Key(), 31);
  EXPECT_GT(int32_t(builders.heard.size()), built);
}

}  // namespace
