// The list of search hits over the shipped KJV: its rows in one line and in columns, the hit
// words marked in the context, rendering only the rows shown, the accessors with and without a
// hit list, the row actions of the box, and the Strong's text cut at a whole number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cctype>
#include <memory>
#include <sstream>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/search_hit_list.h"
#include "app_dialogs/search_criteria.h"
#include "app_shell/search_control.h"
#include "app_shell/search_results.h"
#include "engine_api/creator.h"
#include "engine_refs/section_hits.h"
#include "search_fixture.h"

namespace {

using namespace search_test;
using namespace foundation;
using app_shell::TSearch_Box;
using app_shell::TSearch_Control;

class Search_List : public Search_Dialog {
 protected:
  app_core::TSearch_Hit_List* search(const std::string& phrase) {
    return app_dialogs::Search_By_Classification(false, app_dialogs::Build_Query(phrase), phrase, "King James Version",
                                                 Book(0), Book(65), DK_Bible, app_dialogs::SEARCH_FOOTNOTES);
  }
  static std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
};

TEST_F(Search_List, RowsListTheHitsTheProbeFinds) {
  int status = 0;
  const std::string expected = probe_run::Shell_Output(
      "LARKMOOR_ROOT=" + build() + "/shipped_root " + build() + "/shipped/tests/engine_probe search KJV '\"born again\"'", status);
  ASSERT_EQ(status, 0);
  TSearch_Box box;
  box.resize(600, 200);
  TSearch_Control& list = *box.Search_Control();
  list.Set_Search_Hit_List(search("born again"));
  std::ostringstream rows;
  for (int32_t i = 0; i < list.Count(); ++i) rows << list.Search_Hit_Text(i) << "\n";
  rows << list.Count() << " hits\n";
  EXPECT_EQ(rows.str(), expected);

  // In columns, the shown rows are rendered at idle with the hit words marked.
  list.Set_Search_Hit_Layout(true);
  box.show();
  QApplication::processEvents();
  list.Render_Pending_Rows();
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TSearch_Control::TRow_Cache* row = list.Row_Cache(i);
    ASSERT_NE(row, nullptr) << i;
    ASSERT_TRUE(row->Rendered) << i;
    std::string marked;
    for (const auto& [start, length] : row->Marks) marked += (marked.empty() ? "" : " ") + row->Context.substr(size_t(start), size_t(length));
    EXPECT_EQ(lower(marked), "born again") << row->Context;
    EXPECT_NE(lower(list.Search_Hit_Context_Text(i)).find("born again"), std::string::npos);
  }
  // Without the lexicon "Strong's" installed there is no Lexicon column.
  EXPECT_FALSE(list.Show_Lexicon());
  EXPECT_TRUE(box.Header()->isSectionHidden(2));
  canon_test::Canon_Test::Picture(box, "search_box_born_again");
}

// With the shipped Strong's works installed, each hit carries the Strong's number of its first
// word in a Lexicon column; once the lexicons are removed from the catalogue the column is gone.
TEST_F(Search_List, TheLexiconColumnFollowsTheInstalledLexicons) {
  install_shipped({"KJV_englishmans.KSR", "KJV_mapping.KSR", "StrongsGreek.KSR", "StrongsHebrew.KSR"});
  app_core::TSearch_Hit_List* hits = search("born again");
  ASSERT_NE(hits, nullptr);
  hits->Attach();  // kept over both boxes
  {
    TSearch_Box box;
    box.resize(700, 200);
    TSearch_Control& list = *box.Search_Control();
    list.Set_Search_Hit_Layout(true);
    list.Set_Search_Hit_List(hits);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Show_Lexicon());
    box.show();
    QApplication::processEvents();
    list.Render_Pending_Rows();
    EXPECT_FALSE(box.Header()->isSectionHidden(2));
    // The number of the hit's first word, "born". In John 3 "be born" carries G1080. In 1 Peter
    // 1:23 the KJV's Strong's tagging gives "Being born" no number and "again" G313, so the first
    // word has none. Beside it, the numbers of every code of the hit, one entry per run, asked of
    // the engine as the list asks it: the hit's words map to their own numbers, none shifted to a
    // neighbour ("Being" before, "not" G3756 after). The hit's last code is the one that closes
    // its last word: a code between words counts for the word after it.
    const int32_t kjv_work = app_core::Find_Fixed_Work("KJV");
    const uint32_t ids[3] = {
        uint32_t(app_core::Engine_Work_Id(kjv_work)),
        uint32_t(app_core::Engine_Work_Id(app_core::Find_Fixed_Work("TR (Strong's)"))),
        uint32_t(app_core::Engine_Work_Id(app_core::Find_Fixed_Work("UBS (Mapping)")))};
    const auto numbers_of_hit = [&](int32_t index) {
      std::unique_ptr<Tsection_hit_base> hit(hits->Get_Hit(uint32_t(index)));
      std::string runs, last = "?";
      for (uint32_t offset = hit->first(); offset < hit->last(); ++offset) {
        char buffer[256] = "";
        app_core::Get_Engine().get_strongs(buffer, ids[0], ids[1], ids[2], false, hit->key(), offset, false);
        const std::string numbers = *buffer ? buffer : "-";
        if (numbers != last) runs += (runs.empty() ? "" : " | ") + numbers;
        last = numbers;
      }
      return runs;
    };
    struct {
      const char* reference;
      const char* strongs;
      const char* hit_numbers;
    } cases[] = {{"John 3:3", "1080", "1080 | 509"}, {"John 3:7", "1080", "1080 | 509"}, {"1 Peter 1:23", "", "- | 313"}};
    for (int32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(cases[i].reference);
      EXPECT_EQ(list.Search_Hit_Text(i), cases[i].reference);
      ASSERT_NE(list.Row_Cache(i), nullptr);
      EXPECT_EQ(list.Row_Cache(i)->Strongs, cases[i].strongs);
      EXPECT_EQ(list.Search_Hit_Strongs_Text(i, true), std::string("NT:") + cases[i].strongs);
      EXPECT_EQ(numbers_of_hit(i), cases[i].hit_numbers);
    }
    EXPECT_GT(list.Lexicon_Width(), 0);
    canon_test::Canon_Test::Picture(box, "search_box_strongs");
  }
  // Removed from the catalogue as the work removal does it: excluded from the listed works.
  for (const char* lexicon : {"StrongsGreek", "StrongsHebrew"})
    app_core::Reference_Work_List().Get_Item(app_core::Find_Reference_Work_By_Short_Name(lexicon))->Set_Excluded(true);
  TSearch_Box box;
  TSearch_Control& list = *box.Search_Control();
  list.Set_Search_Hit_Layout(true);
  list.Set_Search_Hit_List(hits);
  EXPECT_FALSE(list.Show_Lexicon());
  EXPECT_TRUE(box.Header()->isSectionHidden(2));
  list.Set_Search_Hit_List(nullptr);
  hits->Detach();
}

TEST_F(Search_List, OnlyTheRowsShownAreRendered) {
  TSearch_Box box;
  box.resize(600, 160);
  TSearch_Control& list = *box.Search_Control();
  list.Set_Search_Hit_Layout(true);
  list.Set_Search_Hit_List(search("the"));
  ASSERT_GT(list.Count(), 1000);
  box.show();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_GT(list.Render_Count(), 0);
  EXPECT_LE(list.Render_Count(), list.Page() + 1);
  // Scrolling one page on renders the next page's rows only.
  const int32_t before = list.Render_Count();
  list.Set_TopIndex(list.Page());
  QApplication::processEvents();
  list.Render_Pending_Rows();
  EXPECT_LE(list.Render_Count() - before, list.Page() + 1);
  canon_test::Canon_Test::Picture(box, "search_box_the");
}

TEST_F(Search_List, AccessorsOfTheHits) {
  TSearch_Control list;
  // Without a hit list.
  EXPECT_EQ(list.Search_Hit_Key(0), -1);
  EXPECT_EQ(list.Search_Hit_Section(0), -1);
  EXPECT_EQ(list.Search_Hit_Reference_Work(0), -1);
  EXPECT_EQ(list.Search_Hit_Key_Kind(0), 0);
  EXPECT_EQ(list.Search_Hit_Text(0), "");
  EXPECT_EQ(list.Search_Hit_Context_Text(-1), "");
  EXPECT_EQ(list.Search_Hit_Strongs_Text(0, true), "");
  EXPECT_EQ(list.Hit_Reference_Text(0), "*Error*");
  EXPECT_EQ(list.Search_Hit_Offset(0), -1);

  app_core::TSearch_Hit_List* hits = search("born again");
  list.Set_Search_Hit_List(hits);
  ASSERT_EQ(list.Count(), 3);
  std::unique_ptr<Tsection_hit_base> first(hits->Get_Hit(0));
  EXPECT_EQ(list.Search_Hit_Key(0), int32_t(first->key()));
  EXPECT_EQ(list.Search_Hit_Section(0), int32_t(first->section()) + 1);
  EXPECT_EQ(list.Search_Hit_Reference_Work(0), kjv);
  EXPECT_EQ(list.Search_Hit_Key_Kind(0), DK_Bible);
  // At or past the count: the list's work and kind, no key.
  EXPECT_EQ(list.Search_Hit_Reference_Work(3), kjv);
  EXPECT_EQ(list.Search_Hit_Key_Kind(3), DK_Bible);
  EXPECT_EQ(list.Search_Hit_Key(3), -1);
  // No row selected.
  EXPECT_EQ(list.Search_Hit_Key(), -1);
  list.SetItemIndex(1);
  EXPECT_EQ(list.Search_Hit_Text(), list.Search_Hit_Text(1));
  // The KJV's Strong's numbers need an interlinear work of the testament, which is not installed.
  EXPECT_EQ(list.Search_Hit_Strongs_Text(0, true), "");
  // A new list leaves no row of the old one.
  list.Set_Search_Hit_List(nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Hit_List(), nullptr);
}

TEST_F(Search_List, RowActionsReachTheParent) {
  TSearch_Box box;
  box.resize(400, 120);
  TSearch_Control& list = *box.Search_Control();
  list.Set_Search_Hit_List(search("born again"));
  std::vector<int32_t> commands;
  int escapes = 0;
  box.On_Child_Command = [&](int32_t code) { commands.push_back(code); };
  box.On_Escape = [&] { ++escapes; };
  box.show();
  QApplication::processEvents();
  const QPoint first_row(20, list.ItemHeight() / 2);
  QTest::mouseClick(&list, Qt::LeftButton, {}, first_row);
  QTest::mouseDClick(&list, Qt::LeftButton, {}, first_row);
  QTest::keyClick(&list, Qt::Key_Return);
  QTest::mouseClick(&list, Qt::RightButton, {}, first_row);
  QTest::keyClick(&list, Qt::Key_Escape);
  ASSERT_GE(commands.size(), 4u);
  EXPECT_EQ(commands.front(), TSearch_Box::CLICK);
  EXPECT_NE(std::find(commands.begin(), commands.end(), TSearch_Box::OPEN), commands.end());
  EXPECT_EQ(std::count(commands.begin(), commands.end(), TSearch_Box::OPEN), 2);
  EXPECT_EQ(commands.back(), TSearch_Box::MENU);
  EXPECT_EQ(escapes, 1);
  EXPECT_EQ(list.ItemIndex(), 0);
}

TEST(Strongs_Text, ALongListIsCutAtAWholeNumber) {
  struct {
    const char* text;
    size_t room;
    const char* fitted;
  } cases[] = {
      {"NT:1080 NT:509", 100, "NT:1080 NT:509"},
      {"1080 509 2532 1537", 12, "1080 509..."},
      {"1080 509 2532 1537", 18, "1080 509 2532 1537"},
      {"12345678901234", 10, "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(app_shell::Fit_Strongs_Text(c.text, c.room), c.fitted) << c.text;
}

}  // namespace

namespace {

TEST_F(Search_List, CopyListGivesOneLinePerHit) {
  TSearch_Control list;
  list.Set_Search_Hit_List(search("born again"));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(app_shell::Copy_List_Text(list), "John 3:3\r\nJohn 3:7\r\n1 Peter 1:23\r\n");
}

TEST(Strongs_Menu, OneItemPerNumberWithThePrefix) {
  dialog_test::Application();
  struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"NT:1080 509", {"NT:1080", "NT:509"}},
      {"OT:7225", {"OT:7225"}},
      {"NT:", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(app_shell::Strongs_Menu_Captions(c.text), c.items) << c.text;
  // The handler's menu carries the same items; a new offer replaces the menu.
  app_shell::TShow_Strongs_Menu_Handler handler;
  QMenu* first = handler.Offer(nullptr, "NT:1080 509", false);
  ASSERT_EQ(first->actions().size(), 2);
  EXPECT_EQ(first->actions()[0]->text().toStdString(), "NT:1080");
  EXPECT_EQ(first->actions()[1]->text().toStdString(), "NT:509");
  QMenu* second = handler.Offer(nullptr, "OT:7225", false);
  EXPECT_NE(first, second);
  EXPECT_EQ(handler.Menu(), second);
  EXPECT_EQ(second->actions().size(), 1);
}

}  // namespace
