/*
 * Runs two bookmark dialogs: one adds a bookmark or asks for a new name, the other lists bookmarks
 * to open, rename or delete. Start_Bookmark_Dialog hooks both into the global actions, and each
 * call builds a fresh form. The stored entries live in app_core; the list holds only display lines
 * of name, tab and work name, so the list form gets back to an entry by looking up its name, not
 * by its row. It borrows the add form as its rename prompt, and the caption of OK tells that form
 * which job it is doing. Changes are saved as they are made, not when the list closes.
 */
#include "app_dialogs/bookmark_forms.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app_core/bookmarks.h"
#include "app_core/command_state.h"
#include "app_core/help.h"
#include "app_core/message_boxes.h"
#include "app_core/program_controls.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/text_filter.h"
#include "platform/ui/toolkit_text.h"
#include "app_script/script_ids.h"
#include "app_shell/global_actions.h"

namespace app_dialogs {

using platform::ui::stored_text;
using platform::ui::toolkit_text;

namespace {

constexpr int32_t kAdd_Help_Context = 19000;
constexpr int32_t kList_Help_Context = 20000;
constexpr int32_t kName_Taken_Help_Context = 3981;

// A lookup that throws falls back to the built-in text, so a dialog can still be built when the
// table cannot supply the number.
QString message(int32_t number, const char* default_text) {
  try {
    return toolkit_text(foundation::Get_Text(number, default_text));
  } catch (const std::exception&) {
    return toolkit_text(default_text);
  }
}

// Qt makes buttons in a dialog auto-default, which lets Enter press whichever one has the focus.
// Turning that off leaves Enter to the button marked with setDefault.
QPushButton* button(QWidget* parent, const QString& caption, int x, int y) {
  auto* made = new QPushButton(caption, parent);
  made->setGeometry(x, y, 75, 25);
  made->setAutoDefault(false);
  return made;
}

// The name part of a list line: the text before its first tab.
std::string line_name(const std::string& line) { return line.substr(0, line.find('\t')); }

std::string upper(std::string_view text) { return foundation::Upper_Text(text); }

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// What the add dialog shows after a check of its name: the name, OK's caption and state, and
// the message under the name.
void Log_Name_Check(const TAdd_Bookmark_Form& form) {
  // The caption is copied first because QString::remove works in place; only the copy loses its
  // accelerator mark.
  Log("Add bookmark dialog: name \"" + stored_text(form.New_Name->text()) + "\", OK \"" +
      stored_text(QString(form.OK_Button->text()).remove('&')) + "\" " +
      (form.OK_Button->isEnabled() ? "enabled" : "disabled") + ", message \"" + stored_text(form.Error_Panel->text()) +
      "\"");
}

}  // namespace

// ---- TAdd_Bookmark_Form ----

TAdd_Bookmark_Form::TAdd_Bookmark_Form(QWidget* parent) : TDialog(parent) {
  setObjectName("Add_Bookmark_Form");
  setWindowTitle(message(71, "Add a new bookmark"));
  resize(360, 170);
  auto* work_label = new QLabel(message(329, "For reference work: "), this);
  work_label->setGeometry(8, 8, 130, 16);
  RW_Name = new QLabel(this);
  RW_Name->setObjectName("RW_Name");
  RW_Name->setGeometry(140, 8, 212, 16);
  auto* key_label = new QLabel(message(328, "For reference: "), this);
  key_label->setGeometry(8, 28, 130, 16);
  RW_Key = new QLabel(this);
  RW_Key->setObjectName("RW_Key");
  RW_Key->setGeometry(140, 28, 212, 16);
  Query_Label = new QLabel(message(521, "Unique name for new bookmark: "), this);
  Query_Label->setObjectName("Query_Label");
  Query_Label->setGeometry(8, 56, 344, 16);
  New_Name = new QLineEdit(this);
  New_Name->setObjectName("New_Name");
  New_Name->setGeometry(8, 74, 344, 22);
  Error_Panel = new QLabel(this);
  Error_Panel->setObjectName("Error_Panel");
  Error_Panel->setGeometry(8, 100, 344, 18);
  OK_Button = button(this, message(120, "Add"), 110, 132);
  OK_Button->setObjectName("OK_Button");
  OK_Button->setDefault(true);
  // The name field starts blank, so OK stays off until Check_Name accepts a name.
  OK_Button->setEnabled(false);
  Abort_Button = button(this, message(119, "Abort"), 193, 132);
  Abort_Button->setObjectName("Abort_Button");
  Help_Button = button(this, message(137, "Help"), 276, 132);
  Help_Button->setObjectName("Help_Button");
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kAdd_Help_Context);
  connect(New_Name, &QLineEdit::textChanged, this, [this] { Name_Changed(); });
  connect(OK_Button, &QPushButton::clicked, this, [this] { OK_Click(); });
  connect(Abort_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrAbort); });
}

// The caption of OK must be set before the name: setting the name can fire Name_Changed, and
// Check_Name would otherwise run in add mode and replace the caption with Add or Rename.
void TAdd_Bookmark_Form::Make_Rename_Prompt(const std::string& old_name) {
  setWindowTitle(message(1092, "Rename bookmark"));
  OK_Button->setText(message(144, "OK"));
  Query_Label->setText(message(1093, "New name for bookmark:"));
  New_Name->setText(toolkit_text(old_name));
  Name_Changed();  // the same text set again fires no change
}

// The mode is kept nowhere but in the caption of OK. Message 144 therefore needs a text different
// from messages 120 and 148, the two captions used in add mode.
bool TAdd_Bookmark_Form::Rename_Mode() const { return OK_Button->text() == message(144, "OK"); }

// Validation, lookup and storage all take the name from here, so they agree on the same trimmed
// text.
std::string TAdd_Bookmark_Form::Name() const { return app_core::Trim_Bookmark_Name(stored_text(New_Name->text())); }

void TAdd_Bookmark_Form::Name_Changed() {
  Check_Name();
  Log_Name_Check(*this);
}

// In add mode the caption also records what OK will do: a new name gives Add, a name already in
// the list gives Rename, and OK_Click reads that caption back. A refused name disables OK but
// leaves the caption as it was.
void TAdd_Bookmark_Form::Check_Name() {
  const std::string name = Name();
  if (!app_core::Valid_Bookmark_Name(name)) {
    // A name the list cannot hold (blank, a control character or a delimiter) is refused as empty.
    OK_Button->setEnabled(false);
    Error_Panel->setText(message(377, "Enter a name for your new bookmark"));
    return;
  }
  OK_Button->setEnabled(true);
  // A name already in use is not reported here in rename mode; TBookmark_Form::Rename_Click tests
  // for it after the prompt closes.
  if (Rename_Mode()) {
    Error_Panel->clear();
    return;
  }
  if (app_core::Find_Bookmark(name) < 0) {
    Error_Panel->clear();
    OK_Button->setText(message(120, "Add"));
  } else {
    Error_Panel->setText(message(118, "Bookmark already exists"));
    OK_Button->setText(message(148, "Rename"));
  }
}

void TAdd_Bookmark_Form::OK_Click() {
  if (!OK_Button->isEnabled()) return;
  // A rename prompt stores nothing itself. It only closes with mrOk, and the list form then reads
  // Name() and changes the entry.
  if (!Rename_Mode()) {
    app_core::TBookmark bookmark;
    bookmark.Name = Name();
    // The work name is taken back from the label, so the text of RW_Name is data to be stored and
    // not just display.
    bookmark.Work_Name = stored_text(RW_Name->text());
    bookmark.Kind = Kind;
    bookmark.Key = Key;
    bookmark.Position = Position;
    bookmark.Offset = Offset;
    const std::string entry = app_core::Bookmark_Entry(bookmark);
    // With the Rename caption the name was found at the last check, so the existing entry is
    // overwritten with the new place. Otherwise a new entry is added, and the command is broadcast
    // only if the add succeeded.
    if (OK_Button->text() != message(148, "Rename")) {
      if (app_core::Add_Bookmark_Entry(entry))
        app_core::Broadcast_Command({app_script::GLOBAL_CATEGORY, 240}, true, nullptr, true);
    } else {
      app_core::Set_Bookmark_Entry(app_core::Find_Bookmark(bookmark.Name), entry);
    }
    app_core::Save_Bookmarks();
  }
  done(app_shell::mrOk);
}

// ---- TBookmark_Form ----

TBookmark_Form::TBookmark_Form(QWidget* parent) : TDialog(parent) {
  setObjectName("Bookmark_Form");
  setWindowTitle(message(186, "Bookmarks"));
  resize(400, 260);
  Label1 = new QLabel(message(284, "Enter bookmark name:"), this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(8, 8, 300, 16);
  Edit = new QLineEdit(this);
  Edit->setObjectName("Edit");
  Edit->setGeometry(8, 26, 300, 22);
  List_Box = new QListWidget(this);
  List_Box->setObjectName("List_Box");
  List_Box->setGeometry(8, 54, 300, 198);
  Open_Button = button(this, message(1218, "&Open"), 317, 26);
  Open_Button->setObjectName("Open_Button");
  Open_Button->setDefault(true);
  Rename_Button = button(this, message(1217, "&Rename"), 317, 58);
  Rename_Button->setObjectName("Rename_Button");
  Delete_Button = button(this, message(1216, "&Delete"), 317, 90);
  Delete_Button->setObjectName("Delete_Button");
  Close_Button = button(this, message(130, "&Close"), 317, 122);
  Close_Button->setObjectName("Close_Button");
  Help_Button = button(this, message(138, "&Help"), 317, 154);
  Help_Button->setObjectName("Help_Button");
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kList_Help_Context);
  for (QPushButton* b : {Open_Button, Rename_Button, Delete_Button}) b->setEnabled(false);
  // The prompt is run through a replaceable function; whatever stands in for it must return a
  // modal result such as mrOk.
  Run_Prompt = [](TAdd_Bookmark_Form& prompt) { return prompt.Show_Modal(); };
  // Follow_Selection writes the selected name into this field. Without the flag, that write would
  // start a new prefix search of the list.
  connect(Edit, &QLineEdit::textChanged, this, [this] {
    if (!following_) Edit_Changed();
  });
  connect(List_Box, &QListWidget::itemPressed, this, [this] { Follow_Selection(); });
  connect(List_Box, &QListWidget::itemDoubleClicked, this, [this] {
    if (Selected_Index() >= 0) done(app_shell::mrOk);
  });
  connect(Open_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrOk); });
  connect(Close_Button, &QPushButton::clicked, this, [this] { done(app_shell::mrCancel); });
  connect(Delete_Button, &QPushButton::clicked, this, [this] { Delete_Click(); });
  connect(Rename_Button, &QPushButton::clicked, this, [this] { Rename_Click(); });
  // Lets eventFilter see the arrow keys and focus changes of the field before the field handles
  // them.
  Edit->installEventFilter(this);
  Fill();
}

void TBookmark_Form::Add_Line(const std::string& line) {
  // Sorted without regard to case, as the list box of the original list kept its lines.
  const QString shown = toolkit_text(line);
  // The scan passes lines that compare equal, so a new line lands after its equals. With "alpha"
  // and "Beta" present, "apple" passes row 0, stops at "Beta" and goes in at row 1.
  int row = 0;
  while (row < List_Box->count() && QString::compare(List_Box->item(row)->text(), shown, Qt::CaseInsensitive) <= 0) ++row;
  List_Box->insertItem(row, shown);
}

void TBookmark_Form::Fill() {
  List_Box->clear();
  for (const std::string& entry : app_core::Bookmark_Entries()) {
    app_core::TBookmark bookmark;
    // Entries that are empty or do not parse get no line. Together with the sorting, this means a
    // row number is not an index into the stored entries.
    if (entry.empty() || !app_core::Parse_Bookmark(entry, bookmark)) continue;
    Add_Line(bookmark.Name + "\t" + bookmark.Work_Name);
  }
}

int32_t TBookmark_Form::Selected_Index() const { return List_Box->currentRow(); }

// An index outside the list, including the -1 of no selection, gives an empty string.
std::string TBookmark_Form::Item_Text(int32_t index) const {
  if (index < 0 || index >= List_Box->count()) return {};
  return stored_text(List_Box->item(index)->text());
}

void TBookmark_Form::Update_Buttons() {
  const bool selected = Selected_Index() >= 0;
  Delete_Button->setEnabled(selected);
  Open_Button->setEnabled(selected);
  Rename_Button->setEnabled(Delete_Button->isEnabled());
}

// Selects the first line that begins with the typed text, ignoring case: "ge" becomes "GE" and
// finds "Genesis". An empty text matches row 0 of a filled list. With no match the row becomes -1
// and the buttons go off.
void TBookmark_Form::Edit_Changed() {
  const std::string typed = upper(stored_text(Edit->text()));
  int32_t found = -1;
  for (int32_t row = 0; row < List_Box->count() && found < 0; ++row)
    if (upper(Item_Text(row)).compare(0, typed.size(), typed) == 0) found = row;
  List_Box->setCurrentRow(found);
  if (found < 0) List_Box->clearSelection();
  Update_Buttons();
}

// Copies just the name part of the current line into the field, with the cursor at its end. When
// no row is current, the typed text is left alone.
void TBookmark_Form::Follow_Selection() {
  const int32_t row = Selected_Index();
  if (row >= 0) {
    following_ = true;
    Edit->setText(toolkit_text(line_name(Item_Text(row))));
    following_ = false;
    Edit->setCursorPosition(Edit->text().size());
  }
  Update_Buttons();
}

// Stops at both ends of the list. With nothing selected the row is -1, so Down goes to row 0 and
// Up does nothing.
void TBookmark_Form::Move_Selection(bool up) {
  const int32_t row = Selected_Index();
  if (up && row > 0) List_Box->setCurrentRow(row - 1);
  if (!up && row + 1 < List_Box->count()) List_Box->setCurrentRow(row + 1);
  Follow_Selection();
}

void TBookmark_Form::Delete_Click() {
  const int32_t row = Selected_Index();
  if (row < 0 || row >= List_Box->count()) return;
  // The text must be read before the line is removed, since the stored entry is looked up by its
  // name further down.
  const std::string line = Item_Text(row);
  delete List_Box->takeItem(row);
  // Selects the line that moved up into the gap, or the new last one: removing row 2 of three
  // leaves two lines, and min(2, 1) gives row 1.
  if (List_Box->count() > 0) List_Box->setCurrentRow(std::min(row, List_Box->count() - 1));
  app_core::Delete_Bookmark_Entry(app_core::Find_Bookmark(line_name(line)));
  app_core::Save_Bookmarks();
  // With no bookmarks left the dialog closes as cancelled, so Chosen_Bookmark reports no choice.
  if (List_Box->count() == 0) {
    done(app_shell::mrCancel);
    return;
  }
  Follow_Selection();
  // Must come after Follow_Selection, which turns the buttons on for the new row. They stay off
  // until Update_Buttons runs again, so a repeated click cannot delete the next line.
  for (QPushButton* b : {Delete_Button, Rename_Button, Open_Button}) b->setEnabled(false);
}

// Nothing is changed if the prompt is not accepted, the name is the same, the new name is taken or
// the old entry cannot be found and parsed.
void TBookmark_Form::Rename_Click() {
  const int32_t row = Selected_Index();
  if (row < 0) return;
  const std::string old_name = line_name(Item_Text(row));
  TAdd_Bookmark_Form prompt(this);
  prompt.Make_Rename_Prompt(old_name);
  if (Run_Prompt(prompt) != app_shell::mrOk) return;
  const std::string new_name = prompt.Name();
  if (new_name == old_name) return;
  if (app_core::Find_Bookmark(new_name) >= 0) {
    std::string text = stored_text(message(1094, "\"$1\" is already defined"));
    const size_t at = text.find("$1");
    if (at != std::string::npos) text.replace(at, 2, new_name);
    app_core::Message_Box(text, kName_Taken_Help_Context);
    return;
  }
  const int32_t index = app_core::Find_Bookmark(old_name);
  app_core::TBookmark bookmark;
  // The stored entry is parsed afresh and only its name replaced, so its place is carried over and
  // it keeps its index.
  if (index < 0 || !app_core::Parse_Bookmark(app_core::Bookmark_Entry_At(index), bookmark)) return;
  bookmark.Name = new_name;
  app_core::Set_Bookmark_Entry(index, app_core::Bookmark_Entry(bookmark));
  // The line is removed and inserted again rather than edited, because the new name may sort
  // elsewhere. takeItem hands over ownership, hence the delete.
  delete List_Box->takeItem(row);
  Add_Line(bookmark.Name + "\t" + bookmark.Work_Name);
  for (int32_t i = 0; i < List_Box->count(); ++i)
    if (line_name(Item_Text(i)) == new_name) List_Box->setCurrentRow(i);
  Follow_Selection();
  app_core::Save_Bookmarks();
  // Clearing the field fires Edit_Changed, whose search for an empty text moves the selection to
  // row 0.
  Edit->clear();
}

bool TBookmark_Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      // Returning true keeps the arrow key from the field, so typing focus stays there while the
      // list selection moves.
      Move_Selection(key == Qt::Key_Up);
      return true;
    }
  }
  // Coming back to a field with text repeats the search, which brings the selection and buttons in
  // line with that text. The event is still passed on.
  if (watched == Edit && event->type() == QEvent::FocusIn && !Edit->text().isEmpty()) {
    Edit_Changed();
    Edit->selectAll();
  }
  return TDialog::eventFilter(watched, event);
}

void TBookmark_Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (Open_Button->isEnabled()) Open_Button->click();
    return;  // swallowed when nothing is selected
  }
  if (event->key() == Qt::Key_Escape) {
    done(app_shell::mrCancel);
    return;
  }
  TDialog::keyPressEvent(event);
}

void TBookmark_Form::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  if (Edit->isEnabled()) Edit->setFocus();
}

// Succeeds only for mrOk with a row selected and a name that is not empty. The name is written
// before that last test, so a false result can leave it empty.
bool Chosen_Bookmark(const TBookmark_Form& form, int32_t result, std::string& name) {
  if (result != app_shell::mrOk || form.Selected_Index() < 0) return false;
  name = line_name(form.Item_Text(form.Selected_Index()));
  return !name.empty();
}

void Fill_Add_Bookmark_Form(TAdd_Bookmark_Form& form, const app_shell::TBookmark_Place& place) {
  form.RW_Name->setText(toolkit_text(place.Work_Name));
  form.RW_Key->setText(toolkit_text(place.Key_Text));
  form.Kind = place.Kind;
  form.Key = place.Key;
  form.Position = place.Position;
  form.Offset = place.Offset;
  form.New_Name->setText(toolkit_text(place.Default_Name));
  // An empty default name equals the field's starting text and fires no change, so the first check
  // has to be made by hand.
  form.Name_Changed();
}

void Start_Bookmark_Dialog() {
  app_shell::Global_Action_Hooks().Choose_Bookmark = [](std::string& name) {
    TBookmark_Form form(app_core::Has_Command_Shell() ? app_core::Command_Shell().Main_Window() : nullptr);
    Log("Bookmark list dialog: " + std::to_string(form.List_Box->count()) + " lines");
    const int32_t result = form.Show_Modal();
    Log(std::string("Bookmark list dialog closed with ") +
        (result == app_shell::mrOk ? "OK" : result == app_shell::mrCancel ? "Cancel" : std::to_string(result)) + ", " +
        std::to_string(form.List_Box->count()) + " lines");
    return Chosen_Bookmark(form, result, name);
  };
  // The modal result is not needed here, because OK_Click has already stored and saved the
  // bookmark.
  app_shell::Global_Action_Hooks().Add_Bookmark = [](const app_shell::TBookmark_Place& place) {
    TAdd_Bookmark_Form form(app_core::Has_Command_Shell() ? app_core::Command_Shell().Main_Window() : nullptr);
    Fill_Add_Bookmark_Form(form, place);
    form.Show_Modal();
  };
}

// Clears both hooks, so the global actions no longer reach the dialogs after shutdown.
void Finish_Bookmark_Dialog() {
  app_shell::Global_Action_Hooks().Choose_Bookmark = nullptr;
  app_shell::Global_Action_Hooks().Add_Bookmark = nullptr;
}

}  // namespace app_dialogs
