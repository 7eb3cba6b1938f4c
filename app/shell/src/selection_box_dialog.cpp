// TVLDR_Selection_Box_Dialog.
#include "app_shell/selection_box_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app_core/catalogue_lookups.h"
#include "app_core/help.h"
#include "app_core/hourglass.h"
#include "app_core/message_boxes.h"
#include "app_core/program_flags.h"
#include "app_display/string_table.h"
#include "foundation/message_table.h"
#include "foundation/utility_numbers.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_shell {

namespace {

void set_help(QWidget* control, int32_t context) { control->setProperty(app_core::HELP_CONTEXT_PROPERTY, context); }

}  // namespace

TVLDR_Selection_Box_Dialog::TVLDR_Selection_Box_Dialog(QWidget* owner)
    : TDialog(owner), Serial(foundation::utility::Next_Serial_Number()) {
  setObjectName("VLDR_Selection_Box_Dialog");
  setWindowTitle(platform::ui::toolkit_text(foundation::Msg_Select_Topic_219()));
  set_help(this, HELP_CONTEXT);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(5, 5, 5, 5);

  // The reference work panel and the Hide and Delete buttons are built for every dialog but stay
  // hidden until Show_Work_Management(true).
  RW_Panel_Widget = new QWidget(this);
  RW_Panel_Widget->setObjectName("RW_Panel");
  auto* rw_column = new QVBoxLayout(RW_Panel_Widget);
  rw_column->setContentsMargins(0, 0, 0, 0);
  rw_column->addWidget(new QLabel(platform::ui::toolkit_text(foundation::Msg_Reference_Work_415()), RW_Panel_Widget));
  Limit_RW = new QCheckBox(platform::ui::toolkit_text(foundation::Msg_Limit_To_Reference_Work_Topics_363()), RW_Panel_Widget);
  set_help(Limit_RW, 706);
  rw_column->addWidget(Limit_RW);
  RefWorks = new QComboBox(RW_Panel_Widget);
  set_help(RefWorks, 705);
  RefWorks->setEnabled(false);
  rw_column->addWidget(RefWorks);
  RW_Panel_Widget->hide();
  column->addWidget(RW_Panel_Widget);
  connect(Limit_RW, &QCheckBox::toggled, this, [this](bool on) {
    RefWorks->setEnabled(on);
    app_core::Show_Hourglass_Cursor();
    // The chosen work has not changed, but the tick alters what the list should hold. Emitting the
    // signal by hand makes its listeners run as if another work had been picked.
    Q_EMIT RefWorks->currentIndexChanged(RefWorks->currentIndex());
    app_core::Restore_Normal_Cursor();
  });

  Edit_Box_Label = new QLabel(platform::ui::toolkit_text(foundation::Msg_Type_The_First_Few_Letters_473()), this);
  Edit_Box_Label->setWordWrap(true);
  column->addWidget(Edit_Box_Label);
  Select_Edit_Box = new QLineEdit(this);
  Select_Edit_Box->setObjectName("Select_Edit_Box");
  set_help(Select_Edit_Box, 700);
  column->addWidget(Select_Edit_Box);
  List_Box_Label = new QLabel(platform::ui::toolkit_text(foundation::Msg_Click_The_Entry_You_Want_474()), this);
  column->addWidget(List_Box_Label);

  list_ = new TVLDR_VirtualListBox(this);
  set_help(list_, 701);
  list_->setMinimumHeight(120);
  // The list holds no texts. It knows only a count and asks for each text by index, so Set_Count
  // must follow every change in the number of entries.
  list_->Set_OnGetString([this](QObject*, int32_t index, std::string& text) { text = Get_Item(index); });
  list_->OnClick = [this](QObject*) { show_entry(list_->ItemIndex()); };
  list_->installEventFilter(this);
  // The stretch of 1 gives the list the extra height when the dialog grows.
  column->addWidget(list_, 1);

  auto* management = new QHBoxLayout;
  Hide_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Hide_1474()), this);
  set_help(Hide_Button, 708);
  Delete_button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Delete_134()), this);
  set_help(Delete_button, 707);
  management->addWidget(Hide_Button);
  management->addWidget(Delete_button);
  management->addStretch(1);
  Hide_Button->hide();
  Delete_button->hide();
  column->addLayout(management);
  connect(Hide_Button, &QPushButton::clicked, this, [this] { Hide_Clicked(); });
  connect(Delete_button, &QPushButton::clicked, this, [this] { Delete_Clicked(); });

  auto* buttons = new QHBoxLayout;
  Select_OK_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_OK_144()), this);
  Select_OK_Button->setDefault(true);
  set_help(Select_OK_Button, 702);
  Select_Cancel_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Cancel_128()), this);
  set_help(Select_Cancel_Button, 703);
  Select_Help_Button = new QPushButton(platform::ui::toolkit_text(foundation::Msg_Help_137()), this);
  set_help(Select_Help_Button, 704);
  for (QPushButton* button : {Select_OK_Button, Select_Cancel_Button, Select_Help_Button}) buttons->addWidget(button);
  column->addLayout(buttons);
  connect(Select_OK_Button, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(Select_Cancel_Button, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Opens the help of the dialog as a whole, not the context set on the button itself.
  connect(Select_Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(HELP_CONTEXT, false); });

  // Qt sends textEdited for the user's changes and not for setText. The showing_entry_ check also
  // keeps out anything that arrives while an entry is being shown.
  connect(Select_Edit_Box, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!showing_entry_ && !app_core::Shutting_Down) search(platform::ui::stored_text(text));
  });
  Select_Edit_Box->installEventFilter(this);
  resize(320, 360);
}

// Releases the hold on the source. Set_Source also uses list_, which is still there because Qt
// deletes child widgets only after this body has run.
TVLDR_Selection_Box_Dialog::~TVLDR_Selection_Box_Dialog() { Set_Source(nullptr); }

// Attaches the new source before detaching the old, so the same source may be passed again. A null
// source empties the list.
void TVLDR_Selection_Box_Dialog::Set_Source(display::TString_Array_Interface* source) {
  if (source) source->Attach();
  display::TString_Array_Interface* old = source_;
  source_ = source;
  if (old) old->Detach();
  list_->Set_Count(source_ ? source_->Count() : 0);
}

// An index out of range, -1 included, gives an empty text, so Selected_Item can be called with
// nothing selected.
std::string TVLDR_Selection_Box_Dialog::Get_Item(int32_t index) const {
  if (!source_ || index < 0 || index >= source_->Count()) return std::string();
  return source_->Get(index);
}

// An index out of range is ignored: both the selection and the text in the edit stay as they are.
void TVLDR_Selection_Box_Dialog::Select_Index(int32_t index) {
  if (index < 0 || index >= Count()) return;
  list_->Go_To(index);
  show_entry(index);
}

std::string TVLDR_Selection_Box_Dialog::Selected_Item() const { return Get_Item(Item_Index()); }

// A text that is not in the list leaves the selection alone.
void TVLDR_Selection_Box_Dialog::Set_Selected_Item(const std::string& text) {
  const int32_t index = list_->Index_Of_String(text);
  if (index >= 0) Select_Index(index);
}

int32_t TVLDR_Selection_Box_Dialog::Find_Prefix(const std::string& text) { return list_->StringPosition(text, Sorted); }

std::string TVLDR_Selection_Box_Dialog::Edit_Text() const { return platform::ui::stored_text(Select_Edit_Box->text()); }

void TVLDR_Selection_Box_Dialog::Set_Edit_Text(const std::string& text) {
  // Marks the change as the program's own, so that the edit's handler starts no search for it.
  showing_entry_ = true;
  Select_Edit_Box->setText(platform::ui::toolkit_text(text));
  showing_entry_ = false;
}

void TVLDR_Selection_Box_Dialog::Set_Edit_Label(const std::string& text) { Edit_Box_Label->setText(platform::ui::toolkit_text(text)); }

void TVLDR_Selection_Box_Dialog::Set_List_Label(const std::string& text) { List_Box_Label->setText(platform::ui::toolkit_text(text)); }

void TVLDR_Selection_Box_Dialog::Set_List_Height(int32_t height) {
  // Heights under 16 are raised to 16, so zero or a negative value cannot make the list vanish.
  list_->setMinimumHeight(std::max<int32_t>(height, 16));
  adjustSize();
}

void TVLDR_Selection_Box_Dialog::show_entry(int32_t index) {
  // Showing an entry is no typing: no search, the caret at the end.
  Set_Edit_Text(Get_Item(index));
  Select_Edit_Box->setCursorPosition(int(Select_Edit_Box->text().size()));
}

// Finds the entry for what has been typed. On a match the edit keeps the user's text. Without one,
// the first entry is selected and shown in the edit: typing "x" in a list that starts with "Acts"
// and has no entry for it puts "Acts" there.
void TVLDR_Selection_Box_Dialog::search(const std::string& text) {
  // The list's click would show the entry in the edit, over what the user is typing.
  auto click = std::move(list_->OnClick);
  // A moved-from handler may still hold something, so it is emptied explicitly. It must be put
  // back before returning, or clicks in the list would no longer reach the edit.
  list_->OnClick = nullptr;
  if (!list_->Search_Prefix(text, Sorted) && Count() > 0) {
    list_->Go_To(0);
    show_entry(0);
  }
  list_->OnClick = std::move(click);
}

// Handles keys and focus for the edit and double clicks for the list. Returning true keeps the
// event from the widget itself; anything not dealt with goes on to TDialog.
bool TVLDR_Selection_Box_Dialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Select_Edit_Box) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
        // The arrows move the list's selection while the keyboard stays in the edit. The index is
        // held within the list: with 5 entries, Down on 4 gives 5 and is cut to 4, and Up on 0
        // gives -1 and is raised to 0. In an empty list the result is -1, which Select_Index
        // ignores.
        const int32_t index = std::max(0, Item_Index() + (key->key() == Qt::Key_Down ? 1 : -1));
        Select_Index(std::min(index, Count() - 1));
        return true;
      }
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        done(mrOk);
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        done(mrCancel);
        return true;
      }
    } else if (event->type() == QEvent::FocusIn && !Select_Edit_Box->text().isEmpty()) {
      // Entering the edit with text searches for it and selects it all, so that what is typed
      // next replaces it. The edit's own focus handling may still move the caret, so the selection
      // is made again once the event loop runs; keys already typed by then (a busy program takes
      // the focus and the first keys in one go) are kept, not selected away.
      search(Edit_Text());
      Select_Edit_Box->selectAll();
      QTimer::singleShot(0, Select_Edit_Box, [edit = Select_Edit_Box, entered = Select_Edit_Box->text()] {
        if (edit->text() == entered) edit->selectAll();
      });
    }
  } else if (watched == list_ && event->type() == QEvent::MouseButtonDblClick) {
    // The dialog is closed with OK first, so On_Double_Click runs after the result has been set.
    done(mrOk);
    if (On_Double_Click) On_Double_Click();
    return true;
  }
  return TDialog::eventFilter(watched, event);
}

// The focus is set by a zero timer, once the event loop runs again after the show. If the edit
// holds text, the FocusIn branch of eventFilter then searches for it and selects it.
void TVLDR_Selection_Box_Dialog::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  // The edit has the focus whenever the dialog is shown.
  QTimer::singleShot(0, Select_Edit_Box, [edit = Select_Edit_Box] { edit->setFocus(); });
}

// Runs the dialog and undoes Hide when it ends in anything but OK. Only a table with its own texts
// is copied and refilled; one with an engine table is left alone.
int32_t TVLDR_Selection_Box_Dialog::Show_Modal_Dialog() {
  display::TString_Table* table = source_ ? source_->Table() : nullptr;
  // A source that keeps its own texts may lose entries to Hide: they come back on Cancel.
  const bool own_texts = table && !table->Engine_Table();
  std::vector<std::string> kept;
  if (own_texts)
    for (int32_t i = 0; i < table->Count(); ++i) kept.push_back(table->Get_String(i));
  const int32_t result = Show_Modal();
  // The table is emptied and refilled in the order copied, which brings hidden entries back at
  // their old places. The list must then be told the count, since Hide had lowered it.
  if (result != mrOk && own_texts) {
    table->Clear();
    for (const std::string& text : kept) table->Add(text);
    list_->Set_Count(table->Count());
  }
  return result;
}

void TVLDR_Selection_Box_Dialog::done(int result) {
  // Must be stored before the base closes the dialog, because Dialog_Done uses it to tell OK from
  // Cancel.
  closing_result_ = result;
  TDialog::done(result);
}

void TVLDR_Selection_Box_Dialog::Dialog_Done(int32_t& action) {
  TDialog::Dialog_Done(action);
  // Taken before the edit is overwritten with the selected entry. Show_Dialog of the box needs
  // what the user really left there for its Exact_Match test.
  closing_text_ = Edit_Text();
  if (closing_result_ == mrOk) {
    Set_Edit_Text(Selected_Item());
    // Works marked by Delete and Hide are dealt with only here and only on OK. Both lists are
    // cleared whatever the result, so Cancel drops the marks and the next showing starts with
    // none.
    for (int32_t work : Delete_List) app_core::Remove_Reference_Work(work, false, &Delete_List, &Hide_List);
    for (int32_t work : Hide_List) app_core::Hide_Reference_Work(work, &Hide_List, &Delete_List);
  }
  Delete_List.clear();
  Hide_List.clear();
}

void TVLDR_Selection_Box_Dialog::Show_Work_Management(bool on) {
  RW_Panel_Widget->setVisible(on);
  Delete_button->setVisible(on);
  Hide_Button->setVisible(on);
}

// Gives the number of the selected work if it may be taken away, or -1 if the entry names no known
// work or another work relies on it. In the second case the user has already been told, so callers
// just return.
int32_t TVLDR_Selection_Box_Dialog::free_work() {
  const int32_t work = app_core::Find_Reference_Work(Selected_Item());
  if (work < 0) return -1;
  const int32_t relying = app_core::Relying_Work(work, &Delete_List, &Hide_List);
  if (relying < 0) return work;
  bool ticked = false;
  app_core::Show_Message_Box("",
                             foundation::Substitute_2(foundation::Msg_Cannot_Be_Removed_Because_Relies_1470(),
                                                      app_core::Reference_Work_Name(work),
                                                      app_core::Reference_Work_Name(relying)),
                             29021, "", false, app_core::BOX_OK, ticked, 0);
  return -1;
}

// Only marks the work after asking. The entry stays in the list, and the removal itself waits for
// Dialog_Done.
void TVLDR_Selection_Box_Dialog::Delete_Clicked() {
  const int32_t work = free_work();
  if (work < 0) return;
  bool ticked = false;
  const int32_t answer = app_core::Show_Message_Box(
      "", foundation::Substitute_1(foundation::Msg_Are_You_Sure_You_Want_1469(), app_core::Reference_Work_Name(work)),
      29020, "", true, app_core::BOX_YES_NO, ticked, 0);
  if (answer != app_core::RESULT_NO) Delete_List.push_back(work);
}

// Unlike Delete, this takes the entry out of the table at once, while the work itself is hidden
// only on OK.
void TVLDR_Selection_Box_Dialog::Hide_Clicked() {
  const int32_t work = free_work();
  if (work < 0) return;
  Hide_List.push_back(work);
  // Read before the entry goes, because the new count may move the list's selection.
  const int32_t index = Item_Index();
  if (display::TString_Table* table = source_ ? source_->Table() : nullptr) table->Delete(index);
  // With 5 entries, hiding index 4 leaves 4 and selects min(4, 3) = 3; hiding index 2 selects 2
  // again, now the entry that followed.
  list_->Set_Count(source_->Count());
  // The selection stays at the same place (one up when it was the last entry).
  if (Count() > 0) Select_Index(std::min(index, Count() - 1));
}

}  // namespace app_shell
