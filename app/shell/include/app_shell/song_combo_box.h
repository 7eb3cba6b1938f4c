#pragma once
// The reference edit of songs. A click on its edit asks for the song with the "Songs" dialog over
// the box's work (its work chooser hidden); the title chosen becomes the box's text, the current
// pane takes the keyboard back and the pane bound to the box hears of the new song. Activate
// asks the same through one dialog kept for the program's run.
#include "app_shell/reference_edit_box.h"

namespace app_shell {

class TSong_Dialog;

class TSong_Combo_Box : public TVLDR_Reference_Edit_Box {
 public:
  explicit TSong_Combo_Box(QWidget* owner);
  app_core::TReference_Edit_Kind Edit_Kind() const override { return app_core::TReference_Edit_Kind::Song_Combo; }

  // The box follows the bound pane's work: its songs are offered.
  void Set_Box_Work(int32_t work) override { Set_Reference_Work(work); }
  // Asks for a song of the box's work (the first song work when the box has none yet) with a
  // "Songs" dialog of its own; Cancel changes nothing.
  void Choose_Song();
  void Activate() override;

 protected:
  void Edit_Released() override { Choose_Song(); }

 private:
  // Lists the box's work in the dialog and shows it; the title chosen, "" on Cancel or when none
  // is chosen.
  std::string ask(TSong_Dialog& dialog, bool all_works);
  void take(const std::string& title);
};

}  // namespace app_shell
