#pragma once
// Three pages of the Preferences dialog that keep their own data instead of options of the
// preferences object:
//
// "Default Reference Works" (TDefault_References_Dialog, caption message 192): the categories of
// reference works (Bibles, commentaries, ...) in a list, and the chosen category's bookshelf in a
// list the user reorders (dragging, Alt and the arrow keys, the up and down buttons in the classic
// arrangement). The first work of a category is its default work. On Save every category's
// bookshelf takes the order shown and the order is stored as "Ordering\" + the category's caption:
// character B7, then per entry the work's full name (a folder's caption), ";" and its data kind's
// name, each entry after a B7. "Show icon in Bible pane" (message 481) marks a study-note work
// whose notes show an icon in Bible panes. Its records in a settings file begin "!DRW!".
//
// "Fonts/Colors" (TFont_Color_Dialog, caption 212): the replacement font (the option "Error
// Font"), the tool label font and the tool font ("Tool Label Font", "Tool Font", stored text
// values; fonts listed from the system's fonts), and how a selection is painted: for the
// selection types "Highlight" (selection set 2) and "User" (set 0) the background and the
// foreground each inverted, ignored or forced to a colour ("Auto": the window's colours). On Save
// the fonts go to every toolbar (labels, buttons) and the selection table is stored ("Selection
// Modes", "Selection Brush" + n) and every pane redrawn. Its records begin "!FCD!".
//
// "Reference Works" (TReference_Work_Manager_Dialog, caption 210): the installed works, several
// selected at once, and for them together Hidden, Enforce Publisher's Styles, Participation and
// Use in ZereRuzod; New (the new study-note work dialog), Attributes (the same dialog for the
// focused work, its names fixed) and Delete (marks the works; they go when the dialog is saved).
// Hiding or deleting every Bible is refused with message 374, stopping every Bible's
// participation with message 94; hiding, stopping or deleting every work of another window class
// asks first (messages 412, 413, 1472). Changes take effect on Save.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_shell/vldr_dialog.h"

namespace app_shell {
class TReorder_List_Box;
class TColor_Panel;
}  // namespace app_shell

namespace app_dialogs {

// One entry of a category as the page orders it: a work (catalogue index and data kind) or a
// folder (work -1, its caption).
struct TOrdering_Entry {
  int32_t Work = -1;
  uint8_t Kind = 0;
  std::string Caption;
  bool operator==(const TOrdering_Entry&) const = default;
};

// The ordering text of a category's entries (above).
std::string Ordering_Text(const std::vector<TOrdering_Entry>& entries);

class TDefault_References_Dialog : public app_shell::TVLDR_Dialog {
 public:
  explicit TDefault_References_Dialog(QWidget* parent = nullptr);

  void Form_Show(QObject* sender) override;
  void Load_Controls(const std::string& path) override;
  void Save_Controls(const std::string& path) override;
  void Keep_Values() override;
  void Restore_Values() override;
  bool Save_To_File(const std::string& file_name) override;
  bool Restore_From_File(const std::string& file_name) override;
  void Data_Changed(QObject* sender, int32_t value) override;
  bool Values_Changed() override;
  // The reset: the page forgets its current type and shows the program's orders again.
  void Set_Categories();

  // Shows the category of the type list's line (its entries in the order list).
  void Choose_Type(int32_t row);
  // Moves the order list's selected entry one place up (-1) or down (1).
  void Move_Selected(int32_t step);

  QListWidget* Type_Of_Reference_Work = nullptr;
  QLabel* Available_Label = nullptr;
  app_shell::TReorder_List_Box* Preference_Order = nullptr;
  QPushButton* UpButton = nullptr;
  QPushButton* DownButton = nullptr;
  QCheckBox* Indicate_On_Bible = nullptr;

  // The working order of each program category (same index).
  std::vector<std::vector<TOrdering_Entry>> Working;

 protected:
  void rebuild();
  void commit();
  void fill_list();
  void show_icon();
  int32_t selected_work() const;

  // Kept once before the dialog shows, not each time the page comes to the front.
  void showEvent(QShowEvent* event) override { app_shell::TDialog::showEvent(event); }

 private:
  std::vector<std::vector<TOrdering_Entry>> kept_;
  std::set<int32_t> icons_, kept_icons_;
  // The ordering texts a settings file brought, by program category: laid over the program's
  // order whenever the page is rebuilt, until the dialog is saved or cancelled.
  std::map<int32_t, std::string> restored_;
  // Whether the icons came from a settings file (they reach the works when the dialog is saved).
  bool restored_icons_ = false;
  int32_t current_ = -1;
};

// A selection set as the colours page edits it.
struct TSelection_Slot {
  uint8_t Background_Mode = 0;
  uint8_t Foreground_Mode = 0;
  int32_t Brush_Color = -1;
  int32_t Brush_Style = 0;
  int32_t Foreground_Color = -1;
};

class TFont_Color_Dialog : public app_shell::TVLDR_Dialog {
 public:
  explicit TFont_Color_Dialog(QWidget* parent = nullptr);

  void Form_Show(QObject* sender) override;
  void Load_Controls(const std::string& path) override;
  void Save_Controls(const std::string& path) override;
  void Restore_Values() override;
  bool Save_To_File(const std::string& file_name) override;
  bool Restore_From_File(const std::string& file_name) override;

  // The slot the selection type shows: "Highlight" set 2, "User" set 0.
  int32_t Current_Slot() const;
  // A colour chosen for the shown slot's background or foreground; -1 is automatic.
  void Set_Slot_Colour(bool foreground, int32_t colour);

  QComboBox* Error_Fonts = nullptr;
  QComboBox* Tool_Label_Font = nullptr;
  QComboBox* Tool_Font = nullptr;
  QComboBox* Selection_Type_Combo = nullptr;
  QPushButton* Default_Button = nullptr;
  QRadioButton* Foreground_Invert = nullptr;
  QRadioButton* Foreground_Ignore = nullptr;
  QRadioButton* Foreground_Force = nullptr;
  QRadioButton* Background_Invert = nullptr;
  QRadioButton* Background_Ignore = nullptr;
  QRadioButton* Background_Force = nullptr;
  app_shell::TColor_Panel* Foreground_Panel = nullptr;
  app_shell::TColor_Panel* Background_Panel = nullptr;
  QLabel* Example = nullptr;
  std::array<TSelection_Slot, 4> Slots{};

 private:
  void copy_from_program();
  void show_slot();
  void mode_chosen(bool foreground, uint8_t mode);
  void choose_colour(bool foreground);
  void draw_sample();
  bool showing_ = false;
  // The tool fonts as stored when the page was loaded.
  QString loaded_label_font_, loaded_tool_font_;

 protected:
  void showEvent(QShowEvent* event) override { app_shell::TDialog::showEvent(event); }
};

class TReference_Work_Manager_Dialog : public app_shell::TVLDR_Dialog {
 public:
  explicit TReference_Work_Manager_Dialog(QWidget* parent = nullptr);

  void Form_Show(QObject* sender) override;
  void Load_Controls(const std::string& path) override;
  void Save_Controls(const std::string& path) override;
  void Keep_Values() override;
  void Restore_Values() override;

  // The catalogue indexes of the selected lines.
  std::vector<int32_t> Selected_Works() const;
  // Marks the selected works for deletion after asking (the Delete button).
  void Delete_Selected();

  QListWidget* Reference_Works_List = nullptr;
  QPushButton* Select_All_Button = nullptr;
  QCheckBox* Hidden = nullptr;
  QCheckBox* Enforce_Publishers_Styles = nullptr;
  QCheckBox* Participation = nullptr;
  QCheckBox* Autohighlight = nullptr;
  QPushButton* NewRefWorkBtn = nullptr;
  QPushButton* EditAttribBtn = nullptr;
  QPushButton* Delete_Button = nullptr;

  // Per catalogue index: what Save hands the catalogue.
  std::vector<bool> To_Delete, Is_Hidden, Publisher_Styles, ZereRuzod;
  std::vector<std::array<bool, 38>> Participates;

 private:
  void fill_arrays(bool all);
  void fill_list();
  void show_selection();
  void box_clicked(QCheckBox* box);
  bool refreshing_ = false;

 protected:
  void showEvent(QShowEvent* event) override { app_shell::TDialog::showEvent(event); }
};

}  // namespace app_dialogs
