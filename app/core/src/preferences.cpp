/*
 * Holds the shared preferences object: its defaults, reading by name, saving one preference by
 * help context, and the observers told when preferences are applied. Save_Preference finds the row
 * in the preference table, reads the value through Get_Boolean or Get_Integer under the row's
 * name, and writes it under the row's path. A group of accessors keeps no value here but passes
 * through to the editor and hint settings, so those settings are shared by the whole program.
 * Observers are held as bare pointers and must be removed before they are destroyed.
 */
#include "app_core/preferences.h"

#include "preferences_internal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "app_core/application_hints.h"
#include "app_core/editor_settings.h"
#include "app_core/option_store.h"
#include "app_core/preference_options.h"
#include "app_core/preference_table.h"
#include "foundation/message_accessors.h"

namespace app_core {

TPreferences_Observer::~TPreferences_Observer() = default;

namespace {

std::string upper(std::string text) {
  // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Seconds to the application's milliseconds, rounded, held within 32 bits.
int32_t milliseconds(double seconds) {
  const double ms = std::round(seconds * 1000.0);
  // Written as a negated comparison so that a NaN, for which every ordering test is false, also
  // ends here instead of reaching the cast below.
  if (!(ms > double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
  // Converting a double outside the range of int32_t is undefined, so both ends are held before
  // the cast. For example 2.5 seconds gives 2500, while 3000000 seconds would be 3000000000 and is
  // held at 2147483647.
  if (ms >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int32_t(ms);
}

// The boolean named preferences and the options they read.
const std::vector<std::pair<const char*, bool TPreferences::*>>& boolean_names() {
  using P = TPreferences;
  // The names are in capitals because Get_Boolean raises the requested name to capitals before it
  // compares; an entry with a small letter would not be found.
  static const std::vector<std::pair<const char*, bool P::*>> names = {
      {"AUTO_TAG", &P::Commentary_SN_Auto_Tag},
      {"ZERERUZOD", &P::ZereRuzod},
      {"CHANGE_UI_MESSAGE", &P::Display_UI_Query_Message},
      {"CLASSIC_UI", &P::UI_Classic},
      {"CLIPBOARD_APPEND", &P::Clipboard_Append},
      {"CLIPBOARD_APPEND_CONFIRM", &P::Clipboard_Confirm_Append},
      {"CLIPBOARD_MESSAGE", &P::Clipboard_Message},
      {"COMMENTARY_CLOSEST_WARNING", &P::Commentary_Closest_Warning},
      {"COMMENTARY_WARNING", &P::Commentary_Warning},
      {"CONFIRM_EXIT", &P::Confirm_Exit},
      {"CONFIRM_MULTIPLE_CLIPBOARD_CLEAR", &P::Clipboard_Confirm_Multiple_Clear},
      {"PARAGRAPH_KEY_SYNC", &P::Setup_One_Verse_Per_Paragraph},
      {"QUERY_RW_ORGANIZER_CUT", &P::RW_Organizer_Query_Cut},
      {"QUERY_RW_ORGANIZER_DELETE", &P::RW_Organizer_Query_Delete},
      {"RABBIT_TRAIL", &P::Rabbit_Trail},
      {"SHOW_LOWER_TOOLBAR", &P::SetupHelper_Show_Lower_Toolbar},
      {"SHOW_INFO_PANELS", &P::Show_Info_Panels},
      {"SHOW_ANNOTATION_EDITING_TOOLS", &P::Commentary_SN_Editing_Tools},
      {"SHOW_EDITING_TOOLS", &P::Commentary_Com_Editing_Tools},
      {"SHOW_STARTUP_HINTS", &P::Show_Startup_Hints},
      {"SHOW_TUTORIAL_HINT", &P::Show_Tutorial_Hint},
      {"TREASURY_CONFIRM_PASTE", &P::Treasury_Confirm_Paste},
      {"TREASURY_DELETE_QUERY", &P::Treasury_Delete_Query},
      {"USE_DEFAULT_COLORS", &P::SetupHelper_Use_Default_Colors},
  };
  return names;
}

std::vector<TPreferences_Observer*>& observers() {
  // A local static exists from the first call on, so an observer may register during the start-up
  // of another source file.
  static std::vector<TPreferences_Observer*> list;
  return list;
}

}  // namespace

void Add_Preferences_Observer(TPreferences_Observer* observer) {
  // Null is ignored and so is a second registration, which keeps an observer from being told twice
  // in one round.
  if (observer && std::find(observers().begin(), observers().end(), observer) == observers().end())
    observers().push_back(observer);
}

void Remove_Preferences_Observer(TPreferences_Observer* observer) {
  auto& list = observers();
  // Removing an observer that is not in the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

// Every registered observer, each asked while it is still registered (one may leave while
// another is told).
void Notify_Preferences_Observers(const TPreferences& preferences) {
  // The loop runs over a copy because an observer may add or remove entries while it is told,
  // which would invalidate iterators into the live list. One that is added during a round is first
  // told in the next.
  const std::vector<TPreferences_Observer*> snapshot = observers();
  for (TPreferences_Observer* observer : snapshot)
    if (std::find(observers().begin(), observers().end(), observer) != observers().end())
      observer->Preferences_Applied(preferences);
}

TPreferences::TPreferences() { Set_Defaults(); }

void TPreferences::Set_Defaults() {
  // An option without a default is left as it is. The others go through their Set function, so a
  // default takes the same way in as any other value.
  for (const TPreference_Option& option : Preference_Options())
    if (option.Has_Default) option.Set(*this, option.Default);
  // The languages are a list and not one of the options, so they are reset separately, to a single
  // entry.
  Languages.assign(1, foundation::Msg_ENGLISH_361());
}

bool TPreferences::Get_Boolean(const std::string& name) const {
  const std::string key = upper(name);
  // A linear search over the table; an unknown name throws and does not read as false.
  for (const auto& [known, member] : boolean_names())
    if (key == known) return this->*member;
  throw EPreferences("Invalid call to Get_String for: " + key);
}

int32_t TPreferences::Get_Integer(const std::string& name) const {
  const std::string key = upper(name);
  // The integers readable by name are chosen here one by one. A new integer row in the preference
  // table needs its name added here, or saving it throws.
  if (key == "MAIN_TOOLBAR_STYLE") return SetupHelper_Main_Toolbar_Style;
  // The footnote pane's height, which its pane persists through help context 150.
  if (key == "FOOTNOTES_HEIGHT") return Footnotes_Height;
  throw EPreferences("Invalid call to Get_Integer for: " + name);
}

std::string TPreferences::Get_String(const std::string& name) const {
  throw EPreferences("Invalid call to Get_String for: " + name);
}

double TPreferences::Get_Real(const std::string& name) const {
  throw EPreferences("Invalid call to Get_Real for: " + name);
}

// The multiplication comes first so that the integer division loses less: a size of 25 gives 75 /
// 4 = 18, whereas 25 / 4 * 3 would give 18 and 27 / 4 * 3 would give 18 instead of 20.
int32_t TPreferences::Local_Button_Size() const { return Toolbars_Local_Tool_Size * 3 / 4; }

void TPreferences::Save_Preference(int32_t help_context) { Save_Preference(help_context, Option_Store()); }

void TPreferences::Save_Preference(int32_t help_context, TOption_Store& store) {
  const TPreferences_Information_List& table = Preference_Table();
  // Where a help context has several rows, this takes the first one, so the others are not written
  // by this call.
  const int32_t index = table.Index_Of_Help_Context(help_context);
  if (index < 0) throw EPreferences("Unknown preference being persisted");
  const TPreferences_Information& row = table.Get_Item(index);
  switch (row.Kind) {
    case KIND_BOOLEAN:
      // The value is read before the store is called, so a name that Get_Boolean does not know
      // throws with nothing written.
      store.Write_Boolean(APPLICATION_OPTIONS, APPLICATION_WORK, row.Path, Get_Boolean(row.Name));
      break;
    case KIND_INTEGER:
      store.Write_Integer(APPLICATION_OPTIONS, APPLICATION_WORK, row.Path, Get_Integer(row.Name));
      break;
    case KIND_TEXT:
      // Called for its exception alone; the result is not used.
      Get_String(row.Name);  // raises: no text is readable by name
      break;
    case KIND_REAL:
      Get_Real(row.Name);  // raises likewise
      break;
    default:
      // Rows made from the choice groups arrive here, since KIND_CHOICE_GROUP has no case of its
      // own.
      throw EPreferences("Unknown preference type being persisted");
  }
}

// ---- Options that live outside the object ----

bool TPreferences::Autoscroll_Enabled() const { return Get_Auto_Scroll_LPS() != 0; }
void TPreferences::Set_Autoscroll_Enabled(bool on) {
  // With a speed of 5, turning on gives -5 when graduated and 5 otherwise. Both fields are read
  // only at this moment, so a later change to them needs another call, or Apply, to take effect.
  Set_Auto_Scroll_LPS(on ? (Autoscroll_Graduated ? -Autoscroll_LPS : Autoscroll_LPS) : 0);
}
int32_t TPreferences::Caret_BarWidth() const { return Get_Default_Caret_Width(); }
void TPreferences::Set_Caret_BarWidth(int32_t width) { Set_Default_Caret_Width(width); }
int32_t TPreferences::Default_Alignment() const { return Get_Default_Display_Alignment(); }
void TPreferences::Set_Default_Alignment(int32_t alignment) { Set_Default_Display_Alignment(alignment); }
bool TPreferences::Deferred_Font_Update() const { return Get_Default_Deferred_Font_Update(); }
void TPreferences::Set_Deferred_Font_Update(bool on) { Set_Default_Deferred_Font_Update(on); }
bool TPreferences::Fill_EOL() const { return Get_Default_Fill_EOL(); }
void TPreferences::Set_Fill_EOL(bool on) { Set_Default_Fill_EOL(on); }
bool TPreferences::Force_Fill() const { return Get_Default_Force_Fill(); }
void TPreferences::Set_Force_Fill(bool on) { Set_Default_Force_Fill(on); }
bool TPreferences::Single_Selections() const { return Get_New_Selection_Clears(); }
void TPreferences::Set_Single_Selections(bool on) { Set_New_Selection_Clears(on); }
int32_t TPreferences::Thresholds_Maximum() const { return Get_Maximum_Threshold(); }
void TPreferences::Set_Thresholds_Maximum(int32_t count) { Set_Maximum_Threshold(count); }
int32_t TPreferences::Thresholds_Minimum() const { return Get_Minimum_Threshold(); }
void TPreferences::Set_Thresholds_Minimum(int32_t count) { Set_Minimum_Threshold(count); }
// The setting is in whole milliseconds and the option in seconds; dividing by 1000.0 keeps the
// fraction, so 2500 reads as 2.5.
double TPreferences::Hints_Delay() const { return Hint_Pause() / 1000.0; }
void TPreferences::Set_Hints_Delay(double seconds) { Set_Hint_Pause(milliseconds(seconds)); }
double TPreferences::Hints_Hide_Delay() const { return Hint_Hide_Pause() / 1000.0; }
void TPreferences::Set_Hints_Hide_Delay(double seconds) { Set_Hint_Hide_Pause(milliseconds(seconds)); }
bool TPreferences::Hints_Enabled() const { return Show_Hints(); }
void TPreferences::Set_Hints_Enabled(bool on) { Set_Show_Hints(on); }

TPreferences& Preferences() {
  // Made at the first call, with the defaults set by its constructor; stored values arrive only
  // with Load.
  static TPreferences preferences;
  return preferences;
}

}  // namespace app_core
