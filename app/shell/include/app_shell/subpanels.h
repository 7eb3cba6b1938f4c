#pragma once
// The controls of the navigation panel's sub-panels, built as they were designed: one panel per
// sub-panel with its top panel (a label and the key edit), its middle (a work list, a tree or a
// list, which the panel adds), its bottom panel (command buttons) and its hidden panel (the narrow
// strip shown while the navigation panel is shrunk). The navigation panel takes the panels out of
// this holder and gives them to its menu items. Every control keeps its designed name, so that
// tests and stored settings find it.
//
// Each sub-panel lays its parts out itself: the hidden panel down the left edge (when shown), the
// top panel across the top, the bottom panel across the bottom and the middle control in between.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <cstdint>

#include "app_shell/tagged_text.h"

namespace app_shell {

// An edit of the navigation panel: the first click into it after it received the focus selects
// its whole text (when "UI\Edit Select On Click" is on).
class TLeft_Edit : public QLineEdit {
 public:
  explicit TLeft_Edit(QWidget* parent = nullptr);
  int32_t Tag = 0;
  // The preference, read on each click; replaced by tests.
  static bool (*Select_On_Click)();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

// A sub-panel: the parts laid out as top, middle, bottom and hidden strip.
class TSub_Panel_Frame : public QWidget {
 public:
  TSub_Panel_Frame(QWidget* parent, const char* name, int32_t width, int32_t height);
  QWidget* Top = nullptr;
  QWidget* Bottom = nullptr;
  QWidget* Hidden = nullptr;
  QWidget* Middle = nullptr;
  void Lay_Out();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void childEvent(QChildEvent* event) override;
};

class TSubpanels1 : public QWidget {
 public:
  TSubpanels1();

  TSub_Panel_Frame* Bible_Panel;
  QWidget* Bible_Top_Panel;
  QLabel* Label1;
  TLeft_Edit* Bible_Edit;
  TScroll_Box* Version_List_Box;
  QWidget* Bible_Bottom_Panel;
  QWidget* Bible_Hidden_Panel;

  TSub_Panel_Frame* Topic_Panel;
  QWidget* Topic_Top_Panel;
  QLabel* Label2;
  TLeft_Edit* Topic_Edit;
  QWidget* Topic_Bottom_Panel;
  QWidget* Topic_Hidden_Panel;

  TSub_Panel_Frame* Commentary_Panel;
  QWidget* Commentary_Top_Panel;
  QLabel* Label3;
  TLeft_Edit* Commentary_Edit;
  TScroll_Box* Commentary_RW_List_Box;
  QWidget* Commentary_Bottom_Panel;
  QWidget* Commentary_Hidden_Panel;

  TSub_Panel_Frame* Greek_Hebrew_Panel;
  QWidget* Greek_Hebrew_Top_Panel;
  QLabel* Greek_Hebrew_Label;
  TLeft_Edit* Greek_Hebrew_Edit;
  QWidget* Greek_Hebrew_Bottom_Panel;
  QWidget* Greek_Hebrew_Hidden_Panel;

  TSub_Panel_Frame* Book_Panel;
  QWidget* Book_Top_Panel;
  QWidget* Book_Bottom_Panel;
  QWidget* Book_Hidden_Panel;

  TSub_Panel_Frame* Media_Panel;
  QWidget* Media_Top_Panel;
  QLabel* Label5;
  QLabel* Label6;
  TLeft_Edit* Media_Edit;
  QWidget* Media_Bottom_Panel;
  QWidget* Media_Hidden_Panel;

  TSub_Panel_Frame* Links_Panel;

  TSub_Panel_Frame* Bookmarks_Panel;
  QWidget* Bookmark_Top_Panel;
  QLabel* Bookmark_Label;
  // Each entry drawn with a gap for its tab, ended in "..." when wider than the list.
  QListWidget* Bookmarks_List_Box;

  TSub_Panel_Frame* Search_Panel;
  TScroll_Box* ScrollBox1;
  QWidget* Search_Top_Panel;
  QLabel* Label7;
  TLeft_Edit* Search_Edit;
  QWidget* Panel4;
};

}  // namespace app_shell
