// Tab captions: the reference cut to the limit (tags kept and not counted, "..." after the cut)
// and the kind groups of the "$4" code.
#include <string>

#include "app_shell/tab_caption.h"
#include "gtest/gtest.h"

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

}  // namespace
