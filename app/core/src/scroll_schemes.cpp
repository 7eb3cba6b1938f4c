// The scrolling options of the preferences: each scheme is a set of entries of the editors'
// indirect-command table, naming the editor command that each scroll key runs (45 to 50 the
// editor's own scroll commands, negative numbers the program's indirect commands).
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "app_core/indirect_commands.h"
#include "app_core/preferences.h"

namespace app_core {

namespace {

using TScheme = std::initializer_list<std::pair<int32_t, int32_t>>;  // entry, command

constexpr TScheme kBible_Large_Page = {{0, 48}, {1, -160}, {2, 47}, {3, -159}};
constexpr TScheme kBible_Large_Chapter = {{0, -160}, {1, 48}, {2, -159}, {3, 47}};
constexpr TScheme kBible_Small_Line = {{4, 46}, {5, -169}, {6, 45}, {7, -170}, {16, 50}, {17, 49}};
constexpr TScheme kBible_Small_Paragraph = {{4, 50}, {5, 46}, {6, 49}, {7, 45}, {16, -169}, {17, -170}};
constexpr TScheme kBible_Small_Verse = {{4, -169}, {5, 50}, {6, -170}, {7, 49}, {16, 46}, {17, 45}};
constexpr TScheme kArticle_Large_Page = {{8, 48}, {9, 50}, {10, 47}, {11, 49}};
constexpr TScheme kArticle_Large_Paragraph = {{8, 50}, {9, 48}, {10, 49}, {11, 47}};
constexpr TScheme kArticle_Small_Line = {{12, 46}, {13, 50}, {14, 45}, {15, 49}};
constexpr TScheme kArticle_Small_Paragraph = {{12, 50}, {13, 46}, {14, 49}, {15, 45}};

void write(TScheme scheme) {
  for (const auto& [entry, command] : scheme) Set_Indirect_Command(entry, command);
}

// One of the three Bible small-scroll flags: setting it rewrites the entries and clears the
// other two, clearing it only clears it, and its own value changes nothing.
void set_small_flag(bool& flag, bool on, TScheme scheme, bool& other1, bool& other2) {
  if (flag == on) return;
  flag = on;
  if (!on) return;
  write(scheme);
  other1 = other2 = false;
}

}  // namespace

void TPreferences::Set_Scrolling_Bible_Large_Page(bool by_page) {
  bible_large_page_ = by_page;
  write(by_page ? kBible_Large_Page : kBible_Large_Chapter);
}

void TPreferences::Set_Scrolling_Bible_Small_Line(bool on) {
  set_small_flag(bible_small_line_, on, kBible_Small_Line, bible_small_paragraph_, bible_small_verse_);
}

void TPreferences::Set_Scrolling_Bible_Small_Paragraph(bool on) {
  set_small_flag(bible_small_paragraph_, on, kBible_Small_Paragraph, bible_small_line_, bible_small_verse_);
}

void TPreferences::Set_Scrolling_Bible_Small_Verse(bool on) {
  set_small_flag(bible_small_verse_, on, kBible_Small_Verse, bible_small_line_, bible_small_paragraph_);
}

void TPreferences::Set_Scrolling_Article_Large_Page(bool by_page) {
  article_large_page_ = by_page;
  write(by_page ? kArticle_Large_Page : kArticle_Large_Paragraph);
}

void TPreferences::Set_Scrolling_Article_Small_Line(bool by_line) {
  article_small_line_ = by_line;
  write(by_line ? kArticle_Small_Line : kArticle_Small_Paragraph);
}

}  // namespace app_core
