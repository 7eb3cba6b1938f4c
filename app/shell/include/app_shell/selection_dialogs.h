#pragma once
// The small modal choosers that pick one named item before something shows it. They share one
// shape: a list of names over a row of buttons, OK the default button, a double click on a name
// clicks OK. The opener fills the list, shows the dialog and on OK reads the chosen line.
#include <QStringList>
#include <cstdint>

#include "app_shell/dialog.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace app_shell {

class TSelection_List_Dialog : public TDialog {
 public:
  // The chosen line's number, -1 when none is chosen.
  int32_t Chosen() const;
  QString Chosen_Text() const;
  // Escape and the close box answer as Cancel does.
  void reject() override;

 protected:
  // The list (named list_name) over the button row; OK and Cancel give their results.
  TSelection_List_Dialog(QWidget* parent, const char* list_name, const QString& ok_caption,
                         const QString& cancel_caption);
  // Empties the list, adds the names in their order (no sorting) and selects the first.
  void Fill_List(const QStringList& names);
  // Adds Help to the button row: it shows the dialog's help context.
  QPushButton* Add_Help_Button(const QString& caption);
  void showEvent(QShowEvent* event) override;

  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QHBoxLayout* button_row_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
};

// "Select Window": the captions of the open document windows; the opener activates the chosen
// window on OK. OK and Cancel only; help context 24 for the dialog's context help.
class TSelect_Window_Dialog : public TSelection_List_Dialog {
 public:
  explicit TSelect_Window_Dialog(QWidget* parent = nullptr);
  void Fill(const QStringList& captions) { Fill_List(captions); }

  QListWidget* Window_List = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
};

// "Songs": a song of a song work. The opener puts the short names of the song works into RefWorks
// (disabling it when it holds one) and hides RW_Panel when the work is fixed; a change of RefWorks
// fills Song_List with that work's song titles in their order and chooses the first. The opener
// reads the chosen title on OK. Help shows help context 28400.
class TSong_Dialog : public TSelection_List_Dialog {
 public:
  explicit TSong_Dialog(QWidget* parent = nullptr);
  // Chooses the line of RefWorks that equals the work's short name and fills the song list from
  // it; a work not in RefWorks changes nothing.
  void Select_Reference_Work(int32_t work);

  QWidget* Reference_Panel = nullptr;  // named "RW_Panel"
  QLabel* Label1 = nullptr;
  QComboBox* RefWorks = nullptr;
  QListWidget* Song_List = nullptr;
  QPushButton* OK_Button = nullptr;
  QPushButton* Cancel_Button = nullptr;
  QPushButton* Help_Button = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fill_songs();
};

}  // namespace app_shell
