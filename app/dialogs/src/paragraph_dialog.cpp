#include "app_dialogs/paragraph_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "example_styles.h"

#include "app_core/catalogue_lookups.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/modal_watch.h"
#include "app_core/program_broadcasts.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/style_types.h"
#include "app_display/virtual_editor_interface.h"
#include "app_display/vldr_virtual_editor.h"
#include "app_script/pane_control.h"
#include "app_shell/example_display.h"
#include "engine_api/creator.h"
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
  middle->addWidget(Example, 1);
  layout->addLayout(middle, 1);
  auto* buttons = new QHBoxLayout;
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
  QObject::connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(Help_Button, &QPushButton::clicked, this,
                   [] { app_core::Show_Help_Context(kHelp_Paragraph_Style, false); });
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
  QListWidgetItem* item = Paragraph_Types_ListBox->currentItem();
  QString caption = text_of(foundation::Msg_Paragraph_Style_1347());
  if (item) caption += QStringLiteral(" - ") + item->text();
  setWindowTitle(caption);
  fill_example();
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
  app_shell::TDialog::done(result);
}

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
