#pragma once
// The selection dialog ("Select Topic"): the user types the first letters of an entry, the list
// jumps to the best entry, and OK takes it. The list is an owner-data list over the dialog's
// source (a string array): it knows only the count and asks for the text of each row it shows,
// so that a list of many thousand entries is never copied into the control.
//
// Typing searches: the typed text, then ever shorter heads of it, until an entry matches; when
// nothing matches even the first letter, entry 0 is selected and its text replaces what was
// typed. Down and Up move through the list, showing each entry in the edit; Enter closes with OK,
// Escape with Cancel; a double-click on the list closes with OK and raises On_Double_Click.
//
// Managing reference works (descendants that list works show RW_Panel and the Delete and Hide
// buttons): Delete and Hide refuse, with message 1470, a work another active work relies on;
// Delete asks first. Hidden entries leave the source at once; OK removes and hides the works on
// the two lists, Cancel forgets both lists and gives a source that keeps its own texts back the
// entries it had when the dialog opened.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app_shell/dialog.h"
#include "app_shell/virtual_list_box.h"

namespace display {
class TString_Array_Interface;
}

namespace app_shell {

class TVLDR_Selection_Box_Dialog : public TDialog {
 public:
  static constexpr int32_t HELP_CONTEXT = 14;

  explicit TVLDR_Selection_Box_Dialog(QWidget* owner = nullptr);
  ~TVLDR_Selection_Box_Dialog() override;

  bool Sorted = false;
  int32_t Serial;
  std::vector<int32_t> Delete_List;
  std::vector<int32_t> Hide_List;
  std::function<void()> On_Double_Click;

  // Detaches the previous source, attaches this one (nullptr: none) and takes its count.
  void Set_Source(display::TString_Array_Interface* source);
  display::TString_Array_Interface* Source() const { return source_; }
  // Entry i of the source; "" outside 0 .. Count - 1.
  std::string Get_Item(int32_t index) const;
  int32_t Item_Index() const { return list_->ItemIndex(); }
  int32_t Count() const { return list_->Count(); }
  // Selects a valid index and shows its entry in the edit.
  void Select_Index(int32_t index);
  // The selected entry's text, "" when none.
  std::string Selected_Item() const;
  // Selects the entry of exactly this text; nothing when none has it.
  void Set_Selected_Item(const std::string& text);
  int32_t Find_Prefix(const std::string& text);

  std::string Edit_Text() const;
  void Set_Edit_Text(const std::string& text);
  void Set_Edit_Label(const std::string& text);
  void Set_List_Label(const std::string& text);
  void Set_List_Height(int32_t height);
  int32_t List_Height() const { return list_->height(); }
  int32_t List_Top() const { return list_->y(); }

  // Shows the dialog modally, giving a source that keeps its own texts its entries back when
  // cancelled.
  int32_t Show_Modal_Dialog();
  void Dialog_Done(int32_t& action) override;
  void done(int result) override;
  // The edit's text as the user left it when the dialog closed (before OK put the selected
  // entry's text there).
  const std::string& Closing_Text() const { return closing_text_; }

  // Shows the work-management parts: the reference-work panel and the Delete and Hide buttons.
  void Show_Work_Management(bool on);
  // Delete and Hide of the selected entry's work (the buttons' clicks).
  void Delete_Clicked();
  void Hide_Clicked();

  QLineEdit* Select_Edit_Box;
  TVLDR_VirtualListBox* List() const { return list_; }
  QLabel* Edit_Box_Label;
  QLabel* List_Box_Label;
  QWidget* RW_Panel_Widget;
  QCheckBox* Limit_RW;
  QComboBox* RefWorks;
  QPushButton* Select_OK_Button;
  QPushButton* Select_Cancel_Button;
  QPushButton* Select_Help_Button;
  QPushButton* Delete_button;
  QPushButton* Hide_Button;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void search(const std::string& text);
  void show_entry(int32_t index);
  // The work of the selected entry when no other active work relies on it; -1 after message 1470.
  int32_t free_work();

  TVLDR_VirtualListBox* list_;
  display::TString_Array_Interface* source_ = nullptr;
  bool showing_entry_ = false;
  std::string closing_text_;
  int closing_result_ = mrNone;
};

}  // namespace app_shell
