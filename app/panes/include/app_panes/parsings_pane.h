#pragma once
// The parsings pane: shows the grammatical description of a word (its parsing lines) through a
// parsings iterator, each term a link to the syntax-notes work that explains it. Its template,
// "Parsings Pane", is the category -55 (base code 27000).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_script/execute_script.h"

namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr int32_t PARSINGS_BASE_CODE = 27000;
inline constexpr int32_t PARSINGS_CATEGORY = -55;
inline constexpr int32_t PARSINGS_HELP_CONTEXT = 26900;

// Makes the pane a parsings pane over its work: script name "Parsings Pane", data kind DK_Book,
// the category of its parent pane when it has none, its command 33 bound to the template's code
// 27033, then an editor whose source is a parsings iterator holding the lines (taken from the
// caller) and the program's key translator.
void Setup_Parsings_Pane(app_script::TVLDR_Control* pane, std::vector<std::string> lines);

// Where a parsings pane opens when the request names no pane: a new window for the work, answering
// its content pane (nullptr when no window opens). The shell registers it; without one nothing
// opens.
using TParsings_Window_Opener = std::function<app_script::TVLDR_Control*(int32_t work)>;
void Set_Parsings_Window_Opener(TParsings_Window_Opener opener);

// Opens the parsings of the record (nullptr: no work). A work below 0 writes "Parsings file is
// missing or not specified" to the log's error category and opens nothing. The pane is the
// record's target, else the content pane of a new window for the work; its category is the
// record's (the first category compatible with DK_Encyclopedia without a record); it takes the
// text and the lines and is set up as above. A newly opened pane gets the keyboard focus.
// Answers the pane, nullptr when none opened.
app_script::TVLDR_Control* Open_Parsings_Pane(app_script::TScript_Open_Record* record);

// The template's executor: 3 nothing; 7 opens (the cell holds the open record or 0); 33 the pane's
// own handling of command 33, then global command 68 for the pane; 500 to 32767 an invalid
// script, any other number an unimplemented one.
class TParsings_Pane_Executor final : public app_script::TScript_Executor {
 public:
  void Execute(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

// Registers the executor for the template's category (and takes it back).
void Start_Parsings_Pane();
void Finish_Parsings_Pane();

}  // namespace app_panes
