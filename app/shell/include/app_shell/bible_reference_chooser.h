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
};

// Shows the dialog for the request; true after OK, with Range_Text the dialog's accepted text.
using TBible_Reference_Chooser = std::function<bool(TBible_Reference_Request& request)>;

// Registers the chooser (an empty function takes it back).
void Set_Bible_Reference_Chooser(TBible_Reference_Chooser chooser);
// Runs the registered chooser; false without one.
bool Choose_Bible_Reference(TBible_Reference_Request& request);

}  // namespace app_shell
