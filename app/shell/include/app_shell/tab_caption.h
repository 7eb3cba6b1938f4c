#pragma once
// The caption of a tab of the tabbed arrangement: the preference "UI\Tab Text Format" (default
// "$1$2 ($3)") with $1 the editing prefix ("Editing " while the pane is being edited), $2 the
// pane's reference (shortened, in the work's display font for the pane's kind when it has one),
// $3 the work's name ("Multi" for a pane among several shown in its parent pane, "Concordance" and
// "Englishman's" for those kinds) and $4 the kind group ("Bible", "Book", "Commentary", "Topic",
// "Media" or "Greek/Hebrew").
#include <cstdint>
#include <string>

class QWidget;

namespace app_shell {

// The reference cut to the limit: a tag (from "<" to the next ">", or to the end without one) is
// always kept and not counted; of the other characters at most limit - 1 are kept. When some
// were dropped and some kept, the last kept one goes too (the tags after it stay) and "..." ends
// the text.
std::string Shorten_Tab_Reference(const std::string& reference, int32_t limit);

// The kind group of a data kind: 3 and 32 "Bible", 5 "Book", 6 to 9 "Commentary", 11 "Topic",
// 21 to 24, 27, 30 and 31 "Media", every other kind "Greek/Hebrew".
std::string Tab_Kind_Group(int32_t data_kind);

// The caption of a pane (a pane control; "" for nullptr or anything else). Max_Chars below 0
// takes the preference "UI\Tab Max Characters" + 5 as the limit.
std::string Tab_Caption_Text(QWidget* pane, int32_t max_chars);

}  // namespace app_shell
