/*
 * Provides a modal pick-one-from-a-list dialog and two dialogs built on it, one for windows and
 * one for the songs of a reference work. The base owns the list, the OK and Cancel buttons and the
 * layout; the derived constructors add names, help contexts and further widgets. Fill_List
 * supplies the rows, and after closing Chosen or Chosen_Text tells what was picked. In the song
 * dialog a change of reference work refills the list through fill_songs.
 */
#include "app_shell/selection_dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_core/catalogue_lookups.h"
#include "app_core/help.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/control_properties.h"
#include "foundation/message_accessors.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

constexpr int32_t SELECT_WINDOW_HELP_CONTEXT = 24;
constexpr int32_t SONG_HELP_CONTEXT = 28400;

QString message(const std::string& text) { return platform::ui::toolkit_text(text); }

}  // namespace

TSelection_List_Dialog::TSelection_List_Dialog(QWidget* parent, const char* list_name, const QString& ok_caption,
                                               const QString& cancel_caption)
    : TDialog(parent) {
  list_ = new QListWidget(this);
  list_->setObjectName(QString::fromLatin1(list_name));
  // Rows stay in the order given, so the row from Chosen is also the position in the names passed
  // to Fill_List.
  list_->setSortingEnabled(false);
  ok_ = new QPushButton(ok_caption, this);
  cancel_ = new QPushButton(cancel_caption, this);
  ok_->setDefault(true);
  button_row_ = new QHBoxLayout;
  button_row_->addStretch(1);
  button_row_->addWidget(ok_);
  button_row_->addWidget(cancel_);
  layout_ = new QVBoxLayout(this);
  layout_->addWidget(list_, 1);
  layout_->addLayout(button_row_);
  connect(ok_, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(cancel_, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // A double click goes through the OK button, so it does nothing while that button is disabled.
  connect(list_, &QListWidget::itemDoubleClicked, ok_, &QPushButton::click);
  resize(320, 260);
}

int32_t TSelection_List_Dialog::Chosen() const { return list_->currentItem() ? list_->currentRow() : -1; }

QString TSelection_List_Dialog::Chosen_Text() const {
  return list_->currentItem() ? list_->currentItem()->text() : QString();
}

// Qt comes here for Escape, which thus gives the same result as the Cancel button.
void TSelection_List_Dialog::reject() { done(mrCancel); }

// The first row is selected so that OK has something to return at once. With no names there is no
// current row, and Chosen gives -1.
void TSelection_List_Dialog::Fill_List(const QStringList& names) {
  list_->clear();
  list_->addItems(names);
  if (list_->count() > 0) list_->setCurrentRow(0);
}

QPushButton* TSelection_List_Dialog::Add_Help_Button(const QString& caption) {
  auto* help = new QPushButton(caption, this);
  help->setObjectName(QStringLiteral("Help_Button"));
  button_row_->addWidget(help);
  // The help context is read at the click, so one set after this call is still used.
  connect(help, &QPushButton::clicked, this,
          [this] { app_core::Show_Help_Context(display::Control_Help_Context(this), false); });
  return help;
}

void TSelection_List_Dialog::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  list_->setFocus();
}

TSelect_Window_Dialog::TSelect_Window_Dialog(QWidget* parent)
    : TSelection_List_Dialog(parent, "Window_List", message(foundation::Msg_OK_144()),
                             message(foundation::Msg_Cancel_127())) {
  setObjectName(QStringLiteral("Select_Window_Dialog"));
  setWindowTitle(message(foundation::Msg_Select_Window_220()));
  display::Set_Control_Help_Context(this, SELECT_WINDOW_HELP_CONTEXT);
  // These members are second names for the base's widgets, not new ones.
  Window_List = list_;
  OK_Button = ok_;
  Cancel_Button = cancel_;
  OK_Button->setObjectName(QStringLiteral("OK_Button"));
  Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
}

TSong_Dialog::TSong_Dialog(QWidget* parent)
    : TSelection_List_Dialog(parent, "Song_List", message(foundation::Msg_OK_145()),
                             message(foundation::Msg_Cancel_128())) {
  setObjectName(QStringLiteral("Song_Dialog"));
  display::Set_Control_Help_Context(this, SONG_HELP_CONTEXT);
  Song_List = list_;
  OK_Button = ok_;
  Cancel_Button = cancel_;
  OK_Button->setObjectName(QStringLiteral("OK_Button"));
  Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
  Help_Button = Add_Help_Button(message(foundation::Msg_Help_138()));
  Reference_Panel = new QWidget(this);
  Reference_Panel->setObjectName(QStringLiteral("RW_Panel"));
  Label1 = new QLabel(message(foundation::Msg_Reference_Work_415()), Reference_Panel);
  Label1->setObjectName(QStringLiteral("Label1"));
  RefWorks = new QComboBox(Reference_Panel);
  RefWorks->setObjectName(QStringLiteral("RefWorks"));
  RefWorks->setEditable(false);
  auto* row = new QHBoxLayout(Reference_Panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(Label1);
  row->addWidget(RefWorks, 1);
  layout_->insertWidget(0, Reference_Panel);
  // RefWorks is still empty here. When the first line is added Qt makes it current, which sends
  // this signal and fills the song list.
  connect(RefWorks, &QComboBox::currentIndexChanged, this, [this] { fill_songs(); });
}

// A work whose short name is not in the combo box changes nothing.
void TSong_Dialog::Select_Reference_Work(int32_t work) {
  const int32_t line = RefWorks->findText(message(app_core::Reference_Work_Short_Name(work)), Qt::MatchExactly);
  if (line < 0) return;
  // Signals are held back so that the songs are not filled twice. The direct call also covers a
  // line that was already current, for which Qt would send no signal.
  const QSignalBlocker quiet(RefWorks);
  RefWorks->setCurrentIndex(line);
  fill_songs();
}

// Works back from the short name shown to the work's number. If that gives no valid work,
// Fill_List gets no titles and the songs of the previous work disappear.
void TSong_Dialog::fill_songs() {
  QStringList titles;
  const int32_t work = app_core::Find_Reference_Work_By_Short_Name(platform::ui::stored_text(RefWorks->currentText()));
  if (work >= 0 && work < app_core::Reference_Work_List().Count())
    if (const app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(work))
      for (const std::string& title : info->Song_Names()) titles << message(title);
  Fill_List(titles);
}

void TSong_Dialog::showEvent(QShowEvent* event) {
  setWindowTitle(message(foundation::Msg_Songs_1407()));
  TSelection_List_Dialog::showEvent(event);
}

}  // namespace app_shell
