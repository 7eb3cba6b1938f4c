/*
 * Builds and runs the modal editor for the paragraph types of the "Settings" reference work.
 * Load_Lists() finds that work's engine index and fills the lists. A selected row makes
 * select_type() fetch the type into current_, and show_type() and show_tabs() copy it to the
 * controls. User edits are written straight to current_ and end in changed(), which enables Apply
 * and Undo and redraws the sample. OK and Apply then call Update_Paragraph_Types(true), while Undo
 * and a rejected dialog call it with false. One dialog object is kept between showings, so Run()
 * reloads the lists at the start.
 */
#include "app_dialogs/paragraph_dialog.h"

#include "platform/ui/qt_keys.h"

#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "example_styles.h"

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/modal_watch.h"
#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/style_types.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "app_shell/example_display.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/tab_sets.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"
#include "section_ids/section_ids.h"

namespace app_dialogs {

namespace {

// kHelp_Paragraph_Style serves both the window's help property and the Help button, so the two
// lead to the same page.
constexpr int32_t kHelp_Paragraph_Style = 26, kHelp_Circle = 3946, kHelp_Last_Type = 3947, kHelp_Delete_Type = 3950;

// Each message is followed by an outdent here, so callers need not pair the two themselves.
void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// Message texts and type names become toolkit text here. Text read back from a widget goes the
// other way, through stored_text(), before it is used as a name.
QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }

// The dialog's hint of that name ("Paragraph Style Dialog\" + name), else its English default.
QString hint(const char* name, const char* default_text) {
  return text_of(app_core::Load_Hint(std::string("Paragraph Style Dialog\\") + name, default_text, std::nullopt, true));
}

// The function-local static is made on first use and returned by reference, so the setter at the
// end and Run() work on the same object.
std::function<void(TParagraph_Dialog&)>& watcher() {
  static std::function<void(TParagraph_Dialog&)> held;
  return held;
}

}  // namespace

// Makes the widgets and connections but loads no data. The lists stay empty and current_ stays
// null until Run() calls Load_Lists(), so the handlers must cope with having no type.
TParagraph_Dialog::TParagraph_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Paragraph_Dialog");
  Dialog_Style = false;
  setWindowTitle(text_of(foundation::Msg_Paragraph_Style_1347()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Paragraph_Style);
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  Paragraph_Types_ListBox = new QListWidget(this);
  Paragraph_Types_ListBox->setObjectName("Paragraph_Types_ListBox");
  Paragraph_Types_ListBox->setMinimumWidth(150);
  Paragraph_Types_ListBox->setMaximumWidth(220);
  Example = new app_shell::TExample_Display(this);
  Example->setObjectName("Example_Panel");
  Example->setMinimumSize(360, 220);
  middle->addWidget(Paragraph_Types_ListBox);
  auto* right = new QVBoxLayout;
  // The handlers connected in here use Apply_Button and Undo_Button, which are made further down.
  // That works because they run on user actions, after the constructor has finished.
  right->addLayout(make_attribute_controls());
  right->addWidget(Example, 1);
  middle->addLayout(right, 1);
  layout->addLayout(middle, 1);
  auto* buttons = new QHBoxLayout;
  Apply_Button = new QPushButton(QStringLiteral("&Apply"), this);
  Undo_Button = new QPushButton(QStringLiteral("&Undo"), this);
  Apply_Button->setObjectName("Apply_Button");
  Undo_Button->setObjectName("Undo_Button");
  Apply_Button->setToolTip(hint("Apply Button", "Save Current Changes"));
  Undo_Button->setToolTip(hint("Undo Button", "Undo Current Changes"));
  buttons->addWidget(Apply_Button);
  buttons->addWidget(Undo_Button);
  // Makes a button, names it and appends it to the row at once, so the order of the calls below is
  // the order on screen.
  const auto bar_button = [this, buttons](const char* name, const char* caption, const char* hint_name, const char* tip) {
    auto* made = new QPushButton(QString::fromLatin1(caption), this);
    made->setObjectName(name);
    made->setToolTip(hint(hint_name, tip));
    buttons->addWidget(made);
    return made;
  };
  Copy_Button = bar_button("Copy_Button", "Co&py", "Copy Button", "Copy this paragraph style");
  Paste_Button = bar_button("Paste_Button", "Pas&te", "Paste Button", "Paste to this paragraph style");
  New_Button = bar_button("New_Button", "Ne&w...", "New Button", "Create a new paragraph style");
  Delete_Button = bar_button("Delete_Button", "Delete", "Delete Button", "Delete this paragraph style");
  // There is nothing to paste until Copy has recorded a row.
  Paste_Button->setEnabled(false);
  Delete_Button->setEnabled(false);
  Delete_Button->hide();
  buttons->addStretch();
  OK_Button = new QPushButton(text_of(foundation::Msg_OK_144()), this);
  Cancel_Button = new QPushButton(text_of(foundation::Msg_Cancel_128()), this);
  Help_Button = new QPushButton(text_of(foundation::Msg_Help_138()), this);
  OK_Button->setObjectName("OK_Button");
  Cancel_Button->setObjectName("Cancel_Button");
  Help_Button->setObjectName("Paragraph_Style_Help");
  OK_Button->setDefault(true);
  for (QPushButton* button : {OK_Button, Cancel_Button, Help_Button}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // currentRowChanged also fires when code moves the row. new_type() relies on that, while
  // Load_Lists() and delete_type() block it and call select_type() themselves.
  QObject::connect(Paragraph_Types_ListBox, &QListWidget::currentRowChanged, this, [this] { select_type(); });
  // The edits are committed before accept(), since done() releases current_. The reload broadcast
  // for this path is sent by Show_Paragraph_Dialog() once Run() has returned.
  QObject::connect(OK_Button, &QPushButton::clicked, this, [this] {
    Paste_Button->setEnabled(false);
    Update_Paragraph_Types(true);
    accept();
  });
  OK_Button->setToolTip(hint("OK Button", "Save changes and exit"));
  // Nothing is undone here: reject() leads to done(), which drops the edits.
  QObject::connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(Help_Button, &QPushButton::clicked, this,
                   [] { app_core::Show_Help_Context(kHelp_Paragraph_Style, false); });
  // The dialog stays open after Apply, so the broadcast is sent here instead of waiting for Run()
  // to return. Both buttons go off because no edit is outstanding any more.
  QObject::connect(Apply_Button, &QPushButton::clicked, this, [this] {
    Paste_Button->setEnabled(false);
    Update_Paragraph_Types(true);
    app_core::Broadcast_Reload_All();
    Apply_Button->setEnabled(false);
    Undo_Button->setEnabled(false);
  });
  // The edits are dropped first and the type is fetched again afterwards, so that the controls and
  // the sample show the restored values. select_type() does not call changed(), so the two buttons
  // stay off.
  QObject::connect(Undo_Button, &QPushButton::clicked, this, [this] {
    Apply_Button->setEnabled(false);
    Update_Paragraph_Types(false);
    select_type();
    Undo_Button->setEnabled(false);
  });
  // Only the row number is remembered, not the style's values. paste() fetches the type of that
  // row from the engine when it runs. With no current row the number is -1 and Paste stays
  // disabled.
  QObject::connect(Copy_Button, &QPushButton::clicked, this, [this] {
    copied_row_ = Paragraph_Types_ListBox->currentRow();
    Paste_Button->setEnabled(copied_row_ >= 0);
  });
  QObject::connect(Paste_Button, &QPushButton::clicked, this, [this] { paste(); });
  QObject::connect(New_Button, &QPushButton::clicked, this, [this] { new_type(); });
  QObject::connect(Delete_Button, &QPushButton::clicked, this, [this] { delete_type(); });
}

// Makes the controls for alignment, direction, text type, base, margins and indent, and connects
// each to a handler that writes to current_. The parts are laid out on a grid of four columns, in
// label and field pairs.
QLayout* TParagraph_Dialog::make_attribute_controls() {
  auto* grid = new QGridLayout;
  const auto label = [this](const std::string& caption, QWidget* buddy) {
    auto* made = new QLabel(text_of(caption), this);
    made->setBuddy(buddy);
    return made;
  };
  const auto combo = [this](const char* name, std::initializer_list<std::string> items) {
    auto* made = new QComboBox(this);
    made->setObjectName(name);
    for (const std::string& item : items) made->addItem(text_of(item));
    return made;
  };
  // The order of the items matters: the handlers pass the chosen index to the engine as the value,
  // and show_type() uses the engine's value as the index. Moving an item in one of these lists
  // would change what is stored.
  Alignment_ComboBox = combo("Alignment_ComboBox", {foundation::Msg_Default_1380(), foundation::Msg_Left_1381(),
                                                    foundation::Msg_Right_1382(), foundation::Msg_Center_1383(),
                                                    foundation::Msg_Full_1384()});
  Direction_ComboBox = combo("Direction_ComboBox", {foundation::Msg_Left_To_Right_1378(), foundation::Msg_Right_To_Left_1379()});
  Margin_Units = combo("Margin_Units", {foundation::Msg_Percentages_1366(), foundation::Msg_Points_1367(),
                                        foundation::Msg_Tenths_1368(), foundation::Msg_Pixels_1369()});
  // This box and the based-on box start empty, since their items depend on the "Settings" work;
  // Load_Lists() fills them.
  Text_Type_EditBox = combo("Text_Type_EditBox", {});
  Text_Type_EditBox->setToolTip(hint("Text Type", "Text Type used with this paragraph type"));
  Based_On_ComboBox = combo("Based_On_ComboBox", {});
  Based_On_ComboBox->setToolTip(hint("Based On", "Paragraph Type this is based on"));
  const char* margin_names[4] = {"Margin_Top", "Margin_Bottom", "Margin_Left", "Margin_Right"};
  for (int32_t i = 0; i < 4; ++i) {
    Margins[i] = new QLineEdit(this);
    Margins[i]->setObjectName(margin_names[i]);
    Margins[i]->setValidator(new QIntValidator(0, 1000000, Margins[i]));
    Margins[i]->setMaximumWidth(60);
  }
  Indent = new QLineEdit(this);
  Indent->setObjectName("Indent");
  // Unlike a margin, an indent may be negative.
  Indent->setValidator(new QIntValidator(-1000000, 1000000, Indent));
  Indent->setMaximumWidth(60);
  Clear_Margins_Button = new QPushButton(QStringLiteral("Clear"), this);
  Clear_Margins_Button->setObjectName("Clear_Margins_Button");
  Clear_Margins_Button->setToolTip(hint("Clear margins", "Clear all margin settings"));
  grid->addWidget(label(foundation::Msg_Alignment_1356(), Alignment_ComboBox), 0, 0);
  grid->addWidget(Alignment_ComboBox, 0, 1);
  grid->addWidget(label(foundation::Msg_Direction_1357(), Direction_ComboBox), 0, 2);
  grid->addWidget(Direction_ComboBox, 0, 3);
  grid->addWidget(label(foundation::Msg_Text_Type_1350(), Text_Type_EditBox), 1, 0);
  grid->addWidget(Text_Type_EditBox, 1, 1);
  grid->addWidget(label(foundation::Msg_Based_On_1348(), Based_On_ComboBox), 1, 2);
  grid->addWidget(Based_On_ComboBox, 1, 3);
  const std::string margin_captions[4] = {foundation::Msg_Top_1361(), foundation::Msg_Bottom_1362(),
                                          foundation::Msg_Left_1363(), foundation::Msg_Right_1364()};
  // Two fields share a grid row. For i = 3, the right margin, the label goes to row 2 + 3 / 2 = 3
  // and column (3 % 2) * 2 = 2, and the field to column 3.
  for (int32_t i = 0; i < 4; ++i) {
    grid->addWidget(label(margin_captions[i], Margins[i]), 2 + i / 2, (i % 2) * 2);
    grid->addWidget(Margins[i], 2 + i / 2, (i % 2) * 2 + 1);
  }
  grid->addWidget(label(foundation::Msg_Units_1365(), Margin_Units), 4, 0);
  grid->addWidget(Margin_Units, 4, 1);
  grid->addWidget(label(foundation::Msg_Indent_1352(), Indent), 4, 2);
  grid->addWidget(Indent, 4, 3);
  grid->addWidget(Clear_Margins_Button, 5, 3);
  grid->addWidget(make_tab_controls(), 6, 0, 1, 4);
  // The boxes are connected through activated, which fires on a user's choice and not on
  // setCurrentIndex(). With currentIndexChanged, show_type() would write the values it displays
  // back into the type and mark it as edited.
  QObject::connect(Based_On_ComboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) { based_on_chosen(index); });

  QObject::connect(Alignment_ComboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!current_) return;
    current_->set_alignment(uint32_t(index));
    changed();
  });
  QObject::connect(Direction_ComboBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!current_) return;
    current_->set_text_direction(uint32_t(index));
    changed();
  });
  QObject::connect(Margin_Units, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!current_) return;
    current_->set_margin_units(uint32_t(index));
    changed();
  });
  QObject::connect(Text_Type_EditBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!current_ || index < 0) return;
    // The box shows display names, while the engine is given the internal one.
    const std::string name = app_core::Text_Type_Internal_Name(platform::ui::stored_text(Text_Type_EditBox->itemText(index)));
    current_->set_text_type(name.c_str());
    changed();
  });
  // A number field commits as its keys are typed; leaving it commits only what a key left pending.
  for (int32_t i = 0; i < 4; ++i) {
    Margins[i]->installEventFilter(this);
    QObject::connect(Margins[i], &QLineEdit::editingFinished, this, [this, i] {
      // A commit ends in changed(), which lowers the flag, so leaving the field afterwards does
      // not write the same number a second time.
      if (commit_pending_) commit_margin(i);
    });
  }
  Indent->installEventFilter(this);
  QObject::connect(Indent, &QLineEdit::editingFinished, this, [this] {
    if (commit_pending_) commit_indent();
  });
  QObject::connect(Clear_Margins_Button, &QPushButton::clicked, this, [this] {
    if (!current_) return;
    // A reset margin is unset, which is not the same as 0: show_type() leaves the field of an
    // unset margin empty but shows "0" for a stored zero.
    current_->reset_margin_top();
    current_->reset_margin_bottom();
    current_->reset_margin_left();
    current_->reset_margin_right();
    // Clearing a field from code does not emit editingFinished, so no margin is committed from
    // here.
    for (QLineEdit* field : Margins) field->clear();
    Clear_Margins_Button->setEnabled(false);
    changed();
  });
  return grid;
}

// Writes the indent field to the type. Text that is no whole number, such as an empty field or a
// lone minus sign, takes the indent away instead of storing 0.
void TParagraph_Dialog::commit_indent() {
  if (!current_) return;
  bool number = false;
  const int value = Indent->text().toInt(&number);
  if (number)
    current_->set_indent(uint32_t(value));
  else
    current_->reset_indent();
  changed();
}

// Backspace, Delete and the digits of either keyboard commit a number field when released; the
// indent field also counts the key of virtual key code 45.
bool TParagraph_Dialog::number_key_released(QObject* watched, const QKeyEvent& key) {
  // This runs on the release because the field has taken the character by then; at the press its
  // text would still be the old one.
  const int code = key.key();
  bool commit = code == Qt::Key_Backspace || code == Qt::Key_Delete || (code >= Qt::Key_0 && code <= Qt::Key_9);
  if (watched == Indent)
    commit = commit || platform::ui::virtual_key_of_qt_key(code, key.modifiers() & Qt::KeypadModifier) == 45;
  if (!commit) return false;
  if (watched == Indent) {
    // The flag goes up before the commit, because changed() lowers it at the end. It stays up when
    // the commit returns early for lack of a type. The margins below follow the same order.
    commit_pending_ = true;
    commit_indent();
    return true;
  }
  for (int32_t i = 0; i < 4; ++i) {
    if (watched != Margins[i]) continue;
    if (Margins[i]->text() == QLatin1String("-")) {
      // A lone minus sign takes the margin away.
      if (current_) {
        switch (i) {
          case 0: current_->reset_margin_top(); break;
          case 1: current_->reset_margin_bottom(); break;
          case 2: current_->reset_margin_left(); break;
          default: current_->reset_margin_right(); break;
        }
        changed();
      }
    } else {
      commit_pending_ = true;
      commit_margin(i);
    }
    return true;
  }
  // Other filtered widgets end up here. Digits typed in Tab_Positions_Edit commit nothing, since a
  // position is taken over by set_tab() alone.
  return false;
}

// The index follows the order of Margins: 0 top, 1 bottom, 2 left, 3 right. The switch in
// number_key_released() must keep to the same order.
void TParagraph_Dialog::commit_margin(int32_t which) {
  if (!current_) return;
  bool number = false;
  // toInt() gives 0 for text it can't read, so the flag decides below between storing the value
  // and resetting the margin. An empty field therefore resets, and "0" stores a zero.
  const uint32_t value = uint32_t(Margins[which]->text().toInt(&number));
  switch (which) {
    case 0: number ? current_->set_margin_top(value) : current_->reset_margin_top(); break;
    case 1: number ? current_->set_margin_bottom(value) : current_->reset_margin_bottom(); break;
    case 2: number ? current_->set_margin_left(value) : current_->reset_margin_left(); break;
    default: number ? current_->set_margin_right(value) : current_->reset_margin_right(); break;
  }
  // One field with text is enough to keep Clear available; it goes off when the last of the four
  // is emptied.
  bool any = false;
  for (QLineEdit* field : Margins) any = any || !field->text().isEmpty();
  Clear_Margins_Button->setEnabled(any);
  changed();
}

// Call this after the edit has been written to current_. The sample is looked up by type name in
// fill_example(), so an edit written later would not show in it.
void TParagraph_Dialog::changed() {
  commit_pending_ = false;
  Undo_Button->setEnabled(true);
  Apply_Button->setEnabled(true);
  fill_example();
}

// Refills the three lists from the "Settings" work while keeping the selection. A preset type
// comes first, then the row that was current; when neither is found the first row is taken.
void TParagraph_Dialog::Load_Lists() {
  std::string chosen;
  if (!preset_.empty())
    chosen = app_core::Paragraph_Type_Display_Name(preset_);
  else if (QListWidgetItem* item = Paragraph_Types_ListBox->currentItem())
    chosen = platform::ui::stored_text(item->text());
  // The preset counts for one load; later showings go back to the row last selected.
  preset_.clear();
  // Emptying and filling the list moves the current row, which would run select_type() against
  // half-filled boxes. With the signal blocked, setCurrentRow() below is silent too, hence the
  // direct call to select_type() at the end.
  const QSignalBlocker quiet(Paragraph_Types_ListBox);
  Paragraph_Types_ListBox->clear();
  Based_On_ComboBox->clear();
  // -1 stands for no usable work. If "Settings" is not found or has no engine work, the lists stay
  // empty, and select_type(), fill_example() and new_type() test for this value.
  engine_work_ = -1;
  const int32_t index = app_core::Find_Reference_Work("Settings");
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  const app_core::TReference_Work_Info* settings = index >= 0 && index < list.Count() ? list.Get_Item(index) : nullptr;
  if (settings && settings->Has_Engine_Work()) {
    engine_work_ = settings->Engine_Index();
    QStringList names;
    for (const std::string& name : settings->Name_Table(SECTION_PARAGRAPH_TYPE_NAMES))
      names << text_of(app_core::Paragraph_Type_Display_Name(name));
    Paragraph_Types_ListBox->addItems(names);
    // The type list was filled before the sort and keeps the table's order, while the based-on box
    // is alphabetical. A row number in one therefore says nothing about the other, and entries are
    // matched by text.
    names.sort(Qt::CaseInsensitive);
    Based_On_ComboBox->addItems(names);
  }
  Text_Type_EditBox->clear();
  if (settings && settings->Has_Engine_Work()) {
    QStringList text_types;
    for (const std::string& name : settings->Name_Table(SECTION_TEXT_TYPE_NAMES))
      text_types << text_of(app_core::Text_Type_Display_Name(name));
    text_types.sort();
    Text_Type_EditBox->addItems(text_types);
  }
  int32_t row = 0;
  if (!chosen.empty()) {
    // MatchFixedString compares whole texts without regard to case.
    const QList<QListWidgetItem*> found = Paragraph_Types_ListBox->findItems(text_of(chosen), Qt::MatchFixedString);
    if (!found.isEmpty()) row = Paragraph_Types_ListBox->row(found.first());
  }
  // -1 leaves an empty list without a current row, and select_type() then shows blank, disabled
  // controls.
  Paragraph_Types_ListBox->setCurrentRow(Paragraph_Types_ListBox->count() > 0 ? row : -1);
  select_type();
}

// Gives the internal name for the engine, not the text on screen. An empty string means that no
// row is current, and select_type() and fill_example() treat it as having no type.
std::string TParagraph_Dialog::Current_Type() const {
  QListWidgetItem* item = Paragraph_Types_ListBox->currentItem();
  return item ? app_core::Paragraph_Type_Internal_Name(platform::ui::stored_text(item->text())) : std::string();
}

// Shows the dialog and turns the toolkit's result into mrOk or mrCancel. The lists are loaded anew
// each time, since the dialog object outlives a showing and the work may have changed in between.
int32_t TParagraph_Dialog::Run() {
  Load_Lists();
  // A new showing starts without edits, whatever state the buttons were left in last time.
  Undo_Button->setEnabled(false);
  Apply_Button->setEnabled(false);
  // When the dialog may not be shown, the caller gets the same answer as for a cancel.
  if (!app_core::Modal_May_Show(*this, watcher(), "Paragraph style dialog not shown: no screen")) return app_shell::mrCancel;
  return Show_Modal() == QDialog::Accepted ? app_shell::mrOk : app_shell::mrCancel;
}

// Makes the current row's type the one being edited. The old object is released first, so current_
// is null when there is no work or no row, and the edit handlers then do nothing.
void TParagraph_Dialog::select_type() {
  current_.reset();
  const std::string type = Current_Type();
  if (engine_work_ >= 0 && !type.empty())
    current_.reset(app_core::Get_Engine().paragraph_type(uint32_t(engine_work_), type.c_str(), false));
  show_type();
  QListWidgetItem* item = Paragraph_Types_ListBox->currentItem();
  // The title is built from the bare message each time, so the names of earlier types do not pile
  // up in it.
  QString caption = text_of(foundation::Msg_Paragraph_Style_1347());
  if (item) caption += QStringLiteral(" - ") + item->text();
  setWindowTitle(caption);
  fill_example();
}

// Copies current_ to the controls. With no type, they are blanked and disabled. It changes nothing
// in the type, so it can be called after any switch or paste.
void TParagraph_Dialog::show_type() {
  Tparagraph_type_api* type = current_.get();
  const bool editable = type != nullptr;
  for (QWidget* control : std::initializer_list<QWidget*>{Alignment_ComboBox, Direction_ComboBox, Margin_Units, Text_Type_EditBox,
                                                          Margins[0], Margins[1], Margins[2], Margins[3], Indent,
                                                          Based_On_ComboBox, Tab_Origin, Tab_Units, Tab_Positions_Edit,
                                                          Tab_Positions_List, Default_Tabs_Button, Copy_Button})
    control->setEnabled(editable);
  // Index -1 leaves a box blank and marks an attribute as not set, whereas a stored 0 shows the
  // first item. The same holds for the direction and the margin units.
  Alignment_ComboBox->setCurrentIndex(type && type->alignment_set() ? int(type->get_alignment()) : -1);
  Direction_ComboBox->setCurrentIndex(type && type->text_direction_set() ? int(type->get_text_direction()) : -1);
  Margin_Units->setCurrentIndex(type && type->margin_units_set() ? int(type->get_margin_units()) : -1);
  const auto show_number = [](QLineEdit* field, bool set, uint32_t value) {
    // Values travel as uint32_t, so the cast back brings out negative ones: an indent of -20 is
    // stored as 4294967276 and shown as -20 again.
    field->setText(set ? QString::number(int32_t(value)) : QString());
  };
  show_number(Margins[0], type && type->margin_top_set(), type ? type->get_margin_top() : 0);
  show_number(Margins[1], type && type->margin_bottom_set(), type ? type->get_margin_bottom() : 0);
  show_number(Margins[2], type && type->margin_left_set(), type ? type->get_margin_left() : 0);
  show_number(Margins[3], type && type->margin_right_set(), type ? type->get_margin_right() : 0);
  show_number(Indent, type && type->indent_set(), type ? type->get_indent() : 0);
  bool any = false;
  for (QLineEdit* field : Margins) any = any || !field->text().isEmpty();
  Clear_Margins_Button->setEnabled(any);
  int text_type = -1;
  if (type && type->text_type_set()) {
    const char* name = type->get_text_type();
    // A name that is not in the box gives -1, so the box goes blank while the type keeps its
    // value.
    text_type = Text_Type_EditBox->findText(text_of(app_core::Text_Type_Display_Name(name ? name : "")), Qt::MatchFixedString);
  }
  Text_Type_EditBox->setCurrentIndex(text_type);
  const char* based_on = type ? type->get_based_on() : nullptr;
  Based_On_ComboBox->setCurrentIndex(
      based_on && *based_on
          ? Based_On_ComboBox->findText(text_of(app_core::Paragraph_Type_Display_Name(based_on)), Qt::MatchFixedString)
          : -1);
  // Kept so that based_on_chosen() can put the box back after a refused choice; it must be read
  // after the index has been set above.
  based_on_before_ = Based_On_ComboBox->currentText();
  show_tabs();
}

// Redraws the sample from the type's name rather than from the controls. It holds two paragraphs
// that differ in their first sentence. Without a type the display is just emptied, and Refresh()
// is still called so that the old sample disappears.
void TParagraph_Dialog::fill_example() {
  Example->Clear();
  const std::string type = Current_Type();
  if (engine_work_ < 0 || type.empty()) {
    Example->Refresh();
    return;
  }
  std::string text_type;
  // This call also fills text_type, which picks the font on the next line, so the two lookups
  // can't change places. An empty text_type falls back to "Normal".
  const app_core::Tengine_owned<Tparagraph_style_api> style = Example_Paragraph_Style(engine_work_, type.c_str(), &text_type);
  const app_shell::TExample_Font font =
      Example_Text_Style(engine_work_, text_type.empty() ? "Normal" : text_type.c_str());
  // The length passed is in bytes, not in characters.
  const auto add = [this](const std::string& bytes) { Example->Add_Text(bytes.c_str(), int32_t(bytes.size())); };
  for (int32_t pass = 1; pass <= 2; ++pass) {
    Example->Begin_Paragraph(style.get());
    Example->Set_Font(font);
    add(pass == 1 ? foundation::Msg_This_Is_A_Test_Paragraph_298() : foundation::Msg_THIS_IS_A_TEST_PARAGRAPH_300());
    // Each paragraph gets six tabs, five with a label after them and one before the closing text,
    // so that a change to the stops can be seen.
    for (int32_t tab = 0; tab < 5; ++tab) {
      Example->Add_Tab();
      add(" " + foundation::Msg_Tab_487() + " ");
    }
    Example->Add_Tab();
    add(foundation::Msg_The_Rest_Of_This_Is_299());
    add(foundation::Msg_Example_Example_Example_Example_Example_292());
  }
  Example->Refresh();
}

// QDialog brings OK, Cancel, the Escape key and the window's close button through here, so
// dropping the edits at this point covers each way of cancelling. The OK handler has committed its
// edits before this runs.
void TParagraph_Dialog::done(int result) {
  Paste_Button->setEnabled(false);
  if (result == QDialog::Rejected) Update_Paragraph_Types(false);
  // The dialog object is kept after closing, so the engine's type is let go here instead of being
  // held until the next showing.
  current_.reset();
  app_shell::TDialog::done(result);
}

// Makes the group for the tab stops. The set, remove, default and clear handlers change a tab set
// and then hand it to the type.
QWidget* TParagraph_Dialog::make_tab_controls() {
  auto* group = new QGroupBox(text_of(foundation::Msg_Tabs_1354()), this);
  group->setObjectName("Tabs_GroupBox");
  auto* grid = new QGridLayout(group);
  const auto combo = [group](const char* name, std::initializer_list<std::string> items) {
    auto* made = new QComboBox(group);
    made->setObjectName(name);
    for (const std::string& item : items) made->addItem(text_of(item));
    return made;
  };
  const auto label = [group](const std::string& caption, QWidget* buddy) {
    auto* made = new QLabel(text_of(caption), group);
    made->setBuddy(buddy);
    return made;
  };
  // As with the attribute boxes, the item order of origin, units and type is the engine's
  // numbering, since the index is passed on as the value.
  Tab_Origin = combo("Tab_Origin", {foundation::Msg_Margin_1372(), foundation::Msg_Window_1373()});
  Tab_Units = combo("Tab_Units", {foundation::Msg_Percentages_1374(), foundation::Msg_Points_1375(), foundation::Msg_Tenths_1376(),
                                  foundation::Msg_Pixels_1377()});
  Tab_Type = combo("Tab_Type", {foundation::Msg_Left_1358(), foundation::Msg_Right_1359(), foundation::Msg_Center_1360()});
  // Though hidden, this box still supplies the type of a new stop: show_tabs() sets it from the
  // first stop and set_tab() reads it.
  Tab_Type->hide();
  Tab_Type->setEnabled(false);
  Tab_Positions_Edit = new QLineEdit(group);
  Tab_Positions_Edit->setObjectName("Tab_Positions_Edit");
  Tab_Positions_Edit->setValidator(new QIntValidator(0, 1000000, Tab_Positions_Edit));
  Tab_Positions_Edit->setMaximumWidth(60);
  Tab_Positions_List = new QListWidget(group);
  Tab_Positions_List->setObjectName("Tab_Positions_List");
  Tab_Positions_List->setMaximumSize(80, 90);
  const auto button = [group](const char* name, const char* caption, const char* hint_name, const char* tip) {
    auto* made = new QPushButton(QString::fromLatin1(caption), group);
    made->setObjectName(name);
    made->setToolTip(hint(hint_name, tip));
    return made;
  };
  Set_Tab_Button = button("Set_Tab_Button", "&Set", "Set Tab Button", "Add this value to tab positions");
  Remove_Tab_Button = button("Remove_Tab_Button", "Remo&ve", "Remove Tab Button", "Delete this tab position");
  Default_Tabs_Button = button("Default_Tabs_Button", "De&fault", "Default Tabs Button", "Set to default tab positions");
  Clear_Tabs_Button = button("Clear_Tabs_Button", "Clea&r", "Clear Tabs Button", "Clear all tab positions");
  grid->addWidget(label(foundation::Msg_Origin_1370(), Tab_Origin), 0, 0);
  grid->addWidget(Tab_Origin, 0, 1);
  grid->addWidget(label(foundation::Msg_Units_1371(), Tab_Units), 1, 0);
  grid->addWidget(Tab_Units, 1, 1);
  grid->addWidget(label(foundation::Msg_Positions_1355(), Tab_Positions_Edit), 0, 2);
  auto* positions = new QVBoxLayout;
  positions->addWidget(Tab_Positions_Edit);
  positions->addWidget(Tab_Positions_List);
  grid->addLayout(positions, 0, 3, 3, 1);
  auto* tab_buttons = new QVBoxLayout;
  for (QPushButton* made : {Set_Tab_Button, Remove_Tab_Button, Default_Tabs_Button, Clear_Tabs_Button}) tab_buttons->addWidget(made);
  grid->addLayout(tab_buttons, 0, 4, 3, 1);

  QObject::connect(Set_Tab_Button, &QPushButton::clicked, this, [this] { set_tab(); });
  QObject::connect(Remove_Tab_Button, &QPushButton::clicked, this, [this] { remove_tab(); });
  QObject::connect(Default_Tabs_Button, &QPushButton::clicked, this, [this] { default_tabs(); });
  QObject::connect(Clear_Tabs_Button, &QPushButton::clicked, this, [this] { clear_tabs(); });
  // Both boxes share one handler, and the captured pointer tells it which of the two was used.
  for (QComboBox* list : {Tab_Origin, Tab_Units})
    QObject::connect(list, qOverload<int>(&QComboBox::activated), this, [this, list](int index) { tab_list_changed(list, index); });
  // Copying the clicked stop to the field lets the keypad minus find it again, while the Remove
  // button works on the current row.
  QObject::connect(Tab_Positions_List, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Tab_Positions_Edit->setText(item->text());
    Remove_Tab_Button->setEnabled(true);
    Set_Tab_Button->setEnabled(true);
  });
  QObject::connect(Tab_Positions_Edit, &QLineEdit::editingFinished, this, [this] {
    if (Tab_Positions_Edit->text().isEmpty()) return;
    Remove_Tab_Button->setEnabled(true);
    Set_Tab_Button->setEnabled(true);
  });
  // The filter gives the field and the list the keyboard shortcuts handled in eventFilter().
  Tab_Positions_Edit->installEventFilter(this);
  Tab_Positions_List->installEventFilter(this);
  return group;
}

// Sees the keys of the filtered widgets before they do. Returning true swallows a key, and
// anything not handled goes on to the base class.
bool TParagraph_Dialog::eventFilter(QObject* watched, QEvent* event) {
  // The result is ignored on purpose of flow: a release that committed a number still goes on to
  // the field.
  if (event->type() == QEvent::KeyRelease) number_key_released(watched, *static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    if (watched == Tab_Positions_Edit) {
      // With Shift, Return adds the stop. Without it, the key is passed on and keeps its usual
      // meaning in the dialog.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
        set_tab();
        return true;
      }
      // Only the keypad's plus and minus are shortcuts. They are swallowed so that the sign does
      // not reach the field.
      if (keypad && key->key() == Qt::Key_Plus) {
        set_tab();
        return true;
      }
      if (keypad && key->key() == Qt::Key_Minus) {
        // The stop is found by its exact text: with "25" in the field, the row "25" is selected
        // and removed. If there is no such row, nothing is removed, but the key is still
        // swallowed.
        const QList<QListWidgetItem*> found = Tab_Positions_List->findItems(Tab_Positions_Edit->text(), Qt::MatchExactly);
        if (!found.isEmpty()) {
          Tab_Positions_List->setCurrentItem(found.first());
          remove_tab();
        }
        return true;
      }
    } else if (watched == Tab_Positions_List && ((keypad && key->key() == Qt::Key_Minus) || key->key() == Qt::Key_Delete)) {
      remove_tab();
      return true;
    }
  }
  return app_shell::TDialog::eventFilter(watched, event);
}

// Lists the stops in the order of the tab set, so that a row number is also the stop's index;
// set_tab() and remove_tab() depend on that.
void TParagraph_Dialog::show_tabs() {
  Tab_Positions_List->clear();
  Tparagraph_type_api* type = current_.get();
  if (type && type->tabs_set()) {
    // The set is owned by this block and released at its end, so the values are copied to the
    // widgets here.
    app_core::Tengine_owned<Ttab_set_api> tabs(type->get_tab_set());
    const Ttab_set_api_base* set = tabs.get();
    const uint32_t count = set ? set->get_count() : 0;
    for (uint32_t i = 0; i < count; ++i) Tab_Positions_List->addItem(QString::number(set->get_tab(i).position));
    Tab_Origin->setCurrentIndex(set ? int(set->get_origin()) : -1);
    Tab_Units->setCurrentIndex(set ? int(set->get_units()) : -1);
    Tab_Positions_Edit->clear();
    // The first stop's type becomes the type of stops added later; an empty set gives type 0.
    Tab_Type->setCurrentIndex(count > 0 ? int(set->get_tab(0).type) : 0);
    // This depends on the tabs being set, not on their number, so even a set without stops can be
    // cleared from the type.
    Clear_Tabs_Button->setEnabled(true);
    Remove_Tab_Button->setEnabled(true);
  } else {
    Tab_Origin->setCurrentIndex(-1);
    Tab_Units->setCurrentIndex(-1);
    Tab_Type->setCurrentIndex(-1);
    Tab_Positions_Edit->clear();
    Clear_Tabs_Button->setEnabled(false);
    Remove_Tab_Button->setEnabled(false);
  }
}

// Adds the typed position as a stop, in ascending order, to both the type's tab set and the list.
// Empty or unreadable text and a missing type change nothing.
void TParagraph_Dialog::set_tab() {
  const QString typed = Tab_Positions_Edit->text().trimmed();
  if (!current_ || typed.isEmpty()) return;
  bool number = false;
  const int32_t position = typed.toInt(&number);
  if (!number) return;
  const QList<QListWidgetItem*> found = Tab_Positions_List->findItems(typed, Qt::MatchExactly);
  // A position that is already listed is selected instead of being added twice.
  if (!found.isEmpty()) {
    Tab_Positions_List->setCurrentItem(found.first());
    return;
  }
  // The new stop goes before the first larger one, or at the end. With 10, 20 and 40 listed, 25
  // starts with index 3, meets 40 in row 2 and is inserted there, giving 10, 20, 25, 40.
  int32_t index = Tab_Positions_List->count();
  for (int32_t row = 0; row < Tab_Positions_List->count(); ++row)
    if (Tab_Positions_List->item(row)->text().toInt() > position) {
      index = row;
      break;
    }
  // A blank box has index -1, which would become 4294967295 when cast to uint32_t below, so each
  // blank box first gets its first item.
  for (QComboBox* list : {Tab_Type, Tab_Origin, Tab_Units})
    if (list->currentIndex() < 0) list->setCurrentIndex(0);
  // A type that has tabs is extended; otherwise the engine supplies a new set to start from.
  app_core::Tengine_owned<Ttab_set_api> tabs(current_->tabs_set() ? current_->get_tab_set() : app_core::Get_Engine().tab_set());
  if (!tabs) return;
  Ttab_set_api_base* set = tabs.get();
  // The list and the set hold the stops in the same order, so that a row is a stop's index.
  set->insert(uint32_t(std::min<int32_t>(index, int32_t(set->get_count()))), Ttab{Ttab_type(Tab_Type->currentIndex()), position});
  set->set_origin(uint32_t(Tab_Origin->currentIndex()));
  set->set_units(uint32_t(Tab_Units->currentIndex()));
  // The set is handed back after the stop, origin and units are in place, so one call carries them
  // all to the type.
  current_->set_tab_set(tabs.get());
  Tab_Positions_List->insertItem(index, QString::number(position));
  Tab_Positions_List->setCurrentRow(index);
  // The number stays selected and the field gets the focus, so the next position can be typed over
  // it directly.
  Tab_Positions_Edit->selectAll();
  Tab_Positions_Edit->setFocus();
  Clear_Tabs_Button->setEnabled(true);
  changed();
}

// Removes the current stop from the type's set and from the list, which share their numbering. The
// row is read at the start because taking the item out moves the current row.
void TParagraph_Dialog::remove_tab() {
  const int32_t row = Tab_Positions_List->currentRow();
  if (!current_ || row < 0) return;
  app_core::Tengine_owned<Ttab_set_api> tabs(current_->get_tab_set());
  // The test covers a missing set and one with fewer stops than the list has rows.
  if (tabs && uint32_t(row) < tabs->get_count()) {
    Ttab_set_api_base* set = tabs.get();
    set->delete_tab(uint32_t(row));
    current_->set_tab_set(tabs.get());
  }
  // takeItem() passes the item's ownership to the caller, so it has to be deleted here.
  delete Tab_Positions_List->takeItem(row);
  const int32_t left = Tab_Positions_List->count();
  if (left == 0) {
    Tab_Positions_Edit->clear();
    Clear_Tabs_Button->setEnabled(false);
  } else {
    // The stop before the removed one is selected: after row 2 goes, row 1 is current, and after
    // row 0 goes, row 0 is the next stop.
    Tab_Positions_List->setCurrentRow(left == 1 ? 0 : std::max(row - 1, 0));
    Tab_Positions_Edit->setText(Tab_Positions_List->currentItem()->text());
    Tab_Positions_Edit->selectAll();
  }
  changed();
}

// Replaces whatever stops the type had: the work is done on a new set from the engine, not on the
// type's own, so nothing old is mixed in.
void TParagraph_Dialog::default_tabs() {
  if (!current_) return;
  Tab_Positions_List->clear();
  app_core::Tengine_owned<Ttab_set_api> tabs(app_core::Get_Engine().tab_set());
  if (!tabs) return;
  Ttab_set_api_base* set = tabs.get();
  // 31 left stops, every 5 percent of the width from the margin.
  for (int32_t i = 0; i < 31; ++i) {
    // The first stop is 5 * 1 = 5 and the last 5 * 31 = 155. They come in ascending order, which
    // set_tab() needs to find the place for a further stop.
    const int32_t position = 5 * (i + 1);
    set->insert(uint32_t(i), Ttab{TAB_LEFT, position});
    Tab_Positions_List->addItem(QString::number(position));
  }
  set->set_origin(TAB_MARGIN);
  set->set_units(TAB_PERCENTAGES);
  current_->set_tab_set(tabs.get());
  // The boxes are set from the set's own values, so they show what has been handed to the type.
  Tab_Origin->setCurrentIndex(int(set->get_origin()));
  Tab_Units->setCurrentIndex(int(set->get_units()));
  Tab_Type->setCurrentIndex(TAB_LEFT);
  Clear_Tabs_Button->setEnabled(true);
  Remove_Tab_Button->setEnabled(true);
  changed();
}

// Takes the tabs off the type altogether rather than giving it a set without stops. The boxes go
// blank, just as show_tabs() leaves them for a type with no tabs.
void TParagraph_Dialog::clear_tabs() {
  if (!current_) return;
  current_->reset_tabs();
  for (QComboBox* list : {Tab_Origin, Tab_Units, Tab_Type}) list->setCurrentIndex(-1);
  Tab_Positions_List->clear();
  Tab_Positions_Edit->clear();
  Clear_Tabs_Button->setEnabled(false);
  changed();
}

// Stores a new origin or unit in the tab set, leaving its stops and the other setting alone.
void TParagraph_Dialog::tab_list_changed(QComboBox* list, int index) {
  if (!current_) return;
  if (index < 0) {
    QComboBox* other = list == Tab_Origin ? Tab_Units : Tab_Origin;
    // A blank choice resets the tabs only if the other box is blank too and no stop is listed;
    // otherwise the type stays as it is.
    if (other->currentIndex() < 0 && Tab_Positions_List->count() == 0) {
      current_->reset_tabs();
      changed();
    }
    return;
  }
  // Choosing an origin or unit for a type without tabs gives it a new set that has no stops added
  // yet.
  app_core::Tengine_owned<Ttab_set_api> tabs(current_->tabs_set() ? current_->get_tab_set() : app_core::Get_Engine().tab_set());
  if (!tabs) return;
  Ttab_set_api_base* set = tabs.get();
  list == Tab_Origin ? set->set_origin(uint32_t(index)) : set->set_units(uint32_t(index));
  current_->set_tab_set(tabs.get());
  changed();
}

// Works like Current_Type() but for a given row. A negative row, or one past the end of the list,
// gives an empty string.
std::string TParagraph_Dialog::internal_name(int32_t row) const {
  QListWidgetItem* item = row >= 0 ? Paragraph_Types_ListBox->item(row) : nullptr;
  return item ? app_core::Paragraph_Type_Internal_Name(platform::ui::stored_text(item->text())) : std::string();
}

// Sets the type that the current one is based on, unless that would close a loop. A blank choice
// stores an empty name.
void TParagraph_Dialog::based_on_chosen(int index) {
  if (!current_) return;
  if (index < 0) {
    current_->set_based_on("");
    changed();
    return;
  }
  const std::string self = Current_Type();
  const std::string chosen =
      app_core::Paragraph_Type_Internal_Name(platform::ui::stored_text(Based_On_ComboBox->itemText(index)));
  // The callback names the base of a given type, so the chain can be followed upwards from the
  // choice. If Quote is based on Body, choosing Quote as the base of Body would lead back to Body.
  const bool circle = Based_On_Circle(self, chosen, [this](const std::string& name) {
    app_core::Tengine_owned<Tparagraph_type_api> step(
        app_core::Get_Engine().paragraph_type(uint32_t(engine_work_), name.c_str(), false));
    const char* next = step ? step->get_based_on() : nullptr;
    // The name is copied into a string before step goes out of scope, because the pointer comes
    // from that object. A type that can't be fetched or has no base gives an empty name.
    return std::string(next ? next : "");
  });
  if (circle) {
    app_core::Message_Box(foundation::Msg_Invalid_Based_On_Type_Chosen_240(), kHelp_Circle);
    // The box already shows the refused choice when this handler runs, so the earlier text is put
    // back; the type itself has not been touched.
    Based_On_ComboBox->setCurrentIndex(Based_On_ComboBox->findText(based_on_before_, Qt::MatchFixedString));
    Log("Paragraph style dialog: based-on " + chosen + " refused for " + self);
    return;
  }
  current_->set_based_on(chosen.c_str());
  // The type is fetched again with its new base, which refreshes the controls and also records the
  // new based_on_before_ for the next choice.
  select_type();
  changed();
}

// Assigns the copied row's type to the current one. It does nothing without a type, without a
// copied row, or when the engine returns no object for the source.
void TParagraph_Dialog::paste() {
  if (!current_ || copied_row_ < 0) return;
  const std::string source = internal_name(copied_row_);
  app_core::Tengine_owned<Tparagraph_type_api> copied(
      app_core::Get_Engine().paragraph_type(uint32_t(engine_work_), source.c_str(), false));
  if (!copied) return;
  const char* based_on = copied->get_based_on();
  // A style based on the current type is refused, since the current type would become its own
  // base: if Quote is based on Body, pasting Quote onto Body would base Body on Body.
  if (based_on && Current_Type() == based_on) {
    app_core::Report_Application_Error(foundation::Msg_Invalid_Paste_Based_On_IS_353());
  } else {
    current_->assign(copied.get());
    show_type();
  }
  changed();
}

// Asks for a name, has the engine make the type and adds it to both lists. The lists are touched
// after the engine has agreed, so a failure leaves them unchanged.
void TParagraph_Dialog::new_type() {
  if (engine_work_ < 0) return;
  bool ok = false;
  const QString typed = QInputDialog::getText(this, QStringLiteral("Input Box"), text_of(foundation::Msg_Enter_In_Paragraph_Type_Name_275()),
                                              QLineEdit::Normal, QStringLiteral("NewType"), &ok);
  // A cancelled box and a name of blanks alone both end here without making a type.
  if (!ok || typed.trimmed().isEmpty()) return;
  const std::string name = platform::ui::stored_text(typed.trimmed());
  Tparagraph_type_manager_api* manager = app_core::Get_Engine().get_paragraph_type_manager_global();
  if (!manager || !manager->api_new_type(uint32_t(engine_work_), name.c_str())) {
    Log("Paragraph style dialog: the type " + name + " could not be made");
    return;
  }
  const QString shown = text_of(app_core::Paragraph_Type_Display_Name(name));
  Based_On_ComboBox->addItem(shown);
  // The based-on box is kept in alphabetical order as in Load_Lists(), while the type list takes
  // the new name at its end.
  Based_On_ComboBox->model()->sort(0);
  Paragraph_Types_ListBox->addItem(shown);
  Log("Paragraph style dialog: the type " + name + " made");
  // The new type is in the last row. Moving there fires currentRowChanged, which runs
  // select_type() and loads it.
  Paragraph_Types_ListBox->setCurrentRow(Paragraph_Types_ListBox->count() - 1);
}

// Deletes the current type after asking. The engine goes first, and the lists change only if it
// succeeds. The last remaining type is refused, so the list can't become empty this way.
void TParagraph_Dialog::delete_type() {
  const int32_t row = Paragraph_Types_ListBox->currentRow();
  if (row < 0) return;
  if (Paragraph_Types_ListBox->count() <= 1) {
    app_core::Message_Box(foundation::Msg_Cannot_Delete_The_Last_Paragraph_171(), kHelp_Last_Type);
    return;
  }
  bool ticked = false;
  if (app_core::Message_Box_Ex("", foundation::Msg_Are_You_Sure_You_Want_411(), kHelp_Delete_Type, "", true, ticked) !=
      app_core::RESULT_YES)
    return;
  const std::string name = Current_Type();
  Tparagraph_type_manager_api* manager = app_core::Get_Engine().get_paragraph_type_manager_global();
  if (!manager || !manager->api_delete_type(uint32_t(engine_work_), name.c_str())) return;
  // The text is read before the row goes, because the entry in the based-on box has to be found by
  // it.
  const QString shown = Paragraph_Types_ListBox->item(row)->text();
  {
    // Taking the item out moves the current row and would run select_type() in the middle of the
    // removal. With the signal blocked, it runs once at the end, when both lists match again.
    const QSignalBlocker quiet(Paragraph_Types_ListBox);
    delete Paragraph_Types_ListBox->takeItem(row);
    Based_On_ComboBox->removeItem(Based_On_ComboBox->findText(shown, Qt::MatchFixedString));
    // The row above is selected: deleting row 3 selects row 2. Deleting row 0 keeps row 0, which
    // is then the former row 1.
    Paragraph_Types_ListBox->setCurrentRow(row > 0 ? row - 1 : 0);
  }
  Log("Paragraph style dialog: the type " + name + " deleted");
  select_type();
}

TParagraph_Dialog::~TParagraph_Dialog() = default;

namespace {

// The kept dialog is a child of the main window, which may free it first.
QPointer<TParagraph_Dialog>& kept_dialog() {
  // A QPointer turns null when its object is destroyed, so Show_Paragraph_Dialog() can tell that
  // it has to make a new dialog.
  static QPointer<TParagraph_Dialog> held;
  return held;
}

// The paragraph type at the caret of the current pane's editor; "" when the content is no editor
// of the program's or the caret's paragraph has no type.
std::string Caret_Paragraph_Type() {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Current_Content_Pane());
  // A failed cast gives null, so another kind of pane or child ends in the empty result below.
  auto* editor = pane ? dynamic_cast<display::TVLDR_Virtual_Editor*>(pane->Find_Content_Child()) : nullptr;
  if (!editor) return "";
  display::TAbstract_Virtual_Editor& text = editor->Virtual_Editor();
  const int32_t paragraph = text.Get_Caret_Paragraph();
  if (paragraph < 0) return "";
  const char* name = text.Get_Paragraph_Style_Name(paragraph);
  return name ? name : "";
}

}  // namespace

// Runs the kept dialog, making it first if needed, and returns true for OK alone. With data 1 it
// opens at the caret's type; with other values it opens at the type selected last.
bool Show_Paragraph_Dialog(intptr_t data) {
  QPointer<TParagraph_Dialog>& dialog = kept_dialog();
  if (!dialog) dialog = new TParagraph_Dialog(app_core::Main_Window());
  if (data == 1) {
    const std::string caret = Caret_Paragraph_Type();
    Log("Paragraph style dialog: the caret's type is \"" + caret + "\"");
    // An empty name sets no preset, so Load_Lists() falls back to the row that was current before.
    if (!caret.empty()) dialog->Preset_Type(caret);
  }
  if (dialog->Run() != app_shell::mrOk) {
    Log("Paragraph style dialog: cancelled");
    return false;
  }
  Log("Paragraph style dialog: OK at " + dialog->Current_Type());
  // OK has committed the edits by now, so what is reloaded has the new styles. Apply sends its own
  // broadcast while the dialog is still open.
  app_core::Broadcast_Reload_All();
  return true;
}

// Replaces the function held so far; Run() passes it on each time the dialog is to be shown.
void Set_Paragraph_Dialog_Watcher(std::function<void(TParagraph_Dialog&)> held) { watcher() = std::move(held); }

void Free_Paragraph_Dialog() {
  // If the main window has already freed the dialog, the pointer is null and delete does nothing.
  delete kept_dialog().data();
  kept_dialog() = nullptr;
}

}  // namespace app_dialogs
