#include "app_dialogs/preferences_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>
#include <variant>

#include "app_core/modal_watch.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_script/execute_script.h"
#include "app_script/global_commands.h"
#include "app_script/script_class.h"
#include "app_shell/category_pane_host.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"

namespace app_dialogs {

namespace {

constexpr int32_t kScript_Open_Preferences = 166;
constexpr int32_t kHelp_New_Window = 133, kHelp_All_New_Windows = 130, kHelp_Preferences = 1;
constexpr const char* kTag = "tag";
// The check boxes' place in their group.
constexpr int kBox_Width = 100, kLeft_Column = 8, kRight_Column = 117, kFirst_Row = 40, kRow_Gap = 5;

std::function<void(TPreferences_Dialog&)>& watcher() {
  static std::function<void(TPreferences_Dialog&)> registered;
  return registered;
}

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

QString text_of(const std::string& message) { return QString::fromStdString(message); }

// A class that always opens a window of its own: its box is shown but cannot be changed.
bool fixed_new_window(uint8_t kind) {
  return kind == foundation::DK_Interlinear || kind == foundation::DK_Map || kind == foundation::DK_Photo ||
         kind == foundation::DK_Timeline;
}

// The main window's command that takes a page of preferences over after a save, and the pages
// it takes.
constexpr int32_t kScript_Dialog = 15;
constexpr int32_t kApplied_Pages[] = {2, 3};

// The preferences the pages show so far, by persistence name.
constexpr const char* kShown_Options[] = {
    "Clipboard\\Append",
    "Tiling\\Vertical",
    "Toolbars\\Main Toolbar0\\Enable",
    "Toolbars\\Main Toolbar0\\Position",
    "Toolbars\\Local Toolbar0\\Enable",
    "Toolbars\\Local Toolbar0\\Position",
    "Toolbars\\Navigation Toolbar\\Enabled",
    "Toolbars\\Navigation Toolbar\\Position",
    "Status bar\\Enabled",
    "Status bar\\Position",
};

// A captioned group of a page, named and titled.
app_shell::TVLDR_Group* new_group(QWidget* page, const char* name, const std::string& title, int32_t help_context) {
  auto* group = new app_shell::TVLDR_Group(page);
  group->setObjectName(name);
  group->setTitle(text_of(title));
  if (help_context != 0) group->setProperty(app_core::HELP_CONTEXT_PROPERTY, help_context);
  return group;
}

template <typename Button>
Button* new_button(QWidget* group, const char* name, const std::string& caption, int32_t help_context) {
  auto* button = new Button(text_of(caption), group);
  button->setObjectName(name);
  if (help_context != 0) button->setProperty(app_core::HELP_CONTEXT_PROPERTY, help_context);
  return button;
}

// One row of the "Toolbars" group: its label, "Enabled" and the position buttons (Left and Right
// made hidden unless the toolbar may stand on the side edges).
void toolbar_row(QGridLayout& grid, QWidget* group, int row, const char* label, const std::string& prefix,
                 int32_t enabled_help, int32_t first_position_help, bool sides) {
  grid.addWidget(new QLabel(QString::fromUtf8(label), group), row, 0);
  grid.addWidget(new_button<QCheckBox>(group, (prefix + "_Enabled").c_str(), foundation::Msg_Enabled_556(), enabled_help),
                 row, 1);
  auto* buttons = new QButtonGroup(group);
  const struct {
    const char* ending;
    std::string caption;
  } positions[] = {{"_Top", foundation::Msg_Top_557()},
                   {"_Bottom", foundation::Msg_Bottom_558()},
                   {"_Left", foundation::Msg_Left_552()},
                   {"_Right", foundation::Msg_Right_553()}};
  for (int i = 0; i < 4; ++i) {
    auto* button = new_button<QRadioButton>(group, (prefix + positions[i].ending).c_str(), positions[i].caption,
                                            first_position_help + i);
    buttons->addButton(button);
    grid.addWidget(button, row, 2 + i);
    if (i >= 2 && !sides) button->hide();
  }
}

// The buttons of an option found on the page, in the table's order; empty when one is missing.
std::vector<QAbstractButton*> option_buttons(const QWidget& page, const app_core::TPreference_Option& option) {
  std::vector<QAbstractButton*> buttons;
  for (const std::string& name : option.Controls) {
    auto* button = page.findChild<QAbstractButton*>(QString::fromStdString(name));
    if (!button) return {};
    buttons.push_back(button);
  }
  return buttons;
}

// Sets a button's check, also clearing one of an exclusive group.
void set_checked(QAbstractButton& button, bool checked) {
  QButtonGroup* group = button.group();
  const bool exclusive = group && group->exclusive();
  if (exclusive && !checked) group->setExclusive(false);
  button.setChecked(checked);
  if (exclusive && !checked) group->setExclusive(true);
}

}  // namespace

void Fill_Preference_Controls(QWidget& page, const app_core::TPreferences& preferences) {
  for (const char* path : kShown_Options) {
    const app_core::TPreference_Option* option = app_core::Find_Preference_Option(path);
    if (!option) continue;
    const std::vector<QAbstractButton*> buttons = option_buttons(page, *option);
    if (buttons.empty()) continue;
    const app_core::TOption_Value value = option->Get(preferences);
    if (const bool* on = std::get_if<bool>(&value)) {
      // A two-way choice: its "true" button first.
      set_checked(*buttons[0], *on);
      if (buttons.size() > 1) set_checked(*buttons[1], !*on);
    } else if (const int32_t* number = std::get_if<int32_t>(&value)) {
      // A position: the buttons stand for 1, 2, ...; another value checks none.
      for (size_t i = 0; i < buttons.size(); ++i) set_checked(*buttons[i], *number == int32_t(i) + 1);
    }
  }
}

void Read_Preference_Controls(const QWidget& page, app_core::TPreferences& preferences) {
  for (const char* path : kShown_Options) {
    const app_core::TPreference_Option* option = app_core::Find_Preference_Option(path);
    if (!option) continue;
    const std::vector<QAbstractButton*> buttons = option_buttons(page, *option);
    if (buttons.empty()) continue;
    if (option->Type == app_core::TOption_Type::Boolean) {
      option->Set(preferences, app_core::TOption_Value(buttons[0]->isChecked()));
      continue;
    }
    // The first checked position; none checked is the last one.
    int32_t value = int32_t(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->isChecked()) {
        value = int32_t(i) + 1;
        break;
      }
    option->Set(preferences, app_core::TOption_Value(value));
  }
}

TBasic_Options::TBasic_Options(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Basic_Options");
  setWindowTitle(text_of(foundation::Msg_Preferences_207()));
  auto* layout = new QVBoxLayout(this);
  app_shell::TVLDR_Group* clipboard = new_group(this, "Clipboard", foundation::Msg_Clipboard_652(), 0);
  auto* clipboard_layout = new QVBoxLayout(clipboard);
  clipboard_layout->addWidget(
      new_button<QCheckBox>(clipboard, "Clipboard_Append_Mode", foundation::Msg_Append_Mode_654(), 116));
  layout->addWidget(clipboard);
  app_shell::TVLDR_Group* tiling = new_group(this, "Tiling", foundation::Msg_Tiling_656(), 0);
  auto* tiling_layout = new QHBoxLayout(tiling);
  tiling_layout->addWidget(new_button<QRadioButton>(tiling, "Horizontal_Tiling", foundation::Msg_Horizontal_657(), 117));
  tiling_layout->addWidget(new_button<QRadioButton>(tiling, "Vertical_Tiling", foundation::Msg_Vertical_658(), 118));
  tiling_layout->addStretch();
  layout->addWidget(tiling);
  app_shell::TVLDR_Group* toolbars = new_group(this, "GroupBox1", foundation::Msg_Toolbars_674(), 270);
  auto* grid = new QGridLayout(toolbars);
  toolbar_row(*grid, toolbars, 0, "Main", "Main_Toolbar", 112, 108, true);
  toolbar_row(*grid, toolbars, 1, "Local", "Local_Toolbar", 207, 203, false);
  toolbar_row(*grid, toolbars, 2, "Navigation", "Navigation_Toolbar", 221, 217, false);
  layout->addWidget(toolbars);
  layout->addStretch();
}

TAdvanced_Options::TAdvanced_Options(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Advanced_Options");
  setWindowTitle(text_of(foundation::Msg_Advanced_564()));
  auto* layout = new QVBoxLayout(this);
  Status_Bar = new_group(this, "Status_Bar", foundation::Msg_Status_Bar_607(), 299);
  auto* status_layout = new QHBoxLayout(Status_Bar);
  status_layout->addWidget(new_button<QCheckBox>(Status_Bar, "Status_Bar_Enabled", foundation::Msg_Enabled_556(), 208));
  auto* status_edges = new QButtonGroup(Status_Bar);
  for (auto [name, caption, help] : {std::tuple{"Status_Bar_Top", foundation::Msg_Top_557(), 209},
                                     std::tuple{"Status_Bar_Bottom", foundation::Msg_Bottom_558(), 210}}) {
    auto* button = new_button<QRadioButton>(Status_Bar, name, caption, help);
    status_edges->addButton(button);
    status_layout->addWidget(button);
  }
  status_layout->addStretch();
  layout->addWidget(Status_Bar);
  Window_Crossreferences = new app_shell::TVLDR_Group(this);
  Window_Crossreferences->setObjectName("Window_Crossreferences");
  Window_Crossreferences->setTitle(text_of(foundation::Msg_Window_Crossreferences_608()));
  auto* label = new QLabel(text_of(foundation::Msg_New_Window_609()), Window_Crossreferences);
  label->move(kLeft_Column, 18);
  All_New_Windows = new QPushButton(QStringLiteral("All"), Window_Crossreferences);
  All_New_Windows->setObjectName("All_New_Windows");
  All_New_Windows->setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_All_New_Windows);
  All_New_Windows->move(kRight_Column, 12);
  QObject::connect(All_New_Windows, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : New_Window_Boxes) box->setChecked(true);
  });
  // One box per registered window class (index 0 is the stand-in for panes without a class).
  app_script::TScript_Class_List& classes = app_script::Script_Class_List();
  int top = kFirst_Row, bottom = kFirst_Row;
  for (int32_t index = 1; index < classes.Count(); ++index) {
    const app_script::TScript_Class* named = classes.Get_Item(index);
    if (!named || named->Name.empty()) continue;
    auto* box = new QCheckBox(QString::fromStdString(named->Name), Window_Crossreferences);
    box->setProperty(kTag, index);
    box->setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_New_Window);
    box->setEnabled(!fixed_new_window(named->Data_Kind));
    box->resize(kBox_Width, box->sizeHint().height());
    const bool left = New_Window_Boxes.size() % 2 == 0;
    if (left && !New_Window_Boxes.empty()) top = bottom + kRow_Gap;
    box->move(left ? kLeft_Column : kRight_Column, top);
    bottom = std::max(left ? top + box->height() : bottom, top + box->height());
    New_Window_Boxes.push_back(box);
  }
  Window_Crossreferences->setMinimumSize(kRight_Column + kBox_Width + kLeft_Column, bottom + kRow_Gap);
  layout->addWidget(Window_Crossreferences);
  layout->addStretch();
}

void TAdvanced_Options::Load_New_Windows() {
  for (QCheckBox* box : New_Window_Boxes) box->setChecked(app_shell::Stored_New_Window_Flag(box->property(kTag).toInt()));
}

void TAdvanced_Options::Save_New_Windows() {
  for (QCheckBox* box : New_Window_Boxes) app_shell::Store_New_Window_Flag(box->property(kTag).toInt(), box->isChecked());
}

TPreferences_Dialog::TPreferences_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Preferences_Dialog");
  Dialog_Style = false;
  setWindowTitle(text_of(foundation::Msg_Preferences_207()));
  setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Preferences);
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  Preference_Tree = new QTreeWidget(this);
  Preference_Tree->setObjectName("Preference_Tree");
  Preference_Tree->setHeaderHidden(true);
  Preference_Tree->setMaximumWidth(180);
  Preference_Panel = new QStackedWidget(this);
  Preference_Panel->setObjectName("Preference_Panel");
  // The pages scroll: the dialog fits a small screen, its buttons on it.
  auto* pages = new QScrollArea(this);
  pages->setObjectName("Preference_Pages");
  pages->setFrameShape(QFrame::NoFrame);
  pages->setWidgetResizable(true);
  pages->setWidget(Preference_Panel);
  middle->addWidget(Preference_Tree);
  middle->addWidget(pages, 1);
  layout->addLayout(middle, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OK_Button = new QPushButton(text_of(foundation::Msg_Save_157()), this);
  OK_Button->setObjectName("OK_Button");
  OK_Button->setDefault(true);
  Cancel_Button = new QPushButton(text_of(foundation::Msg_Cancel_128()), this);
  Cancel_Button->setObjectName("Cancel_Button");
  Help_Button = new QPushButton(text_of(foundation::Msg_Help_138()), this);
  Help_Button->setObjectName("Help_Button");
  for (QPushButton* button : {OK_Button, Cancel_Button, Help_Button}) buttons->addWidget(button);
  layout->addLayout(buttons);
  QObject::connect(OK_Button, &QPushButton::clicked, this, &QDialog::accept);
  QObject::connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  QObject::connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_Preferences, false); });
  QObject::connect(Preference_Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    while (item->parent()) item = item->parent();
    Show_Page(Preference_Tree->indexOfTopLevelItem(item));
  });
  Basic = new TBasic_Options(this);
  Add_Preference_Page(Basic, text_of(foundation::Msg_Preferences_207()));
  Advanced = new TAdvanced_Options(this);
  Add_Preference_Page(Advanced, text_of(foundation::Msg_Advanced_564()));
  // As large as its pages want, never narrower than they are; placing it keeps it on the screen,
  // where the pages scroll up and down when they are taller.
  const QSize page = Preference_Panel->sizeHint();
  pages->setMinimumWidth(page.width() + pages->verticalScrollBar()->sizeHint().width());
  const QMargins margins = layout->contentsMargins();
  resize(std::max(620, sizeHint().width()), std::max(480, page.height() + OK_Button->sizeHint().height() +
                                                            layout->spacing() + margins.top() + margins.bottom()));
}

void TPreferences_Dialog::Add_Preference_Page(app_shell::TVLDR_Dialog* page, const QString& title) {
  page->setWindowFlags(Qt::Widget);
  Preference_Panel->addWidget(page);
  auto* node = new QTreeWidgetItem(Preference_Tree, {title});
  for (QObject* child : page->children()) {
    auto* group = qobject_cast<QGroupBox*>(child);
    if (!group || group->isHidden() || group->title().isEmpty()) continue;
    new QTreeWidgetItem(node, {group->title().remove('&')});
  }
  node->setExpanded(true);
}

void TPreferences_Dialog::Show_Page(int32_t index) {
  if (index < 0 || index >= Preference_Panel->count()) return;
  Preference_Panel->setCurrentIndex(index);
  if (Preference_Tree->currentItem() == nullptr ||
      Preference_Tree->indexOfTopLevelItem(Preference_Tree->currentItem()) < 0 &&
          Preference_Tree->indexOfTopLevelItem(Preference_Tree->currentItem()->parent()) != index)
    Preference_Tree->setCurrentItem(Preference_Tree->topLevelItem(index));
}

bool Edit_Preferences() {
  TPreferences_Dialog dialog(app_core::Main_Window());
  app_core::TPreferences& preferences = app_core::Preferences();
  dialog.Advanced->Load_New_Windows();
  for (QWidget* page : {static_cast<QWidget*>(dialog.Basic), static_cast<QWidget*>(dialog.Advanced)})
    Fill_Preference_Controls(*page, preferences);
  dialog.Show_Page(0);
  if (!app_core::Modal_May_Show(dialog, watcher(), "Preferences dialog not shown: no screen")) return false;
  Log("Preferences dialog shown at " + dialog.Preference_Tree->topLevelItem(0)->text(0).toStdString());
  if (dialog.Show_Modal() != QDialog::Accepted) {
    Log("Preferences dialog cancelled");
    return false;
  }
  dialog.Advanced->Save_New_Windows();
  for (QWidget* page : {static_cast<QWidget*>(dialog.Basic), static_cast<QWidget*>(dialog.Advanced)})
    Read_Preference_Controls(*page, preferences);
  // What the dialog shows is stored, and nothing else: an option it does not show keeps what was
  // stored for it (or stays unstored), as "UI\Classic" does.
  preferences.Save_Options(std::vector<std::string>(std::begin(kShown_Options), std::end(kShown_Options)));
  int32_t checked = 0;
  for (QCheckBox* box : dialog.Advanced->New_Window_Boxes) checked += box->isChecked() ? 1 : 0;
  Log("Preferences saved: " + std::to_string(checked) + " of " +
      std::to_string(dialog.Advanced->New_Window_Boxes.size()) + " window classes open a new window");
  // Every option is carried into the program again, as at the start.
  preferences.Apply();
  // The main window takes the pages over.
  for (int32_t page : kApplied_Pages) {
    app_script::TScript_Cell data = page;
    app_script::Execute_Global_Script(kScript_Dialog, nullptr, data);
  }
  return true;
}

void Set_Preferences_Dialog_Watcher(std::function<void(TPreferences_Dialog&)> set) { watcher() = std::move(set); }

void Start_Preferences_Dialog() {
  app_script::Set_Global_Command_Handler(kScript_Open_Preferences,
                                         [](app_script::TScript_Control*, app_script::TScript_Cell&) { Edit_Preferences(); });
}

void Finish_Preferences_Dialog() { app_script::Set_Global_Command_Handler(kScript_Open_Preferences, nullptr); }

}  // namespace app_dialogs
