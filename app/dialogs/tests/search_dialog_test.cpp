// The "Search Criteria" dialog in this process over the shipped KJV and the fixture Bible
// "Fixture Genesis": the status line and OK as the user types, the range checks, the phrase
// history, a locked pane search, the pages shown for the installed works, the fixed work names,
// and a search run from the dialog against the engine probe's answer for the same query.
#include <gtest/gtest.h>

#include <QApplication>

#include <sstream>

#include "app_core/search_hit_list.h"
#include "app_core/work_choice.h"
#include "app_dialogs/search_criteria.h"
#include "search_fixture.h"

namespace {

using namespace search_test;
using namespace foundation;

TEST_F(Search_Dialog, StatusLineAndOkFollowTheCriteria) {
  TSearch_Dialog& dialog = bible_page(kjv);
  app_dialogs::TBible_Search& form = bible_form(dialog);
  dialog.show();
  const std::string genesis = book_item(form.Bible_StartBookCombo, 0);
  const std::string exodus = book_item(form.Bible_StartBookCombo, 1);
  const std::string john = book_item(form.Bible_StartBookCombo, 42);
  struct {
    const char* what;
    int32_t work;
    std::string phrase, start, end;  // "" leaves a book box as it is
    std::string status;
    bool ok;
  } cases[] = {
      {"an empty phrase", kjv, "", "", "", "Enter search expression", false},
      {"a phrase over the whole Bible", kjv, "born again", "", "", "", true},
      {"a start book after the end book", kjv, "born again", john, genesis, "\"" + john + "-" + genesis + "\" is not a valid book range", false},
      {"a start book that is no book", kjv, "born again", "Hezekiah", genesis, "\"Hezekiah\" is not a valid book name", false},
      {"the range again in order", kjv, "born again", genesis, john, "", true},
      {"one book the fixture Bible has", fxg, "beginning", genesis, genesis, "", true},
      {"one book the fixture Bible lacks", fxg, "beginning", exodus, exodus, "Fixture Genesis does not have text in \"" + exodus + "\"", false},
      {"two books the fixture Bible lacks", fxg, "beginning", exodus, john, "Fixture Genesis does not have text in \"" + exodus + "-" + john + "\"", false},
      {"then the phrase emptied", fxg, "", "", "", "Enter search expression", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (form.Work != c.work) {
      dialog.Set_Work(c.work);
      form.Changed();
    }
    if (!c.start.empty()) type(form.Bible_StartBookCombo, c.start);
    if (!c.end.empty()) type(form.Bible_EndBookCombo, c.end);
    type(form.Bible_PhraseCombo, c.phrase);
    EXPECT_EQ(dialog.Search_Status(), c.status);
    EXPECT_EQ(dialog.Search_OK->isEnabled(), c.ok);
  }
  // Typing a book switched the range to Custom Range.
  EXPECT_EQ(form.Range(), app_dialogs::TBible_Search::Custom_Range);
  canon_test::Canon_Test::Picture(dialog, "search_dialog_status");
}

TEST_F(Search_Dialog, RangeChoicesFillTheBookBoxes) {
  TSearch_Dialog& dialog = bible_page(kjv);
  app_dialogs::TBible_Search& form = bible_form(dialog);
  const int last = form.Bible_StartBookCombo->count() - 1;
  ASSERT_EQ(last, 65);
  struct {
    int32_t range;
    int first, end;
  } cases[] = {{app_dialogs::TBible_Search::Old_Testament, 0, 38},
               {app_dialogs::TBible_Search::New_Testament, 39, 65},
               {app_dialogs::TBible_Search::Whole_Bible, 0, 65}};
  for (const auto& c : cases) {
    QTest::mouseClick(form.range_buttons->button(c.range), Qt::LeftButton);
    EXPECT_EQ(form.Start_Book(), book_item(form.Bible_StartBookCombo, c.first)) << c.range;
    EXPECT_EQ(form.End_Book(), book_item(form.Bible_EndBookCombo, c.end)) << c.range;
  }
}

TEST_F(Search_Dialog, OkKeepsTheHistoryOfPhrases) {
  TSearch_Dialog& dialog = bible_page(kjv);
  QComboBox* phrase = bible_form(dialog).Bible_PhraseCombo;
  auto search = [&](const std::string& text) {
    dialog.show();
    type(phrase, text);
    ASSERT_TRUE(dialog.Search_OK->isEnabled()) << text;
    QTest::mouseClick(dialog.Search_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), app_shell::mrOk);
  };
  search("born again");
  EXPECT_EQ(dialog.Query, "\"born again\"");
  search("grace AND faith");
  EXPECT_EQ(dialog.Query, "\"grace\" AND \"faith\"");
  search("Born Again");
  ASSERT_EQ(phrase->count(), 2);
  EXPECT_EQ(phrase->itemText(0).toStdString(), "Born Again");
  EXPECT_EQ(phrase->itemText(1).toStdString(), "grace AND faith");
  for (int i = 1; i <= 18; ++i) search("phrase " + std::to_string(i));
  ASSERT_EQ(phrase->count(), 20);
  EXPECT_EQ(phrase->itemText(19).toStdString(), "grace AND faith");
  search("phrase 19");  // the 21st distinct phrase
  ASSERT_EQ(phrase->count(), 20);
  EXPECT_EQ(phrase->itemText(0).toStdString(), "phrase 19");
  EXPECT_EQ(phrase->itemText(19).toStdString(), "Born Again");
  // Shown again, the latest phrase is selected.
  dialog.show();
  EXPECT_EQ(phrase->currentText().toStdString(), "phrase 19");
  dialog.hide();
}

// Keys typed as soon as the dialog shows, before the program's idle pass could move the focus,
// go to the phrase box: the blank in "born again" never presses a button of the dialog.
TEST_F(Search_Dialog, ThePhraseBoxHasTheKeysAsSoonAsTheDialogShows) {
  TSearch_Dialog& dialog = bible_page(kjv);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  QTest::keyClicks(focused, "born again");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(bible_form(dialog).Phrase_Text(), "born again");
  dialog.hide();
}

// Ctrl+Tab and Ctrl+Shift+Tab typed where the reader's keys arrive step through the pages that
// show, round the end, never onto a hidden page (the Books page after the Bibles' here).
TEST_F(Search_Dialog, CtrlTabStepsThroughTheShownPagesOnly) {
  TSearch_Dialog& dialog = bible_page(kjv);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  const auto ctrl_tab = [](bool forward) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                    forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
  };
  struct {
    const char* what;
    std::vector<int> also_shown;  // pages shown beside the Bibles' (0)
    bool forward;
    int from, to;
  } cases[] = {
      {"the only page shown stays", {}, true, 0, 0},
      {"backwards, the only page stays", {}, false, 0, 0},
      {"over the hidden Books page to Commentaries", {2}, true, 0, 2},
      {"from the last shown page round to the first", {2}, true, 2, 0},
      {"backwards round the start to the last shown page", {2, 6}, false, 0, 6},
      {"backwards over hidden pages", {2, 6}, false, 6, 2},
  };
  QTabWidget& pages = *dialog.SearchPageControl;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int page = 1; page < TSearch_Dialog::PAGE_COUNT; ++page) pages.setTabVisible(page, false);
    for (int page : c.also_shown) pages.setTabVisible(page, true);
    pages.setCurrentIndex(c.from);
    bible_form(dialog).Phrase_Control()->setFocus();
    if (c.from != 0) pages.widget(c.from)->setFocus();
    ctrl_tab(c.forward);
    EXPECT_EQ(pages.currentIndex(), c.to);
    EXPECT_TRUE(dialog.Tab_Visible(pages.currentIndex()));
  }
  for (int page = 1; page < TSearch_Dialog::PAGE_COUNT; ++page) pages.setTabVisible(page, false);
  pages.setCurrentIndex(0);
  dialog.hide();
}

TEST_F(Search_Dialog, ALockedPaneSearchShowsOnlyItsWork) {
  struct {
    bool lock;
    int items;
    bool enabled;
  } cases[] = {{true, 1, false}, {false, 2, true}};
  for (const auto& c : cases) {
    static bool locked_seen;
    static int items_seen;
    static bool enabled_seen;
    static int visible_tabs;
    app_dialogs::Set_Search_Dialog_Shower([](TSearch_Dialog& dialog) {
      QComboBox* works = bible_form(dialog).Bible_DomainCombo;
      locked_seen = bible_form(dialog).Locked;
      items_seen = works->count();
      enabled_seen = works->isEnabled();
      visible_tabs = 0;
      for (int page = 0; page < TSearch_Dialog::PAGE_COUNT; ++page) visible_tabs += dialog.Tab_Visible(page) ? 1 : 0;
      return int32_t(app_shell::mrCancel);
    });
    std::string work = "Fixture Genesis", phrase = "beginning", domain;
    EXPECT_THROW(app_dialogs::Show_Search_Dialog(app_core::Category_List().Find_Kind(DK_Bible), DK_Bible, work, phrase,
                                                 domain, c.lock),
                 app_dialogs::EAborted_Search_Dialog);
    app_dialogs::Set_Search_Dialog_Shower(nullptr);
    EXPECT_EQ(locked_seen, c.lock);
    EXPECT_EQ(items_seen, c.items) << c.lock;
    EXPECT_EQ(enabled_seen, c.enabled) << c.lock;
    EXPECT_EQ(visible_tabs, 1);
    TSearch_Dialog& dialog = app_dialogs::Search_Dialog();
    EXPECT_EQ(bible_form(dialog).Domain_Text(), "Fixture Genesis");
    EXPECT_EQ(bible_form(dialog).Phrase_Text(), "beginning");
  }
}

TEST_F(Search_Dialog, GlobalSearchShowsThePagesOfTheInstalledKinds) {
  TSearch_Dialog& dialog = app_dialogs::Search_Dialog();
  dialog.Show_All_Tabs(true);
  EXPECT_TRUE(app_dialogs::Search_Forms_Set_Up());
  std::vector<int> visible;
  for (int page = 0; page < TSearch_Dialog::PAGE_COUNT; ++page)
    if (dialog.Tab_Visible(page)) visible.push_back(page);
  // Only Bibles are installed, and with the KJV but neither Strong's-tagged text the Englishman's
  // page is hidden.
  EXPECT_EQ(visible, std::vector<int>{0});
  ASSERT_NE(dialog.Form(0), nullptr);
  EXPECT_EQ(dialog.Active_Kind(), DK_Bible);
  EXPECT_EQ(dialog.Active_Domain_Text(), app_core::Reference_Work_Name(app_core::Default_Bible()));
}

// The names by which the search looks works up, and what this installation answers for each.
TEST_F(Search_Dialog, FixedWorkNamesFindTheInstalledWorks) {
  struct {
    const char* name;
    int32_t work;
  } cases[] = {
      {"KJV", kjv}, {"Strong's", -1}, {"BHS (Strong's)", -1}, {"TR (Strong's)", -1}, {"King James Version", kjv},
  };
  for (const auto& c : cases) EXPECT_EQ(app_core::Find_Reference_Work(c.name), c.work) << c.name;
}

// With the KJV alone, none of the fixed names of its companions finds a work.
TEST_F(Search_Dialog, FixedNamesOfMissingWorksFindNothing) {
  for (const char* name : {"Strong's", "BHS (Strong's)", "TR (Strong's)", "Englishman's Concordance", "BHS (Mapping)",
                           "UBS (Mapping)", "NA27 (Interlinear)", ""})
    EXPECT_EQ(app_core::Find_Fixed_Work(name), -1) << name;
  EXPECT_EQ(app_core::Find_Fixed_Work("kjv"), kjv);
}

// The shipped works answer to the fixed names through the catalogue's names: the lexicons, the
// KJV's Strong's-number work and its word mapping stand in for the works named in the program.
TEST_F(Search_Dialog, FixedNamesFindTheShippedWorks) {
  install_shipped({"KJV_englishmans.KSR", "KJV_mapping.KSR", "StrongsGreek.KSR", "StrongsHebrew.KSR"});
  const int32_t numbers = app_core::Find_Reference_Work_By_Short_Name("KJVSTR");
  const int32_t mapping = app_core::Find_Reference_Work_By_Short_Name("KJVMAP");
  const int32_t greek = app_core::Find_Reference_Work_By_Short_Name("StrongsGreek");
  ASSERT_GE(numbers, 0);
  ASSERT_GE(mapping, 0);
  ASSERT_GE(greek, 0);
  struct {
    const char* name;
    int32_t work;
  } cases[] = {
      {"KJV", kjv},
      {"King James Version", kjv},
      {"Strong's", greek},
      {"BHS (Strong's)", numbers},
      {"TR (Strong's)", numbers},
      {"Englishman's Concordance", numbers},
      {"tr (strong's)", numbers},
      {"BHS (Mapping)", mapping},
      {"UBS (Mapping)", mapping},
      {"StrongsHebrew", app_core::Find_Reference_Work_By_Short_Name("StrongsHebrew")},
      {"NA27 (Interlinear)", -1},
      {"Fixture Genesis", fxg},
  };
  for (const auto& c : cases) EXPECT_EQ(app_core::Find_Fixed_Work(c.name), c.work) << c.name;

  // Both Strong's-tagged texts are there: the Englishman's page shows, with both testaments.
  TSearch_Dialog& dialog = app_dialogs::Search_Dialog();
  dialog.Show_All_Tabs(true);
  const int32_t page = TSearch_Dialog::Page_Of_Kind(DK_Englishmans);
  EXPECT_TRUE(dialog.Tab_Visible(page));
  auto* form = dynamic_cast<app_dialogs::TEnglishmans_Search*>(dialog.Form(page));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Old_Testament_Radio_Button->isEnabled());
  EXPECT_TRUE(form->New_Testament_Radio_Button->isEnabled());
}

// The query as Build_Query made it, with its own quotes and no second pair around it; a query
// without quotes (a Strong's number) is put in quotes.
TEST_F(Search_Dialog, StatusTextOfASearch) {
  struct {
    uint32_t count;
    const char* query;
    const char* text;
  } cases[] = {
      {0, "\"born again\"", "No matches in KJV for \"born again\""},
      {1, "\"born again\"", "1 match in KJV for \"born again\""},
      {3, "\"born again\"", "3 matches in KJV for \"born again\""},
      {32, "\"faith\" AND \"love\"", "32 matches in KJV for \"faith\" AND \"love\""},
      {2, "5485", "2 matches in KJV for \"5485\""},
  };
  for (const auto& c : cases) EXPECT_EQ(app_dialogs::Search_Matches_Text(kjv, c.count, c.query), c.text) << c.query;
}

// A search from the dialog finds what the engine probe finds for the same query.
TEST_F(Search_Dialog, SearchFromTheDialogMatchesTheEngineProbe) {
  int status = 0;
  const std::string expected =
      probe_run::Shell_Output("LARKMOOR_ROOT=" + build() + "/shipped_root " + build() + "/shipped/tests/engine_probe search KJV '\"born again\"'", status);
  ASSERT_EQ(status, 0);
  TSearch_Dialog& dialog = bible_page(kjv);
  type(bible_form(dialog).Bible_PhraseCombo, "born again");
  dialog.Search_OKClick();
  app_core::TSearch_Hit_List* hits = app_dialogs::Search_By_Classification(
      dialog.Active_Case_Sensitive(), dialog.Query, dialog.Active_Phrase_Text(), dialog.Active_Domain_Text(),
      dialog.Active_Start_Book(), dialog.Active_End_Book(), dialog.Active_Kind(), dialog.Search_Flags());
  ASSERT_NE(hits, nullptr);
  hits->Attach();
  std::ostringstream found;
  for (uint32_t i = 0; i < hits->Count(); ++i) found << hits->Hit_Text(i, 0) << "\n";
  found << hits->Count() << " hits\n";
  hits->Detach();
  EXPECT_EQ(found.str(), expected);
  EXPECT_TRUE(report.lines.empty());
}

TEST_F(Search_Dialog, ASearchOfAKindWithoutRunnerIsAnApplicationError) {
  EXPECT_EQ(app_dialogs::Search_By_Classification(false, "\"x\"", "x", "KJV", "", "", DK_Map, 1), nullptr);
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_NE(report.lines[0].find("Search on invalid classification"), std::string::npos) << report.lines[0];
}

}  // namespace
