#include "app_dialogs/paragraph_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "example_styles.h"

#include "app_core/catalogue_lookups.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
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
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "platform/ui/toolkit_text.h"
#include "section_ids/section_ids.h"

namespace app_dialogs {

namespace {

constexpr int32_t kHelp_Paragraph_Style = 26;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

QString text_of(const std::string& message) { return platform::ui::toolkit_text(message); }

// The dialog's hint of that name ("Paragraph Style Dialog\" + name), else its English default.
QString hint(const char* name, const char* default_text) {
  return text_of(app_core::Load_Hint(std::string("Paragraph Style Dialog\\") + name, default_text, std::nullopt, true));
}

std::function<void(TParagraph_Dialog&)>& watcher() {
  static std::function<void(TParagraph_Dialog&)> held;
  return held;
}

void update_paragraph_types(bool commit) {
  if (Tparagraph_type_manager_api* manager = app_core::Get_Engine().get_paragraph_type_manager_global())
    manager->api_update(commit);
}

}  // namespace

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
  QObject::connect(Paragraph_Types_ListBox, &QListWidget::currentRowChanged, this, [this] { select_type(); });
  QObject::connect(OK_Button, &QPushButton::clicked, this, [this] {
    update_paragraph_types(true);
    accept();
  });
  OK_Button->setToolTip(hint("OK Button", "Save changes and exit"));
  QObject::connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(Help_Button, &QPushButton::clicked, this,
                   [] { app_core::Show_Help_Context(kHelp_Paragraph_Style, false); });
  QObject::connect(Apply_Button, &QPushButton::clicked, this, [this] {
    update_paragraph_types(true);
    app_core::Broadcast_Reload_All();
    select_type();
  });
  QObject::connect(Undo_Button, &QPushButton::clicked, this, [this] {
    update_paragraph_types(false);
    select_type();
  });
}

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
  Alignment_ComboBox = combo("Alignment_ComboBox", {foundation::Msg_Default_1380(), foundation::Msg_Left_1381(),
                                                    foundation::Msg_Right_1382(), foundation::Msg_Center_1383(),
                                                    foundation::Msg_Full_1384()});
  Direction_ComboBox = combo("Direction_ComboBox", {foundation::Msg_Left_To_Right_1378(), foundation::Msg_Right_To_Left_1379()});
  Margin_Units = combo("Margin_Units", {foundation::Msg_Percentages_1366(), foundation::Msg_Points_1367(),
                                        foundation::Msg_Tenths_1368(), foundation::Msg_Pixels_1369()});
  Text_Type_EditBox = combo("Text_Type_EditBox", {});
  Text_Type_EditBox->setToolTip(hint("Text Type", "Text Type used with this paragraph type"));
  Based_On_Label = new QLabel(this);
  Based_On_Label->setObjectName("Based_On_ComboBox");
  Based_On_Label->setToolTip(hint("Based On", "Paragraph Type this is based on"));
  const char* margin_names[4] = {"Margin_Top", "Margin_Bottom", "Margin_Left", "Margin_Right"};
  for (int32_t i = 0; i < 4; ++i) {
    Margins[i] = new QLineEdit(this);
    Margins[i]->setObjectName(margin_names[i]);
    Margins[i]->setValidator(new QIntValidator(0, 1000000, Margins[i]));
    Margins[i]->setMaximumWidth(60);
  }
  Indent = new QLineEdit(this);
  Indent->setObjectName("Indent");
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
  grid->addWidget(new QLabel(text_of(foundation::Msg_Based_On_1348()).remove('&'), this), 1, 2);
  grid->addWidget(Based_On_Label, 1, 3);
  const std::string margin_captions[4] = {foundation::Msg_Top_1361(), foundation::Msg_Bottom_1362(),
                                          foundation::Msg_Left_1363(), foundation::Msg_Right_1364()};
  for (int32_t i = 0; i < 4; ++i) {
    grid->addWidget(label(margin_captions[i], Margins[i]), 2 + i / 2, (i % 2) * 2);
    grid->addWidget(Margins[i], 2 + i / 2, (i % 2) * 2 + 1);
  }
  grid->addWidget(label(foundation::Msg_Units_1365(), Margin_Units), 4, 0);
  grid->addWidget(Margin_Units, 4, 1);
  grid->addWidget(label(foundation::Msg_Indent_1352(), Indent), 4, 2);
  grid->addWidget(Indent, 4, 3);
  grid->addWidget(Clear_Margins_Button, 5, 3);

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
    const std::string name = app_core::Text_Type_Internal_Name(platform::ui::stored_text(Text_Type_EditBox->itemText(index)));
    current_->set_text_type(name.c_str());
    changed();
  });
  for (int32_t i = 0; i < 4; ++i)
    QObject::connect(Margins[i], &QLineEdit::editingFinished, this, [this, i] { commit_margin(i); });
  QObject::connect(Indent, &QLineEdit::editingFinished, this, [this] {
    if (!current_) return;
    bool number = false;
    const int value = Indent->text().toInt(&number);
    if (number)
      current_->set_indent(uint32_t(value));
    else
      current_->reset_indent();
    changed();
  });
  QObject::connect(Clear_Margins_Button, &QPushButton::clicked, this, [this] {
    if (!current_) return;
    current_->reset_margin_top();
    current_->reset_margin_bottom();
    current_->reset_margin_left();
    current_->reset_margin_right();
    for (QLineEdit* field : Margins) field->clear();
    Clear_Margins_Button->setEnabled(false);
    changed();
  });
  return grid;
}

void TParagraph_Dialog::commit_margin(int32_t which) {
  if (!current_) return;
  bool number = false;
  const uint32_t value = uint32_t(Margins[which]->text().toInt(&number));
  switch (which) {
    case 0: number ? current_->set_margin_top(value) : current_->reset_margin_top(); break;
    case 1: number ? current_->set_margin_bottom(value) : current_->reset_margin_bottom(); break;
    case 2: number ? current_->set_margin_left(value) : current_->reset_margin_left(); break;
    default: number ? current_->set_margin_right(value) : current_->reset_margin_right(); break;
  }
  bool any = false;
  for (QLineEdit* field : Margins) any = any || !field->text().isEmpty();
  Clear_Margins_Button->setEnabled(any);
  changed();
}

void TParagraph_Dialog::changed() {
  Undo_Button->setEnabled(true);
  Apply_Button->setEnabled(true);
  fill_example();
}

void TParagraph_Dialog::Load_Lists() {
  std::string chosen;
  if (!preset_.empty())
    chosen = app_core::Paragraph_Type_Display_Name(preset_);
  else if (QListWidgetItem* item = Paragraph_Types_ListBox->currentItem())
    chosen = platform::ui::stored_text(item->text());
  preset_.clear();
  const QSignalBlocker quiet(Paragraph_Types_ListBox);
  Paragraph_Types_ListBox->clear();
  engine_work_ = -1;
  const int32_t index = app_core::Find_Reference_Work("Settings");
  app_core::TReference_Work_List& list = app_core::Reference_Work_List();
  const app_core::TReference_Work_Info* settings = index >= 0 && index < list.Count() ? list.Get_Item(index) : nullptr;
  if (settings && settings->Has_Engine_Work()) {
    engine_work_ = settings->Engine_Index();
    for (const std::string& name : settings->Name_Table(SECTION_PARAGRAPH_TYPE_NAMES))
      Paragraph_Types_ListBox->addItem(text_of(app_core::Paragraph_Type_Display_Name(name)));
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
    const QList<QListWidgetItem*> found = Paragraph_Types_ListBox->findItems(text_of(chosen), Qt::MatchFixedString);
    if (!found.isEmpty()) row = Paragraph_Types_ListBox->row(found.first());
  }
  Paragraph_Types_ListBox->setCurrentRow(Paragraph_Types_ListBox->count() > 0 ? row : -1);
  select_type();
}

std::string TParagraph_Dialog::Current_Type() const {
  QListWidgetItem* item = Paragraph_Types_ListBox->currentItem();
  return item ? app_core::Paragraph_Type_Internal_Name(platform::ui::stored_text(item->text())) : std::string();
}

int32_t TParagraph_Dialog::Run() {
  Load_Lists();
  if (!app_core::Modal_May_Show(*this, watcher(), "Paragraph style dialog not shown: no screen")) return app_shell::mrCancel;
  return Show_Modal() == QDialog::Accepted ? app_shell::mrOk : app_shell::mrCancel;
}

void TParagraph_Dialog::select_type() {
  current_.reset();
  const std::string type = Current_Type();
  if (engine_work_ >= 0 && !type.empty())
    current_.reset(app_core::Get_Engine().paragraph_type(uint32_t(engine_work_), type.c_str(), false));
  show_type();
  Undo_Button->setEnabled(false);
  Apply_Button->setEnabled(false);
  QListWidgetItem* item = Paragraph_Types_ListBox->currentItem();
  QString caption = text_of(foundation::Msg_Paragraph_Style_1347());
  if (item) caption += QStringLiteral(" - ") + item->text();
  setWindowTitle(caption);
  fill_example();
}

void TParagraph_Dialog::show_type() {
  Tparagraph_type_api* type = current_.get();
  const bool editable = type != nullptr;
  for (QWidget* control : std::initializer_list<QWidget*>{Alignment_ComboBox, Direction_ComboBox, Margin_Units, Text_Type_EditBox,
                                                          Margins[0], Margins[1], Margins[2], Margins[3], Indent})
    control->setEnabled(editable);
  Alignment_ComboBox->setCurrentIndex(type && type->alignment_set() ? int(type->get_alignment()) : -1);
  Direction_ComboBox->setCurrentIndex(type && type->text_direction_set() ? int(type->get_text_direction()) : -1);
  Margin_Units->setCurrentIndex(type && type->margin_units_set() ? int(type->get_margin_units()) : -1);
  const auto show_number = [](QLineEdit* field, bool set, uint32_t value) {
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
    text_type = Text_Type_EditBox->findText(text_of(app_core::Text_Type_Display_Name(name ? name : "")), Qt::MatchFixedString);
  }
  Text_Type_EditBox->setCurrentIndex(text_type);
  const char* based_on = type ? type->get_based_on() : nullptr;
  Based_On_Label->setText(based_on && *based_on ? text_of(app_core::Paragraph_Type_Display_Name(based_on)) : QString());
}

void TParagraph_Dialog::fill_example() {
  Example->Clear();
  const std::string type = Current_Type();
  if (engine_work_ < 0 || type.empty()) {
    Example->Refresh();
    return;
  }
  std::string text_type;
  const app_core::Tengine_owned<Tparagraph_style_api> style = Example_Paragraph_Style(engine_work_, type.c_str(), &text_type);
  const app_shell::TExample_Font font =
      Example_Text_Style(engine_work_, text_type.empty() ? "Normal" : text_type.c_str());
  const auto add = [this](const std::string& bytes) { Example->Add_Text(bytes.c_str(), int32_t(bytes.size())); };
  for (int32_t pass = 1; pass <= 2; ++pass) {
    Example->Begin_Paragraph(style.get());
    Example->Set_Font(font);
    add(pass == 1 ? foundation::Msg_This_Is_A_Test_Paragraph_298() : foundation::Msg_THIS_IS_A_TEST_PARAGRAPH_300());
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

void TParagraph_Dialog::done(int result) {
  if (result == QDialog::Rejected) update_paragraph_types(false);
  current_.reset();
  app_shell::TDialog::done(result);
}

TParagraph_Dialog::~TParagraph_Dialog() = default;

namespace {

// The kept dialog is a child of the main window, which may free it first.
QPointer<TParagraph_Dialog>& kept_dialog() {
  static QPointer<TParagraph_Dialog> held;
  return held;
}

// The paragraph type at the caret of the current pane's editor; "" when the content is no editor
// of the program's or the caret's paragraph has no type.
std::string Caret_Paragraph_Type() {
  auto* pane = dynamic_cast<app_script::TVLDR_Control*>(app_core::Current_Content_Pane());
  auto* editor = pane ? dynamic_cast<display::TVLDR_Virtual_Editor*>(pane->Find_Content_Child()) : nullptr;
  if (!editor) return "";
  display::TAbstract_Virtual_Editor& text = editor->Virtual_Editor();
  const int32_t paragraph = text.Get_Caret_Paragraph();
  if (paragraph < 0) return "";
  const char* name = text.Get_Paragraph_Style_Name(paragraph);
  return name ? name : "";
}

}  // namespace

bool Show_Paragraph_Dialog(intptr_t data) {
  QPointer<TParagraph_Dialog>& dialog = kept_dialog();
  if (!dialog) dialog = new TParagraph_Dialog(app_core::Main_Window());
  if (data == 1) {
    const std::string caret = Caret_Paragraph_Type();
    Log("Paragraph style dialog: the caret's type is \"" + caret + "\"");
    if (!caret.empty()) dialog->Preset_Type(caret);
  }
  if (dialog->Run() != app_shell::mrOk) {
    Log("Paragraph style dialog: cancelled");
    return false;
  }
  Log("Paragraph style dialog: OK at " + dialog->Current_Type());
  app_core::Broadcast_Reload_All();
  return true;
}

void Set_Paragraph_Dialog_Watcher(std::function<void(TParagraph_Dialog&)> held) { watcher() = std::move(held); }

void Free_Paragraph_Dialog() {
  delete kept_dialog().data();
  kept_dialog() = nullptr;
}

}  // namespace app_dialogs
