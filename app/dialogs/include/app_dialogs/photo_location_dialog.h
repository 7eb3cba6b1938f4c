#pragma once
// The location list ("Location list"): the places of the maps or photos of a kind, in a searchable
// selection list, with a choice of where to look for them: the topics of the dialog's work, or of
// every catalogue work that holds the kind. Places whose name begins with "^" are left out, and the
// list keeps the works' order. A double click in the list accepts. The opener reads the selected
// place and whether all works were chosen.
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <string>
#include <vector>

#include "app_shell/dialog.h"

namespace app_shell {
class TVLDR_Selection_Box_Dialog;
}

namespace app_dialogs {

class TPhoto_Location_Dlg final : public app_shell::TDialog {
 public:
  // The dialog for the kind over the work (its list filled with all works' places).
  static TPhoto_Location_Dlg* Create_Location_List(QWidget* owner, uint8_t kind, int32_t work);

  // The work whose places the first choice lists (the opener's pane's).
  int32_t Work = -1;
  // Whether "Topics in all reference works of this kind" is chosen.
  bool Search_All_Works() const;
  void Set_Search_All_Works(bool all);
  // The places now listed.
  const std::vector<std::string>& Places() const { return places_; }
  // The selected place; "" when none.
  std::string Selected_Place() const;
  // Selects the place of exactly this text, ignoring case; nothing when none has it.
  void Select_Place(const std::string& text);
  app_shell::TVLDR_Selection_Box_Dialog* Selection_List() const { return list_; }
  QWidget* Where_To_Search() const { return where_; }
  QWidget* Button_Panel() const { return button_panel_; }
  // The list becomes a part of the host (no caption, no border, filling it, its work choice and
  // buttons hidden): its accepting (Return, a double click) and cancelling click the host's
  // buttons.
  void Embed(QWidget* host, QPushButton* accept, QPushButton* cancel);
  QPushButton* Location_OK_Button;
  QPushButton* Location_Cancel_Button;
  QPushButton* Location_Help_Button;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TPhoto_Location_Dlg(QWidget* owner, uint8_t kind, int32_t work);
  // Lists the places of the chosen scope and selects the first.
  void fill(bool all_works);

  uint8_t kind_;
  int32_t created_for_;
  std::vector<std::string> places_;
  app_shell::TVLDR_Selection_Box_Dialog* list_;
  QWidget* where_;
  QRadioButton* this_work_;
  QRadioButton* all_works_;
  QWidget* button_panel_;
};

// The places of the kind in the works (a work without places of its own gives those of its first
// topic list), leaving out the names that begin with "^".
std::vector<std::string> Location_Names(const std::vector<int32_t>& works, int32_t fallback_work);

}  // namespace app_dialogs

namespace app_dialogs {

// The location list of the kind for the work, shown modally with the place preselected (ignoring
// case): true on OK with a place chosen, and whether all works of the kind are to be searched.
bool Choose_Picture_Location(uint8_t kind, int32_t work, const std::string& preselected, std::string& place,
                             bool& all_works);

// The chooser of a map or photo of the kind (see TPicture_Window_Services::Choose_Picture): the
// work list hidden when the work is fixed, the location list embedded on the location sheet.
bool Choose_Picture_Entry(uint8_t kind, int32_t& work, bool work_fixed, std::string& entry, std::string& place,
                          bool& all_works);
// The chooser of another entry of the work for a legend of the kind (22 or 21 maps, else photos):
// the image sheet only (no work panel, the location sheet disabled). True on OK with an entry.
bool Choose_Legend_Entry(uint8_t kind, int32_t work, std::string& entry);

// Registers the location list and the showing of picture hits for the maps and photos windows;
// Finish takes them back.
void Start_Picture_Window_Services();
void Finish_Picture_Window_Services();

}  // namespace app_dialogs
