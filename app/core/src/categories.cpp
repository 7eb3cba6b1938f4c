/*
 * Keeps the tree of categories and finds things in it. Each category owns three entry lists, and
 * an entry is either a work or a folder with a list of its own, so searches and destructors
 * recurse through folders. Lists hold raw pointers and delete what they hold; Extract hands
 * ownership back to the caller. Command numbers and template marks go through one shared supply,
 * which has to be set before a list takes a command or an entry with a positive template is added.
 */
#include "app_core/categories.h"

#include <memory>
#include <stdexcept>

#include "app_core/kind_relations.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "foundation/data_kinds.h"
#include "foundation/lists.h"
#include "foundation/message_table.h"
#include "foundation/utility_numbers.h"
#include "foundation/utility_texts.h"

namespace app_core {

namespace {

// A caption as captions compare: without "&" and "...", upper case.
std::string caption_key(const std::string& text) {
  // The "&" goes first, so dots it separates still join into a "..." that the outer call removes.
  // "&Maps..." becomes "MAPS". The loop raises a to z alone; accented letters have to match as
  // they stand.
  std::string result = foundation::utility::Delete_All(foundation::utility::Delete_All(text, "&"), "...");
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return result;
}

[[noreturn]] void out_of_bounds(int32_t index) {
  throw foundation::EList_Error("List index out of bounds (" + std::to_string(index) + ")");
}

TCategory_Command_Supply* supply_ = nullptr;

TCategory_Command_Supply& supply() {
  if (!supply_) throw std::runtime_error("No more category scripts available");
  return *supply_;
}

}  // namespace

TCategory_Entry::TCategory_Entry() : Serial(foundation::utility::Next_Serial_Number()) {}

TCategory_Entry::~TCategory_Entry() { delete Sub_Entries; }

TCategory_Entry_List::TCategory_Entry_List(bool take_command) : Command(take_command ? Next_Category_Command() : -1) {}

TCategory_Entry_List::~TCategory_Entry_List() { Clear(); }

TCategory_Entry* TCategory_Entry_List::Get_Item(int32_t index) const {
  if (index < 0 || index >= Count()) out_of_bounds(index);
  return entries_[size_t(index)];
}

// Takes ownership. A template of 0 or below isn't marked, so such entries can be added while no
// supply is set.
int32_t TCategory_Entry_List::Add(TCategory_Entry* entry) {
  entries_.push_back(entry);
  if (entry->Template > 0) Mark_Template_Used(entry->Template);
  return Count() - 1;
}

void TCategory_Entry_List::Insert(int32_t index, TCategory_Entry* entry) {
  if (index < 0 || index > Count()) out_of_bounds(index);
  entries_.insert(entries_.begin() + index, entry);
  if (entry->Template > 0) Mark_Template_Used(entry->Template);
}

// The caller owns the entry afterwards and has to delete it or put it in a list again. Its
// template stays marked as used.
TCategory_Entry* TCategory_Entry_List::Extract(int32_t index) {
  TCategory_Entry* entry = Get_Item(index);
  entries_.erase(entries_.begin() + index);
  return entry;
}

TCategory_Entry_List* TCategory_Entry_List::Add_Folder(const std::string& caption) {
  auto* entry = new TCategory_Entry;
  entry->Caption = caption;
  entry->Sub_Entries = new TCategory_Entry_List(false);
  Add(entry);
  return entry->Sub_Entries;
}

int32_t TCategory_Entry_List::Add_Entry(int32_t work, uint8_t kind, int32_t template_index, int32_t,
                                        const std::string& caption) {
  auto* entry = new TCategory_Entry;
  entry->Work = work;
  entry->Kind = kind;
  entry->Template = template_index;
  entry->Caption = caption;
  return Add(entry);
}

// The index is one in this list: a work inside a folder gives the folder's position, and the
// caller has to search the folder again to reach the entry. With work 5 at 0 and a folder holding
// work 9 at 1, a search for 9 gives 1. Kind 0 accepts the work under whatever kind.
int32_t TCategory_Entry_List::Index_Of_Work(int32_t work, uint8_t kind) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TCategory_Entry& entry = *entries_[size_t(i)];
    if (entry.Sub_Entries) {
      if (entry.Sub_Entries->Index_Of_Work(work, kind) >= 0) return i;
    } else if (entry.Work == work && (kind == 0 || Kinds_Compatible(entry.Kind, kind))) {
      return i;
    }
  }
  return -1;
}

int32_t TCategory_Entry_List::Find_Caption(const std::string& text) const {
  const std::string wanted = caption_key(text);
  for (int32_t i = 0; i < Count(); ++i)
    if (caption_key(entries_[size_t(i)]->Caption) == wanted) return i;
  return -1;
}

int32_t TCategory_Entry_List::Find_Folder(const std::string& text) const {
  const std::string wanted = caption_key(text);
  for (int32_t i = 0; i < Count(); ++i)
    if (entries_[size_t(i)]->Sub_Entries && caption_key(entries_[size_t(i)]->Caption) == wanted) return i;
  return -1;
}

// Searches onward from the entry after start and wraps round; start itself isn't tested. With five
// entries and start 2 the order is 3, 4, 0, 1. A start of -1 goes through the whole list once.
int32_t TCategory_Entry_List::Find_Template_From(int32_t start, int32_t template_index) const {
  for (int32_t i = start + 1; i < Count(); ++i)
    if (entries_[size_t(i)]->Template == template_index) return i;
  for (int32_t i = 0; i < start && i < Count(); ++i)
    if (entries_[size_t(i)]->Template == template_index) return i;
  return -1;
}

void TCategory_Entry_List::Clear() {
  for (TCategory_Entry* entry : entries_) delete entry;
  entries_.clear();
}

// A folder is visited before its contents. visit must not add to or remove from the list being
// walked, since that would invalidate the loop's iterators.
void TCategory_Entry_List::For_Each_Entry(const std::function<void(TCategory_Entry&)>& visit) {
  for (TCategory_Entry* entry : entries_) {
    visit(*entry);
    if (entry->Sub_Entries) entry->Sub_Entries->For_Each_Entry(visit);
  }
}

TCategory::TCategory(bool take_commands) {
  // A supply that runs out part of the way leaves nothing behind.
  auto bookshelf = std::make_unique<TCategory_Entry_List>(take_commands);
  auto pathmarkers = std::make_unique<TCategory_Entry_List>(take_commands);
  auto cross_references = std::make_unique<TCategory_Entry_List>(take_commands);
  // A fourth number is drawn and dropped, so a category with commands uses four numbers of the
  // supply, not three.
  if (take_commands) Next_Category_Command();
  Bookshelf = bookshelf.release();
  Pathmarkers = pathmarkers.release();
  Cross_References = cross_references.release();
}

TCategory::~TCategory() {
  delete Bookshelf;
  delete Pathmarkers;
  delete Cross_References;
}

TCategory_List::~TCategory_List() { Clear(); }

TCategory* TCategory_List::Get_Item(int32_t index) const {
  if (index < 0 || index >= Count()) out_of_bounds(index);
  return categories_[size_t(index)];
}

int32_t TCategory_List::Add(TCategory* category) {
  categories_.push_back(category);
  return Count() - 1;
}

int32_t TCategory_List::Add_Category(bool take_commands, const std::string& caption, uint8_t kind) {
  auto category = std::make_unique<TCategory>(take_commands);
  category->Caption = caption;
  category->Kind = kind;
  return Add(category.release());
}

void TCategory_List::Insert(int32_t index, TCategory* category) {
  if (index < 0 || index > Count()) out_of_bounds(index);
  categories_.insert(categories_.begin() + index, category);
}

TCategory* TCategory_List::Extract(int32_t index) {
  TCategory* category = Get_Item(index);
  categories_.erase(categories_.begin() + index);
  return category;
}

// Copies captions, kinds, bookshelf commands and the top-level bookshelf entries; pathmarkers and
// cross references of the copies stay empty. other must be a different list, because Clear runs
// first.
void TCategory_List::Copy_From(const TCategory_List& other) {
  Clear();
  for (const TCategory* from : other.categories_) {
    TCategory* to = Get_Item(Add_Category(false, from->Caption, from->Kind));
    // The copy draws no number of its own but repeats the source's, so Find_Bookshelf_Command
    // gives the same position in both lists.
    to->Bookshelf->Command = from->Bookshelf->Command;
    for (int32_t i = 0; i < from->Bookshelf->Count(); ++i) {
      const TCategory_Entry& entry = *from->Bookshelf->Get_Item(i);
      to->Bookshelf->Add_Entry(entry.Work, entry.Kind, entry.Template, 0, entry.Caption);
    }
  }
}

// The part before the first backslash is the name, so a whole path can be passed: "Maps\Asia"
// looks for "MAPS".
int32_t TCategory_List::Find_Name(const std::string& name) const {
  const std::string wanted = caption_key(name.substr(0, name.find('\\')));
  for (int32_t i = 0; i < Count(); ++i)
    if (caption_key(categories_[size_t(i)]->Caption) == wanted) return i;
  return -1;
}

int32_t TCategory_List::Find_Kind(uint8_t kind) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Kinds_Compatible(categories_[size_t(i)]->Kind, kind)) return i;
  // The inner call asks for another kind, so the recursion goes one level deep.
  if (!Classic_UI && kind == foundation::DK_Treasury) return Find_Kind(foundation::DK_Bible);
  return -1;
}

int32_t TCategory_List::Find_Bookshelf_Command(int32_t command) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (categories_[size_t(i)]->Bookshelf->Command == command) return i;
  return -1;
}

int32_t TCategory_List::Find_Pathmarker_Command(int32_t command) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (categories_[size_t(i)]->Pathmarkers->Command == command) return i;
  return -1;
}

int32_t TCategory_List::Find_Cross_Reference_Command(int32_t command) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (categories_[size_t(i)]->Cross_References->Command == command) return i;
  return -1;
}

// The first part of the path picks the category, list_kind one of its lists, and the remaining
// parts folders within it. A missing category or folder, or an unknown list_kind, gives null. The
// list returned still belongs to the tree.
TCategory_Entry_List* TCategory_List::Find_Path(const std::string& path, int32_t list_kind) const {
  const int32_t index = Find_Name(path);
  if (index < 0) return nullptr;
  const TCategory& category = *categories_[size_t(index)];
  TCategory_Entry_List* list = list_kind == LIST_BOOKSHELF           ? category.Bookshelf
                               : list_kind == LIST_CROSS_REFERENCES ? category.Cross_References
                               : list_kind == LIST_PATHMARKERS      ? category.Pathmarkers
                                                                    : nullptr;
  size_t at = path.find('\\');
  while (list && at != std::string::npos) {
    const size_t next = path.find('\\', at + 1);
    // For "A\BC\D" at is 1 and next is 4, so the length is 4 - 1 - 1 = 2 and the part is "BC". The
    // last part has no next and runs to the end.
    const std::string part = path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const int32_t folder = list->Find_Folder(part);
    list = folder < 0 ? nullptr : list->Get_Item(folder)->Sub_Entries;
    at = next;
  }
  return list;
}

void TCategory_List::Clear() {
  for (TCategory* category : categories_) delete category;
  categories_.clear();
}

TCategory_List& Category_List() {
  // Never destroyed: forgotten with the catalogue at the engine's unload, its entries name
  // catalogue indexes only and hold no engine objects.
  static TCategory_List* list = new TCategory_List;
  return *list;
}

std::string Category_List_Kind_Name(int32_t index) {
  static const char* const names[] = {"SRT_OPEN", "SRT_XREFERENCE", "SRT_PATHMARKER", "SRT_MAX"};
  return index >= 0 && index < 4 ? names[index] : "";
}

// Several numbers share a caption, so the number can't be recovered from the name. 11 has none and
// gives "", as does a number outside 0 to 18.
std::string Standard_Category_Name(int32_t number) {
  using namespace foundation;
  switch (number) {
    case 0: return Msg_BIBLES_942();
    case 1: return Msg_GENERAL_BOOKS_944();
    case 2: return Msg_COMMENTARIES_945();
    case 3:
    case 16: return Msg_WORD_STUDIES_953();
    case 4: return Msg_DICTIONARIES_AND_ENCYCLOPEDIAS_947();
    case 5:
    case 6:
    case 9:
    case 13: return Msg_GREEK_HEBREW_STUDY_TOOLS_948();
    case 7: return Msg_MAPS_949();
    case 8: return Msg_PHOTOS_950();
    case 10:
    case 12: return Msg_CROSS_REFERENCE_TOOLS_946();
    case 14: return Msg_SERMONS_951();
    case 15: return Msg_TOPICAL_BIBLES_952();
    case 17: return Msg_BIBLE_STUDIES_943();
    case 18: return Msg_TIMELINES_1145();
    default: return "";
  }
}

void Set_Category_Command_Supply(TCategory_Command_Supply* supply) { supply_ = supply; }

// A negative number from the supply means it is used up. Throwing here keeps -1 free to mean a
// list without a command.
int32_t Next_Category_Command() {
  const int32_t number = supply().Next();
  if (number < 0) throw std::runtime_error("No more category scripts available");
  return number;
}

void Mark_Template_Used(int32_t template_index) { supply().Mark_Template_Used(template_index); }

// Draws no commands and uses template 0, so it works without a supply. A work with several of
// these kinds goes on several shelves, and a second call would add the three categories again.
void Add_Stand_In_Categories() {
  struct Tshelf {
    const char* caption;
    uint8_t kind;
  } shelves[] = {{"BIBLES", foundation::DK_Bible},
                 {"DICTIONARIES AND ENCYCLOPEDIAS", foundation::DK_Encyclopedia},
                 {"GENERAL BOOKS", foundation::DK_Book}};
  TCategory_List& categories = Category_List();
  const TReference_Work_List& catalogue = Reference_Work_List();
  for (const Tshelf& s : shelves) {
    TCategory_Entry_List& shelf = *categories.Get_Item(categories.Add_Category(false, s.caption, s.kind))->Bookshelf;
    for (int32_t w = 0; w < catalogue.Count(); ++w)
      if (catalogue.Get_Item(w)->Has_Kind(s.kind)) shelf.Add_Entry(w, s.kind, 0, 0, "");
  }
}

}  // namespace app_core
