// Tab captions: the reference cut to the limit (tags kept and not counted, "..." after the cut)
// and the kind groups of the "$4" code.
#include <string>

#include "app_core/preferences.h"
#include "app_shell/document_window.h"
#include "app_shell/tab_caption.h"
#include "gtest/gtest.h"
#include "pane_test_support.h"

namespace {

TEST(TabCaption, ReferencesAreCutToTheLimit) {
  struct Case {
    const char* reference;
    int32_t limit;
    const char* caption;
  };
  const Case cases[] = {
      {"Romans 8:28", 6, "Roma..."},  // eleven counted characters: four kept
      {"Rom 8", 6, "Rom 8"},          // exactly five: kept whole
      {"Rom 82", 6, "Rom ..."},       // six: one dropped, so the fifth goes too
      {"", 6, ""},
      {"<font face=\"VLDR Greek\">agaph</font>", 6, "<font face=\"VLDR Greek\">agaph</font>"},  // tags not counted
      {"<font face=\"VLDR Greek\">agaphtos</font>", 6, "<font face=\"VLDR Greek\">agap</font>..."},  // the closing tag survives
      {"<b>ab</b>cdefgh", 6, "<b>ab</b>cd..."},
      {"ab<i>cdefgh", 3, "a<i>..."},  // the tag after the last kept character stays
      {"abc<unclosed", 3, "a<unclosed..."},  // "<" without ">" reaches the end as a tag
      {"abcdef", 1, ""},  // a limit of 1 keeps nothing, and nothing is added
      {"John 3:16", 35, "John 3:16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " / " + std::to_string(c.limit));
    EXPECT_EQ(app_shell::Shorten_Tab_Reference(c.reference, c.limit), c.caption);
  }
}

TEST(TabCaption, KindGroups) {
  struct Case {
    int32_t kind;
    const char* group;
  };
  const Case cases[] = {
      {3, "Bible"},       {32, "Bible"},  {5, "Book"},   {6, "Commentary"}, {9, "Commentary"},
      {11, "Topic"},      {21, "Media"},  {24, "Media"}, {27, "Media"},     {30, "Media"},
      {31, "Media"},      {0, "Greek/Hebrew"}, {10, "Greek/Hebrew"}, {25, "Greek/Hebrew"}, {34, "Greek/Hebrew"},
  };
  for (const Case& c : cases) EXPECT_EQ(app_shell::Tab_Kind_Group(c.kind), c.group) << c.kind;
}

// Captions of panes in a document window through the format "$1$2 ($3) $4": the concordance and
// Englishman's kinds name themselves, a pane beside another shown in its parent is "Multi", a pane of
// no kind reads its window's content pane, and the reference is cut to the limit given or to
// "UI\Tab Max Characters" + 5.
class TabCaptionPanes : public pane_test::Panes {
 protected:
  TabCaptionPanes() {
    format_before = app_core::Preferences().UI_Tab_Text_Format;
    app_core::Preferences().UI_Tab_Text_Format = "$1$2 ($3) $4";
  }
  ~TabCaptionPanes() override { app_core::Preferences().UI_Tab_Text_Format = format_before; }
  std::string format_before;
};

TEST_F(TabCaptionPanes, CaptionsOfPanes) {
  app_shell::TVLDR_Window window(nullptr, -1);
  app_script::TVLDR_Control& content = *window.Document_Content();
  auto* first = content.Add_Child_Pane(-1, false, false);
  auto* lone_parent = content.Add_Child_Pane(-1, false, false);
  auto* lone = lone_parent->Add_Child_Pane(-1, false, false);
  // Beside lone a pane put away, as a Bible window's hidden study-note pane.
  lone_parent->Add_Child_Pane(-1, false, false)->hide();
  const int32_t long_limit = app_core::Preferences().UI_Tab_Max_Characters + 5;
  const std::string long_text(size_t(long_limit + 3), 'x');

  struct Case {
    const char* what;
    app_script::TVLDR_Control* pane;
    uint8_t content_kind;
    std::string content_reference;
    uint8_t kind;
    std::string reference;
    int32_t limit;
    std::string caption;
  };
  const Case cases[] = {
      {"the concordance names itself", &content, 34, "love", 34, "love", -1, "love (Concordance) Greek/Hebrew"},
      {"Englishman's, cut to 6", lone, 0, "", 12, "agapetos", 6, "agap... (Englishman's) Greek/Hebrew"},
      {"Englishman's, cut to the preference", lone, 0, "", 12, long_text, -1,
       std::string(size_t(long_limit - 2), 'x') + "... (Englishman's) Greek/Hebrew"},
      {"a Bible pane without a work", lone, 0, "", 3, "John 3:16", -1, " () Bible"},
      {"one of two panes is Multi", first, 0, "", 5, "", -1, " (Multi) Book"},
      {"a hidden pane beside it makes no Multi", lone, 0, "", 5, "", -1, " () Book"},
      {"no kind: the content pane's record", lone, 6, "", 0, "", -1, " () Commentary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content.Data_Kind = c.content_kind;
    content.Reference_Text = c.content_reference;
    c.pane->Data_Kind = c.kind;
    c.pane->Reference_Text = c.reference;
    EXPECT_EQ(app_shell::Tab_Caption_Text(c.pane, c.limit), c.caption);
  }
  EXPECT_EQ(app_shell::Tab_Caption_Text(nullptr, -1), "");
  EXPECT_EQ(app_shell::Tab_Caption_Text(&window, -1), "");
}

}  // namespace
