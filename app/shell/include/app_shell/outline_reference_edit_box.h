#pragma once
// The reference edit of a book's sections: beside a read-only edit a caption button (part 3,
// type 5) and a choose button (glyph "R_BUTTON"), both hinted "Go To New Section". The key is
// the chosen section's key; the text is the section's path in the work's outline, shown
// shortened: a path of more than one component without its first one, and, when that is wider
// than the edit, only its last component when that fits.
//
// The section chooser is a dialog of its own; whoever provides it registers it
// (Set_Outline_Chooser). Without one, Enter and the buttons choose nothing.
#include <functional>
#include <string>

#include "app_shell/reference_edit_box.h"

namespace display {
class TBook_Outline;
}

namespace app_shell {

class TOutline_Reference_Edit_Box;
// Runs the section chooser for the box.
using TOutline_Chooser = std::function<void(TOutline_Reference_Edit_Box& box)>;
void Set_Outline_Chooser(TOutline_Chooser chooser);
// The program's chooser (set at start with the reference edits): "Select Section" over the box's
// work, whose list offers the works of the book category (the box's own added when missing) and
// is enabled only with more than one; the tree stands at the box's section (the first node when
// the outline does not know it). On OK the box takes the chosen node's path and section and the
// pane bound to it hears of the change.
void Choose_Section_In_Dialog(TOutline_Reference_Edit_Box& box);

class TOutline_Reference_Edit_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TOutline_Reference_Edit_Box(QWidget* owner);
  ~TOutline_Reference_Edit_Box() override;
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Outline_Edit; }

  // The key is the chosen section's key.
  int32_t Get_Key() const override { return outline_key_; }
  // Stores the key; when the outline knows it, the text becomes its path (Set_Text).
  void Set_Key(int32_t key) override;
  // As the template's key box: the key is the section; setting it leaves the text as it is.
  int32_t Box_Key() const override { return outline_key_; }
  void Set_Box_Key(int32_t key) override { outline_key_ = key; }
  // The box follows the bound pane's work: its outline becomes that work's.
  void Set_Box_Work(int32_t work) override;
  void Set_Key_Only(int32_t key) override { outline_key_ = key; }
  // The whole path, whatever the edit shows.
  std::string Get_Text() const override { return Kept_Text; }
  // Keeps the whole path and shows it shortened.
  void Update_Text(const std::string& text) override;
  // Also takes the work's book outline.
  void Set_Reference_Work(int32_t index) override;
  // The outline the box shows paths of (attached; nullptr for none).
  void Set_Outline(display::TBook_Outline* outline);
  display::TBook_Outline* Outline() const { return outline_; }

  // Runs the registered section chooser (in the first work of the book category when the box has
  // no work yet).
  void Choose();
  // The text the edit shows for a path when the edit is the width given.
  std::string Shown_Text(const std::string& path, int32_t width) const;

 protected:
  bool Edit_Key_Press(QKeyEvent* event) override;
  void Edit_Released() override { Choose(); }
  void resizeEvent(QResizeEvent* event) override;

 private:
  display::TBook_Outline* outline_ = nullptr;
  int32_t outline_key_ = -1;
};

}  // namespace app_shell
