/*
 * Files the catalogue's reference works on the bookshelf, as entries in the category lists, items
 * in the "File" > "Bookshelf" menu and, for Bibles, toolbar buttons. Install_Bookshelf walks the
 * works; Install_Startup_Records takes a work's own start-up records, or makes some up from its
 * data kinds, and Install_Startup_Record files them one by one. Parse_Startup_Record turns a text
 * line into such a record. The categories must exist beforehand, since a record naming an unknown
 * one is reported and dropped. The "Default..." items are added after the works.
 */
#include "app_core/bookshelf_load.h"

#include <QKeySequence>
#include <algorithm>
#include <exception>
#include <vector>

#include "app_core/application_errors.h"
#include "app_core/button_factories.h"
#include "app_core/categories.h"
#include "app_core/category_tools.h"
#include "app_core/command_state.h"
#include "app_core/help.h"
#include "app_core/kind_relations.h"
#include "app_core/menu_factories.h"
#include "app_core/menu_order.h"
#include "app_core/message_boxes.h"
#include "app_core/open_requests.h"
#include "app_core/preferences.h"
#include "app_core/reference_work_list.h"
#include "app_core/scratch_work.h"
#include "app_core/vldr_logger.h"
#include "app_core/engine_bridge.h"
#include "app_core/script_class_facts.h"
#include "app_core/script_classes.h"
#include "app_core/status_window.h"
#include "app_core/window_kinds.h"
#include "foundation/data_kinds.h"
#include "foundation/error_file.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/utility_numbers.h"
#include "foundation/utility_texts.h"
#include "platform/cp1252.h"

namespace app_core {

namespace {

using namespace foundation;

// While this is null, a Bible's button is created on the shell's tool panel and joins no toolbar
// group.
TProgram_Toolbar* bible_toolbar_ = nullptr;

std::string upper(std::string text) {
  // Only a to z are raised; accented letters stay as they are, so two names that differ in the
  // case of such a letter do not match.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// A category name as keyword: upper case, without "&".
std::string keyword_of(const std::string& caption) { return upper(utility::Delete_All(caption, "&")); }

void log_line(const std::string& text) {
  Log_Message(text, LOG_Other);
  Log_Outdent();
}

// The names of a group path: leading "\" dropped, empty names skipped, at most
// MAXIMUM_GROUP_DEPTH of them (a deeper path is cut with a line in the log).
std::vector<std::string> group_names(const std::string& group, const std::string& work_name) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= group.size()) {
    // Without a further backslash find gives npos, which min turns into the end of the text, so
    // the last name is taken too. "\A\\B" gives "A" and "B". An empty group gives no names, which
    // files the work directly under its category.
    const size_t end = std::min(group.find('\\', start), group.size());
    if (end > start) names.push_back(group.substr(start, end - start));
    start = end + 1;
  }
  if (names.size() > size_t(MAXIMUM_GROUP_DEPTH)) {
    log_line("The group path \"" + group + "\" of " + work_name + " is cut after " +
             std::to_string(MAXIMUM_GROUP_DEPTH) + " levels");
    names.resize(size_t(MAXIMUM_GROUP_DEPTH));
  }
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string path;
  for (const std::string& name : names) path += (path.empty() ? "" : "\\") + name;
  return path;
}

// The index must be one of the catalogue's, for the item is used without a test for null.
TReference_Work_Info& entry_of(int32_t index) { return *Reference_Work_List().Get_Item(index); }

// "File" > "Bookshelf" and its sub-item of the category's caption; nullptr when either is missing.
TProgram_Menu_Item* category_submenu(const std::string& caption) {
  TProgram_Menu_Item* bookshelf = Has_Command_Shell() ? Find_Menu_Item(Msg_File_733(), Msg_Bookshelf_734()) : nullptr;
  if (bookshelf == nullptr) return nullptr;
  const std::string key = Menu_Sort_Key(caption);
  for (TProgram_Menu_Item* item : Sub_Items(*bookshelf))
    if (Menu_Sort_Key(Menu_Item_Caption(*item)) == key) return item;
  return nullptr;
}

TProgram_Menu_Item* sub_item_of(TProgram_Menu_Item& menu, const std::string& key) {
  for (TProgram_Menu_Item* item : Sub_Items(menu))
    if (Menu_Sort_Key(Menu_Item_Caption(*item)) == key) return item;
  return nullptr;
}

void broadcast(int32_t command) { Broadcast_Command({GLOBAL_COMMANDS, command}, true, nullptr, true); }

// The category of the data kind itself; -1 when none.
int32_t category_of_kind(uint8_t kind) {
  const TCategory_List& categories = Category_List();
  // Several categories can share a kind, as general books, sermons and Bible studies do; the first
  // in the list's order is taken.
  for (int32_t i = 0; i < categories.Count(); ++i)
    if (categories.Get_Item(i)->Kind == kind) return i;
  return -1;
}

// The keyword of a standard category of the install information's keys 0 to 21.
std::string install_keyword(uint32_t key) {
  // Keys without a case, such as 5, 6 or 18, give an empty keyword, which callers have to allow
  // for. Keys 3 and 16 both mean word studies.
  switch (key) {
    case 0: return Msg_BIBLES_942();
    case 1: return Msg_GENERAL_BOOKS_944();
    case 2: return Msg_COMMENTARIES_945();
    case 3:
    case 16: return Msg_WORD_STUDIES_953();
    case 4: return Msg_DICTIONARIES_AND_ENCYCLOPEDIAS_947();
    case 7: return Msg_MAPS_949();
    case 8: return Msg_PHOTOS_950();
    case 11: return "CONCORDANCE";
    case 12: return Msg_CROSS_REFERENCE_TOOLS_946();
    case 13: return Msg_GREEK_HEBREW_STUDY_TOOLS_948();
    case 14: return Msg_SERMONS_951();
    case 15: return Msg_TOPICAL_BIBLES_952();
    case 17: return Msg_BIBLE_STUDIES_943();
    default: return "";
  }
}

// Tells Parse_Startup_Record whether to pass a keyword through Canonical_Category. The comparison
// is exact, so the keyword must already be in upper case.
bool rewritten_keyword(const std::string& keyword) {
  static const char* const words[] = {"STRONGS", "INTERLINEAR", "TREASURY", "COMMENTARY", "DICTIONARY",
                                      "BOOK", "CROSS REFERENCE", "ENCYCLOPEDIA", "GREEK/HEBREW", "MAPS",
                                      "PHOTOS", "SERMONS"};
  for (const char* word : words)
    if (keyword == word) return true;
  // The keys without a keyword are passed over; otherwise an empty keyword would match them.
  for (uint32_t key = 0; key <= 21; ++key)
    if (!install_keyword(key).empty() && keyword == install_keyword(key)) return true;
  return keyword == Msg_STUDY_NOTES_941() || keyword == Msg_TIMELINES_1145();
}

}  // namespace

void Set_Bible_Toolbar(TProgram_Toolbar* toolbar) { bible_toolbar_ = toolbar; }
TProgram_Toolbar* Bible_Toolbar() { return bible_toolbar_; }

bool Install_Bookshelf(const std::function<void()>& install_global_script) {
  // The scratch work has its place in the same catalogue, where Is_Valid_Bible_Tag looks it up, so
  // it is asked for before the catalogue is walked.
  Scratch_Reference_Work();
  if (install_global_script) install_global_script();
  TReference_Work_List& catalogue = Reference_Work_List();
  const int32_t bibles = category_of_kind(DK_Bible);
  bool bible_present = false;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    TReference_Work_Info& entry = *catalogue.Get_Item(i);
    if (entry.Temporary() || entry.Hidden()) continue;
    // The exception is caught for each work separately: the user is told of the one that failed
    // and the remaining works are still installed.
    try {
      Install_Startup_Records(i);
    } catch (const std::exception& e) {
      Message_Box("Cannot use reference work " + entry.Full_Name() + " due to error: " + e.what(), 0);
    }
    // Hidden is asked again because the state may have changed during the installation. The search
    // is by work and kind, so a work filed among the Bibles under another kind does not count as a
    // Bible. Without a Bibles category none can be found, and the function returns false.
    if (bibles >= 0 && !entry.Hidden() && Category_List().Get_Item(bibles)->Bookshelf->Index_Of_Work(i, DK_Bible) >= 0)
      bible_present = true;
    if (i % 2 == 0) Set_Status(Substitute_1(Msg_Preparing_For_Use_1618(), entry.Work_Name()), 0);
  }
  if (!bible_present) {
    // The program ends here, before the engine's reports of its start would be shown: a Bible the
    // engine could not open (cut short, damaged) is named in the same box.
    std::string text = Msg_Cannot_Run_Program_You_Have_380();
    for (std::string report : Application_Logger().Take_Texts()) {
      std::replace(report.begin(), report.end(), '\r', '\n');
      text += "\n\n" + report;
    }
    foundation::Log_Message("No Bible: " + text, foundation::LOG_Errors);
    foundation::Log_Outdent();
    Message_Box(text, 3912);
    return false;
  }
  // The start-up continues from here only with at least one Bible filed. Each category menu now
  // gets its default item, placed above the works already in it.
  Add_Open_Default_Items();
  Preferences().Apply_Bible_Ordering(Category_List(), true);
  return true;
}

void Install_Startup_Records(int32_t index) {
  TReference_Work_Info& entry = entry_of(index);
  // A work with records of its own is filed by these alone. The loop over the data kinds further
  // down serves works that have none.
  const int32_t count = entry.Startup_Record_Count();
  if (count > 0) {
    for (int32_t n = 0; n < count; ++n) {
      TStartup_Record record;
      entry.Startup_Record(n, record);
      // A record without a script class names no window to open and is skipped without a message.
      if (record.Script_Class == 0) continue;
      const uint8_t kind = Script_Class_Data_Kind(record.Script_Class);
      // The work must hold the kind of data the record's window shows. A writable work is also
      // accepted for kinds compatible with commentaries, even when it holds no such data.
      const bool offered = entry.Has_Kind(kind) || (Kinds_Compatible(kind, DK_Commentary) && !entry.Is_Read_Only());
      if (!offered) {
        Append_Error_Log(Substitute_2(Msg_Warning_Has_No_Matching_Data_241(), entry.Full_Name(),
                                               Script_Class_Name(record.Script_Class)));
        continue;
      }
      // A record already filed is left alone, so a repeated record, or a second run over the same
      // work, adds nothing twice.
      if (Category_Has_Record(record, index)) continue;
      try {
        Install_Startup_Record(index, record);
      } catch (const std::exception& e) {
        Append_Error_Log(Substitute_2(Msg_Unable_To_Open_The_Reference_1538(), entry.Full_Name(), e.what()));
      }
    }
    return;
  }
  for (int32_t k = 0; k <= 37; ++k) {
    // Two kinds are redirected. Interlinear data is tested as itself but filed in the category of
    // the lexicons. For study notes the category is their own and the test asks for commentary
    // data, so a commentary is filed under both, provided that a study notes category exists.
    const int32_t category = category_of_kind(uint8_t(k == DK_Interlinear ? DK_Lexicon : k));
    const uint8_t tested = uint8_t(k == DK_Study_Note ? DK_Commentary : k);
    if (category < 0 || !entry.Has_Kind(tested)) continue;
    // A Bible's book and chapter introductions are kept in commentary sections of its own file;
    // they belong to its Bible window, so they do not make the Bible a commentary.
    if (Kinds_Compatible(tested, DK_Commentary) && entry.Has_Kind(DK_Bible)) continue;
    TStartup_Record record;
    record.Category = Category_List().Get_Item(category)->Caption;
    record.Window_Type = uint8_t(Window_Kind_Of_Data_Kind(tested));
    // The window follows from the data kind and the script class from the window. If no class
    // results, it is 0 and Install_Startup_Record returns at once.
    record.Script_Class = Script_Class_Of_Window_Kind(record.Window_Type);
    record.Enabled_Hint = "Open " + entry.Work_Name();
    record.Menu_Text = entry.Work_Name();
    // The placements are the bookshelf (0), the cross-references (1) and the pathmarkers (2). The
    // test is repeated for each one because a bookshelf entry with window type 0 is also entered
    // among the cross-references, and placement 1 would then enter it again. In the Bibles
    // category only placement 0 leads to an entry.
    for (uint8_t placement = 0; placement <= 2; ++placement) {
      record.Placement = placement;
      if (!Category_Has_Record(record, index)) Install_Startup_Record(index, record);
    }
  }
}

bool Category_Has_Record(const TStartup_Record& record, int32_t index) {
  const int32_t found = Category_List().Find_Name(record.Category);
  // An unknown category counts as not filed, so that the record still reaches
  // Install_Startup_Record, which reports the name.
  if (found < 0) return false;
  const TCategory& category = *Category_List().Get_Item(found);
  // A placement other than 0 or 1 is looked up among the pathmarkers. What counts is the work and
  // its data kind; two records that differ in menu text alone are taken for the same.
  const TCategory_Entry_List* list = record.Placement == 0   ? category.Bookshelf
                                     : record.Placement == 1 ? category.Cross_References
                                                             : category.Pathmarkers;
  return list->Index_Of_Work(index, Script_Class_Data_Kind(record.Script_Class)) >= 0;
}

// Files one record of a work. The Bibles category takes a way of its own in the second half, with
// a toolbar button and a request for the particular work; the other categories go through the
// switch on the placement.
void Install_Startup_Record(int32_t index, const TStartup_Record& record) {
  if (record.Script_Class == 0) return;
  TReference_Work_Info& entry = entry_of(index);
  const std::string keyword = keyword_of(record.Category);
  const int32_t category_index = Category_List().Find_Name(keyword);
  if (category_index < 0) {
    Report_Application_Error(
        Substitute_2(Msg_Unknown_Category_Referenced_In_Startup_522(), keyword, entry.Full_Name()));
    return;
  }
  TCategory& category = *Category_List().Get_Item(category_index);
  const std::vector<std::string> names = group_names(record.Group, entry.Full_Name());
  // The path is rebuilt from the cleaned names, so that folders and entries agree on it: "\A\\B"
  // becomes "A\B", cut to the permitted depth. The later calls of group_names then find nothing
  // more to cut or log.
  const std::string group = joined(names);
  std::string path = category.Caption;
  if (!group.empty()) {
    path += "\\" + group;
    // The folders are made in all three lists whatever the placement is, so the same group path
    // exists in each of them.
    Ensure_Group_Path(*category.Bookshelf, group);
    Ensure_Group_Path(*category.Pathmarkers, group);
    Ensure_Group_Path(*category.Cross_References, group);
  }
  // This comes before the placement is looked at, so the work is listed under its category even
  // when the record leads to no entry.
  Add_Work_Category(index, keyword);
  const uint8_t kind = Script_Class_Data_Kind(record.Script_Class);
  if (keyword != keyword_of(Msg_BIBLES_942())) {
    switch (record.Placement) {
      case 0:
        // Window type 0 asks for an entry among the cross-references as well, which
        // Install_Bookshelf_Entry makes in the same call.
        Install_Bookshelf_Entry(record.Menu_Text, record.Bitmap_Name, record.Enabled_Hint, record.Window_Type == 0,
                                category_index, index, record.Script_Class, record.Bitmap_Count, group,
                                record.Disabled_Hint);
        break;
      case 1:
        Add_To_Cross_References(record.Menu_Text, path, index, kind, record.Script_Class);
        broadcast(category.Cross_References->Command);
        break;
      case 2:
        Add_To_Pathmarkers(record.Menu_Text, path, record.Bitmap_Name, record.Enabled_Hint, record.Disabled_Hint, index,
                           record.Bitmap_Count, 0, kind, record.Script_Class);
        broadcast(category.Pathmarkers->Command);
        break;
      default: break;
    }
    return;
  }
  // Bibles have no entries among the cross-references or pathmarkers, so records with those
  // placements end here.
  if (record.Placement != 0) return;
  // The buttons and menu items of all Bibles send the same command. The request attached to each
  // of them carries the work and tells one Bible from another.
  TOpen_Request request;
  request.Work = index;
  request.Category = category_index;
  if (Has_Command_Shell()) {
    TProgram_Toolbar* toolbar = Bible_Toolbar();
    // A Bible without a bitmap of its own (a work filed by its data kinds) shows its short name.
    const bool named = record.Bitmap_Name.empty();
    // Without a bitmap the glyph is given as a quotation mark followed by the short name, and the
    // bitmap count is set to 1, since the record's count would belong to a bitmap that is not
    // there.
    TProgram_Speed_Button* button = Create_Speed_Button(
        toolbar ? toolbar->Widget() : Command_Shell().Tool_Panel(), named ? "\"" + entry.Short_Name() : record.Bitmap_Name,
        named ? 1 : record.Bitmap_Count, record.Enabled_Hint, record.Disabled_Hint, 89, 0,
        {GLOBAL_COMMANDS, category.Bookshelf->Command}, "");
    Set_Open_Request(button->Button(), request);
    if (toolbar) toolbar->Add_Control(button->Button(), BIBLE_BUTTON_GROUP);
  }
  entry.Add_Category(Msg_BIBLES_942());
  // A missing submenu costs the Bible its menu item and nothing else; it is still entered in the
  // bookshelf list below.
  if (TProgram_Menu_Item* submenu = category_submenu(category.Caption)) {
    TProgram_Menu_Item* item = Create_Menu_Item(Plain_Menu_Text(record.Menu_Text) + Msg_277(), record.Enabled_Hint,
                                                0, {GLOBAL_COMMANDS, category.Bookshelf->Command}, true, true);
    item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, 92);
    item->Class_Name = "*";
    Set_Open_Request(item->Action(), request);
    Insert_Menu_Item_Sorted(*submenu, item, 0, First_Separator(*submenu));
    submenu->Set_Is_Enabled(true);
  }
  broadcast(category.Bookshelf->Command);
  // Filed with the data kind its window shows: a treasury filed among the Bibles stays a treasury
  // there (its own window, not a Bible's, and no Bible for the start-up's check).
  const uint8_t filed = kind != 0 ? kind : uint8_t(DK_Bible);
  // The button and the menu item above are made without such a test, so callers should ask
  // Category_Has_Record first, as Install_Startup_Records does.
  if (category.Bookshelf->Index_Of_Work(index, filed) < 0)
    category.Bookshelf->Add_Entry(index, filed, record.Script_Class, 0, record.Menu_Text);
}

void Add_Work_Category(int32_t index, const std::string& keyword) {
  TReference_Work_Info& entry = entry_of(index);
  if (!entry.In_Category(keyword)) entry.Add_Category(keyword);
  // A commentary is entered among the study notes too. If the work is already in that category the
  // function returns, so its study notes entry is added once.
  if (keyword != Msg_COMMENTARIES_945() || entry.In_Category(Msg_STUDY_NOTES_941())) return;
  entry.Add_Category(Msg_STUDY_NOTES_941());
  // The study notes category is made when the first commentary needs it.
  if (category_of_kind(DK_Study_Note) < 0) Category_List().Add_Category(true, Msg_STUDY_NOTES_941(), DK_Study_Note);
  // The entry carries the commentary kind and script class, not those of study notes, so it opens
  // as a commentary does.
  Add_Bookshelf_Entry(Msg_STUDY_NOTES_941(), entry.Full_Name(), index, DK_Commentary, Find_Script_Class(DK_Commentary));
}

// Enters a work in the category's bookshelf list and then in its menu, under the same group. With
// window type 0 it adds a cross-reference entry too, so one record serves both lists. Without a
// command shell the bitmap name is left empty.
void Install_Bookshelf_Entry(const std::string& menu_text, const std::string& bitmap_name,
                             const std::string& enabled_hint, bool window_type_is_0, int32_t category_index,
                             int32_t index, int32_t script_class, int32_t bitmap_count, const std::string& group,
                             const std::string& disabled_hint) {
  TCategory& category = *Category_List().Get_Item(category_index);
  std::string path = category.Caption;
  if (!group.empty()) path += "\\" + group;
  const uint8_t kind = Script_Class_Data_Kind(script_class);
  Add_To_Bookshelf(menu_text, path, Has_Command_Shell() ? bitmap_name : "", enabled_hint, disabled_hint, index,
                   bitmap_count, 0, {GLOBAL_COMMANDS, Script_Class_Open_Command(script_class)}, kind, script_class);
  Add_Bookshelf_Menu_Item(menu_text, category_index, script_class, index, group);
  broadcast(category.Bookshelf->Command);
  if (window_type_is_0) {
    Add_To_Cross_References(menu_text, path, index, kind, script_class);
    broadcast(category.Cross_References->Command);
  }
}

void Add_Bookshelf_Menu_Item(const std::string& menu_text, int32_t category_index, int32_t script_class, int32_t index,
                             const std::string& group) {
  const TCategory& category = *Category_List().Get_Item(category_index);
  TProgram_Menu_Item* submenu = category_submenu(category.Caption);
  // No shell, no "Bookshelf" menu or no submenu of that caption: the work then has its list entry
  // but no menu item.
  if (submenu == nullptr) return;
  submenu->Set_Is_Enabled(true);
  std::string caption = Plain_Menu_Text(menu_text);
  // Items end in "..."; a work offered twice under one text tells its windows apart.
  if (sub_item_of(*submenu, Menu_Sort_Key(caption + Msg_277())) != nullptr)
    caption += " (" + Plain_Menu_Text(Script_Class_Name(script_class)) + ")";
  TProgram_Menu_Item* item = Create_Menu_Item(caption + Msg_277(), "", 0,
                                              {GLOBAL_COMMANDS, Script_Class_Open_Command(script_class)}, true, true);
  item->Class_Name = "*";
  // Works that share a script class send the same command, so the request must say which work is
  // meant.
  TOpen_Request request;
  request.Work = index;
  request.Category = category_index;
  Set_Open_Request(item->Action(), request);
  TProgram_Menu_Item* menu = submenu;
  // Each name leads one level down, and a folder is created where none of that name exists. For
  // the group "A\B" the item ends up in folder B inside folder A. An empty group leaves the
  // category's submenu as the target.
  for (const std::string& name : group_names(group, entry_of(index).Full_Name())) {
    const std::string text = Plain_Menu_Text(name);
    TProgram_Menu_Item* folder = sub_item_of(*menu, Menu_Sort_Key(text));
    if (folder == nullptr) {
      folder = Create_Menu_Item(text, "", 0, {}, true, true);
      Insert_Menu_Item_Sorted(*menu, folder, 0, First_Separator(*menu));
    }
    menu = folder;
  }
  // When the menu has a separator the item is sorted in below it, which keeps works under the
  // "Default..." item that Add_Open_Default_Item places above the separator. Without a separator,
  // sorting starts at the top.
  const int32_t separator = First_Separator(*menu);
  Insert_Menu_Item_Sorted(*menu, item, separator < 0 ? 0 : separator + 1);
}

void Ensure_Group_Path(TCategory_Entry_List& list, const std::string& group) {
  TCategory_Entry_List* current = &list;
  // The second argument serves only the log line about a path that is too deep; this function does
  // not know which work it is called for.
  for (const std::string& name : group_names(group, "a work")) {
    const int32_t found = current->Find_Folder(name);
    // An existing folder is entered and a missing one added, so calling this again with the same
    // group changes nothing.
    current = found >= 0 ? current->Get_Item(found)->Sub_Entries : current->Add_Folder(name);
  }
}

void Add_Open_Default_Items() {
  if (!Has_Command_Shell()) return;
  TProgram_Menu_Item* bookshelf = Find_Menu_Item(Msg_File_733(), Msg_Bookshelf_734());
  if (bookshelf == nullptr) return;
  // The category item's key goes to its "Default..." item.
  for (TProgram_Menu_Item* item : Sub_Items(*bookshelf)) {
    Add_Open_Default_Item(*item);
    // The key is cleared after Add_Open_Default_Item has copied it. In the reverse order the
    // default item would receive an empty shortcut.
    item->Action()->setShortcut(QKeySequence());
  }
}

void Add_Open_Default_Item(TProgram_Menu_Item& category_item) {
  std::string name;
  // Menu captions carry "&" marks and dots that the category names are looked up without.
  for (char c : Menu_Item_Caption(category_item))
    if (c != '&' && c != '.') name += c;
  const int32_t found = Category_List().Find_Name(name);
  if (found < 0) return;
  // Makes a singular for the hint by English endings: "Commentaries" loses "ies" and gains "y",
  // giving "Commentary", while "Maps" just loses its "s" and becomes "Map".
  std::string singular = name;
  if (singular.size() >= 3 && upper(singular.substr(singular.size() - 3)) == "IES")
    singular = singular.substr(0, singular.size() - 3) + "y";
  if (!singular.empty() && (singular.back() == 's' || singular.back() == 'S')) singular.pop_back();
  const TCategory& category = *Category_List().Get_Item(found);
  // The default command of a category is the number of its bookshelf command plus 3, so the two
  // must keep that distance.
  TProgram_Menu_Item* item =
      Create_Menu_Item(Msg_Default_796(), Load_Hint("Open_Default", "Open default |", singular, true), 0,
                       {GLOBAL_COMMANDS, category.Bookshelf->Command + 3}, true, true);
  item->Action()->setShortcut(category_item.Action()->shortcut());
  item->Action()->setProperty(app_core::HELP_CONTEXT_PROPERTY, category_item.Action()->property(app_core::HELP_CONTEXT_PROPERTY));
  item->Class_Name = category_item.Class_Name;
  // The default item takes position 0 and the separator position 1, which pushes the works already
  // present down by two.
  Insert_Menu_Item_At(category_item, item, 0);
  Insert_Menu_Separator(category_item, 1);
}

// Reads one line of seven fields: placement, menu text, category, bitmap name, enabled hint,
// disabled hint and bitmap count. The record is cleared first, so a line that is refused on the
// way leaves a cleared record and not the values of an earlier line.
void Parse_Startup_Record(int32_t index, const std::string& line, TStartup_Record& record) {
  record.Clear();
  if (line.empty()) return;
  TReference_Work_Info& entry = entry_of(index);
  const std::vector<std::string> fields = Delimited_Items(line);
  if (fields.size() < 7 || !utility::Is_Integer_Text(fields[6])) {
    log_line("Start-up line of " + entry.Full_Name() + " skipped: it is not seven fields ending in a count");
    return;
  }
  std::string keyword = upper(fields[2]);
  bool found = false;
  // Install information in the work itself outranks the category named in the line. If there is
  // more than one such key, the lowest is kept and the conflict is reported.
  for (uint32_t key = 0; key <= 21; ++key) {
    if (!entry.Has_Install_Information(key)) continue;
    if (found) {
      Report_Application_Error(Substitute_1(Msg_Cannot_Have_More_Than_One_175(), entry.Full_Name()));
      break;
    }
    found = true;
    keyword = install_keyword(key);
  }
  const TReference_Work_List& catalogue = Reference_Work_List();
  // The line counts only when each related work is in the catalogue under exactly that name;
  // otherwise the record stays cleared, without a message.
  for (const std::string& name : entry.Related_Works()) {
    bool listed = false;
    for (int32_t i = 0; i < catalogue.Count() && !listed; ++i) listed = catalogue.Get_Item(i)->Work_Name() == name;
    if (!listed) return;
  }
  if (keyword == "CONCORDANCE") return;
  std::string caption;
  if (rewritten_keyword(keyword)) Canonical_Category(keyword, caption);
  // The concordance is tested for before and after the rewriting, and in both cases the record
  // stays cleared.
  if (keyword == "CONCORDANCE") return;
  const std::string placement = upper(fields[0]);
  // A placement word that is not recognised counts as the bookshelf.
  record.Placement = placement == "CROSSREFERENCE" ? 1 : placement == "PATHMARKER" ? 2 : 0;
  record.Menu_Text = fields[1];
  record.Bitmap_Name = fields[3];
  record.Enabled_Hint = fields[4];
  record.Disabled_Hint = fields[5];
  record.Bitmap_Count = utility::Parse_Number_Text(fields[6]);
  // A Bible's record leaves here with its category but with no script class chosen.
  if (keyword == "BIBLE") {
    record.Category = Msg_BIBLES_942();
    return;
  }
  record.Category = utility::Delete_All(caption, "&");
  record.Script_Class = Default_Script_Class(index, record.Category);
}

// Chooses the window for a work in two steps: first by the category's usual class, then by the
// kinds of data the work holds. Several categories share a class, such as general books and
// sermons.
int32_t Default_Script_Class(int32_t index, const std::string& category_name) {
  const std::string name = keyword_of(category_name);
  struct Tpair {
    std::string category;
    std::string script_class;
  };
  const Tpair pairs[] = {
      {Msg_BIBLES_942(), Msg_Bible_955()},
      {Msg_GENERAL_BOOKS_944(), Msg_Book_967()},
      {Msg_SERMONS_951(), Msg_Book_967()},
      {Msg_COMMENTARIES_945(), Msg_Commentary_957()},
      {Msg_STUDY_NOTES_941(), Msg_Commentary_957()},
      {Msg_CROSS_REFERENCE_TOOLS_946(), Msg_Cross_Reference_Help_966()},
      {Msg_DICTIONARIES_AND_ENCYCLOPEDIAS_947(), Msg_Encyclopedia_959()},
      {Msg_TOPICAL_BIBLES_952(), Msg_Encyclopedia_959()},
      {Msg_MAPS_949(), Msg_Maps_962()},
      {Msg_PHOTOS_950(), Msg_Photos_963()},
      {Msg_WORD_STUDIES_953(), Msg_Dictionary_958()},
      {Msg_TIMELINES_1145(), Msg_Timeline_1147()},
  };
  for (const Tpair& pair : pairs) {
    // Both names go through keyword_of, so neither case nor "&" marks keep them from matching.
    if (name != keyword_of(pair.category)) continue;
    // A class of that name that the program lacks falls back to the work's kinds below.
    const int32_t found = Find_Script_Class_By_Name(pair.script_class);
    if (found != 0) return found;
    break;
  }
  const TReference_Work_Info& entry = entry_of(index);
  // The lowest kind that has a script class decides. For a work without any the result is 0, which
  // the installing functions treat as a record to skip.
  for (int32_t kind = 1; kind <= 37; ++kind) {
    if (!entry.Has_Kind(uint8_t(kind))) continue;
    const int32_t found = Find_Script_Class(uint8_t(kind));
    if (found != 0) return found;
  }
  return 0;
}

}  // namespace app_core
