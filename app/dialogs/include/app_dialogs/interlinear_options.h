#pragma once
// "Interlinear Display Options": which lines an interlinear shows under each word, and in which
// order (the order of Interlinear_Selected), and four switches. Two kinds: the interlinear layout
// (the pane's, and the preferences page "Interlinear") and the Strong's dictionary layout (one
// line per word; the preferences page "Strongs").
//
// A line is offered only when the works that give it are installed (looked up by name, or the
// installed work that stands in for the name: an English Bible's Strong's numbers and word
// mapping). With only a word mapping, the original-language and transliterated lines are the
// Strong's lexicons' lemmas of each word's numbers; they are offered when a lexicon is installed.
//
// Stored under a path P (the option store's application options): the named check boxes as
// every option page stores them, and "P\Interlinear Selected" and "P\Interlinear Available", the
// lines of each list in order, each followed by "|". Only the selected list is read back.
#include <QListWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "app_display/interlinear_iterator.h"
#include "app_shell/vldr_dialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace app_dialogs {

inline constexpr int32_t INTERLINEAR_OPTIONS_HELP_CONTEXT = 1700;

class TInterlinear_Options : public app_shell::TVLDR_Dialog, public display::TInterlinear_Options_Source {
 public:
  explicit TInterlinear_Options(QWidget* parent = nullptr);
  // The Strong's dictionary kind: horizontal display unchecked and hidden, the Hebrew direction
  // hidden, 26400 added to the help context of every control.
  static TInterlinear_Options* Create_Strongs(QWidget* parent = nullptr);

  bool Strongs_Kind() const { return strongs_kind_; }
  // Removes the original-text line from both lists and never offers it again.
  void Drop_Original_Line();
  // Empties both lists and offers the lines of the kind in its order (see the .cpp).
  void Build_Default_Lines();
  void Update_Buttons();
  // False, after message 372, when nothing is selected.
  bool Can_Leave();
  // The global page this kind loads from and saves to: "Strongs" or "Interlinear".
  std::string Global_Path() const { return strongs_kind_ ? "Strongs" : "Interlinear"; }
  void Load_From_Global() { Load_Controls(Global_Path()); }
  void Apply_To_Global() { Save_Controls(Global_Path()); }

  // The lines of each list, in order.
  std::vector<std::string> Available_Lines() const;
  std::vector<std::string> Selected_Lines() const { return Interlinear_Selected(); }

  // The option page operations.
  void Form_Show(QObject* sender) override;
  void Load_Controls(const std::string& path) override;
  void Save_Controls(const std::string& path) override;
  void Reset_Values() override { Build_Default_Lines(); }
  void Keep_Values() override;
  void Restore_Values() override;
  void Enable_OK(bool value) override;

  // What the pane and its iterator read.
  std::vector<std::string> Interlinear_Selected() const override;
  bool Interlinear_Horizontal_Display() const override;
  bool Show_9999() const override;
  bool Reverse_Hebrew() const override;
  bool Reverse_English_In_OT() const override;

  // One line per word (the Strong's dictionary layout of an interlinear pane).
  bool Dictionary_Mode = false;

  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QListWidget* Interlinear_Available = nullptr;
  QListWidget* Interlinear_Selected_List = nullptr;  // object name "Interlinear_Selected"
  QPushButton* Interlinear_Select = nullptr;
  QPushButton* Interlinear_Deselect = nullptr;
  QPushButton* Interlinear_Select_All = nullptr;
  QPushButton* Interlinear_Deselect_All = nullptr;
  QCheckBox* Show_9999_Box = nullptr;  // object name "Show_9999"
  app_shell::TVLDR_Group* Reverse_Group = nullptr;
  QCheckBox* Reverse_English_In_OT_Box = nullptr;  // object name "Reverse_English_In_OT"
  QCheckBox* Reverse_Hebrew_Box = nullptr;         // object name "Reverse_Hebrew"
  QCheckBox* Show_Nestle_Warnings = nullptr;
  QCheckBox* Interlinear_Horizontal_Display_Box = nullptr;  // object name "Interlinear_Horizontal_Display"
  QWidget* Buttons = nullptr;
  QPushButton* Interlinear_OK_Button = nullptr;
  QPushButton* Interlinear_Cancel_Button = nullptr;
  QPushButton* Interlinear_Help_Button = nullptr;
  QWidget* Global_Button_Panel = nullptr;
  QPushButton* Load_From_Global_Button = nullptr;
  QPushButton* Apply_To_Global_Button = nullptr;

 private:
  void Offer(const std::string& line, bool offered, bool selected);
  void Move(QListWidget& from, QListWidget& to, bool all);

  bool strongs_kind_ = false;
  bool original_allowed_ = true;
  bool ok_enabled_ = true;
  std::vector<std::string> kept_selected_, kept_available_;
};

// Whether the works that give a line are installed (the table of the .cpp), by the line's text.
bool Interlinear_Line_Offered(const std::string& line, bool original_allowed);

}  // namespace app_dialogs
