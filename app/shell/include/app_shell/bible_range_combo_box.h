#pragma once
// The local toolbars' box of Bible ranges (commentary windows): an editable combo box with a
// glyph button ("R_BUTTON2") and a button "V", both opening the "Verse Reference" dialog at the
// box's range kind (the level: 0 book, 1 chapter, 2 verse range, 3 single verse; 3 at creation).
// Enter takes a typed valid range completed to the range kind (a book gets " 1" at level 1, " 1:1"
// at levels 2 and 3; a chapter ":1" at levels 2 and 3); any other text opens the dialog instead.
#include <QComboBox>
#include <QStringList>

#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TBible_Range_Combo_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TBible_Range_Combo_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Bible_Range_Combo; }

  int32_t Range_Kind() const { return Level(); }
  void Set_Range_Kind(int32_t kind) { Set_Level(kind); }
  // The combo box's entries, which the commentary pane refills when its reference changes.
  QComboBox* Combo() const { return combo_; }

  // Shows the text and raises On_New_Reference (the kept text stays); tells the bound pane.
  void Set_Text(const std::string& text) override;
  // Shows the text only.
  void Update_Text(const std::string& text) override;
  // Empties the entry list, then the edit.
  void Clear() override;
  // Opens the "Verse Reference" dialog at the range kind on the box's text, or on the current
  // reference when that is no range; after OK the box shows the dialog's reference.
  void Choose_Range();
  // The text that Enter sends for a typed text; empty when the text is no valid range.
  std::string Completed_Text(const std::string& text) const;

 protected:
  bool Edit_Key_Press(QKeyEvent* event) override;

 private:
  TBible_Range_Combo_Box(QWidget* owner, QComboBox* combo);
  void send(const std::string& text);

  QComboBox* combo_;
};

}  // namespace app_shell
