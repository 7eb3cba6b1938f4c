/*
 * Reads a category file, a text of nested tagged elements, and rebuilds the shared category list
 * with its buttons and menu items from it. Read_Category_File() looks for the file along the
 * reference-work folders, and Load_Category_File() checks and reads it. Parse_Category_File() then
 * clears the old categories and hands each category element to parse_category(), which creates the
 * category and lets parse_nest() fill its three entry lists by recursion. When no file is found,
 * Build_Default_Categories() rearranges the existing categories instead.
 */
#include "app_shell/category_file.h"

#include <QAbstractButton>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app_core/bookshelf_load.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/menu_factories.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/program_controls.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "app_display/html_parser.h"
#include "app_script/category_commands.h"
#include "app_shell/left_panel.h"
#include "app_shell/main_form.h"
#include "app_shell/tabbed_arrangement.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"
#include "foundation/message_table.h"
#include "foundation/utility_numbers.h"
#include "platform/paths.h"

namespace app_shell {

namespace {

using app_core::TCategory;
using app_core::TCategory_Entry_List;
using app_core::TCategory_Information;

// parse_category() raises lower open buttons to this height and leaves their width alone.
constexpr int32_t MINIMUM_OPEN_BUTTON_HEIGHT = 25;
// A category file names each work once and each category in one line: a few hundred kilobytes
// for the largest library; anything far above is no category file.
constexpr std::uintmax_t MAXIMUM_CATEGORY_FILE_SIZE = 16u << 20;

void log(const std::string& text) {
  foundation::Log_Message("Categories: " + text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

std::string lower(std::string text) {
  // The cast is needed because std::tolower() is undefined for negative values, which bytes above
  // 127 have where char is signed.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Empty text counts as blank too. The parsers use this to pass over the white space between tags,
// which would otherwise replace a caption.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool is_tag(const std::string& token) { return !token.empty() && token[0] == '<'; }
bool is_attribute(const std::string& token) { return token.rfind("<#", 0) == 0; }
// Closing tags are recognised by a backslash, not a slash. They and attribute tags also pass
// is_tag(), so code that treats them differently has to test for them separately.
bool is_closing(const std::string& token) { return token.rfind("<\\", 0) == 0; }

// The attribute's name ("menu help") and value (the text between "=" and ">").
void attribute(const std::string& token, std::string& name, std::string& value) {
  // Cuts off the two opening characters and the closing bracket. The token for spacing=2 is 12
  // characters long, so 9 are taken from position 2, giving "spacing=2". The token must have
  // passed is_attribute(), or position 2 may lie beyond its end.
  const std::string inner = token.substr(2, token.size() >= 3 && token.back() == '>' ? token.size() - 3 : std::string::npos);
  const size_t equals = inner.find('=');
  name = lower(inner.substr(0, equals));
  // Only the name is put in lower case; the value keeps its letters as written. An attribute
  // without an equals sign gets an empty value.
  value = equals == std::string::npos ? std::string() : inner.substr(equals + 1);
}

// The tag's name without its brackets.
std::string tag_name(const std::string& token) {
  // The token must not be empty, since substr(1) would throw; is_tag() has made sure of that for
  // the callers.
  std::string name = token.substr(1);
  if (!name.empty() && name.back() == '>') name.pop_back();
  return name;
}

// Reads past the element whose opening tag was just read (attribute tags and closing tags stand
// alone).
void skip_element(display::THTML_Parser& parser, const std::string& token) {
  if (!is_tag(token) || is_attribute(token) || is_closing(token)) return;
  std::string ignored;
  parser.Get_Element(tag_name(token), ignored);
}

int32_t integer_or(const std::string& text, int32_t fallback) {
  // Text that is no integer leaves the fallback in force, so a malformed attribute doesn't
  // overwrite a value with something unreadable.
  return foundation::utility::Is_Integer_Text(text) ? foundation::utility::Parse_Number_Text(text) : fallback;
}

// A work named in the file: by full name without regard to case, else by short name.
int32_t find_work(const std::string& name) {
  // The two full passes give full names precedence: a full name late in the catalogue wins over a
  // short name early in it. Among equal names the lowest index wins, and -1 means that neither
  // pass found one.
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  const std::string wanted = lower(name);
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (lower(catalogue.Get_Item(i)->Full_Name()) == wanted) return i;
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (lower(catalogue.Get_Item(i)->Short_Name()) == wanted) return i;
  return -1;
}

// Reads one nest element, which is either a work or a folder, into three parallel lists. The whole
// text is read before anything is added, because the caption and the work may stand after the
// nested children; the children's text is therefore only collected at first. Of several non-blank
// texts the last becomes the caption.
void parse_nest(const std::string& path, const std::string& text, TCategory_Entry_List& open, int32_t category,
                TCategory_Entry_List& cross_references, TCategory_Entry_List& pathmarkers) {
  display::THTML_Parser parser;
  parser.Set_Text(text);
  std::string caption, work_name, token;
  bool has_work = false;
  std::vector<std::string> children;
  while (!parser.At_End()) {
    parser.Next_Token(token);
    if (!is_tag(token)) {
      if (!blank(token)) caption = token;
      continue;
    }
    const std::string tag = lower(token);
    if (tag == "<nest>") {
      parser.Get_Element("nest", children.emplace_back());
    } else if (tag == "<reference work>") {
      parser.Get_Element("reference work", work_name);
      has_work = true;
    } else {
      skip_element(parser, token);
    }
  }
  if (has_work) {
    const int32_t work = find_work(work_name);
    // An unknown work adds no entry or menu item, but its children are still read below.
    if (work >= 0) {
      uint8_t kind = 0;
      const size_t bracket = caption.rfind('[');
      if (bracket != std::string::npos) {
        // The kind stands in brackets at the end of the caption. For "Notes [Map]", 11 characters
        // with the bracket at 6, three characters are taken from position 7, which gives "DK_Map";
        // the caption is then cut to "Notes". Searching from the right leaves earlier brackets in
        // the caption alone.
        const std::string kind_name = "DK_" + caption.substr(bracket + 1, caption.size() - bracket - 2);
        kind = uint8_t(foundation::Find_Data_Kind(kind_name));
        caption = caption.substr(0, bracket);
        while (!caption.empty() && std::isspace(static_cast<unsigned char>(caption.back()))) caption.pop_back();
      }
      const int32_t script_class = app_core::Find_Script_Class(kind);
      // The same entry goes into all three lists, so the work can be opened, cross-referenced and
      // pathmarked alike.
      open.Add_Entry(work, kind, script_class, 0, caption);
      pathmarkers.Add_Entry(work, kind, script_class, 0, caption);
      cross_references.Add_Entry(work, kind, script_class, 0, caption);
      app_core::Add_Bookshelf_Menu_Item(caption, category, script_class, work, path);
    }
    // The path joins the captions of the enclosing nests with backslashes: "A" and "B" give "A\B".
    // Children of a work go into the same lists as the work itself; only their path gets longer.
    const std::string child_path = path.empty() ? caption : path + "\\" + caption;
    for (const std::string& child : children)
      parse_nest(child_path, child, open, category, cross_references, pathmarkers);
    return;
  }
  // The folder is made in all three lists together, so the recursion can fill them in step. It
  // stays even if none of its works is known; choose() in bookshelf_commands.cpp leaves such empty
  // folders out of its menus.
  TCategory_Entry_List* sub_open = open.Add_Folder(caption);
  TCategory_Entry_List* sub_cross = cross_references.Add_Folder(caption);
  TCategory_Entry_List* sub_pathmark = pathmarkers.Add_Folder(caption);
  const std::string child_path = path.empty() ? caption : path + "\\" + caption;
  for (const std::string& child : children) parse_nest(child_path, child, *sub_open, category, *sub_cross, *sub_pathmark);
}

// The button is hidden and moved to the tool panel, not deleted, which takes it off the toolbar
// that held it. Without a command shell it is only hidden.
void park(app_core::TProgram_Speed_Button* button) {
  if (button == nullptr || button->Button() == nullptr) return;
  QWidget* widget = button->Button();
  widget->hide();
  if (app_core::Has_Command_Shell()) widget->setParent(app_core::Command_Shell().Tool_Panel());
}

bool category_command(const app_core::TCommand_Id& command) {
  return command.Category == -1 && command.Number >= 277 && command.Number <= 497;
}

// The old categories go: their buttons (the Bibles' stay), their menu items, their numbers.
void clear_categories() {
  app_core::TCategory_List& categories = app_core::Category_List();
  // Runs before categories.Clear(), because the buttons can be reached only through the category
  // records.
  for (int32_t i = 0; i < categories.Count(); ++i) {
    TCategory& category = *categories.Get_Item(i);
    if (category.Kind == foundation::DK_Bible) continue;
    park(category.Open_Button);
    park(category.Cross_Reference_Button);
    park(category.Pathmark_Button);
  }
  app_script::Stop_Category_Commands();
  app_script::Start_Category_Commands();
  categories.Clear();
  if (!app_core::Has_Command_Shell()) return;
  // Deleting a QAction also takes it out of the menus that show it, so no separate removal is
  // needed.
  if (app_core::TProgram_Menu_Item* bookshelf =
          app_core::Find_Menu_Item(foundation::Msg_File_733(), foundation::Msg_Bookshelf_734()))
    for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*bookshelf)) delete item->Action();
  // The category items of the cross-reference and Pathmark menus are made again with the categories.
  for (auto* menus : {&app_core::Cross_Reference_Menus(), &app_core::Pathmark_Menus()})
    for (app_core::TProgram_Menu_Item* menu : *menus)
      for (app_core::TProgram_Menu_Item* item : app_core::Sub_Items(*menu))
        if (category_command(item->Command)) delete item->Action();
}

// Collects all the attributes, buttons, keys and nests first, then creates the category and only
// then reads the nests. That order is needed because the nests are added to the new category's
// lists and use its index.
void parse_category(const std::string& text) {
  TCategory_Information open, pathmark, cross_reference;
  std::string caption, hint_path, token;
  uint8_t kind = 0;
  int32_t spacing = 0, menu_help = 0, enabled_help = 0, disabled_help = 0;
  std::vector<std::string> nests;
  display::THTML_Parser parser;
  parser.Set_Text(text);
  while (!parser.At_End()) {
    parser.Next_Token(token);
    if (!is_tag(token)) {
      if (!blank(token)) caption = token;
      continue;
    }
    if (is_attribute(token)) {
      std::string name, value;
      attribute(token, name, value);
      if (name == "section") kind = uint8_t(foundation::Find_Data_Kind(value));
      else if (name == "spacing") spacing = integer_or(value, spacing);
      else if (name == "menu help") menu_help = integer_or(value, menu_help);
      else if (name == "enabled help") enabled_help = integer_or(value, enabled_help);
      else if (name == "disabled help") disabled_help = integer_or(value, disabled_help);
      continue;
    }
    const std::string tag = lower(tag_name(token));
    std::string body;
    if (tag == "open button" || tag == "sref button" || tag == "xref button") {
      parser.Get_Element(tag, body);
      // The first letter of the tag picks the record: o for open, s for Pathmark, x for
      // cross-reference. The key tags below follow the same rule.
      Parse_Button_Information(tag[0] == 'o' ? open : tag[0] == 's' ? pathmark : cross_reference, body);
    } else if (tag == "open key" || tag == "sref key" || tag == "xref key") {
      parser.Get_Element(tag, body);
      Parse_Shortcut_Key(tag[0] == 'o' ? open : tag[0] == 's' ? pathmark : cross_reference, body);
    } else if (tag == "hint path") {
      parser.Get_Element(tag, hint_path);
    } else if (tag == "nest") {
      parser.Get_Element(tag, nests.emplace_back());
    }
    // Any other tag stands by itself; what it holds is read as further tokens.
  }
  // The caption is what the category is created and found by, so without one the whole element is
  // dropped, its nests included.
  if (caption.empty()) {
    log("a category without caption skipped");
    return;
  }
  // Clears the glyph names read from the file, so the Bible category's open button is created
  // without them.
  if (kind == foundation::DK_Bible) open.Glyph_Name.clear(), open.Alternate_Glyph_Name.clear();
  // The file's order is kept: its categories' menu items are appended.
  if (app_core::TProgram_Speed_Button* button =
          app_core::Create_Category_With_Tools(caption, -1, enabled_help, disabled_help, menu_help, kind, hint_path,
                                               spacing != 0, open, cross_reference, pathmark, true))
    if (QWidget* widget = button->Button(); widget && widget->height() < MINIMUM_OPEN_BUTTON_HEIGHT)
      widget->resize(widget->width(), MINIMUM_OPEN_BUTTON_HEIGHT);
  app_core::TCategory_List& categories = app_core::Category_List();
  // Creating the category returns its button, not its position, so the index is looked up by
  // caption.
  int32_t index = categories.Find_Name(caption);
  if (index < 0) return;
  // The Bible category always goes to the front: read as the third, it makes A, B, Bibles into
  // Bibles, A, B. The index has to follow, since parse_nest() passes it on to the menu items.
  if (kind == foundation::DK_Bible && index > 0) {
    categories.Insert(0, categories.Extract(index));
    index = 0;
  }
  TCategory& category = *categories.Get_Item(index);
  for (const std::string& nest : nests)
    parse_nest("", nest, *category.Bookshelf, index, *category.Cross_References, *category.Pathmarkers);
  // Checked only after the nests are read, because the bookshelf is filled by them. A folder
  // counts as an entry here, even an empty one.
  if (category.Open_Button && category.Bookshelf->Count() > 0 && category.Open_Button->Button())
    category.Open_Button->Button()->setEnabled(true);
}

void refresh_left_panel(TVLDR_Main_Form* form) {
  // Does nothing without a form, an arrangement or a left panel, so the loading functions can be
  // called with a null form.
  if (form && form->Arrangement() && form->Arrangement()->Left_Panel)
    form->Arrangement()->Left_Panel->Reference_Works_Changed(-1);
}

// The file of that name (letter case ignored, as works name it in any case) in the first folder
// of the path that holds it; "" when none.
std::string find_along_path(const std::string& name) {
  // The folders are tried in their stored order, so a file in an earlier folder hides one of the
  // same name in a later one. The error_code form makes a folder that can't be looked at count as
  // not holding the file, where the other form would throw.
  for (const std::string& folder : Reference_Work_Folders()) {
    const std::string file = platform::resolve_path(folder + name);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::string();
}

// Every work of the list and its folders, depth first, that is listed.
void listed_works(const TCategory_Entry_List& list, std::vector<const app_core::TCategory_Entry*>& out) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const app_core::TCategory_Entry* entry = list.Get_Item(i);
    if (entry->Sub_Entries) {
      listed_works(*entry->Sub_Entries, out);
    } else if (entry->Work >= 0 && entry->Work < app_core::Reference_Work_List().Count() &&
               app_core::Reference_Work_List().Get_Item(entry->Work)->Is_Listed()) {
      out.push_back(entry);
    }
  }
}

}  // namespace

// Splits the stored path at semicolons and keeps the order. Each folder returned ends in a slash,
// so callers can append a file name directly.
std::vector<std::string> Reference_Work_Folders() {
  app_core::TPersistent_Data_Manager data;
  const std::string path = data.Reference_Work_Path();
  std::vector<std::string> folders;
  std::stringstream parts(path);
  for (std::string folder; std::getline(parts, folder, ';');) {
    // Empty parts and parts made only of spaces are passed over: "C:\A; ;D:\B" has two folders,
    // not three.
    if (folder.find_first_not_of(' ') == std::string::npos) continue;
    // The stored folders are Windows paths ("C:\Larkmoor\Works"): the files are read and written
    // where the one mapping puts them.
    folder = platform::resolve_path(folder);
    if (folder.empty()) continue;
    if (folder.back() != '/') folder += '/';
    folders.push_back(folder);
  }
  return folders;
}

// Sets only the fields whose tags occur in the text; the others keep what the record already held.
// A glyph count that is no integer becomes 1.
void Parse_Button_Information(TCategory_Information& record, const std::string& text) {
  display::THTML_Parser parser;
  parser.Set_Text(text);
  std::string token;
  while (!parser.At_End()) {
    parser.Next_Token(token);
    if (!is_tag(token)) continue;
    if (is_attribute(token)) {
      std::string name, value;
      attribute(token, name, value);
      if (name == "glyph count") record.Glyph_Count = integer_or(value, 1);
      else if (name == "alt glyph count") record.Alternate_Glyph_Count = integer_or(value, 1);
      continue;
    }
    const std::string tag = lower(tag_name(token));
    std::string* target = tag == "glyph name"       ? &record.Glyph_Name
                          : tag == "alt glyph name" ? &record.Alternate_Glyph_Name
                          : tag == "enabled hint"   ? &record.Enabled_Hint
                          : tag == "disabled hint"  ? &record.Disabled_Hint
                                                    : nullptr;
    // An unknown tag is not read as an element, so what it holds comes up as further tokens of
    // this loop.
    if (target) parser.Get_Element(tag, *target);
  }
}

void Parse_Shortcut_Key(TCategory_Information& record, const std::string& text) {
  display::THTML_Parser parser;
  parser.Set_Text(text);
  std::string token;
  while (!parser.At_End()) {
    parser.Next_Token(token);
    const std::string tag = lower(token);
    // Shift is a set of bits, 1 for shift, 2 for alt and 4 for ctrl, so ctrl with shift gives 5.
    // Bits are only added here, never cleared, and the last integer in the text becomes the key.
    if (tag == "<#shift>") record.Shift |= 1;
    else if (tag == "<#alt>") record.Shift |= 2;
    else if (tag == "<#ctrl>") record.Shift |= 4;
    else if (!is_tag(token) && foundation::utility::Is_Integer_Text(token)) record.Key = uint16_t(foundation::utility::Parse_Number_Text(token));
  }
}

// Works in two stages with one parser: it first finds the body element, skipping the elements
// before it, then reads the categories from the body's text. Text without a body still clears the
// old categories and leaves the list with nothing read into it.
void Parse_Category_File(const std::string& text) {
  display::THTML_Parser parser;
  parser.Set_Text(text);
  std::string token, body;
  bool found = false;
  while (!parser.At_End() && !found) {
    parser.Next_Token(token);
    if (lower(token) == "<body>") {
      parser.Get_Element("body", body);
      found = true;
    } else {
      skip_element(parser, token);
    }
  }
  // Must come before the first parse_category(), or the new categories would be cleared along with
  // the old.
  clear_categories();
  parser.Set_Text(body);
  while (!parser.At_End()) {
    parser.Next_Token(token);
    if (lower(token) == "<category>") {
      std::string element;
      parser.Get_Element("category", element);
      parse_category(element);
    } else {
      // The reference-works list and anything else: read past.
      skip_element(parser, token);
    }
  }
  log(std::to_string(app_core::Category_List().Count()) + " categories read");
}

// A name with a slash, backslash or colon is taken as a path; a bare name is looked for along the
// work folders. Each return of false comes before Parse_Category_File(), so a failed load leaves
// the existing categories as they were.
bool Load_Category_File(const std::string& name, TVLDR_Main_Form* form) {
  std::string file = name.find_first_of("/\\:") == std::string::npos ? find_along_path(name) : platform::resolve_path(name);
  if (file.empty()) return false;
  // Only a plain file of a size a category file can have is read (no folder, pipe or device,
  // nothing that would fill the memory).
  std::error_code error;
  // status() follows symbolic links, so a link to a plain file is accepted.
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error || !std::filesystem::is_regular_file(status)) return false;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // The error is tested first, because file_size() returns the largest possible number when it
  // fails, and the log should then give the reason, not that number.
  if (error || size > MAXIMUM_CATEGORY_FILE_SIZE) {
    log(file + " not read: " + (error ? error.message() : std::to_string(size) + " bytes is more than a category file holds"));
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string text(size_t(size), '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // Reaching the end early sets the end and fail bits but not the bad bit, so a file that has
  // become shorter is still accepted. The resize below cuts the buffer to the bytes really read.
  if (in.bad()) return false;
  text.resize(size_t(in.gcount()));
  log("reading " + file);
  Parse_Category_File(text);
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  // Hidden and temporary works get no startup records, the same two groups that usable_work() in
  // bookshelf_commands.cpp turns away.
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (!catalogue.Get_Item(i)->Hidden() && !catalogue.Get_Item(i)->Temporary()) app_core::Install_Startup_Records(i);
  refresh_left_panel(form);
  app_core::Add_Open_Default_Items();
  return true;
}

// Rearranges the categories already in the list and creates none. It moves the topical Bibles
// folder to the end of the encyclopedia lists, then gathers books filed under other categories
// into a supplements folder of the book category.
void Build_Default_Categories(TVLDR_Main_Form* form) {
  app_core::TCategory_List& categories = app_core::Category_List();
  auto first_of_kind = [&](uint8_t kind) -> TCategory* {
    for (int32_t i = 0; i < categories.Count(); ++i)
      if (categories.Get_Item(i)->Kind == kind) return categories.Get_Item(i);
    return nullptr;
  };
  if (TCategory* encyclopedias = first_of_kind(foundation::DK_Encyclopedia))
    for (TCategory_Entry_List* list : {encyclopedias->Bookshelf, encyclopedias->Pathmarkers, encyclopedias->Cross_References})
      for (int32_t i = 0; i < list->Count(); ++i)
        if (list->Get_Item(i)->Caption == "TOPICAL BIBLES") {
          // Taking the entry out and adding it again makes it the last of its list. The loop must
          // stop there, since the positions it counts by have shifted.
          list->Add(list->Extract(i));
          break;
        }
  TCategory* books = first_of_kind(foundation::DK_Book);
  TCategory* lexicons = first_of_kind(foundation::DK_Lexicon);
  const int32_t word_studies_index = categories.Find_Name(foundation::Msg_WORD_STUDIES_953());
  // Stays null when there is no such category, and the comparison below then never matches.
  TCategory* word_studies = word_studies_index >= 0 ? categories.Get_Item(word_studies_index) : nullptr;
  if (books != nullptr) {
    std::vector<TCategory_Entry_List*> supplements;
    for (TCategory_Entry_List* list : {books->Bookshelf, books->Pathmarkers, books->Cross_References}) {
      // The folder is used if it exists and made if not, so a second run doesn't create another.
      const int32_t at = list->Find_Folder(foundation::Msg_Supplements_1612());
      supplements.push_back(at >= 0 ? list->Get_Item(at)->Sub_Entries : list->Add_Folder(foundation::Msg_Supplements_1612()));
    }
    for (int32_t c = 0; c < categories.Count(); ++c) {
      TCategory* category = categories.Get_Item(c);
      if (category == books || category == lexicons || category == word_studies) continue;
      // The entries are collected as pointers into this category's lists. Additions go only to the
      // book category, which is skipped above, so the lists being read don't change meanwhile.
      std::vector<const app_core::TCategory_Entry*> works;
      listed_works(*category->Bookshelf, works);
      for (const app_core::TCategory_Entry* entry : works) {
        if (entry->Kind != foundation::DK_Book) continue;
        const std::string name = app_core::Reference_Work_List().Get_Item(entry->Work)->Full_Name();
        // Index_Of_Work() is asked for each list separately, so a book filed under two categories
        // is added once, and a repeated run adds nothing new.
        for (TCategory_Entry_List* list : supplements)
          if (list && list->Index_Of_Work(entry->Work, entry->Kind) < 0)
            list->Add_Entry(entry->Work, entry->Kind, entry->Template, 0, name);
      }
    }
  }
  refresh_left_panel(form);
}

void Read_Category_File(TVLDR_Main_Form* form) {
  if (app_core::Classic_UI) return;
  // The .org file is looked for only when no folder on the path holds the .cfg file.
  std::string file = find_along_path("Category.cfg");
  if (file.empty()) file = find_along_path("Category.org");
  if (!file.empty() && Load_Category_File(file, form)) return;
  // The defaults are built only when neither file exists. A file that was found but couldn't be
  // loaded leaves the categories unchanged.
  if (file.empty()) Build_Default_Categories(form);
}

}  // namespace app_shell
