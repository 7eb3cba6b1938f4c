#pragma once
// What a commentary pane shows where its work has no entry for the reference: a published
// (read-only) commentary shows a message in place of the text, a writable study-note work the
// study-note placeholder with its buttons. The placeholder is made by the study-note part of the
// program, which registers its maker at start.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace display {
class TFake_Iterator;
}
namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

// The placeholder text source for the pane, the work's full name and the level word.
using TStudy_Note_Placeholder_Maker = std::function<std::unique_ptr<display::TFake_Iterator>(
    app_script::TVLDR_Control* pane, const std::string& work_name, const std::string& word)>;
// Registers the maker (an empty function takes it back); answers the one registered before.
TStudy_Note_Placeholder_Maker Set_Study_Note_Placeholder_Maker(TStudy_Note_Placeholder_Maker maker);

class ENo_Study_Note_Placeholder : public std::logic_error {
 public:
  ENo_Study_Note_Placeholder() : std::logic_error("No study-note placeholder is registered") {}
};

// The message a read-only commentary shows: for a verse pane (DK_Commentary_Verse) message 248
// ("$1 has no data for $2", the work's full name and the reference text), for a chapter or book
// pane message 247 with the level word.
std::string Missing_Entry_Message(const std::string& work_name, const std::string& reference,
                                  const std::string& word, uint8_t kind);

// Shows the missing-entry text in the pane for the reference text, the level word ("Book",
// "Chapter" or "Verse") and the pane's kind: the Bibles linked to the pane go to the reference's
// first verse; the content drops its text and shows the message (a read-only work) or the
// placeholder (a writable one; raises ENo_Study_Note_Placeholder when no maker is registered);
// the caption becomes the approximate marker and the reference text; navigation by key goes off,
// the editing commands on only for a writable work; the pane's work list is rebuilt with its own
// work in it.
void Show_Missing_Entry(const std::string& reference, const std::string& word, uint8_t kind,
                        app_script::TVLDR_Control* pane);

}  // namespace app_panes
