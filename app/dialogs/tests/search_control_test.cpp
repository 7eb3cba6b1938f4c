// The list of search hits over the shipped KJV: its rows in one line and in columns, the hit
// words marked in the context, rendering only the rows shown, the accessors with and without a
// hit list, the row actions of the box, and the Strong's text cut at a whole number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/preferences.h"
#include "app_core/search_hit_list.h"
#include "app_display/render_interface.h"
#include "charsets/charsets.h"
#include "foundation_ui/shared_handles.h"
#include "app_dialogs/search_criteria.h"
#include "app_shell/search_control.h"
#include "app_shell/search_results.h"
#include "engine_api/creator.h"
#include "engine_refs/section_hits.h"
#include "search_fixture.h"
#include "testsupport/settings_work.h"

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

// What a row's display holds, read back through a render interface: its text as the reader sees
// it (each run decoded through the byte layout of the font it is drawn in) and the fonts used.
class TShown_Text final : public display::TRender_Interface {
 public:
  std::string Text;
  std::set<std::string> Fonts;
  void Set_Font(foundation::TXFont* font) override {
    if (!font) return;
    font->Attach();
    font_ = font->Font().name();
    Fonts.insert(font_);
    font->Detach();
  }
  TUEC add_text(char* text, uint32_t length) override {
    const charsets::Tcharset set = font_ == "VLDR Greek"    ? charsets::Tcharset::vldr_greek
                                   : font_ == "VLDR Hebrew" ? charsets::Tcharset::vldr_hebrew
                                                            : charsets::Tcharset::windows_1252;
    Text += charsets::to_utf8(set, std::string_view(text, length));
    return {0, 0};
  }

 private:
  std::string font_;
};

TShown_Text shown_text(display::TDisplay& display) {
  TShown_Text shown;
  display.Render(&shown, 0, display.Paragraph_End_Marker(display.Paragraph_Count() - 1), false, true);
  return shown;
}

std::string pictures(const std::string& name) {
  const std::string folder = build() + "/tests/search_rows";
  std::filesystem::create_directories(folder);
  return "search_rows/" + name;
}

// Greek letters in the text: the Greek and Coptic block and Greek Extended.
bool has_greek(const std::string& utf8) {
  for (const char32_t c : charsets::utf8_to_u32(utf8))
    if ((c >= 0x391 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF)) return true;
  return false;
}

// A search of the Strong's Greek lexicon's definitions: each row's context is drawn with the
// lexicon's own styles, its Greek words in the Greek font, so that the row shows Greek letters
// where the stored bytes are Latin letters.
TEST_F(Search_List, LexiconRowsShowTheirGreekInTheLexiconsFont) {
  // The styles' work with the text types of the original languages, as the program's settings
  // work has them.
  ASSERT_NE(install_memory_settings_work(), uint32_t(NO_REFERENCE_WORK));
  install_shipped({"StrongsGreek.KSR"});
  const int32_t lexicon = app_core::Find_Reference_Work_By_Short_Name("StrongsGreek");
  ASSERT_GE(lexicon, 0);
  TSearch_Box box;
  box.resize(900, 260);
  TSearch_Control& list = *box.Search_Control();
  list.Set_Search_Hit_Layout(true);
  list.Set_Search_Hit_List(app_dialogs::Search_By_Classification(
      false, app_dialogs::Build_Query("love"), "love", app_core::Reference_Work_Name(lexicon), "", "", DK_Lexicon, 0));
  ASSERT_GT(list.Count(), 3);
  box.show();
  QApplication::processEvents();
  list.Render_Pending_Rows();
  box.grab();
  QApplication::processEvents();  // the rows take the height of the work's lines
  list.Render_Pending_Rows();
  canon_test::Canon_Test::Picture(box, pictures("lexicon_love"));
  int32_t greek_rows = 0;
  for (int32_t i = 0; i <= std::min(list.Count() - 1, list.Page() - 1); ++i) {
    SCOPED_TRACE(list.Search_Hit_Text(i));
    const TSearch_Control::TRow_Cache* row = list.Row_Cache(i);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->Display, nullptr);
    const TShown_Text shown = shown_text(*row->Display);
    EXPECT_NE(lower(shown.Text).find("love"), std::string::npos) << shown.Text;
    if (has_greek(shown.Text)) {
      ++greek_rows;
      EXPECT_TRUE(shown.Fonts.count("VLDR Greek")) << shown.Text;
    }
    // The line shown is the one that holds the hit.
    EXPECT_GE(row->Hit_Position, 0);
    EXPECT_EQ(row->Display->Top_Paragraph(), row->Display->Paragraph_With_Position(row->Hit_Position));
    EXPECT_EQ(row->Display->Top_Line(), row->Display->Line_Of(row->Hit_Position));
  }
  EXPECT_GT(greek_rows, 0);
}

// A Bible search's rows with the two preferences of the list on and off: the continuation markers
// stand in columns of their own beside the context where the verse goes on before and after the
// line of the hit; the verse numbers come in front of the verse's text.
TEST_F(Search_List, ContinuationMarkersAndVerseNumbersFollowThePreferences) {
  struct {
    const char* what;
    bool markers, verses;
  } cases[] = {
      {"neither", false, false},
      {"markers", true, false},
      {"verses", false, true},
      {"both", true, true},
  };
  app_core::TPreferences& preferences = app_core::Preferences();
  const bool kept_markers = preferences.Search_Show_Continuation_Markers;
  const bool kept_verses = preferences.Include_Verses_In_Search_Results;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    preferences.Search_Show_Continuation_Markers = c.markers;
    preferences.Include_Verses_In_Search_Results = c.verses;
    TSearch_Box box;
    box.resize(420, 120);
    TSearch_Control& list = *box.Search_Control();
    list.Set_Search_Hit_Layout(true);
    list.Set_Search_Hit_List(search("born again"));
    ASSERT_EQ(list.Count(), 3);
    box.show();
    QApplication::processEvents();
    list.Render_Pending_Rows();
    box.grab();
    QApplication::processEvents();  // the rows take the height of the work's lines
    const QImage picture = box.grab().toImage();
    canon_test::Canon_Test::Picture(box, pictures(std::string("born_again_") + c.what));
    const TSearch_Control::TRow_Cache* row = list.Row_Cache(0);  // John 3:3
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->Display, nullptr);
    // "Jesus answered and said unto him, Verily, verily, I say unto thee, Except a man be born
    // again, he cannot see the kingdom of God." is wider than the context: it goes on both ways.
    EXPECT_TRUE(row->More_Before);
    EXPECT_TRUE(row->More_After);
    const std::string text = row->Display->Plain_Text();
    EXPECT_EQ(text.rfind(c.verses ? "3" : "Jesus", 0), 0u) << text;
    // The marker columns: as wide as a marker with the preference, else none; what is painted in
    // the left one is the marker's dark pixels.
    const int32_t marker = list.Marker_Column_Width();
    EXPECT_EQ(marker > 0, c.markers);
    const QPoint origin = list.mapTo(&box, QPoint(list.Get_Reference_Column_Width(), 0));
    int32_t dark = 0;
    for (int32_t x = origin.x() + 1; x < origin.x() + std::max(marker, 8); ++x)
      for (int32_t y = origin.y(); y < origin.y() + list.ItemHeight(); ++y)
        if (qGray(picture.pixel(x, y)) < 200) ++dark;
    if (c.markers)
      EXPECT_GT(dark, 0);
    else
      EXPECT_EQ(row->Display->Left(), list.Get_Reference_Column_Width());
  }
  preferences.Search_Show_Continuation_Markers = kept_markers;
  preferences.Include_Verses_In_Search_Results = kept_verses;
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

namespace {

// A Bible search's rows in columns: the hit stands in the middle of its row, with the words before
// it on its left, whatever the width of the list, and below the line shown the row is blank (no
// part of the next line shows).
TEST_F(Search_List, EachRowCentresItsHitAndShowsOneLine) {
  for (const int width : {420, 520, 640, 760}) {
    TSearch_Box box;
    box.resize(width, 200);
    TSearch_Control& list = *box.Search_Control();
    list.Set_Search_Hit_Layout(true);
    list.Set_Search_Hit_List(search("begotten"));
    ASSERT_GT(list.Count(), 3);
    box.show();
    QApplication::processEvents();
    // Rows taller than the work's lines, as the list's own font makes them in the program.
    list.Set_ItemHeight(list.ItemHeight() + 9);
    for (const char* verse : {"Hosea 5:7", "1 John 5:18", "Revelation 1:5"}) {
      SCOPED_TRACE(std::string(verse) + " in a list " + std::to_string(width) + " wide");
      int32_t index = -1;
      for (int32_t i = 0; i < list.Count() && index < 0; ++i)
        if (list.Search_Hit_Text(i) == verse) index = i;
      ASSERT_GE(index, 0);
      list.Set_TopIndex(index);
      QApplication::processEvents();
      list.Render_Pending_Rows();
      box.grab();
      QApplication::processEvents();  // the rows take the height of the work's lines
      const QImage picture = box.grab().toImage();
      const TSearch_Control::TRow_Cache* row = list.Row_Cache(index);
      ASSERT_NE(row, nullptr);
      ASSERT_NE(row->Display, nullptr);
      display::TDisplay& shown = *row->Display;
      ASSERT_GE(row->Hit_Position, 0);
      const int32_t paragraph = shown.Paragraph_With_Position(row->Hit_Position);
      const int32_t line = shown.Line_Of(row->Hit_Position);
      EXPECT_EQ(shown.Top_Paragraph(), paragraph);
      EXPECT_EQ(shown.Top_Line(), line);
      // The hit begins in the second quarter of the line: words before it fill up to half of it.
      const int32_t x = shown.Line_X(paragraph, line, display::TDisplay::Position_Offset(row->Hit_Position));
      EXPECT_GT(x, shown.Width() / 4) << shown.Plain_Text();
      EXPECT_LE(x, shown.Width() / 2) << shown.Plain_Text();
      // Below the line shown, the context column of the row is blank.
      const int32_t line_height = shown.Line_Height(paragraph, line);
      const QPoint origin = list.mapTo(&box, QPoint(shown.Left(), 0));
      const int32_t row_top = origin.y() + (index - list.TopIndex()) * list.ItemHeight();
      ASSERT_LT(line_height + 4, list.ItemHeight()) << "the rows leave no room below the line";
      int32_t dark = 0;
      for (int32_t y = row_top + line_height; y < row_top + list.ItemHeight(); ++y)
        for (int32_t xx = origin.x(); xx < origin.x() + shown.Width(); ++xx)
          if (qGray(picture.pixel(xx, y)) < 200) ++dark;
      EXPECT_EQ(dark, 0);
      if (index == list.TopIndex() && std::string(verse) == "Hosea 5:7")
        canon_test::Canon_Test::Picture(box, pictures("begotten_" + std::to_string(width)));
    }
  }
}

}  // namespace
