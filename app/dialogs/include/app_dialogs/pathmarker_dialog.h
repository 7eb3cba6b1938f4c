#pragma once
// The hit chooser of the cross-reference and Pathmark commands: a sizable form whose search box
// lists the hits (captioned with the search's status text), with Cancel and Help below. A click on
// a hit (or Enter on it) closes the form with OK; Cancel and Escape close it with Cancel. The
// opener reads the chosen hit from the box.
//
// Start_Pathmarker_Dialog makes it the commands' chooser (used while the preference "Pathmarker
// dialog" is set); Finish takes it back.
#include <string>

#include "app_shell/dialog.h"
#include "app_shell/xref_outline.h"

class QPushButton;

namespace app_core {
class TSearch_Hit_List;
}

namespace app_shell {
class TSearch_Box;
}

namespace app_dialogs {

class TPathmarker_Dialog : public app_shell::TDialog {
 public:
  explicit TPathmarker_Dialog(QWidget* parent = nullptr);

  // The caption and the hits the box lists (the box holds a reference of its own).
  void Set_Hits(app_core::TSearch_Hit_List* hits, const std::string& caption);
  // The selected hit as the commands open it; false without a selected row.
  bool Chosen_Hit(app_shell::THit_Choice& hit) const;

  app_shell::TSearch_Box* Search_Box = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// Shows the dialog modally over the main window; false when cancelled, else the chosen hit.
bool Choose_Search_Hit(app_core::TSearch_Hit_List& hits, const std::string& caption, app_shell::THit_Choice& hit);

void Start_Pathmarker_Dialog();
void Finish_Pathmarker_Dialog();

}  // namespace app_dialogs
