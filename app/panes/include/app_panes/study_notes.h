#pragma once
// Study notes in commentary panes: opening a note for editing (Script_Edit_Text), the new-note menu
// (Script_Create_New_Key), the new-note dialog that creates a note and reloading a note being
// edited (Script_Reload_RSK). The commentary pane's executor hands those commands here
// (Handle_Study_Note_Command).
//
// A note is made in the pane's work (the user's writable notes work) through the application
// core and the engine: the work compiles, for the note's kind and key, the source
// NEW_NOTE_SOURCE_START + range text + NEW_NOTE_SOURCE_END. The engine's key compile writes the
// note through its durable write before it returns. A note the work refuses leaves nothing
// behind: a verse-range key added for it is deleted again and the pane goes back to its work.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_script/script_control.h"

class QMenu;

namespace app_script {
class TVLDR_Control;
}

namespace app_panes {

inline constexpr const char* NEW_NOTE_SOURCE_START = "<PARAGRAPH:Chapter Title><BEGIN_AUTOTAG_DISABLE>";
inline constexpr const char* NEW_NOTE_SOURCE_END = "<END_AUTOTAG_DISABLE>\r\n<PARAGRAPH:Normal>";

// The commentary pane's commands that this unit answers.
enum : int32_t {
  STUDY_NOTE_RELOAD = 97,
  STUDY_NOTE_CREATE_NEW_KEY = 139,
  STUDY_NOTE_EDIT_TEXT = 140,
};

// The editing commands of a note (auto-tag to spelling, topic, link): sent to the pane they run on
// it through the program's note commands, as the menus and tools run them on the current pane.
inline constexpr int32_t STUDY_NOTE_EDIT_COMMANDS[] = {114, 115, 116, 117, 118, 119, 120, 124, 125, 128, 129,
                                                       130, 131, 132, 133, 134, 136, 137, 138, 141, 142};

// Whether the pane's content shows plain text (a placeholder or a message) rather than a note.
bool Shows_Plain_Text(app_script::TVLDR_Control& pane);

// Script_Edit_Text: the pane's reference text becomes its note range text and the content's key
// its note key; over plain text the new-note dialog runs, otherwise editing of the shown note
// begins with the caret at the saved caret. Answers whether a note is being edited.
bool Edit_Study_Note(app_script::TVLDR_Control& pane);

// ---- The new-note dialog ----
// What the "Verse Reference" dialog is asked and answers for a new note.
struct TNew_Note_Request {
  // 0 a book, 1 a chapter, 2 a verse range.
  int32_t Note_Range_Flag = 2;
  // The short names offered in the work box, and the one selected (in and out).
  std::vector<std::string> Work_Names;
  int32_t Selected = 0;
  // "New Note Reference Work": the work box enabled and its panel shown.
  bool Work_Box_Enabled = false;
  // In: the pane's note range text; out: the confirmed range.
  std::string Range_Text;
};
// The dialog that asks (the window layer registers it); false when not confirmed. Running the
// new-note dialog without one raises ENo_New_Note_Chooser.
using TNew_Note_Chooser = std::function<bool(TNew_Note_Request& request)>;
void Set_New_Note_Chooser(TNew_Note_Chooser chooser);
class ENo_New_Note_Chooser : public std::logic_error {
 public:
  ENo_New_Note_Chooser() : std::logic_error("No new-note dialog is registered") {}
};

// The new-note dialog for the pane: the range and work asked; the pane switches to the work;
// the note's kind and key follow from the range (a whole book, a whole chapter, else a verse
// range of the work, added to it when missing); a note that does not exist yet is created with
// its heading; the pane's reference text becomes the range and editing of the note begins.
// False when the dialog is cancelled or the work refuses the note (then nothing of the note is
// left and the pane is back on its former work).
bool Run_New_Note_Dialog(app_script::TVLDR_Control& pane);

// ---- The new-note menu ----
// One handler for the program: the popup menu of the writable commentary works of the pane's
// category tree (sub-lists first, in order), each item captioned with the work's full name.
class TNew_Study_Note_Menu_Handler : public QObject {
 public:
  explicit TNew_Study_Note_Menu_Handler(QObject* owner);
  ~TNew_Study_Note_Menu_Handler() override;

  // Script_Create_New_Key: the menu made anew for the pane and popped up at the mouse cursor.
  void Show_For(app_script::TVLDR_Control& pane);
  // An item chosen (its caption, "&" allowed): the pane switches to that work with its reference
  // text and key as the note's; the new-note dialog runs; cancelled, the pane goes back to its
  // former work; otherwise Script_Set_Reference_Work, editing begun when it is not yet, and the
  // caption becomes the note range text.
  void Choose(const std::string& caption);

  QMenu* Popup_Menu() const { return popup_menu_.get(); }
  app_script::TVLDR_Control* Pane() const;

 private:
  std::unique_ptr<QMenu> popup_menu_;
  QPointer<QWidget> pane_;
};
// The program's handler (made on first use, owned by the application).
TNew_Study_Note_Menu_Handler& New_Study_Note_Menu_Handler();
// The full names the menu lists for the pane, in its order.
std::vector<std::string> New_Study_Note_Work_Names(app_script::TVLDR_Control& pane);

// Commands 97, 139 and 140 of a commentary pane; false for any other number. 97 lets the built-in
// handler run first, then reloads the note being edited when the record names it.
bool Handle_Study_Note_Command(int32_t number, app_script::TVLDR_Control& pane, app_script::TScript_Cell& cell);

}  // namespace app_panes
