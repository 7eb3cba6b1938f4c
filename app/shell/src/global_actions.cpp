#include "app_shell/global_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "app_core/bookmarks.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/clipboard_copy.h"
#include "app_core/command_state.h"
#include "app_core/current_pane.h"
#include "app_core/engine_bridge.h"
#include "app_core/help.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/help_pages.h"
#include "app_core/key_input.h"
#include "app_core/message_boxes.h"
#include "app_core/new_reference_works.h"
#include "app_core/open_reference_work.h"
#include "app_core/pane_framework.h"
#include "app_core/preferences.h"
#include "app_core/program_broadcasts.h"
#include "app_core/program_message_carrier.h"
#include "app_core/program_launch.h"
#include "app_core/program_status.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/vldr_logger.h"
#include "foundation/data_kinds.h"
#include "app_script/execute_script.h"
#include "app_script/command_names.h"
#include "app_script/global_command_names.h"
#include "app_script/global_commands.h"
#include "app_script/information_lookup.h"
#include "app_script/macro_services.h"
#include "app_script/main_toolbars.h"
#include "app_script/command_records.h"
#include "app_script/pane_control.h"
#include "app_shell/command_frame.h"
#include "app_shell/document_window.h"
#include "app_shell/info_panel.h"
#include "app_shell/main_form.h"
#include "app_shell/reference_folder_watch.h"
#include "app_shell/tabbed_arrangement.h"
#include "app_shell/window_frame.h"
#include "app_shell/window_menu_list.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/vak_access.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

namespace app_shell {

namespace {

using app_script::TScript_Cell;
using app_script::TScript_Control;

constexpr int32_t kScript_Done = 1, kScript_Windows = 5, kScript_Print_Article = 87, kScript_Print_Selection = 88,
                  kScript_Close_Window = 11, kScript_Sibling_Focus_Change = 12, kScript_Help = 13,
                  kScript_Information = 67, kScript_Help_Button = 156, kScript_Exit = 157, kScript_Clear = 162,
                  kScript_Mail = 163, kScript_Close_All = 172, kScript_Window_More = 192, kScript_Window_1 = 193,
                  kScript_LPL = 214, kScript_Help_Button_Popup = 217, kScript_RefWork_Manager = 232,
                  kScript_Bookmarks = 240, kScript_Add_Bookmark = 241, kScript_Confirm_Multiple_Clear = 244, kScript_Window_Menu_Click = 252,
                  kScript_Tutorials = 264, kScript_Idle = 276, kScript_Set_Explore_Mode = 146,
                  kScript_Set_Focus_Mode = 147, kScript_Toggle_Explore_Mode = 151;
constexpr int32_t kHelp_Mail = 3906, kHelp_Information = 24000, kHelp_Work_Missing = 3980,
                  kHelp_Bookmark_Invalid = 3982, kHelp_Multiple_Clear = 4700;
constexpr int32_t kOpen_Dictionary = 7507, kOpen_Encyclopedia = 5507;
// The help context of the preference "Clipboard\Confirm multiple clear".
constexpr int32_t kPreference_Confirm_Multiple_Clear = 136;
// The help context of the preference "Rabbit Trail" (explore mode).
constexpr int32_t kPreference_Rabbit_Trail = 197;

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

struct Tstate {
  TVLDR_Main_Form* Form = nullptr;
  std::unique_ptr<TReference_Folder_Watch> Watch;
  std::vector<int32_t> Numbers;
  QPointer<QDialog> Lookup_List;
};

Tstate& state() {
  static Tstate kept;
  return kept;
}

TGlobal_Action_Hooks hooks_;

// ---- The document windows, in the window-list order ----

std::vector<TVLDR_Window*> open_windows(TVLDR_Main_Form& form) {
  if (TTabbed_Arrangement* tabs = form.Arrangement(); tabs && !form.Is_MDI_Frame()) return tabs->Tab_Windows();
  return form.Windows().Created_Windows();
}

TVLDR_Window* active_window(TVLDR_Main_Form& form) {
  if (TTabbed_Arrangement* tabs = form.Arrangement(); tabs && !form.Is_MDI_Frame()) return tabs->Current_Window();
  return form.Windows().Active_Window();
}

void activate_window(TVLDR_Main_Form& form, TVLDR_Window* window) {
  if (!window) return;
  if (TTabbed_Arrangement* tabs = form.Arrangement(); tabs && !form.Is_MDI_Frame()) {
    tabs->Select_Tab(window);
    return;
  }
  for (QWidget* up = window; up; up = up->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(up)) {
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
      return;
    }
  window->show();
  window->raise();
  window->activateWindow();
}

// The Window menu of the menu bar (its caption without the "&" is message 738).
QMenu* window_menu(TVLDR_Main_Form& form) {
  QMenuBar* bar = form.Frame().Main_Menu();
  if (!bar) return nullptr;
  const QString caption = QString::fromStdString(foundation::Msg_Window_738());
  for (QAction* action : bar->actions()) {
    if (QString(action->text()).remove('&') != caption) continue;
    // A Window menu with no entries of its own yet gets its drop-down here, for the list.
    if (!action->menu()) {
      auto* menu = new QMenu(&form);
      menu->setTitle(action->text());
      action->setMenu(menu);
    }
    return action->menu();
  }
  return nullptr;
}

void rebuild_window_list(TVLDR_Main_Form& form) {
  QMenu* menu = window_menu(form);
  if (!menu) return;
  const std::vector<TVLDR_Window*> windows = open_windows(form);
  const TVLDR_Window* active = active_window(form);
  std::vector<QString> captions;
  int32_t active_index = -1;
  for (TVLDR_Window* window : windows) {
    if (window == active) active_index = int32_t(captions.size());
    captions.push_back(window->windowTitle());
  }
  Rebuild_Window_List(*menu, captions, active_index, [&form](int32_t number) { form.Run_Global_Command(number); });
  int32_t entries = 0;
  bool separator = false;
  for (QAction* action : menu->actions()) {
    const QVariant command = action->property(WINDOW_LIST_COMMAND_PROPERTY);
    if (!command.isValid()) continue;
    if (action->isSeparator())
      separator = true;
    else
      ++entries;
  }
  Log("Window menu: " + std::to_string(windows.size()) + " windows, " + std::to_string(entries) + " entries" +
      (separator ? ", separator" : ", no separator") + (windows.size() > 9 ? ", More Windows" : ""));
}

void windows_changed(TVLDR_Main_Form& form) {
  const int32_t count = int32_t(open_windows(form).size());
  Set_Window_Count_Commands(count, form.Is_MDI_Frame());
  if (QMenu* menu = window_menu(form)) menu->menuAction()->setVisible(true);
  rebuild_window_list(form);
}

// ---- Closing ----

void process_pending_events() {
  try {
    QCoreApplication::processEvents();
  } catch (...) {
    // Whatever a pending event raises here is of no concern to the closing.
  }
}

// Closes a document window; an MDI child goes with the sub-window that carries it.
void close_document_window(TVLDR_Window& window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
    sub->close();
  else
    window.close();
}

// Command 11: the current tab closes in the tabbed arrangement; otherwise the window of the pane
// that sent the command (else of the current pane).
void close_window(TVLDR_Main_Form& form, TScript_Control* control) {
  if (TTabbed_Arrangement* tabs = form.Arrangement(); tabs && !tabs->Is_MDI_Mode()) {
    tabs->Close_Current_Tab();
    return;
  }
  QWidget* pane = control ? dynamic_cast<QWidget*>(control) : nullptr;
  if (!pane) pane = app_core::Get_Current_Pane();
  for (QWidget* up = pane; up; up = up->parentWidget())
    if (auto* window = dynamic_cast<TVLDR_Window*>(up)) {
      Log("Global command 11: closing " + window->windowTitle().toStdString());
      close_document_window(*window);
      return;
    }
}

void close_all(TVLDR_Main_Form& form) {
  std::vector<TVLDR_Window*> windows = form.Windows().Created_Windows();
  Log("Global command 172: closing " + std::to_string(windows.size()) + " windows");
  Disable_Window_Commands();
  std::vector<QPointer<TVLDR_Window>> kept(windows.begin(), windows.end());
  for (auto window = kept.rbegin(); window != kept.rend(); ++window)
    if (*window) close_document_window(**window);
  process_pending_events();
}

void exit_program(TVLDR_Main_Form& form) {
  if (!form.Closing()) {
    Log("Global command 1: the main window closes");
    form.close();
    return;
  }
  close_all(form);
  int32_t freed = 0;
  for (;;) {
    std::vector<TVLDR_Window*> left = form.Windows().Created_Windows();
    if (left.empty()) break;
    delete left.front();
    ++freed;
  }
  process_pending_events();
  Log("Global command 1 while shutting down: every document window closed, " + std::to_string(freed) + " freed");
}

// ---- Help ----

TScript_Control* current_pane() { return dynamic_cast<TScript_Control*>(app_core::Current_Content_Pane()); }

void help(TVLDR_Main_Form& form, TScript_Cell data) {
  QWidget* target = nullptr;
  if (data == 1) {
    if (TVLDR_Window* window = active_window(form)) target = window->Info_Panel();
  } else {
    target = app_core::Current_Content_Pane();
  }
  if (!target) {
    const std::string folder = app_core::Program_Help_Folder();
    Log("Help contents: " + folder);
    app_core::Show_Help_Page(folder, 0);
    return;
  }
  auto has_context = [](QWidget* widget) { return widget->property(app_core::HELP_CONTEXT_PROPERTY).toInt() != 0; };
  QWidget* chosen = target;
  for (QWidget* up = target; up; up = up->parentWidget())
    if (dynamic_cast<app_script::TVLDR_Control*>(up) && has_context(up)) chosen = up;
  while (!has_context(chosen)) {
    auto* pane = dynamic_cast<app_script::TVLDR_Control*>(chosen);
    QWidget* content = pane ? pane->Find_Content_Child() : nullptr;
    if (!content || !dynamic_cast<app_script::TVLDR_Control*>(content)) break;
    chosen = content;
  }
  if (auto* control = dynamic_cast<TScript_Control*>(chosen)) {
    Log("Help asked of the pane " + chosen->objectName().toStdString() + ", help context " +
        std::to_string(chosen->property(app_core::HELP_CONTEXT_PROPERTY).toInt()));
    TScript_Cell flag = 0;
    control->Send_Command(kScript_Help, flag);
  }
}

// ---- Clipboard ----

void clear_clipboard() {
  int32_t& count = app_core::Program_Status_Values().Clipboard_Count;
  app_core::TPreferences& preferences = app_core::Preferences();
  if (count > 1 && preferences.Clipboard_Confirm_Multiple_Clear) {
    bool ticked = false;
    const int32_t answer = app_core::Message_Box_Ex(foundation::Msg_Confirm_256(),
                                                    foundation::Msg_The_Clipboard_Contains_Multiple_Items_371(),
                                                    kHelp_Multiple_Clear, foundation::Msg_Dont_Ask_This_Question_Again_271(),
                                                    true, ticked);
    if (answer != app_core::RESULT_YES) return;
    if (ticked) {
      preferences.Clipboard_Confirm_Multiple_Clear = false;
      preferences.Save_Preference(kPreference_Confirm_Multiple_Clear);
      app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, kScript_Confirm_Multiple_Clear}, false);
    }
  }
  Log("Global command 162: clipboard cleared (" + std::to_string(count) + " items)");
  count = 0;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
  app_core::Clear_Copy_State();
  app_core::Enable_Paste_Commands(false);
  try {
    app_core::Broadcast_Message({app_core::VLDR_MESSAGE_CLIPBOARD_CHANGE_NOTICE, 0, 0, 0});
  } catch (const app_core::ENo_Pane_Framework&) {
  } catch (const app_core::ENo_Message_Carrier&) {
  }
}

// ---- The pane's selected text ----

std::string selected_text() {
  TScript_Control* pane = current_pane();
  if (!pane) return std::string();
  TScript_Cell cell = 0;
  pane->Send_Command(app_script::Script_Contents, cell);
  return cell ? std::string(reinterpret_cast<const char*>(cell)) : std::string();
}

void mail() {
  const std::string text = selected_text();
  if (Send_Mail_Text(text)) return;
  app_core::Message_Box(foundation::Msg_Error_Sending_Mail_69(), kHelp_Mail);
}

// ---- Information lookup ----

std::vector<app_script::TLookup_Hit> works_knowing(const std::string& word) {
  std::vector<app_script::TLookup_Hit> hits;
  const int32_t count = app_core::Reference_Work_Count();
  for (int32_t work = 0; work < count; ++work) {
    if (!app_core::Reference_Work_List().Get_Item(work)) continue;
    if (const int32_t topic = app_core::Find_In_Work_String_Table(work, word); topic >= 0) hits.push_back({work, 11, topic});
    if (const int32_t entry = app_core::Find_Dictionary_Entry(work, word); entry >= 0) hits.push_back({work, 10, entry});
  }
  std::string tried = "Information lookup of " + word + ": " + std::to_string(hits.size()) + " works";
  Log(tried);
  return hits;
}

void open_hit(const app_script::TLookup_Hit& hit) {
  Log("Information lookup opens " + app_core::Reference_Work_Name(hit.Work) + " at " + std::to_string(hit.Index) +
      " (" + (hit.Kind == 10 ? "Dictionary Window " + std::to_string(kOpen_Dictionary)
                              : "Encyclopedia " + std::to_string(kOpen_Encyclopedia)) +
      ")");
  app_core::Open_Reference_Work(hit.Work, uint8_t(hit.Kind), hit.Index, true);
}

void information_lookup(TVLDR_Main_Form& form) {
  const std::string selection = selected_text();
  Log("Information lookup of the selection \"" + selection + "\"");
  const app_script::TLookup_Result result = app_script::Information_Lookup(selection, works_knowing);
  if (result.Word.empty()) {
    Log("Information lookup: no word in the selection");
    return;
  }
  if (result.Hits.empty()) return;
  // The list form: "Information on <word>", one line per work; OK opens the chosen one.
  if (state().Lookup_List) delete state().Lookup_List;
  auto* dialog = new QDialog(&form);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName("Information_List");
  std::string caption = foundation::Msg_Information_On_339();
  if (const size_t bar = caption.find('|'); bar != std::string::npos) caption.replace(bar, 1, result.Word);
  dialog->setWindowTitle(QString::fromStdString(caption));
  dialog->setProperty(app_core::HELP_CONTEXT_PROPERTY, kHelp_Information);
  auto* layout = new QVBoxLayout(dialog);
  auto* list = new QListWidget(dialog);
  for (const app_script::TLookup_Hit& hit : result.Hits)
    list->addItem(QString::fromStdString(platform::cp1252_to_utf8(app_core::Reference_Work_Name(hit.Work))));
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, &QDialog::accept);
  const std::vector<app_script::TLookup_Hit> hits = result.Hits;
  QObject::connect(dialog, &QDialog::accepted, dialog, [list, hits] {
    const int row = list->currentRow();
    if (row >= 0 && row < int(hits.size())) open_hit(hits[size_t(row)]);
  });
  state().Lookup_List = dialog;
  Log("Information list \"" + caption + "\": " + std::to_string(hits.size()) + " entries");
  dialog->open();
}

// ---- Other programs ----

void start_reading_plan() {
  const std::string program = platform::resolve_path(app_core::Configured_Program_Path() + "\\lectoplan");
  Log("Global command 214: starting " + program);
  app_core::Desktop_Program_Starter().Open(program, std::string(), platform::resolve_path(app_core::Configured_Program_Path()));
}

void program_not_available(const std::string& program) {
  Log("Global command: " + program + " is not part of this system");
  app_core::Message_Box(foundation::Msg_Not_Available_396() + ": " + program, 0);
}

// ---- Bookmarks ----

void bookmarks() {
  std::string name;
  bool chosen = false;
  if (hooks_.Choose_Bookmark) {
    chosen = hooks_.Choose_Bookmark(name);
  } else {
    QStringList names;
    for (const std::vector<std::string>& fields : Bookmark_Entries(app_core::Bookmark_List()))
      if (!fields.empty()) names << QString::fromStdString(platform::cp1252_to_utf8(fields[0]));
    bool ok = false;
    const QString answer = QInputDialog::getItem(state().Form, QStringLiteral("Bookmarks"), QStringLiteral("Bookmark"),
                                                 names, 0, false, &ok);
    chosen = ok && !answer.isEmpty();
    name = platform::utf8_to_cp1252(answer.toStdString());
  }
  if (chosen) Open_Bookmark(name);
  app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, kScript_Bookmarks}, app_core::Bookmark_List().size() > 1);
}

// The current content pane's place, offered to the add-bookmark dialog; nothing without an
// editor there.
void add_bookmark() {
  // From the navigation panel (the focus is out of the panes) this is the current tab's pane.
  QWidget* pane = app_core::Current_Content_Pane();
  TBookmark_Place place;
  if (!Bookmark_Place_Of_Pane(pane, place)) {
    Log("Add bookmark: the current pane shows no work in an editor");
    return;
  }
  Log("Add bookmark: " + place.Default_Name + " at " + place.Key_Text + " of " + place.Work_Name + ", caret " +
      std::to_string(place.Position) + "/" + std::to_string(place.Offset));
  if (hooks_.Add_Bookmark) hooks_.Add_Bookmark(place);
}

// ---- Registration ----

void add(int32_t number, std::function<void(TScript_Control*, TScript_Cell&)> handler) {
  app_script::Set_Global_Command_Handler(number, std::move(handler));
  state().Numbers.push_back(number);
}

}  // namespace

TGlobal_Action_Hooks& Global_Action_Hooks() { return hooks_; }

void Set_Explore_Mode(int32_t number) {
  app_core::TPreferences& preferences = app_core::Preferences();
  bool explore = preferences.Rabbit_Trail;
  if (number == kScript_Set_Explore_Mode) explore = true;
  else if (number == kScript_Set_Focus_Mode) explore = false;
  else if (number == kScript_Toggle_Explore_Mode) explore = !explore;
  else return;
  preferences.Rabbit_Trail = explore;
  preferences.Save_Preference(kPreference_Rabbit_Trail);
  app_core::Set_Command_Checked({app_script::GLOBAL_CATEGORY, kScript_Toggle_Explore_Mode}, explore);
  app_script::Update_Explore_Focus_Button();
  Log(std::string("Global command ") + std::to_string(number) + ": " + (explore ? "explore" : "focus") + " mode");
}

std::vector<std::vector<std::string>> Bookmark_Entries(const std::string& list) {
  // Every entry follows one delimiter (the list's first character), as Find_Bookmark counts them.
  std::vector<std::vector<std::string>> entries;
  if (list.size() < 2) return entries;
  const char delimiter = list.front();
  size_t start = 1;
  while (start <= list.size()) {
    size_t end = list.find(delimiter, start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> fields;
    if (!entry.empty()) {
      // An entry's first character is its own delimiter.
      const char field_delimiter = entry.front();
      size_t at = 1;
      for (;;) {
        const size_t next = entry.find(field_delimiter, at);
        fields.push_back(entry.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 1;
      }
    }
    entries.push_back(fields);
  }
  return entries;
}

bool Open_Bookmark(const std::string& name) {
  const int32_t index = app_core::Find_Bookmark(name);
  const std::vector<std::vector<std::string>> entries = Bookmark_Entries(app_core::Bookmark_List());
  if (index < 0 || size_t(index) >= entries.size()) return false;
  const std::vector<std::string>& fields = entries[size_t(index)];
  auto field = [&fields](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  const int32_t work = app_core::Find_Reference_Work(field(1));
  if (work < 0) {
    Log("Bookmark " + name + ": work " + field(1) + " not available");
    app_core::Message_Box(foundation::Msg_Reference_Work_Is_Not_Available_417(), kHelp_Work_Missing);
    return false;
  }
  int32_t kind = 0, key = 0;
  try {
    kind = std::stoi(field(2));
    key = std::stoi(field(3));
  } catch (const std::exception&) {
    kind = 0;
  }
  if (kind <= 0 || kind > 255) {
    Log("Bookmark " + name + ": invalid (key kind " + field(2) + ")");
    app_core::Message_Box(foundation::Msg_This_Bookmark_Is_Invalid_1549(), kHelp_Bookmark_Invalid);
    return false;
  }
  // Fields 4 and 5 are the caret's place in the key's text; the key is the work's own.
  app_core::TBookmark bookmark;
  app_core::TOpen_Options options;
  options.New_Window = true;
  options.Use_Work_Text = true;
  if (app_core::Parse_Bookmark(app_core::Bookmark_Entry_At(index), bookmark)) {
    options.Caret_Position = bookmark.Position;
    options.Caret_Offset = bookmark.Offset;
  }
  Log("Bookmark " + name + " opens " + field(1) + " at key " + std::to_string(key) + ", caret " +
      std::to_string(options.Caret_Position) + "/" + std::to_string(options.Caret_Offset));
  return app_core::Open_Reference_Work(work, uint8_t(kind), key, options);
}

bool Bookmark_Place_Of_Pane(QWidget* pane, TBookmark_Place& place) {
  auto* control = dynamic_cast<app_script::TVLDR_Control*>(pane);
  if (!control || !control->Editor()) return false;
  app_script::TPathmark_Reference_Info info;
  app_script::TScript_Cell cell = reinterpret_cast<app_script::TScript_Cell>(&info);
  control->Send_Command(app_script::Script_Query_Pathmark_Reference_Info, cell);
  if (info.Work < 0 || info.Work >= app_core::Reference_Work_List().Count()) return false;
  place = TBookmark_Place();
  place.Work_Name = app_core::Reference_Work_List().Get_Item(info.Work)->Full_Name();
  place.Kind = info.Kind;
  place.Key = int32_t(info.Key);
  place.Key_Text = app_core::Reference_Text_For_Kind(info.Work, info.Kind, int32_t(info.Key));
  int32_t count = 0;
  for (const std::string& entry : app_core::Bookmark_Entries())
    if (!entry.empty()) ++count;
  place.Default_Name = foundation::Msg_Bookmark_117();
  const size_t bar = place.Default_Name.find('|');
  if (bar != std::string::npos) place.Default_Name.replace(bar, 1, std::to_string(count + 1));
  // A Bible bookmark keeps the verse alone.
  if (info.Kind != foundation::DK_Bible) app_script::Caret_Place(pane, place.Position, place.Offset);
  return true;
}

QString Mail_Address(const QString& body) {
  return QStringLiteral("mailto:?body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

bool Send_Mail_Text(const std::string& text) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (program.isEmpty()) {
    Log("Mail: xdg-email is not installed");
    return false;
  }
  const QString address = Mail_Address(QString::fromStdString(platform::cp1252_to_utf8(text)));
  QProcess process;
  process.start(program, {address});
  const bool done = process.waitForFinished(30000);
  const bool ok = done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  Log(std::string("Mail: xdg-email ") + (ok ? "took " : "failed with ") + address.toStdString());
  return ok;
}

void Set_Window_Count_Commands(int32_t count, bool mdi_frame) {
  const bool any = count > 0;
  for (int32_t number : {11, 172}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, any);
  if (!any) {
    for (int32_t number : {173, 181, 182, 52}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, false);
    Disable_Window_Commands();
  }
  for (int32_t number : {159, 160}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, mdi_frame);
  for (int32_t number : {168, 169}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, count >= 2);
  for (int32_t number : {152, 250}) app_core::Set_Command_Enabled({app_script::GLOBAL_CATEGORY, number}, any);
}

void Disable_Window_Commands() {
  for (int32_t number : {kScript_Print_Article, kScript_Print_Selection, kScript_Add_Bookmark})
    app_core::Broadcast_Command({app_script::GLOBAL_CATEGORY, number}, false, nullptr, true);
  app_core::Enable_Selection_Commands(false);
  Log("No window: print article (87), print selection (88), add bookmark (241) and the selection commands off");
}

void Install_Global_Actions(TVLDR_Main_Form& form) {
  Remove_Global_Actions();
  Tstate& kept = state();
  kept.Form = &form;
  app_script::Install_Global_Commands();
  TVLDR_Main_Form* f = &form;
  for (int32_t number : {kScript_Done, kScript_Exit})
    add(number, [f](TScript_Control*, TScript_Cell&) { exit_program(*f); });
  add(kScript_Windows, [f](TScript_Control*, TScript_Cell&) { windows_changed(*f); });
  add(kScript_Window_Menu_Click, [f](TScript_Control*, TScript_Cell&) { rebuild_window_list(*f); });
  add(kScript_Sibling_Focus_Change, [f](TScript_Control*, TScript_Cell&) {
    if (QMenu* menu = window_menu(*f)) {
      const std::vector<TVLDR_Window*> windows = open_windows(*f);
      const auto found = std::find(windows.begin(), windows.end(), active_window(*f));
      Check_Window_List(*menu, found == windows.end() ? -1 : int32_t(found - windows.begin()));
    }
  });
  add(kScript_Window_More, [f](TScript_Control*, TScript_Cell&) {
    const std::vector<TVLDR_Window*> windows = open_windows(*f);
    QStringList captions;
    for (TVLDR_Window* window : windows) captions << window->windowTitle();
    bool ok = false;
    const QString chosen = QInputDialog::getItem(f, QStringLiteral("Select Window"), QString(), captions, 0, false, &ok);
    if (ok && captions.indexOf(chosen) >= 0) activate_window(*f, windows[size_t(captions.indexOf(chosen))]);
  });
  for (int32_t i = 0; i < 9; ++i)
    add(kScript_Window_1 + i, [f, i](TScript_Control*, TScript_Cell&) {
      const std::vector<TVLDR_Window*> windows = open_windows(*f);
      if (size_t(i) < windows.size()) activate_window(*f, windows[size_t(i)]);
    });
  for (int32_t number : {kScript_Help, kScript_Help_Button, kScript_Help_Button_Popup})
    add(number, [f](TScript_Control*, TScript_Cell& data) { help(*f, data); });
  add(kScript_Information, [f](TScript_Control*, TScript_Cell&) { information_lookup(*f); });
  add(kScript_Clear, [](TScript_Control*, TScript_Cell&) { clear_clipboard(); });
  add(kScript_Mail, [](TScript_Control*, TScript_Cell&) { mail(); });
  add(kScript_Close_All, [f](TScript_Control*, TScript_Cell&) { close_all(*f); });
  add(kScript_Close_Window, [f](TScript_Control* control, TScript_Cell&) { close_window(*f, control); });
  add(kScript_LPL, [](TScript_Control*, TScript_Cell&) { start_reading_plan(); });
  add(kScript_RefWork_Manager,
      [](TScript_Control*, TScript_Cell&) { program_not_available("the reference-work manager"); });
  add(kScript_Tutorials, [](TScript_Control*, TScript_Cell&) { program_not_available("the tutorial program"); });
  add(kScript_Bookmarks, [](TScript_Control*, TScript_Cell&) { bookmarks(); });
  add(kScript_Add_Bookmark, [](TScript_Control*, TScript_Cell&) { add_bookmark(); });
  for (int32_t number : {kScript_Set_Explore_Mode, kScript_Set_Focus_Mode, kScript_Toggle_Explore_Mode})
    add(number, [number](TScript_Control*, TScript_Cell&) { Set_Explore_Mode(number); });
  kept.Watch = std::make_unique<TReference_Folder_Watch>();
  kept.Watch->Folder_List = [] { return foundation::Reference_Work_Path(); };
  kept.Watch->Key_Waiting = [] { return app_core::Key_Down_Pending(); };
  kept.Watch->Catalogued = [](const std::string& base_name) {
    app_core::TReference_Work_List& list = app_core::Reference_Work_List();
    for (int32_t i = 0; i < list.Count(); ++i) {
      const app_core::TReference_Work_Info* entry = list.Get_Item(i);
      if (!entry) continue;
      std::string file = QString::fromStdString(entry->File_Name()).toUpper().toStdString();
      const size_t slash = file.find_last_of("\\/:");
      if (slash != std::string::npos) file.erase(0, slash + 1);
      if (const size_t dot = file.rfind('.'); dot != std::string::npos) file.erase(dot);
      if (file == base_name) return true;
    }
    return false;
  };
  kept.Watch->Catalogue = [](const std::string& file) {
    Log("Reference-work folder: new work file " + file);
    // What the engine reports about the file goes to the message log, not into a box: nobody
    // asked for this file to be opened.
    app_core::TVLDR_Logger& logger = app_core::Application_Logger();
    const bool buffering = logger.Buffering();
    logger.Set_Buffering(true);
    int32_t index = -1;
    try {
      index = app_core::Install_New_Reference_Work(false, true, file, std::string());
    } catch (...) {
      if (!buffering) logger.Take_Texts(), logger.Set_Buffering(false);
      throw;
    }
    if (!buffering) {
      for (const std::string& text : logger.Take_Texts()) Log("Reference-work folder: the engine says: " + text);
      logger.Set_Buffering(false);
    }
    Log(index >= 0 ? "Reference-work folder: catalogued " + file + " as " + std::to_string(index) + " (" +
                         app_core::Reference_Work_Name(index) + ")"
                   : "Reference-work folder: " + file + " not catalogued");
  };
  add(kScript_Idle, [](TScript_Control*, TScript_Cell&) {
    if (state().Watch) state().Watch->Poll();
  });
}

void Remove_Global_Actions() {
  Tstate& kept = state();
  for (int32_t number : kept.Numbers) app_script::Set_Global_Command_Handler(number, nullptr);
  kept.Numbers.clear();
  kept.Watch.reset();
  if (kept.Lookup_List) delete kept.Lookup_List;
  if (kept.Form) app_script::Remove_Global_Commands();
  kept.Form = nullptr;
}

}  // namespace app_shell
