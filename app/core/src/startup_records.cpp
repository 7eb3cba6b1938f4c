/*
 * Turns what a reference work says about itself into start-up records with window kind, menu text,
 * hints, bitmap, category and group. TStartup_Interface reads either install information through
 * an engine object or a delimited start-up text, as the entry's General_Flag decides. Both ways
 * use Canonical_Category to choose the category caption. Unless Classic_UI is set, some categories
 * are moved below broader ones. A record that is rejected comes back cleared.
 */
#include "app_core/startup_records.h"

#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "engine_api/creator.h"
#include "engine_api/work_service_api.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/utility_numbers.h"
#include "foundation/utility_texts.h"

namespace app_core {

namespace {

using namespace foundation;
using namespace foundation::utility;

// Changes only a to z, whatever the locale, so bytes above 127 stay as they are.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

void log_line(const std::string& text) {
  Log_Message(text, LOG_Errors);
  Log_Outdent();
}

// The install text of one field under the key, read into a buffer of the engine's size; false
// when the work has none.
using Tinstall_getter = bool (Tinstall_interface_api::*)(uint32_t, char*);
bool install_text(Tinstall_interface_api& install, Tinstall_getter get, uint32_t key, std::string& text) {
  // The extra byte, set to zero after the call, ends the string even if the engine fills the whole
  // size. On false, text keeps its former value.
  std::vector<char> buffer(Tinstall_interface_api::INSTALL_TEXT_SIZE + 1, '\0');
  if (!(install.*get)(key, buffer.data())) return false;
  buffer.back() = '\0';
  text = buffer.data();
  return true;
}

// The path rewritten for the tabbed interface by its first part.
std::string tabbed_path(const std::string& path, TReference_Work_Info& entry) {
  const size_t slash = path.find('\\');
  const std::string first = upper(path.substr(0, slash));
  const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  std::string result = path;
  if (!entry.Has_Kind(DK_Commentary) && first == Msg_WORD_STUDIES_953()) {
    result = Msg_GREEK_HEBREW_STUDY_TOOLS_948() + "\\" + rest;
  } else if (first == Msg_SERMONS_951() || first == Msg_BIBLE_STUDIES_943()) {
    // The old first part is kept as a level under the new category, whereas the word studies
    // branch above replaces it.
    result = Msg_GENERAL_BOOKS_944() + "\\" + first + "\\" + rest;
  } else if (first == Msg_TOPICAL_BIBLES_952() || first == "TOPICAL BIBLE") {
    result = Msg_DICTIONARIES_AND_ENCYCLOPEDIAS_947() + "\\" + upper(Msg_TOPICAL_BIBLES_952()) + "\\" + rest;
    entry.Add_Category(Msg_TOPICAL_BIBLES_952());
  }
  if (!result.empty() && result.back() == '\\') result.pop_back();
  return result;
}

// The record's category from its keyword and caption.
std::string category_of(const std::string& keyword, const std::string& caption) {
  if (upper(keyword) == "BIBLE") return Msg_BIBLES_942();
  return caption;
}

}  // namespace

// Both arguments may change: some synonyms in keyword are first folded into message texts, then
// caption is chosen. Matching is exact, letter case included. A keyword that fits no branch leaves
// caption alone, so a caller that passes it empty can tell that nothing matched.
void Canonical_Category(std::string& keyword, std::string& caption) {
  if (keyword == "STRONGS" || keyword == "INTERLINEAR")
    keyword = Msg_GREEK_HEBREW_STUDY_TOOLS_948();
  else if (keyword == "TREASURY")
    keyword = Msg_CROSS_REFERENCE_TOOLS_946();
  else if (keyword == "COMMENTARY")
    keyword = Msg_COMMENTARIES_945();

  // This is a reference, so the tests below see the keyword as just replaced: TREASURY is by now
  // the cross-reference text and gets that caption.
  const std::string& k = keyword;
  if (k == "BOOK" || k == Msg_GENERAL_BOOKS_944())
    caption = "General Books";
  else if (k == Msg_COMMENTARIES_945())
    caption = "Commentaries";
  else if (k == "CONCORDANCE")
    caption = "Concordances";
  else if (k == "CROSS REFERENCE" || k == Msg_CROSS_REFERENCE_TOOLS_946())
    caption = "Cross-reference Tools";
  else if (k == "ENCYCLOPEDIA" || k == Msg_DICTIONARIES_AND_ENCYCLOPEDIAS_947())
    caption = "Dictionaries And Encyclopedias";
  else if (k == "GREEK/HEBREW" || k == Msg_GREEK_HEBREW_STUDY_TOOLS_948())
    caption = "Greek/Hebrew Study Tools";
  else if (k == "MAPS")
    caption = "Maps";
  else if (k == "PHOTOS")
    caption = "Photos";
  else if (k == "SERMONS" || k == Msg_SERMONS_951())
    caption = "Sermons";
  else if (k == "WORD STUDY" || k == Msg_WORD_STUDIES_953() || k == "DICTIONARY") {
    if (k == "DICTIONARY") keyword = Msg_WORD_STUDIES_953();
    caption = "Word Studies";
  } else if (k == "TOPICAL BIBLE" || k == Msg_TOPICAL_BIBLES_952())
    caption = "Topical Bibles";
  else if (k == "BIBLE STUDY" || k == Msg_BIBLE_STUDIES_943())
    caption = "Bible Studies";
  else if (k == "TIMELINE" || k == Msg_TIMELINES_1145())
    caption = "Timelines";
  else if (k == "MUSIC" || k == Msg_MUSIC_1401())
    caption = "Hymnals";
}

// Used when install information names no category. Kinds without a case, such as 12, 13 and 15,
// give an empty text.
std::string Default_Category(int32_t window_type) {
  switch (window_type) {
    case 1: return Msg_BIBLES_942();
    case 2: return Msg_GENERAL_BOOKS_944();
    case 3: return Msg_COMMENTARIES_945();
    case 4: return Msg_CROSS_REFERENCE_TOOLS_946();
    case 5:
    case 6: return Msg_DICTIONARIES_AND_ENCYCLOPEDIAS_947();
    case 7:
    case 10:
    case 11: return Msg_GREEK_HEBREW_STUDY_TOOLS_948();
    case 8: return Msg_MAPS_949();
    case 9: return Msg_PHOTOS_950();
    case 14: return Msg_TIMELINES_1145();
    default: return "";
  }
}

// The first character is the delimiter, so each text brings its own: ;a;b gives a and b, while ;a;
// gives a and an empty item. This allows nesting: #|x|y#|z splits into the records |x|y and |z,
// which Parse_Legacy_Record splits again by their own first character.
std::vector<std::string> Delimited_Items(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  const char delimiter = text[0];
  size_t start = 1;
  while (true) {
    const size_t end = text.find(delimiter, start);
    items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return items;
}

TStartup_Interface::TStartup_Interface(int32_t engine_index, TReference_Work_Info* entry)
    : engine_index_(engine_index), entry_(entry) {}

bool TStartup_Interface::Uses_Install_Information() const { return entry_->General_Flag(); }

int32_t TStartup_Interface::Record_Count() const {
  // The entry is tested before Uses_Install_Information, which follows the pointer without a test.
  if (engine_index_ < 0 || !entry_ || !entry_->Has_Engine_Work()) return 0;
  if (Uses_Install_Information()) return int32_t(entry_->Install_Information_Count());
  return int32_t(Delimited_Items(entry_->Startup_Text()).size());
}

// A negative number, or one past the last item of the start-up text, yields a cleared record. For
// install information the number itself is the key.
void TStartup_Interface::Get_Record(int32_t number, TStartup_Record& record) {
  record.Clear();
  if (number < 0) return;
  if (Uses_Install_Information()) {
    Read_Install_Record(uint32_t(number), record);
  } else {
    const std::vector<std::string> items = Delimited_Items(entry_->Startup_Text());
    if (size_t(number) < items.size()) Parse_Legacy_Record(items[size_t(number)], record);
  }
  if (Classic_UI) return;
  // Category may hold a mixed-case caption by now, hence the upper-casing before the comparison. A
  // sermon record with group G gets the general books category and a group made of the old
  // category, a backslash and G.
  const std::string category = upper(record.Category);
  if (category == Msg_SERMONS_951() || category == Msg_BIBLE_STUDIES_943()) {
    record.Group = category + "\\" + record.Group;
    record.Category = Msg_GENERAL_BOOKS_944();
  } else if (category == Msg_WORD_STUDIES_953() && !entry_->Has_Kind(DK_Commentary)) {
    record.Group.clear();
    record.Category = Msg_GREEK_HEBREW_STUDY_TOOLS_948();
  } else if (category == Msg_TOPICAL_BIBLES_952() || category == "TOPICAL BIBLE") {
    record.Group = upper(Msg_TOPICAL_BIBLES_952()) + "\\" + record.Group;
    record.Category = Msg_DICTIONARIES_AND_ENCYCLOPEDIAS_947();
    entry_->Add_Category(Msg_TOPICAL_BIBLES_952());
  }
}

void TStartup_Interface::Read_Install_Record(uint32_t key, TStartup_Record& record) {
  record.Clear();
  if (!entry_->Has_Install_Information(key)) return;
  Tinstall_interface_api* install = Get_Engine().install_interface(uint32_t(engine_index_));
  if (!install) return;
  // Fields are gathered here and copied to record only at the end, so an early return or an
  // exception leaves record cleared.
  TStartup_Record read;
  try {
    std::string text;
    if (!install_text(*install, &Tinstall_interface_api::window_type, key, text)) text.clear();
    const int32_t window_type = Window_Kind_Of_Name(text);
    // Only kinds 1 to 15 make a record. The engine object has to be destroyed on this way out too.
    if (window_type < 1 || window_type > 15) {
      Destroy_Engine_Object(install);
      return;
    }
    read.Window_Type = uint8_t(window_type);
    read.Script_Class = Script_Class_Of_Window_Kind(window_type);
    std::string path;
    if (!install_text(*install, &Tinstall_interface_api::category, key, path)) path = Default_Category(window_type);
    if (install_text(*install, &Tinstall_interface_api::menu_placement, key, text)) {
      const int32_t placement = Startup_Record_Type_Of_Name(text);
      if (placement != SRT_MAX) read.Placement = uint8_t(placement);
    }
    if (install_text(*install, &Tinstall_interface_api::bitmap, key, read.Bitmap_Name)) {
      uint32_t count = 1;
      read.Bitmap_Count = install->bitmap_count(key, count) ? int32_t(count) : 1;
    }
    install_text(*install, &Tinstall_interface_api::disabled_hint, key, read.Disabled_Hint);
    install_text(*install, &Tinstall_interface_api::enabled_hint, key, read.Enabled_Hint);
    install_text(*install, &Tinstall_interface_api::menu_item_text, key, read.Menu_Text);
    Destroy_Engine_Object(install);
    // The path work below can still throw; null keeps the handler from destroying the same object
    // twice.
    install = nullptr;

    read.Group = entry_->Group_Name();
    if (!Classic_UI) path = tabbed_path(path, *entry_);
    std::string keyword = path;
    const size_t slash = path.find('\\');
    if (slash != std::string::npos) {
      // Replaces the entry's group only when the path has a second part: A\B\C gives keyword A and
      // group B\C.
      read.Group = path.substr(slash + 1);
      keyword = path.substr(0, slash);
    }
    std::string caption;
    Canonical_Category(keyword, caption);
    // A keyword that Canonical_Category does not know serves as the category itself. BIBLE has no
    // branch there and is handled on the next line.
    read.Category = caption.empty() ? keyword : Delete_All(caption, "&");
    if (upper(keyword) == "BIBLE") read.Category = Msg_BIBLES_942();
  } catch (...) {
    Destroy_Engine_Object(install);
    throw;
  }
  record = read;
}

// Needs at least seven fields, in this order: placement, menu text, category keyword, bitmap name,
// enabled hint, disabled hint and bitmap count. Further fields are ignored, and each early return
// leaves the record cleared.
void TStartup_Interface::Parse_Legacy_Record(const std::string& text, TStartup_Record& record) {
  record.Clear();
  const std::vector<std::string> fields = Delimited_Items(text);
  if (fields.size() < 7) {
    log_line("Start-up record of " + entry_->Full_Name() + " skipped: " + std::to_string(fields.size()) +
             " fields of 7");
    return;
  }
  if (!Is_Integer_Text(fields[6])) {
    log_line("Start-up record of " + entry_->Full_Name() + " skipped: the bitmap count \"" + fields[6] +
             "\" is no number");
    return;
  }
  std::string keyword = upper(fields[2]);
  int32_t categories = 0, standard = -1;
  // Exactly one install key overrides the keyword from the text. At a second one the search stops
  // with categories at 2, so the test after the loop fails and the text's keyword stays.
  for (uint32_t key = 0; key <= 21; ++key) {
    if (!entry_->Has_Install_Information(key)) continue;
    if (++categories > 1) {
      log_line(Substitute_1(Msg_Cannot_Have_More_Than_One_175(), entry_->Full_Name()));
      break;
    }
    standard = int32_t(key);
  }
  if (categories == 1) keyword = Standard_Category_Name(standard);

  const TReference_Work_List& catalogue = Reference_Work_List();
  // Every related work has to be in the catalogue by name; if one is absent, the record is dropped
  // without a log line.
  for (const std::string& name : entry_->Related_Works()) {
    bool found = false;
    for (int32_t i = 0; i < catalogue.Count() && !found; ++i) found = catalogue.Get_Item(i)->Work_Name() == name;
    if (!found) return;
  }

  std::string caption;
  Canonical_Category(keyword, caption);
  TStartup_Record read;
  read.Menu_Text = fields[1];
  read.Bitmap_Name = fields[3];
  read.Enabled_Hint = fields[4];
  read.Disabled_Hint = fields[5];
  const std::string placement = upper(fields[0]);
  read.Placement = placement == "CROSSREFERENCE" ? 1 : placement == "PATHMARKER" ? 2 : 0;
  read.Bitmap_Count = Parse_Number_Text(fields[6]);
  // Kinds are tried in rising order and the first with a nonzero script class wins; 12 and 13 are
  // passed over.
  for (uint8_t kind = 1; kind <= 37 && read.Script_Class == 0; ++kind) {
    if (kind == 12 || kind == 13 || !entry_->Has_Kind(kind)) continue;
    read.Script_Class = Find_Script_Class(kind);
  }
  read.Category = category_of(keyword, Delete_All(caption, "&"));
  read.Group = entry_->Group_Name();
  record = read;
}

}  // namespace app_core
