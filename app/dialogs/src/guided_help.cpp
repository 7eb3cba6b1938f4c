/*
 * Finds the guided-help work in the catalogue by its title and runs the macros, reads the pages
 * and reads the pictures stored in it by name. Two script commands lead here: Start_Guided_Help
 * installs their handlers and Finish_Guided_Help takes them out again. A Navigate text passes
 * Navigate_Takes, is cut down to a macro name, is looked up in the work and is then run as soon as
 * no other macro is running. The setup helper is a modal form, and a shared pointer to it lets
 * only one be open at a time.
 */
#include "app_dialogs/guided_help.h"

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <memory>

#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "app_core/main_window.h"
#include "app_core/message_boxes.h"
#include "app_core/modal_watch.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_script/global_commands.h"
#include "app_script/macro_language.h"
#include "app_script/macro_source.h"
#include "engine_api/creator.h"
#include "engine_api/work_service_api.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/startup.h"
#include "section_ids/section_ids.h"

namespace app_dialogs {

namespace {

constexpr int32_t kScript_Navigate = 144, kScript_Setup_Helper = 274;
constexpr int32_t kMissing_Work_Help = 29031, kUndefined_Macro_Help = 29014;
const char* const GUIDED_HELP_TITLE = "Larkmoor Guidewell Help";

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

std::string upper(std::string text) {
  // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void error_box(const std::string& text, int32_t help) {
  bool ticked = false;
  app_core::Message_Box_Ex(foundation::Msg_Error_194(), text, help, "", false, ticked);
}

// The entry of the name in the work's name table of the section, without regard to case; -1.
int32_t name_key(int32_t work, uint32_t section, const std::string& name) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  // A caller may pass the -1 that Guided_Help_Work gives for a missing work; it ends here as "not
  // found".
  if (work < 0 || work >= catalogue.Count()) return -1;
  const std::vector<std::string> names = catalogue.Get_Item(work)->Name_Table(section);
  const std::string wanted = upper(name);
  // The position in the table is the result, and callers use it as the key of the data. With
  // duplicate names the first one wins.
  for (size_t i = 0; i < names.size(); ++i)
    if (upper(names[i]) == wanted) return int32_t(i);
  return -1;
}

// The lines of a stored text, split at every line end; a line end at the very end adds no line.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A zero byte ends the text, whatever follows it.
    if (c == '\0') break;
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF counts as one line end, so "a\r\n\r\nb" gives "a", "" and "b"; without the skip each
      // pair would add an extra empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void run_lines(const std::string& name, const std::vector<std::string>& lines) {
  // One macro runs at a time: a Navigate started by a running macro runs once that one has ended.
  if (app_script::Macro_Running()) {
    // Name and lines are captured by value because the caller's own are gone when the timer fires.
    // The check is made afresh then, so the wait goes on in steps of 50 ms until no macro is
    // running.
    QTimer::singleShot(50, [name, lines] { run_lines(name, lines); });
    return;
  }
  app_script::TMacro_Interface source;
  source.Lines = lines;
  source.Allow_Include_And_Launch = false;
  source.Log_Refusals = true;
  Log("Navigate: macro " + name + " runs, " + std::to_string(lines.size()) + " lines");
  app_script::Run_Macro_Text(source);
  if (!source.Output.empty()) Log("Navigate: macro " + name + " answered " + source.Output);
}

std::function<void(TSetup_Helper_Form&)>& setup_watcher() {
  static std::function<void(TSetup_Helper_Form&)> held;
  return held;
}

// Null while no setup helper exists. The form belongs to Show_Setup_Helper; this is only a view of
// it.
TSetup_Helper_Form*& setup_form() {
  static TSetup_Helper_Form* held = nullptr;
  return held;
}

}  // namespace

// Gives the catalogue position of the first work whose full name equals the title exactly, case
// included, or -1. It searches on each call, so no position is held that a changed catalogue could
// make stale.
int32_t Guided_Help_Work() {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (catalogue.Get_Item(i)->Full_Name() == GUIDED_HELP_TITLE) return i;
  return -1;
}

// On false the caller's lines are left untouched; on true they are replaced, possibly by none if
// the stored text is empty.
bool Guided_Help_Macro(int32_t work, const std::string& name, std::vector<std::string>& lines) {
  const int32_t key = name_key(work, SECTION_MACRO_NAMES, name);
  if (key < 0) return false;
  lines = split_lines(app_core::Reference_Work_List().Get_Item(work)->Read_Key_Data(foundation::DK_Macro, uint32_t(key)));
  return true;
}

// An empty answer can mean no work, no such page or a page without text; the caller can't tell
// these apart.
std::string Guided_Help_Page(const std::string& name) {
  const int32_t work = Guided_Help_Work();
  const int32_t key = work < 0 ? -1 : name_key(work, SECTION_HTML_NAMES, name);
  if (key < 0) return "";
  return app_core::Reference_Work_List().Get_Item(work)->Read_Key_Data(foundation::DK_HTML, uint32_t(key));
}

std::string Guided_Help_Picture(const std::string& name) {
  const int32_t work = Guided_Help_Work();
  const int32_t key = work < 0 ? -1 : name_key(work, SECTION_BITMAP_NAMES, name);
  if (key < 0) return "";
  const app_core::TReference_Work_Info* info = app_core::Reference_Work_List().Get_Item(work);
  // The engine is asked by its own index for the work, not by the catalogue position, so a work
  // without an engine side has no picture to give.
  if (!info->Has_Engine_Work()) return "";
  try {
    app_core::Tengine_owned<Tex_image_api> image(
        app_core::Get_Engine().ex_image(uint32_t(info->Engine_Index()), uint32_t(key)));
    if (!image || !image->get_data_buff() || image->get_length() == 0) return "";
    // The length is passed explicitly because picture data may hold zero bytes. The bytes are
    // copied before the image object goes out of scope.
    return std::string(static_cast<const char*>(image->get_data_buff()), image->get_length());
  } catch (const std::exception& error) {
    Log("Guided help: picture " + name + " not read: " + error.what());
    return "";
  }
}

// Decides whether a text is a macro reference or an ordinary link. "pages/a.htm" is refused for
// its slash and the name of an existing file is refused too, while an empty text is accepted.
bool Navigate_Takes(const std::string& text) {
  if (text.find('/') != std::string::npos) return false;
  if (text.empty()) return true;
  // A file name: as it stands, or beside the program (the welcome page's own pages).
  std::error_code error;
  // The overload with an error code does not throw on a malformed path; a path that can't be
  // examined counts as no file.
  return !std::filesystem::exists(text, error) &&
         !std::filesystem::exists(foundation::Program_Directory() + text, error);
}

bool Navigate(const std::string& text) {
  if (!Navigate_Takes(text)) return false;
  const std::string wanted = upper(text);
  // Only the part after the last colon or backslash names the macro: "Help:Tour\Start" becomes
  // "START". A text without either is used whole.
  const size_t cut = wanted.find_last_of(":\\");
  const std::string name = cut == std::string::npos ? wanted : wanted.substr(cut + 1);
  const int32_t work = Guided_Help_Work();
  if (work < 0) {
    Log("Navigate: no guided-help work");
    error_box(foundation::Msg_ERROR_Apparently_You_Are_Missing_1500(), kMissing_Work_Help);
    return false;
  }
  std::vector<std::string> lines;
  if (!Guided_Help_Macro(work, name, lines)) {
    Log("Navigate: no macro " + name);
    error_box(foundation::Substitute_1(foundation::Msg_Undefined_Macro_Referenced_1314(), name), kUndefined_Macro_Help);
    return false;
  }
  // True means that the macro was found and handed over; it may still be waiting for a running one
  // to end.
  run_lines(name, lines);
  return true;
}

bool Show_Setup_Helper() {
  if (setup_form() != nullptr) {
    Log("Setup helper: already open");
    return false;
  }
  // Its pages are the guided-help work's: without the work there is nothing to show (and the first
  // run of an installation without it goes on undisturbed).
  if (Guided_Help_Work() < 0) {
    Log("Setup helper: no guided-help work");
    return false;
  }
  auto form = std::make_unique<TSetup_Helper_Form>(app_core::Main_Window());
  setup_form() = form.get();
  // Declared after the form and so destroyed before it: the shared pointer is null by the time the
  // form is deleted, also when Show_Modal leaves by an exception.
  struct TClear {
    ~TClear() { setup_form() = nullptr; }
  } clear;
  Log("Setup helper: made");
  // The result is true even when the form may not be shown; it tells that a helper was made.
  if (app_core::Modal_May_Show(*form, setup_watcher(), "Setup helper not shown: no screen")) form->Show_Modal();
  return true;
}

TSetup_Helper_Form* Setup_Helper_Form() { return setup_form(); }

void Set_Setup_Helper_Watcher(std::function<void(TSetup_Helper_Form&)> held) { setup_watcher() = std::move(held); }

void Start_Guided_Help() {
  app_script::Set_Global_Command_Handler(kScript_Navigate, [](app_script::TScript_Control*, app_script::TScript_Cell& data) {
    // The cell carries the address of a zero-terminated text. It is copied before the cell is
    // cleared, and a null cell is read as an empty text.
    const std::string text = data ? std::string(reinterpret_cast<const char*>(data)) : std::string();
    // A text the command takes is cleared: the welcome page then follows no link of its own.
    if (!Navigate_Takes(text)) return;
    // Cleared before the macro is looked up, so the link stays unfollowed even when Navigate then
    // reports a missing work or macro.
    data = 0;
    Navigate(text);
  });
  app_script::Set_Global_Command_Handler(kScript_Setup_Helper,
                                         [](app_script::TScript_Control*, app_script::TScript_Cell&) { Show_Setup_Helper(); });
}

void Finish_Guided_Help() {
  app_script::Set_Global_Command_Handler(kScript_Navigate, nullptr);
  app_script::Set_Global_Command_Handler(kScript_Setup_Helper, nullptr);
}

}  // namespace app_dialogs
