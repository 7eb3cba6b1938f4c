#pragma once
// The interlinear pane and window. The "Interlinear Pane" (category -5, base code 2000) shows a
// Bible verse by verse and word by word through the interlinear iterator, with the lines its
// options choose under each word; it moves by verse and by word (the Hebrew of the Old Testament
// right to left, with its toggle), shows the lexicon's article of a word's Strong's number,
// starts the Englishman's search and prints the verses shown. The "Interlinear Window"
// (category -4, base code 1500) holds the pane under a one-verse header of the KJV and, in the
// classic arrangement, a combination pane beside them behind a splitter.
//
// The same pane and window show the program's "Strong's Greek/Hebrew Dictionary (by verse)": the
// installed interlinear in the Strong's dictionary layout, one line per word (its Strong's number
// with the lines the "Strongs" options choose), under a one-verse KJV header with a short caption.
//
// The pane's own commands are the global commands 2000 + n (n below); the window's 1500 + n.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app_dialogs/interlinear_options.h"
#include "app_panes/pane_template.h"
#include "app_script/execute_script.h"
#include "app_script/script_control.h"

namespace display {
class TInterlinear_Iterator;
class TVLDR_Splitter;
}  // namespace display
namespace app_script {
class TVLDR_Control;
}

namespace app_dialogs {

class TPreferences_Dialog;

inline constexpr int32_t INTERLINEAR_PANE_BASE_CODE = 2000;
inline constexpr int32_t INTERLINEAR_WINDOW_BASE_CODE = 1500;
inline constexpr int32_t INTERLINEAR_WINDOW_KIND = 7;
inline constexpr int32_t INTERLINEAR_PANE_HELP_CONTEXT = 1800;
inline constexpr int32_t INTERLINEAR_WINDOW_HELP_CONTEXT = 1900;
// The pane's commands.
inline constexpr int32_t INTERLINEAR_OPTIONS = 156, INTERLINEAR_TOGGLE_HEBREW = 157, INTERLINEAR_TOGGLE_NESTLE = 158,
                         INTERLINEAR_TOGGLE_9999 = 160, INTERLINEAR_PREVIOUS_WORD = 161,
                         INTERLINEAR_NEXT_WORD = 162, INTERLINEAR_SHOW_STRONGS = 164,
                         INTERLINEAR_NEW_REFERENCE = 165, INTERLINEAR_ENGLISHMANS = 166;
// The verse keys the Nestle text omits.
inline constexpr int32_t NESTLE_OMITTED_KEYS[] = {25688, 27777};

class TInterlinear_Pane_Data final : public app_script::TPane_Data {
 public:
  std::unique_ptr<TInterlinear_Options> Options;
  int32_t Last_Nestle_Notice = -1;
  bool Textus_Only = false;
  bool Greek_Available = false;
  bool Strongs_Lines = false;
  std::shared_ptr<display::TInterlinear_Iterator> Iterator;
  // The first and last verse of the interlinear, whatever part of it the content reads (the
  // Strong's dictionary layout reads one verse at a time).
  uint32_t First_Verse = 0;
  uint32_t Last_Verse = 0;
  // The key the builder is to show (-1: the pane's reference text).
  int32_t Pending_Key = -1;
  // Opened for the Strong's dictionary by verse: the builder gives the pane the options of the
  // Strong's dictionary layout (one line per word).
  bool Dictionary = false;
};
TInterlinear_Pane_Data* Interlinear_Pane_Data(app_script::TVLDR_Control* pane);

class TInterlinear_Window_Data final : public app_script::TPane_Data {
 public:
  QPointer<app_script::TVLDR_Control> Bible_Pane;
  QPointer<app_script::TVLDR_Control> Interlinear_Pane;
  QPointer<app_script::TVLDR_Control> KJV_Pane;
  QPointer<display::TVLDR_Splitter> Splitter;
  int32_t Key = -1;
  // The window shows the Strong's dictionary by verse.
  bool Dictionary = false;
};
TInterlinear_Window_Data* Interlinear_Window_Data(app_script::TVLDR_Control* window);

// The pane's parts (each as its command or step describes; see the .cpp).
void Build_Interlinear_Pane(app_script::TVLDR_Control* pane);
void Set_Interlinear_Reference(app_script::TVLDR_Control* pane);
void Step_Interlinear_Verse(app_script::TVLDR_Control* pane, bool forward);
// Moves the highlight to the next (previous) word that carries a Strong's number; false when
// there is none.
bool Step_Interlinear_Word(app_script::TVLDR_Control* pane, bool forward);
void Update_Word_Navigation(app_script::TVLDR_Control* pane);
void Show_Interlinear_Definition(app_script::TVLDR_Control* pane);
// Command 156: the options shown modally; the content follows unless cancelled.
void Interlinear_Options_Dialog(app_script::TVLDR_Control* pane);
// Commands 157, 160: the switch flipped, the content refreshed, the command's check mark set.
void Toggle_Interlinear_Switch(app_script::TVLDR_Control* pane, int32_t command);
// The text of the highlighted word's Strong's number ("G3056"); "" when none is highlighted.
std::string Highlighted_Strongs_Text(app_script::TVLDR_Control* pane);
// Commands 87 and 88: the verse shown (or the selection's verses) rendered with two line ends and
// the work's source line, printed under the work's title. The pages printed.
int32_t Print_Interlinear_Verses(app_script::TVLDR_Control* pane, bool selection);

// The two global option pages of the preferences dialog, "Interlinear" and "Strongs" (the
// latter without the original-text line), loaded from their stored values.
void Load_Interlinear_Options(TPreferences_Dialog& dialog);

// What the verse dialog of an open without a key, and of command 165, answers: true with the
// verse text on OK. Tests answer for the user; nullptr: the "Verse Reference" dialog.
using TInterlinear_Verse_Asker = std::function<bool(std::string& text)>;
void Set_Interlinear_Verse_Asker(TInterlinear_Verse_Asker asker);

// Whether the work is the program's Strong's dictionary by verse (the interlinear view's catalogue
// entry): opening it opens the installed interlinear in the Strong's dictionary layout.
bool Is_Strongs_Dictionary_Work(int32_t work);

app_script::TVLDR_Control* Open_Interlinear_Pane(app_script::TScript_Open_Record* record);
app_script::TVLDR_Control* Open_Interlinear_Window(app_script::TScript_Open_Record* record);

class TInterlinear_Pane_Template final : public app_panes::TPane_Template {
 public:
  TInterlinear_Pane_Template();

 protected:
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* pane) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

class TInterlinear_Window_Template final : public app_panes::TPane_Template {
 public:
  TInterlinear_Window_Template();

 protected:
  bool Register(app_script::TScript_Cell& main_form) override;
  bool Build(app_script::TScript_Control* window) override;
  bool Handle(int32_t number, app_script::TScript_Control* control, app_script::TScript_Cell& data) override;
};

void Start_Interlinear_Templates();
void Finish_Interlinear_Templates();

}  // namespace app_dialogs
