// The help pane's history: links followed and Back, as rows of steps and the place on view after
// each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_panes/help_history.h"
#include "foundation/data_kinds.h"

namespace {

std::string place(const app_panes::THelp_History& entry) {
  return std::to_string(entry.History_Work) + "/" + std::to_string(entry.History_Kind) + "/" +
         std::to_string(entry.History_Key);
}

TEST(HelpHistory, TwoLinksAndBackTwiceReturnToTheOpeningTopic) {
  using foundation::DK_Help;
  const Ttag link{TAG_HELP, 1, 0, 0};
  const Ttag other{TAG_WORDS, 0, 0, 0};
  app_panes::THelp_History_List history;
  history.Open(5, DK_Help, 19);
  struct Tstep {
    const char* what;
    char action;  // 'L' a help link, 'O' a selection elsewhere, 'B' Back
    int32_t key;  // the key a link resolves to
    bool went_back;
    std::string shown;
    bool back_enabled;
  } steps[] = {
      {"the opening topic", '-', 0, false, "5/15/19", false},
      {"a link", 'L', 40, false, "5/15/40", true},
      {"a second link", 'L', 41, false, "5/15/41", true},
      {"back", 'B', 0, true, "5/15/40", true},
      {"back to the opening topic", 'B', 0, true, "5/15/19", false},
      {"back with one entry changes nothing", 'B', 0, false, "5/15/19", false},
      {"a selection on no link holds work 2, key 2", 'O', 0, false, "2/15/2", true},
  };
  for (const Tstep& s : steps) {
    SCOPED_TRACE(s.what);
    bool went_back = false;
    if (s.action == 'L') history.Follow(link, 7, true, 5, DK_Help, s.key);
    if (s.action == 'O') history.Follow(other, 0, false, -1, 0, -1);
    if (s.action == 'B') went_back = history.Back();
    EXPECT_EQ(went_back, s.went_back);
    EXPECT_EQ(place(history.Newest()), s.shown);
    EXPECT_EQ(history.Can_Go_Back(), s.back_enabled);
  }
  // The tag that led to an entry is kept with it; the first entry has none.
  history.Back();
  EXPECT_EQ(history.Newest().History_Tag.type, TAG_INVALID);
  history.Follow(link, 7, true, 5, DK_Help, 40);
  EXPECT_EQ(history.Newest().History_Tag.type, TAG_HELP);
  EXPECT_EQ(history.Newest().History_Tag_Data, 7);
}

}  // namespace
