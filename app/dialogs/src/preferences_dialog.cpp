/*
 * Builds the preferences dialog, a tree of pages beside a scrolling stack, and carries its values
 * to and from the shared preferences. The tree's top-level nodes and the stacked pages are
 * appended together, so one index names the same page in both, and Show_Page keeps the two in
 * step. Edit_Preferences fills the pages, runs the dialog modally and, once it is accepted, reads
 * the controls back, stores them and applies them. Take_Old_Preferences uses the same dialog
 * without showing it, to convert a user's old preferences file. Start_Preferences_Dialog hooks
 * both paths into the program and Finish_Preferences_Dialog unhooks them.
 */
#include "app_dialogs/preferences_dialog.h"

#include "app_dialogs/interlinear_pane.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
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
#include <algorithm>
#include <tuple>
#include <variant>

#include "app_core/bible_info.h"
#include "preference_controls.h"
#include "app_core/modal_watch.h"
#include "app_core/program_globals.h"
#include "app_core/help.h"
#include "app_core/main_window.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_script/execute_script.h"
#include "app_script/global_commands.h"
#include "app_script/script_class.h"
#include "app_shell/category_pane_host.h"
#include "app_shell/start_up_set_up.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "foundation/vak_access.h"
#include "platform/files.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

constexpr int32_t kScript_Open_Preferences = 166;
constexpr int32_t kHelp_New_Window = 133, kHelp_All_New_Windows = 130, kHelp_Preferences = 1;
constexpr const char* kTag = "tag";
// The check boxes' place in their group.
constexpr int kBox_Width = 100, kLeft_Column = 8, kRight_Column = 117, kFirst_Row = 40, kRow_Gap = 5;

// The function-local static is built on first use and handed out by reference, so the setter at
// the end of the file and Edit_Preferences work on the same object whatever the start-up order.
std::function<void(TPreferences_Dialog&)>& watcher() {
  static std::function<void(TPreferences_Dialog&)> registered;
  return registered;
}

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

using namespace preference_controls;

// A class that always opens a window of its own: its box is shown but cannot be changed.
bool fixed_new_window(uint8_t kind) {
  return kind == foundation::DK_Interlinear || kind == foundation::DK_Map || kind == foundation::DK_Photo ||
         kind == foundation::DK_Timeline;
}

// The main window's command that takes a page of preferences over after a save, and the pages
// it takes.
constexpr int32_t kScript_Dialog = 15;
// Each number is sent in a call of its own, in this order, as the last step of Edit_Preferences.
constexpr int32_t kApplied_Pages[] = {2, 3};

}  // namespace

// The order of the calls is the order on the page: the groups added with false come first, then
// the status bar and window groups built here, then those added with true. The stretch comes last,
// so spare height gathers at the bottom instead of spreading the groups apart.
TAdvanced_Options::TAdvanced_Options(QWidget* parent) : app_shell::TVLDR_Dialog(parent) {
  setObjectName("Advanced_Preferences_Dialog");
  setWindowTitle(text_of(foundation::Msg_Advanced_564()));
  auto* layout = new QVBoxLayout(this);
  Add_Advanced_Groups(*this, *layout, false);
  Status_Bar = new_group(this, "Status_Bar", foundation::Msg_Status_Bar_607(), 299);
  auto* status_layout = new QHBoxLayout(Status_Bar);
  status_layout->addWidget(new_button<QCheckBox>(Status_Bar, "Status_Bar_Enabled", foundation::Msg_Enabled_556(), 208));
  // The button group makes the two edges exclude each other. The enabled check box is left out of
  // it, so it can be ticked whichever edge is chosen.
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
  // The list is read at the click, so the boxes created further down are included. setChecked also
  // works on a disabled box, so the kinds the user cannot change are ticked too.
  QObject::connect(All_New_Windows, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : New_Window_Boxes) box->setChecked(true);
  });
  // One box per registered window class (index 0 is the stand-in for panes without a class).
  app_script::TScript_Class_List& classes = app_script::Script_Class_List();
  int top = kFirst_Row, bottom = kFirst_Row;
  for (int32_t index = 1; index < classes.Count(); ++index) {
    const app_script::TScript_Class* named = classes.Get_Item(index);
    // A skipped class leaves no hole in the grid, because the column is worked out from the number
    // of boxes made so far and not from the class index.
    if (!named || named->Name.empty()) continue;
    auto* box = new QCheckBox(platform::ui::toolkit_text(named->Name), Window_Crossreferences);
    // The tag holds the class index, which can differ from the box's place in New_Window_Boxes
    // once a class has been skipped. Load_New_Windows and Save_New_Windows find the stored flag by
    // this tag, so it must stay the class index.
    box->setProperty(kTag, index);
    box->setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_New_Window);
    box->setEnabled(!fixed_new_window(named->Data_Kind));
    box->resize(kBox_Width, box->sizeHint().height());
    // Boxes fill two columns, left then right, and a new row starts below the taller box of the
    // row before. With boxes 20 high, the first two sit at top 40 and leave bottom at 60, so the
    // third goes to the left column at 60 + 5 = 65.
    const bool left = New_Window_Boxes.size() % 2 == 0;
    if (left && !New_Window_Boxes.empty()) top = bottom + kRow_Gap;
    box->move(left ? kLeft_Column : kRight_Column, top);
    bottom = std::max(left ? top + box->height() : bottom, top + box->height());
    New_Window_Boxes.push_back(box);
  }
  // The children are placed with move() and no layout, so the group cannot work out its own size.
  // Without this minimum the page's layout could squeeze it and cut boxes off. The width comes to
  // 117 + 100 + 8 = 225.
  Window_Crossreferences->setMinimumSize(kRight_Column + kBox_Width + kLeft_Column, bottom + kRow_Gap);
  layout->addWidget(Window_Crossreferences);
  Add_Advanced_Groups(*this, *layout, true);
  Add_Window_Size_Groups(*this);
  layout->addStretch();
}

void TAdvanced_Options::Load_New_Windows() {
  for (QCheckBox* box : New_Window_Boxes) box->setChecked(app_shell::Stored_New_Window_Flag(box->property(kTag).toInt()));
}

// Every box is written, the disabled ones included, so a flag is stored for each listed class
// whether or not the user touched it.
void TAdvanced_Options::Save_New_Windows() {
  for (QCheckBox* box : New_Window_Boxes) app_shell::Store_New_Window_Flag(box->property(kTag).toInt(), box->isChecked());
}

// The button and tree handlers are connected before the pages exist. That works because they read
// the page members only when they run, by which time the constructor has set them.
TPreferences_Dialog::TPreferences_Dialog(QWidget* parent) : app_shell::TDialog(parent) {
  setObjectName("Preferences_Dialog");
  Dialog_Style = false;
  Set_Caption("");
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
  // Lets the panel grow to fill the view when the page is smaller, and scroll when it is larger.
  pages->setWidgetResizable(true);
  pages->setWidget(Preference_Panel);
  middle->addWidget(Preference_Tree);
  middle->addWidget(pages, 1);
  layout->addLayout(middle, 1);
  Add_Settings_Buttons(*layout);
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
  // Saved only when every page may be left as it stands.
  QObject::connect(OK_Button, &QPushButton::clicked, this, [this] {
    // The first page that refuses is brought to the front and the dialog stays open, so nothing is
    // saved. Abbreviations is always created below, while the two pages in the loop may be null
    // and are tested first.
    if (!Abbreviations->Can_Leave()) {
      Show_Page(Preference_Panel->indexOf(Abbreviations));
      return;
    }
    for (TInterlinear_Options* page : {Interlinear_Page, Strongs_Page})
      if (page && !page->Can_Leave()) {
        Show_Page(Preference_Panel->indexOf(page));
        return;
      }
    accept();
  });
  QObject::connect(Cancel_Button, &QPushButton::clicked, this, [this] {
    // Each page undoes its own changes before the dialog closes, since reject() by itself only
    // ends the modal loop with a refusal.
    for (app_shell::TVLDR_Dialog* page : Pages()) page->Restore_Values();
    reject();
  });
  QObject::connect(Help_Button, &QPushButton::clicked, this, [] { app_core::Show_Help_Context(kHelp_Preferences, false); });
  // This handler and Show_Page call each other. When code asks for page 3, Show_Page switches the
  // panel and selects node 3, which lands here and calls Show_Page(3) again; tree and panel now
  // agree, so it stops there. When the user picks a group's node, its top-level parent already
  // matches, so the selection stays on the group.
  QObject::connect(Preference_Tree, &QTreeWidget::currentItemChanged, this, [this, pages](QTreeWidgetItem* item) {
    if (!item) return;
    QTreeWidgetItem* page = item;
    while (page->parent()) page = page->parent();
    Show_Page(Preference_Tree->indexOfTopLevelItem(page));
    // A group's node brings its group into view; the caption names the group or the page.
    auto* group = item->data(0, Qt::UserRole).value<QGroupBox*>();
    if (group) {
      // A page just shown is laid out first: until then the scroll range is the earlier page's,
      // and a group far down its page would stay out of view.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      // The scroll range starts at the panel's top, so the group's y within the panel is the value
      // that puts the group at the top of the view.
      pages->verticalScrollBar()->setValue(group->mapTo(Preference_Panel, QPoint(0, 0)).y());
    }
    QWidget* shown = group ? static_cast<QWidget*>(group) : Preference_Panel->currentWidget();
    // The ampersand that marks a keyboard shortcut in Qt titles is taken out, or it would show up
    // in the window caption.
    Set_Caption(group ? platform::ui::stored_text(group->title().remove('&'))
                      : shown ? platform::ui::stored_text(shown->windowTitle().remove('&')) : std::string());
  });
  // The order of these calls fixes the page indexes, from 0 for Basic to 6 for Reference_Works.
  // Edit_Preferences opens on index 0, so a page placed ahead of Basic would become the opening
  // one.
  Basic = new TBasic_Options(this);
  Add_Preference_Page(Basic, text_of(foundation::Msg_Preferences_1390()));
  Default_References = new TDefault_References_Dialog(this);
  Add_Preference_Page(Default_References, text_of(foundation::Msg_Default_Reference_Works_1391()));
  Scrolling = new TScrolling_Options(this);
  Add_Preference_Page(Scrolling, text_of(foundation::Msg_Scrolling_1392()));
  Abbreviations = new TBible_Abbreviations_Page(this);
  Add_Preference_Page(Abbreviations, text_of(foundation::Msg_Abbreviations_1393()));
  Advanced = new TAdvanced_Options(this);
  Add_Preference_Page(Advanced, text_of(foundation::Msg_Advanced_1394()));
  Font_Color = new TFont_Color_Dialog(this);
  Add_Preference_Page(Font_Color, text_of(foundation::Msg_Fonts_Colors_1395()));
  Reference_Works = new TReference_Work_Manager_Dialog(this);
  Add_Preference_Page(Reference_Works, text_of(foundation::Msg_Reference_Works_1396()));
  Load_Interlinear_Options(*this);
  // As large as its pages want, never narrower than they are; placing it keeps it on the screen,
  // where the pages scroll up and down when they are taller.
  const QSize page = Preference_Panel->sizeHint();
  // The scroll bar's width is added so that when it appears it does not take room from the page
  // and force sideways scrolling.
  pages->setMinimumWidth(page.width() + pages->verticalScrollBar()->sizeHint().width());
  const QMargins margins = layout->contentsMargins();
  // At most 560 pixels tall, so that it fits the small screens (1024x768, 800x600) with its frame.
  constexpr int kTallest = 560;
  // The height is what the page, button row, spacing and margins need, held between 480 and 560: a
  // need of 350 gives 480, and 750 gives 560 with the page scrolling. The width is at least 620.
  resize(std::max(620, sizeHint().width()),
         std::clamp(page.height() + OK_Button->sizeHint().height() + layout->spacing() + margins.top() + margins.bottom(),
                    480, kTallest));
}

// The page must be fully built before this call, because its group nodes are made from the direct
// children it has now; a group added later gets no node. The page and its node must also be added
// together, or tree and stack indexes drift apart.
void TPreferences_Dialog::Add_Preference_Page(app_shell::TVLDR_Dialog* page, const QString& title) {
  // A dialog is a window of its own by default; this flag turns it into a plain child that the
  // stack can hold.
  page->setWindowFlags(Qt::Widget);
  Preference_Panel->addWidget(page);
  // A change on one page is passed to every page, the sender's own included. Pages() is called at
  // that moment, so pages added after this one hear of it as well.
  page->On_Data_Change = [this](QObject* sender, int32_t value) {
    for (app_shell::TVLDR_Dialog* each : Pages()) each->Data_Changed(sender, value);
  };
  // All pages share the one button, so the latest call from any of them decides its state.
  page->On_Enable_OK = [this](QObject*, bool enabled) { OK_Button->setEnabled(enabled); };
  auto* node = new QTreeWidgetItem(Preference_Tree, {title});
  for (QObject* child : page->children()) {
    auto* group = qobject_cast<QGroupBox*>(child);
    // isHidden() is true only for a group that was itself hidden. isVisible() would be false for
    // all of them here, as the dialog is not yet on the screen.
    if (!group || group->isHidden() || group->title().isEmpty()) continue;
    auto* item = new QTreeWidgetItem(node, {group->title().remove('&')});
    // Page nodes carry no such pointer, so the tree handler reads null for them and shows the page
    // without scrolling to a group.
    item->setData(0, Qt::UserRole, QVariant::fromValue(group));
  }
  node->setExpanded(true);
}

// An index outside the stack is ignored, including the -1 that indexOf gives for a widget the
// stack does not hold.
void TPreferences_Dialog::Show_Page(int32_t index) {
  if (index < 0 || index >= Preference_Panel->count()) return;
  // The panel is as tall as the page it shows (the others do not count), and a page comes at its top.
  const bool other = Preference_Panel->currentIndex() != index;
  // A stacked widget leaves pages with an Ignored policy out of its size hint. Without this, a
  // short page would scroll through empty space as long as the tallest one.
  for (int i = 0; i < Preference_Panel->count(); ++i) {
    const QSizePolicy::Policy policy = i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    Preference_Panel->widget(i)->setSizePolicy(policy, policy);
  }
  Preference_Panel->setCurrentIndex(index);
  Preference_Panel->updateGeometry();
  if (auto* pages = findChild<QScrollArea*>("Preference_Pages"); pages && other) pages->verticalScrollBar()->setValue(0);
  // The tree shows the page's node, or one of its groups' nodes.
  QTreeWidgetItem* current = Preference_Tree->currentItem();
  while (current && current->parent()) current = current->parent();
  // The selection moves only when it lies under another page. Setting it regardless would throw
  // the user from a group's node back to the page's node.
  if (!current || Preference_Tree->indexOfTopLevelItem(current) != index)
    Preference_Tree->setCurrentItem(Preference_Tree->topLevelItem(index));
}

// The user's name replaces the first "$1" in the message, and a title such as "Scrolling" is added
// as " - Scrolling". An empty title leaves the caption without a suffix, as in the constructor.
void TPreferences_Dialog::Set_Caption(const std::string& title) {
  std::string caption = foundation::User_Name.empty()
                            ? foundation::Msg_Preferences_207()
                            : foundation::Msg_Preferences_For_1264();
  if (const size_t at = caption.find("$1"); at != std::string::npos) caption.replace(at, 2, foundation::User_Name);
  if (!title.empty()) caption += " - " + title;
  setWindowTitle(text_of(caption));
}

// Pages come in stack order, and a widget that is not a TVLDR_Dialog is left out, so the result
// can be shorter than the stack.
std::vector<app_shell::TVLDR_Dialog*> TPreferences_Dialog::Pages() const {
  std::vector<app_shell::TVLDR_Dialog*> pages;
  for (int i = 0; i < Preference_Panel->count(); ++i)
    if (auto* page = dynamic_cast<app_shell::TVLDR_Dialog*>(Preference_Panel->widget(i))) pages.push_back(page);
  return pages;
}

// The names must match those given to Save_Controls in Edit_Preferences, page by page. Note that
// "Reference Work Manager" goes with Default_References and "Reference Works" with
// Reference_Works. The last two pages are optional and may be null.
void Load_Own_Pages(TPreferences_Dialog& dialog) {
  dialog.Abbreviations->Load_Controls("Abbreviations");
  dialog.Reference_Works->Load_Controls("Reference Works");
  dialog.Default_References->Load_Controls("Reference Work Manager");
  dialog.Font_Color->Load_Controls("Colors");
  if (dialog.Interlinear_Page) dialog.Interlinear_Page->Load_Controls("Interlinear");
  if (dialog.Strongs_Page) dialog.Strongs_Page->Load_Controls("Strongs");
}

// Every page shows the stored preferences and its own records, as the dialog opens.
static void Fill_Pages(TPreferences_Dialog& dialog, app_core::TPreferences& preferences) {
  // The order matters: stored preferences go into the controls first, then the pages load their
  // own records, and Form_Show runs last, when each page already has its values.
  dialog.Advanced->Load_New_Windows();
  for (QWidget* page : dialog.Pages()) Fill_Preference_Controls(*page, preferences);
  Load_Own_Pages(dialog);
  for (app_shell::TVLDR_Dialog* page : dialog.Pages()) page->Form_Show(page);
}

// Returns true only after a save; a dialog that may not be shown and one that is cancelled both
// give false, and neither reaches the storing steps below.
bool Edit_Preferences() {
  TPreferences_Dialog dialog(app_core::Main_Window());
  app_core::TPreferences& preferences = app_core::Preferences();
  Fill_Pages(dialog, preferences);
  // Runs after the pages are filled, as in Take_Old_Preferences, but its result is not needed
  // here: the dialog opens either way.
  dialog.Convert_Old_Preferences();
  dialog.Show_Page(0);
  if (!app_core::Modal_May_Show(dialog, watcher(), "Preferences dialog not shown: no screen")) return false;
  Log("Preferences dialog shown at " + dialog.Preference_Tree->topLevelItem(0)->text(0).toStdString());
  if (dialog.Show_Modal() != QDialog::Accepted) {
    Log("Preferences dialog cancelled");
    return false;
  }
  dialog.Advanced->Save_New_Windows();
  std::vector<std::string> shown;
  for (QWidget* page : dialog.Pages()) {
    // The controls are read into the preferences before Save_Options runs, since that call
    // receives only the paths and not the values.
    Read_Preference_Controls(*page, preferences);
    for (std::string& path : Preference_Paths_Shown(*page)) shown.push_back(std::move(path));
  }
  // What the dialog shows is stored, and nothing else: an option it does not show keeps what was
  // stored for it (or stays unstored), as "UI\Classic" does.
  preferences.Save_Options(shown);
  // The styles are the engine's to keep; the preferences take its default style. The pages that
  // keep their own data store it.
  dialog.Abbreviations->Save_Controls("Abbreviations");
  dialog.Reference_Works->Save_Controls("Reference Works");
  dialog.Default_References->Save_Controls("Reference Work Manager");
  dialog.Font_Color->Save_Controls("Colors");
  if (dialog.Interlinear_Page) dialog.Interlinear_Page->Save_Controls("Interlinear");
  if (dialog.Strongs_Page) dialog.Strongs_Page->Save_Controls("Strongs");
  try {
    // Taken after the Abbreviations page has saved its controls and before Apply, so that Apply
    // works with the style now in force.
    preferences.Bible_Abbreviation_Style = int32_t(app_core::Bible_Info().Default_Abbreviation_Style());
  } catch (const std::exception&) {
    // No engine: the style stays as it was.
  }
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

// Gives false without building a dialog when there is no user name, when the registry already
// marks the conversion as done, or when no old file is found. Otherwise the dialog serves as a
// converter that is never shown: its controls are filled, changed by the conversion and read back.
bool Take_Old_Preferences() {
  const std::string& user = foundation::User_Name;
  if (user.empty() || foundation::VAK_Read_Boolean("Software\\Larkmoor\\Veldaro\\Registry Converted")) return false;
  const std::string file = Old_Preferences_File(user, foundation::Path_Option, foundation::Reference_Work_Path());
  if (file.empty() || !platform::file_exists(file)) return false;
  TPreferences_Dialog dialog(app_core::Main_Window());
  app_core::TPreferences& preferences = app_core::Preferences();
  Fill_Pages(dialog, preferences);
  // When nothing is converted the function leaves before any control is read back, so the
  // new-window flags and the preferences are not written from the dialog.
  if (!dialog.Convert_Old_Preferences()) return false;
  dialog.Advanced->Save_New_Windows();
  for (QWidget* page : dialog.Pages()) Read_Preference_Controls(*page, preferences);
  Log("Preferences taken over from " + file);
  // Stored by the start's conversion, which follows at once.
  preferences.Apply();
  return true;
}

// Replaces the earlier watcher; an empty function removes it.
void Set_Preferences_Dialog_Watcher(std::function<void(TPreferences_Dialog&)> set) { watcher() = std::move(set); }

// Registers the command that opens the dialog and the pass that takes over old preferences. Both
// wrappers drop the bool result, so a caller cannot tell a save from a cancel.
void Start_Preferences_Dialog() {
  app_script::Set_Global_Command_Handler(kScript_Open_Preferences,
                                         [](app_script::TScript_Control*, app_script::TScript_Cell&) { Edit_Preferences(); });
  app_shell::Set_Start_Preferences_Pass([] { Take_Old_Preferences(); });
}

// Clears both hooks set by Start_Preferences_Dialog; a hook added there needs its counterpart
// here.
void Finish_Preferences_Dialog() {
  app_script::Set_Global_Command_Handler(kScript_Open_Preferences, nullptr);
  app_shell::Set_Start_Preferences_Pass(nullptr);
}

}  // namespace app_dialogs
