// The popup list's copies over a list of entries: the list of references, every entry's block,
// and the highlighted reference, read back from the program's clipboard record; an entry that is
// no verse range is reported and nothing is copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_core/clipboard_copy.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/preferences.h"
#include "app_panes/popup_list.h"
#include "engine_api/creator.h"
#include "pane_test_support.h"
#include "testsupport/engine_env.h"

namespace {

using app_panes::TPopup_List_Entry;

class PopupList : public pane_test::Panes {
 protected:
  PopupList() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    append = app_core::Preferences().Clipboard_Append;
    message = app_core::Preferences().Clipboard_Message;
    app_core::Preferences().Clipboard_Append = false;
    app_core::Preferences().Clipboard_Message = false;
    app_core::Clear_Copy_State();
  }
  ~PopupList() override {
    app_core::Preferences().Clipboard_Append = append;
    app_core::Preferences().Clipboard_Message = message;
    app_core::Clear_Copy_State();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  static std::vector<TPopup_List_Entry> entries(const std::vector<std::string>& texts) {
    std::vector<TPopup_List_Entry> list;
    for (const std::string& text : texts) list.push_back({text, -1, 0, -1});
    return list;
  }
  Tengine_test_environment env;
  bool append = false, message = false;
  pane_test::Trecorded_boxes boxes;
};

TEST_F(PopupList, CopyListEndsEveryReferenceWithCrLfInAllThreeForms) {
  app_panes::Popup_List_Copy_List(entries({"John 3:3", "John 3:7", "1 Peter 1:23"}));
  EXPECT_EQ(app_core::Last_Clipboard_Text(), "John 3:3\r\nJohn 3:7\r\n1 Peter 1:23\r\n");
  EXPECT_EQ(app_core::Last_Copy_Program_Text(), "John 3:3\r\nJohn 3:7\r\n1 Peter 1:23\r\n");
  EXPECT_NE(app_core::Last_Copy_RTF().find("1 Peter 1:23"), std::string::npos);
}

TEST_F(PopupList, CopyAllFollowsEveryBlockWithAnEmptyLine) {
  // Entries that are no Bible references go in as they are.
  app_panes::Popup_List_Copy_All(entries({"Regeneration", "New Birth"}));
  EXPECT_EQ(app_core::Last_Clipboard_Text(), "Regeneration\r\n\r\nNew Birth\r\n\r\n");
  EXPECT_EQ(app_core::Last_Copy_Program_Text(), "RegenerationNew Birth");
}

TEST_F(PopupList, CopyReferenceOfAnEntryThatIsNoVerseRangeIsReportedAndCopiesNothing) {
  struct Tcase {
    const char* what;
    int32_t index;
    std::string reported;
  } cases[] = {
      {"the highlighted entry", 1, "New Birth is not a valid verse or verse range"},
      {"none highlighted: the first", -1, "Regeneration is not a valid verse or verse range"},
      {"an index past the list: the first", 7, "Regeneration is not a valid verse or verse range"},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.shown.clear();
    log.lines.clear();
    app_panes::Popup_List_Copy_Reference(entries({"Regeneration", "New Birth"}), c.index);
    EXPECT_TRUE(app_core::Last_Clipboard_Text().empty());
    bool reported = false;
    for (const std::string& line : boxes.shown) reported |= line.find(c.reported) != std::string::npos;
    for (const std::string& line : log.lines) reported |= line.find(c.reported) != std::string::npos;
    EXPECT_TRUE(reported);
  }
  // An empty list copies and reports nothing.
  boxes.shown.clear();
  app_panes::Popup_List_Copy_Reference({}, 0);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(PopupListStep, PastTheEndsTheParentIsToldToGoOn) {
  struct Tcase {
    bool next;
    int32_t index, count;
    bool info_shown;
    int32_t activate, notify;
  } cases[] = {
      {true, 0, 3, false, 1, -1},   // next inside the list: the next entry
      {true, 2, 3, false, -1, 1},   // past the last: the parent goes forward
      {true, 2, 3, true, 2, -1},    // on the last with the panel shown: the entry again
      {true, 1, 3, true, 1, -1},    // the panel shown keeps the index
      {false, 2, 3, false, 1, -1},  // previous inside the list
      {false, 0, 3, false, -1, 0},  // before the first: the parent goes backward
      {false, 0, 3, true, 0, -1},
      {true, -1, 0, false, -1, 1},  // an empty list: straight to the parent
  };
  for (const Tcase& c : cases) {
    const app_panes::TPopup_List_Step step = app_panes::Popup_List_Step(c.next, c.index, c.count, c.info_shown);
    EXPECT_EQ(step.Activate_Index, c.activate) << c.next << " " << c.index << " " << c.info_shown;
    EXPECT_EQ(step.Parent_Notification, c.notify) << c.next << " " << c.index << " " << c.info_shown;
  }
}

}  // namespace
