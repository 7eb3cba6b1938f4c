#pragma once
// The way the toolbar reference boxes open the "Verse Reference" dialog, which belongs to the
// dialogs layer above this one: that layer registers the chooser at start. A request carries what
// an opener sets on the dialog, in the order it sets it (Verse_Only_Mode, Range_Text,
// Note_Range_Flag), and after OK the dialog's accepted text.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

namespace app_shell {

struct TBible_Reference_Request {
  QWidget* Owner = nullptr;
  bool Verse_Only_Mode = false;
  std::string Range_Text;
  // 0 book, 1 chapter, 2 verse range, 3 single verse.
  int32_t Note_Range_Flag = 3;
  // The dialog's reference-work list: with a category (0 or more) it lists that category's works
  // that offer the kind, the work (a catalogue index) selected; none listed hides it, one listed
  // disables it. Without a category the list stays hidden.
  int32_t Work_Category = -1;
  uint8_t Work_Kind = 0;
  int32_t Work = -1;
  // Filled by the dialog, after OK and after Cancel alike: whether the list was shown and enabled,
  // the name it selected when the dialog opened and the one selected when it closed.
  bool Work_List_Used = false;
  std::string Noted_Work;
  std::string Chosen_Work;
};

// Shows the dialog for the request; true after OK, with Range_Text the dialog's accepted text.
using TBible_Reference_Chooser = std::function<bool(TBible_Reference_Request& request)>;

// Registers the chooser (an empty function takes it back).
void Set_Bible_Reference_Chooser(TBible_Reference_Chooser chooser);
// Runs the registered chooser; false without one.
bool Choose_Bible_Reference(TBible_Reference_Request& request);

}  // namespace app_shell
