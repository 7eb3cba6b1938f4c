#pragma once
// A reference edit box whose entries come from a string array, chosen in the selection dialog
// (selection_box_dialog.h): a click on the edit or on its dialog button (glyph "M_BUTTON",
// hidden unless asked for, taking the box's hint and help context) opens the dialog, made on
// first use. On OK the chosen entry becomes the box's text and On_New_Reference is raised; with
// Exact_Match the typed text must equal the entry exactly, else message 358 ("Invalid Entry -
// Item not in list") is shown. The mouse release that follows a closing dialog does not open it
// again.
//
// As a template's work or key box it holds the entries the bound pane gives it, one of them
// selected; the selected entry's index stands for the key.
#include <QPointer>
#include <string>
#include <vector>

#include "app_shell/reference_edit_box.h"
#include "app_shell/selection_box_dialog.h"

namespace display {
class TString_Array_Interface;
}

namespace app_shell {


class TVLDR_Selection_Box : public TVLDR_Reference_Edit_Box {
 public:
  // The message of a choice that is not exactly an entry, and its help context.
  static constexpr int32_t NOT_IN_LIST_HELP_CONTEXT = 3951;

  explicit TVLDR_Selection_Box(QWidget* owner);
  ~TVLDR_Selection_Box() override;
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Selection_Box; }
  void Set_Hint_Text(const std::string& hint) override;
  void Set_Dialog_Button_Visible(bool visible) override;
  bool Dialog_Button_Visible() const override { return dialog_button_visible_; }
  void Set_Help_Context(int32_t value) override;
  QWidget* Dialog_Button() const { return dialog_button_; }

  bool Exact_Match = false;
  bool Just_Closed() const { return just_closed_; }

  // The dialog, made on first use.
  TVLDR_Selection_Box_Dialog* Get_Dialog();
  bool Has_Dialog() const { return dialog_ != nullptr; }
  // Clears the box and takes the source (attached; nullptr: none), passing it to the dialog.
  void Set_Selection_Box_Source(display::TString_Array_Interface* source);
  display::TString_Array_Interface* Selection_Box_Source() const { return source_; }
  // Through the dialog's prefix search when it exists; else the source's index of the text; else
  // the selected index.
  int32_t Selection_Box_Index_Of(const std::string& text);
  void Set_Dialog_Caption(const std::string& caption);
  void Set_Edit_Label(const std::string& text);
  void Set_List_Label(const std::string& text);
  void Set_List_Height(int32_t height);
  void Set_Sorted(bool sorted) override;
  // Opens the dialog on the box (the click of the edit or the button, and Focus).
  void Show_Dialog();

  // The dialog's edit text while the dialog exists, else the text last set.
  std::string Get_Text() const override;
  void Set_Text(const std::string& text) override;
  void Update_Text(const std::string& text) override;
  void Clear() override;
  void Focus() override { Show_Dialog(); }

  // Setting the text selects the first entry of that text, if any.
  void Set_Box_Text(const std::string& text) override;
  int32_t Box_Key() const override { return Get_Item_Index(); }
  void Set_Box_Key(int32_t key) override { Set_Item_Index(key); }
  bool Is_Selection_Box() const override { return true; }
  int32_t Get_Item_Index() const override;
  void Set_Item_Index(int32_t index) override;
  std::string Get_Item_Text(int32_t index) const override;
  int32_t Item_Count() const override;
  // The index of the entry of that text; -1 when none.
  int32_t Index_Of(const std::string& text) const override;
  // The entries become the texts given (a list of the box's own); none is selected.
  void Set_Source(const std::vector<std::string>& texts) override;

 protected:
  // The dialog's making and its set-up from the box.
  virtual TVLDR_Selection_Box_Dialog* Create_Dialog();
  virtual void Setup_Dialog();
  // A typed text selects the entry it names, letter case aside; a text naming none selects none.
  void Take_Typed_Text() override;
  void Edit_Pressed() override { Show_Dialog(); }
  void Edit_Released() override;

 private:
  QWidget* dialog_button_;
  bool dialog_button_visible_ = false;
  display::TString_Array_Interface* source_ = nullptr;
  // Owned; a guarded pointer, since the dialog is also a child window of the box's owner.
  QPointer<TVLDR_Selection_Box_Dialog> dialog_;
  int32_t index_ = -1;
  std::string text_value_;
  bool just_closed_ = false;
  bool showing_ = false;
};

}  // namespace app_shell
