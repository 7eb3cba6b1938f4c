#pragma once
// The lexicon pane and window: the "Strongs Enhanced Pane" (category -51, base code 25000) shows
// the article of one Strong's number of a lexicon (data kind 17), steps to the number before and
// after it, copies, shows the definition of a Strong's-number tag of its text and searches the
// Bibles for its number; the "Strongs Enhanced" window (category -50, base code 24500) holds such a
// pane on the left and a combination pane of the default Bible on the right, behind a splitter.
//
// They live with the dialogs because the number dialog (command 76, and an open without a key) and
// the number search are here.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "app_display/debug_iterator.h"
#include "app_script/execute_script.h"
#include "app_script/script_control.h"

class QWidget;

namespace display {
class TVLDR_Splitter;
}
namespace app_script {
class TVLDR_Control;
}

namespace app_dialogs {

class TStrongs_Number_Dialog;

inline constexpr int32_t STRONGS_PANE_BASE_CODE = 25000;
inline constexpr int32_t STRONGS_WINDOW_BASE_CODE = 24500;
inline constexpr int32_t STRONGS_PANE_HELP_CONTEXT = 20201;
inline constexpr int32_t STRONGS_WINDOW_HELP_CONTEXT = 20200;
inline constexpr int32_t STRONGS_ENHANCED_WINDOW_KIND = 11;
// The pane's own commands (reached as (-1, 25000 + n)).
inline constexpr int32_t STRONGS_COPY = 157, STRONGS_COPY_PARAGRAPH = 158, STRONGS_COPY_ARTICLE = 159,
                         STRONGS_SHOW_DEFINITION = 162, STRONGS_CONCORDANCE = 163;

// The window's parts, in the order the window holds them.
class TStrongs_Window_Data final : public app_script::TPane_Data {
 public:
  QPointer<display::TVLDR_Splitter> Splitter;
  QPointer<app_script::TVLDR_Control> Lexicon_Pane;
  QPointer<QWidget> Lexicon_Content;
  QPointer<QWidget> Bible_Content;
};
TStrongs_Window_Data* Strongs_Window_Data(app_script::TVLDR_Control* window);

// The pane's debugger (its answer to Script_Create_Debugger, handed out in the command's cell as a
// display::TDebug_Iterator* that the asker releases): two top entries, each an empty listing.
class TStrongs_Enhanced_Outline_Iterator final : public display::TOutline_Iterator {
 public:
  TStrongs_Enhanced_Outline_Iterator() = default;
  int32_t Count() override { return 2; }
  // A new empty listing for entry 0 or 1; beyond them the outline's refusal.
  display::TDebug_Iterator* Child(int32_t index) override;

 protected:
  ~TStrongs_Enhanced_Outline_Iterator() override = default;
};

// Whether the lexicon holds an article for the key; where it does not, the pane shows the plain
// text of Missing_Article_Text in its place.
bool Lexicon_Has_Article(int32_t work, int32_t key);

// The pane builder over the pane's work and the key (negative: the pane's reference text).
void Build_Strongs_Pane(app_script::TVLDR_Control* pane, int32_t key);
// Shows the number of the pane's reference text (or, when it names none, the content's key).
void Set_Strongs_Reference(app_script::TVLDR_Control* pane);
// Moves the pane one number on (step +1) or back (-1); beyond the ends "Invalid Strongs number"
// as an application error.
void Step_Strongs_Number(app_script::TVLDR_Control* pane, int32_t step);
// Enables the previous and next reference commands by whether a number lies before and after.
void Update_Strongs_Steps(app_script::TVLDR_Control* pane);
// Command 163: the hits of the pane's number in the Strong's text of its testament, shown in a
// new KJV window with its search pane; with "Hide search" the Englishman's window instead.
void Strongs_Concordance_Search(app_script::TVLDR_Control* pane);

// The number dialog set up for a pane's lexicon: the Lexicon category's works with the work
// chosen (the list disabled with one work), the testament fixed when the work holds only one.
void Prepare_Strongs_Dialog(TStrongs_Number_Dialog& dialog, int32_t work, bool show_works);
// What the dialog answers: true with the chosen work and the number text ("OT:n"/"NT:n") on OK.
using TStrongs_Number_Asker = std::function<bool(int32_t& work, std::string& text, bool show_works)>;
// The dialog by default; tests answer for the user.
void Set_Strongs_Number_Asker(TStrongs_Number_Asker asker);
bool Ask_Strongs_Number(int32_t& work, std::string& text, bool show_works);

// Script_Open of the pane and of the window; the pane (the window pane) opened, nullptr when none.
app_script::TVLDR_Control* Open_Strongs_Pane(app_script::TScript_Open_Record* record);
app_script::TVLDR_Control* Open_Strongs_Window(app_script::TScript_Open_Record* record);

// Makes the two executors those of their categories (and takes them back).
void Start_Strongs_Templates();
void Finish_Strongs_Templates();

}  // namespace app_dialogs
