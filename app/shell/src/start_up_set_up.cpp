/*
 * Prepares the program at start: it loads the preferences, applies them to the main form, adds up
 * to three made-up works to the catalogue, reads the bookmarks and reads the category file. The
 * whole run hangs on the preferences command, whose handler is installed for a form and removed
 * again later. Each made-up work is appended, its index kept and its start-up line filed like that
 * of an installed work. The kept indexes also tell a repeated run what is already there, so no
 * work is added twice.
 */
#include "app_shell/start_up_set_up.h"

#include "app_core/bookmarks.h"
#include "app_core/bookshelf_load.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/command_state.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/startup_records.h"
#include "app_display/interlinear_reference_work.h"
#include "app_display/parsings_iterator.h"
#include "app_display/parsings_reference_work.h"
#include "app_script/main_toolbars.h"
#include "app_shell/category_file.h"
#include "app_shell/global_actions.h"
#include "app_shell/left_panel.h"
#include "app_shell/main_form.h"
#include "app_shell/shell_global_commands.h"
#include "app_shell/tabbed_arrangement.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/startup.h"

namespace app_shell {

namespace {

// Where the three indexes are kept among the catalogue's kept indexes (they move with inserts).
constexpr int KEPT_STRONGS_BY_VERSE = 0, KEPT_ENGLISHMANS = 1, KEPT_PARSINGS = 2;
constexpr int32_t SCRIPT_BOOKMARKS = 240;
constexpr const char* AUTHOR = "Larkmoor";
constexpr const char* NOTICE = "Copyright Larkmoor. All rights reserved.";

void log(const std::string& text) {
  foundation::Log_Message("Start-up set-up: " + text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// An empty name counts as not installed, without a search.
bool catalogued(const std::string& short_name) {
  return !short_name.empty() && app_core::Find_Reference_Work_By_Short_Name(short_name) >= 0;
}

// The entry joins the catalogue at its end, its index as its id.
int32_t append(display::TFake_Reference_Work* work) {
  app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  // The count before Add() is the index the new entry will get, so this has to come first.
  work->Set_Index(catalogue.Count());
  work->Set_Read_Only_Lock(true);
  return catalogue.Add(work);
}

// Files the work through its start-up line, as an installed work is filed.
void file_startup_line(int32_t work, const std::string& line) {
  app_core::TStartup_Record record;
  app_core::Parse_Startup_Record(work, line, record);
  app_core::Install_Startup_Record(work, record);
}

// Does nothing without a form, an arrangement or a left panel, so works can also be made with no
// window.
void refresh_left_panel(TVLDR_Main_Form* form, int32_t work) {
  if (form == nullptr || form->Arrangement() == nullptr || form->Arrangement()->Left_Panel == nullptr) return;
  form->Arrangement()->Left_Panel->Reference_Works_Changed(work);
}

// The catalogue index of the work of that short name, else of the installed work that stands in
// for it (the KJV's Strong's numbers and word mapping); -1 when neither is installed.
int32_t catalogued_or_stand_in(const std::string& short_name) {
  const int32_t work = short_name.empty() ? -1 : app_core::Find_Reference_Work_By_Short_Name(short_name);
  return work >= 0 ? work : app_core::Find_Fixed_Work(short_name);
}

void make_strongs_by_verse(TVLDR_Main_Form* form) {
  const app_core::TPreferences& preferences = app_core::Preferences();
  // The classic interface gets this work only if its button is switched on in the preferences.
  if (!preferences.Strongs_Dictionary_Button && app_core::Classic_UI) return;
  // The Greek and Hebrew interlinears with their Strong's numbers; the KJV's word mapping and
  // Strong's numbers serve where the original-language works are not installed.
  const std::string greek_name = app_core::Greek_Interlinear_Name(), hebrew_name = app_core::Hebrew_Interlinear_Name();
  const int32_t greek = catalogued_or_stand_in(greek_name.empty() ? "UBS (Mapping)" : greek_name);
  const int32_t hebrew = catalogued_or_stand_in(hebrew_name.empty() ? "BHS (Mapping)" : hebrew_name);
  const std::string greek_strongs = app_core::Greek_Strongs_Interlinear_Name();
  const bool greek_numbers = catalogued(greek_strongs) || catalogued_or_stand_in("TR (Strong's)") >= 0;
  // All of these are needed; if one is lacking, no entry is made and the kept index stays below
  // zero, so the next run tries again.
  if (!catalogued("KJV") || !greek_numbers || catalogued_or_stand_in("BHS (Strong's)") < 0 || greek < 0 || hebrew < 0)
    return;
  auto* work = new display::TInterlinear_Reference_Work();
  work->Set_Name("Strong's Greek/Hebrew Dictionary (by verse)");
  work->Set_Short_Name("Strong's Dictionary");
  work->Set_Author(AUTHOR);
  work->Set_Read_Only(true);
  work->Set_Source_Work(0, hebrew);
  // A word mapping that serves both testaments is one source (its references not gathered twice).
  work->Set_Source_Work(1, greek != hebrew ? greek : -1);
  work->Set_Active(true);
  // The general text carries the start-up line behind an "@", while the filing below takes the
  // same line without it.
  work->Set_General_Text(std::string("@") + STRONGS_BY_VERSE_STARTUP_LINE);
  work->Set_Short_Copyright(NOTICE);
  const int32_t index = append(work);
  app_core::Kept_Catalogue_Index(KEPT_STRONGS_BY_VERSE) = index;
  file_startup_line(index, STRONGS_BY_VERSE_STARTUP_LINE);
  if (!app_core::Classic_UI) refresh_left_panel(form, index);
  log("Strong's dictionary by verse is work " + std::to_string(index));
}

void make_englishmans(TVLDR_Main_Form* form) {
  if (!catalogued("KJV") || !catalogued(app_core::Greek_Strongs_Interlinear_Name()) || !catalogued("TR (Strong's)") ||
      !catalogued("BHS (Strong's)") || !catalogued(app_core::Greek_Interlinear_Name()) ||
      !catalogued(app_core::Hebrew_Interlinear_Name()))
    return;
  auto* work = new display::TFake_Reference_Work();
  const std::string name = "Englishman's Concordance";
  work->Set_Name(name);
  work->Set_Full_Name(name);
  work->Set_Short_Name(name);
  work->Set_Author(AUTHOR);
  work->Set_Read_Only(true);
  work->Set_Active(true);
  work->Set_General_Text(std::string("@") + ENGLISHMANS_STARTUP_LINE);
  work->Set_Claimed_Kind(0, foundation::DK_Englishmans);
  const int32_t index = append(work);
  file_startup_line(index, ENGLISHMANS_STARTUP_LINE);
  app_core::Kept_Catalogue_Index(KEPT_ENGLISHMANS) = index;
  refresh_left_panel(form, index);
  log("Englishman's concordance is work " + std::to_string(index));
}

// Needs no installed work, so it is made whenever its kept index is below zero. It is marked as
// excluded and filed with an empty start-up line.
void make_parsings() {
  auto* work = new display::TFake_Parsings_Reference_Work();
  work->Set_Name("Larkmoor Parsings");
  work->Set_Short_Name("Larkmoor Parsings");
  work->Set_Author(AUTHOR);
  work->Set_Read_Only(true);
  work->Set_Active(true);
  work->Set_Short_Copyright(NOTICE);
  work->Set_Excluded(true);
  const int32_t index = append(work);
  app_core::Kept_Catalogue_Index(KEPT_PARSINGS) = index;
  // The display code keeps its own copy of this index, so both have to be set, and both are reset
  // in Remove_Start_Up_Set_Up().
  display::Set_Parsings_Reference_Work(index);
  file_startup_line(index, std::string());
  log("parsings work is work " + std::to_string(index));
}

void read_bookmarks() {
  app_core::Load_Bookmarks();
  // A list with a single entry still counts as having no bookmarks to offer; the command is
  // enabled from two entries on.
  const bool enabled = app_core::Bookmark_List().size() > 1;
  app_core::Broadcast_Command({-1, SCRIPT_BOOKMARKS}, enabled, nullptr, true);
  log(std::string("bookmarks ") + (enabled ? "enabled" : "disabled"));
}

}  // namespace

namespace {

std::function<void()>& start_preferences_pass() {
  // Made on first use, so the pass can be set at any time, even while other statics are being
  // built.
  static std::function<void()> pass;
  return pass;
}

}  // namespace

const char* const STRONGS_BY_VERSE_STARTUP_LINE =
    "|Bookshelf|Strong's &Greek/Hebrew Dictionary (by verse)|GREEK/HEBREW|STRONGS_OPEN_BUTTON|Open Strong's "
    "Greek/Hebrew Dictionary|No Strong's Greek/Hebrew Dictionary available|1";
const char* const ENGLISHMANS_STARTUP_LINE =
    "|Bookshelf|Englishman's Concordance|GREEK/HEBREW|GREEK_HEBREW_OPEN_BUTTON|Open Englishman's Concordance|No "
    "Englishman's Concordance available|1";

// Below zero means that the work has not been made, which is what Start_Up_Set_Up() tests.
int32_t Strongs_By_Verse_Work() { return app_core::Kept_Catalogue_Index(KEPT_STRONGS_BY_VERSE); }
int32_t Englishmans_Work() { return app_core::Kept_Catalogue_Index(KEPT_ENGLISHMANS); }
int32_t Parsings_Work() { return app_core::Kept_Catalogue_Index(KEPT_PARSINGS); }

void Set_Start_Preferences_Pass(std::function<void()> pass) { start_preferences_pass() = std::move(pass); }

// May run more than once, since it answers a command. The preferences come first because the later
// steps read them. A null form is allowed and skips the steps that need a window.
void Start_Up_Set_Up(TVLDR_Main_Form* form) {
  app_core::TPreferences& preferences = app_core::Preferences();
  try {
    preferences.Load();
    // Runs on the loaded values and before the conversion below. If Load() throws, neither of the
    // two takes place.
    if (start_preferences_pass()) start_preferences_pass()();
    if (!foundation::User_Name.empty()) preferences.Convert_Registry();
  } catch (const app_core::EPreferences& error) {
    log(std::string("preferences not loaded: ") + error.what());
  }
  // The explore/focus button shows the mode the preferences hold.
  app_script::Update_Explore_Focus_Button();
  // The toolbars, the status bar and the window modes as the preferences say.
  if (form != nullptr) Take_Start_Preferences(*form);
  // The tests keep a second run from adding the same work again.
  if (Strongs_By_Verse_Work() < 0) make_strongs_by_verse(form);
  if (Englishmans_Work() < 0) make_englishmans(form);
  if (Parsings_Work() < 0) make_parsings();
  read_bookmarks();
  Read_Category_File(form);
}

void Install_Start_Up_Set_Up(TVLDR_Main_Form& form) {
  Set_Global_Command_Handler(SCRIPT_PREFERENCES,
                             [&form](app_script::TScript_Control*, app_script::TScript_Cell&) { Start_Up_Set_Up(&form); });
}

// Clears the handler and forgets all the kept indexes, not just the three used here, so that a
// later run makes the works anew. The catalogue's own entries are not taken out here.
void Remove_Start_Up_Set_Up() {
  Set_Global_Command_Handler(SCRIPT_PREFERENCES, nullptr);
  for (int which = 0; which < app_core::KEPT_CATALOGUE_INDEX_COUNT; ++which) app_core::Kept_Catalogue_Index(which) = -1;
  display::Set_Parsings_Reference_Work(-1);
}

}  // namespace app_shell
