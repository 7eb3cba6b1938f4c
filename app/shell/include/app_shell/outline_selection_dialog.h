#pragma once
// "Select Section": a section of a book's outline. The reference-work list at the top (in RW_Panel)
// names the works the opener offers; choosing one shows its outline in the tree below, in the
// work's own book font where it has one. A double click on a node accepts, as OK does. The opener
// reads the selected node (the first when none is) on OK. Help shows help context 30.
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

#include "app_shell/dialog.h"

namespace display {
class TBook_Outline;
}

namespace app_shell {

class TVLDR_Outline;

class TOutline_Selection_Dialog : public TDialog {
 public:
  explicit TOutline_Selection_Dialog(QWidget* parent = nullptr);
  ~TOutline_Selection_Dialog() override;

  // Shows the outline (the dialog holds it until another comes or it ends); the first node is
  // expanded when the tree has one node, or two of which the second has no text, and the first
  // has children.
  void Set_Book_Outline(display::TBook_Outline* outline, int32_t work);
  // Selects the work's name in the list (adding it when absent) and shows its outline.
  void Select_Reference_Work(int32_t work);
  // Selects and focuses the node of the section in the outline shown, the first node when the
  // outline does not know the section.
  void Select_Section(int32_t section);
  // The chosen node's section and title; false when the tree is empty.
  bool Chosen_Section(int32_t& section, std::string& title) const;
  // The chosen node's path in the outline ("\Part\Chapter"); "" when the tree is empty.
  std::string Chosen_Path() const;
  // The work named in the list; -1 when none.
  int32_t Chosen_Work() const;

  QWidget* RW_Panel = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* Reference_Works = nullptr;
  QWidget* Outline_Panel = nullptr;
  TVLDR_Outline* Outline = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void work_changed();

  display::TBook_Outline* outline_ = nullptr;
  QFont tree_font_;
};

}  // namespace app_shell
