#pragma once
// The commands of the bookshelf categories, global numbers 277 to 497 as the categories draw them:
// each category's open number opens its first work (or, from its speed button with
// "Button dropdowns" on, a menu of its works, the Bibles excepted), its cross-reference and
// Pathmark numbers show the menu of its works that have something on, or refer to, the current
// pane's reference, and its fourth number opens its first work directly. A number that no
// category holds is reported as an unimplemented command of "Specials".
//
// The choice of works (Select_Candidates) serves the menus and the navigation panel's outlines:
// the category's list is walked in order, folders becoming levels that are kept only when they
// get items; entries without a work, or whose work is hidden or gone, are left out. Within a
// level, items of one work whose caption is the work's full name are told apart by their kind
// (" (Commentary Verse)" on each). With the collapse preference a cross-reference or Pathmark
// level holding just one commentary item (in the tabbed interface also an encyclopedia item) is
// that item, under the level's caption.
#include <QPoint>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_script/execute_script.h"

class QMenu;
class QObject;
class QWidget;

namespace app_shell {

// Modes of the choice: the open list, the cross-reference list, the Pathmark list.
enum : int32_t { RW_MODE_OPEN = 1, RW_MODE_CROSS_REFERENCE = 2, RW_MODE_PATHMARK = 3 };
inline constexpr int32_t SCRIPT_OPEN_PATHMARK_TEXT = 216, SCRIPT_OPEN_PATHMARK = 235,
                         SCRIPT_OPEN_CROSS_REFERENCE = 243;

struct TRW_Candidate {
  std::string Caption;
  int32_t Work = -1;
  uint8_t Kind = 0;
  int32_t Script_Class = 0;
  // The command the item runs; -1 for a level.
  int32_t Command = -1;
  std::vector<TRW_Candidate> Children;
};

struct TRW_Choice_Options {
  bool Collapse = false;
  bool Tabbed = true;
};

// Whether the entry's work has something for the cross-reference or Pathmark mode.
using TRW_Qualifier = std::function<bool(const app_core::TCategory_Entry& entry)>;

// The works of the category's list for the mode; an invalid mode raises std::invalid_argument
// "Invalid parameter passed to Create_Xref_Outline".
std::vector<TRW_Candidate> Select_Candidates(const app_core::TCategory& category, int32_t mode,
                                             const TRW_Qualifier& qualifies, const TRW_Choice_Options& options);

// The menu of the candidates (mode 1 adds "Download new material" and "Reorganize existing
// material..."), each item running its command; the caller owns the menu. An invalid mode raises
// "Invalid parameter passed to Popup_RW_Menu".
QMenu* Build_RW_Menu(int32_t category, int32_t mode, const std::vector<TRW_Candidate>& candidates);

// The category commands, carried out from their numbers.
void Open_Category(int32_t category, QObject* sender);
void Open_Category_First_Entry(int32_t category);
void Category_Popup(int32_t category, int32_t mode, QObject* sender);
// Carries out the number (277 to 497); false when no category holds it.
bool Run_Category_Number(int32_t number, app_script::TScript_Cell data);

// Registers the numbers 277 to 497 with the global commands; Remove takes them back.
void Install_Bookshelf_Commands();
void Remove_Bookshelf_Commands();

// What the last category command showed or ran, for the log and the run tests: "menu N items",
// "open WORK", ...
const std::string& Last_Category_Action();

}  // namespace app_shell
