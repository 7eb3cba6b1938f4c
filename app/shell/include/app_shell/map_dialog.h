#pragma once
// The chooser of a map, photo or timeline entry ("Photos" until the opener names it): an optional
// reference-work chooser on top (RW_Panel with Label1 and the drop-down list RefWorks), a page
// control with the image sheet (Image_List, the entry names of the chosen work in their table's
// order) and the location sheet (where the opener may embed a location list), and OK, Cancel and
// Help. The opener sets the data kind, fills RefWorks and selects the current work, and on OK
// reads the selected line of Image_List when the image sheet is the active page, otherwise the
// embedded location list.
#include <QStringList>
#include <cstdint>
#include <string>

#include "app_shell/selection_dialogs.h"

class QTabWidget;

namespace app_shell {

class TMap_Dialog : public TSelection_List_Dialog {
 public:
  static constexpr int32_t HELP_CONTEXT = 23;

  explicit TMap_Dialog(QWidget* parent = nullptr);

  // The kind whose names fill Image_List: 21 and 22 maps, 23 and 24 photos, any other the
  // timeline's periods (its first name, the timeline's header, is never offered).
  uint8_t Data_Kind = 0;

  // Puts the names of the catalogue entries that hold the kind into RefWorks, selects the work
  // (catalogue index) and disables the list when it holds one name.
  void Fill_Reference_Works(int32_t work);
  // Fills Image_List from the work named in RefWorks.
  void Fill_Image_List();
  // Embeds a control (a location list) that fills the location sheet.
  void Set_Location_Control(QWidget* control);
  bool Image_Sheet_Active() const;
  // The work named in RefWorks (catalogue index), -1 when none.
  int32_t Chosen_Work() const;
  // The selected line of Image_List, "" when none.
  std::string Chosen_Image() const;

  QWidget* RW_Panel = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* RefWorks = nullptr;
  QTabWidget* Page_Control = nullptr;
  QWidget* Image_Sheet = nullptr;
  QWidget* Location_Sheet = nullptr;
  QListWidget* Image_List = nullptr;
  QPushButton* Map_Dialog_OK = nullptr;
  QPushButton* Map_Dialog_Cancel = nullptr;
  QPushButton* Map_Dialog_Help = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The entry names the dialog offers for the kind from the work (catalogue index).
QStringList Map_Dialog_Names(int32_t work, uint8_t kind);

}  // namespace app_shell
