#pragma once
// The categories into which the program groups its reference works (Bibles, commentaries,
// dictionaries, ...). Each category has three ordered entry lists that feed its three menus and
// tool buttons: the bookshelf (opening a work), the cross references and the Pathmarkers. An
// entry names a catalogue index with a data kind and the window template that opens it, or it is
// a folder holding a nested entry list. Lists own their entries, folders their sub-lists and
// categories their three lists.
//
// Captions are compared after every "&" and every "..." is removed and both are upper-cased.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app_core {

class TCategory_Entry_List;
class TProgram_Speed_Button;

class TCategory_Entry {
 public:
  TCategory_Entry();
  ~TCategory_Entry();
  TCategory_Entry(const TCategory_Entry&) = delete;
  TCategory_Entry& operator=(const TCategory_Entry&) = delete;

  // Catalogue index of the work; negative for an entry without a work (a folder).
  int32_t Work = -1;
  // The entry's data kind; 0 means any kind.
  uint8_t Kind = 0;
  // The window template the entry opens; 0 none.
  int32_t Template = 0;
  // Menu text; may hold "&" accelerators and a trailing "...".
  std::string Caption;
  // Present for a folder; owned.
  TCategory_Entry_List* Sub_Entries = nullptr;
  // The serial number at creation.
  int32_t Serial;
};

class TCategory_Entry_List {
 public:
  // With take_command the list takes the next category command number (Next_Category_Command);
  // otherwise its Command is -1.
  explicit TCategory_Entry_List(bool take_command);
  ~TCategory_Entry_List();
  TCategory_Entry_List(const TCategory_Entry_List&) = delete;
  TCategory_Entry_List& operator=(const TCategory_Entry_List&) = delete;

  int32_t Count() const { return int32_t(entries_.size()); }
  // The entry at the index; an index outside the list raises foundation::EList_Error.
  TCategory_Entry* Get_Item(int32_t index) const;
  // Appends the entry (the list owns it); its index. An entry with a template marks that
  // template as used by a category (Mark_Template_Used).
  int32_t Add(TCategory_Entry* entry);
  // Inserts the entry at the index (0 .. Count; the list owns it); an entry with a template marks
  // it as used, as Add does.
  void Insert(int32_t index, TCategory_Entry* entry);
  // Takes the entry at the index out of the list without freeing it; the caller owns it.
  TCategory_Entry* Extract(int32_t index);
  // Appends a folder with a new empty sub-list without command number; the sub-list.
  TCategory_Entry_List* Add_Folder(const std::string& caption);
  // Appends a new work entry; its index. The fourth argument is not used.
  int32_t Add_Entry(int32_t work, uint8_t kind, int32_t template_index, int32_t unused, const std::string& caption);
  // The index of the first entry that is a work entry of the work with a compatible kind (any
  // kind when kind is 0), or a folder whose sub-list holds one, searched the same way; -1 none.
  int32_t Index_Of_Work(int32_t work, uint8_t kind) const;
  // The first entry, work or folder, whose caption equals the text (as captions compare); -1.
  int32_t Find_Caption(const std::string& text) const;
  // The same among folder entries only.
  int32_t Find_Folder(const std::string& text) const;
  // The next entry after start whose template equals the one given, searching to the end and
  // then from the beginning up to (not including) start; -1 when none.
  int32_t Find_Template_From(int32_t start, int32_t template_index) const;
  // Frees every entry and empties the list.
  void Clear();

  // Every entry in order, folders' sub-lists included, with a function that may change it (the
  // catalogue moves work indexes with it).
  void For_Each_Entry(const std::function<void(TCategory_Entry&)>& visit);

  int32_t Command;

 private:
  std::vector<TCategory_Entry*> entries_;
};

class TCategory {
 public:
  // The bookshelf, Pathmarker and cross-reference lists, in that order, each taking a command
  // number when take_commands is set; one further number is then taken and not kept.
  explicit TCategory(bool take_commands);
  ~TCategory();
  TCategory(const TCategory&) = delete;
  TCategory& operator=(const TCategory&) = delete;

  TCategory_Entry_List* Cross_References = nullptr;
  TCategory_Entry_List* Pathmarkers = nullptr;
  TCategory_Entry_List* Bookshelf = nullptr;
  std::string Caption;
  uint8_t Kind = 0;
  // The prefix of the category's hint names ("Category\Bibles\"), its menus' help base, and
  // whether a spacer follows its open button; set by the tool builders.
  std::string Category_Hint_Path;
  int32_t Menu_Help = 0;
  uint8_t Spacing = 0;
  // The help contexts the category was made with for its open tool (help base, dropdown help).
  int32_t Enabled_Help = 0, Disabled_Help = 0;
  // The shortcuts of the open, Pathmark and cross-reference tools (key 0: none; shift bit 0
  // Shift, bit 1 Alt, bit 2 Ctrl).
  uint16_t Open_Key = 0, Pathmark_Key = 0, Cross_Reference_Key = 0;
  uint8_t Open_Shift = 0, Pathmark_Shift = 0, Cross_Reference_Shift = 0;
  // The category's tool buttons, nullptr when it has none (they belong to the main window).
  TProgram_Speed_Button* Open_Button = nullptr;
  TProgram_Speed_Button* Cross_Reference_Button = nullptr;
  TProgram_Speed_Button* Pathmark_Button = nullptr;
};

// The list kinds of TCategory_List::Find_Path.
enum : int32_t { LIST_BOOKSHELF = 1, LIST_CROSS_REFERENCES = 2, LIST_PATHMARKERS = 3 };

class TCategory_List {
 public:
  TCategory_List() = default;
  ~TCategory_List();
  TCategory_List(const TCategory_List&) = delete;
  TCategory_List& operator=(const TCategory_List&) = delete;

  int32_t Count() const { return int32_t(categories_.size()); }
  // The category at the index; outside the list raises foundation::EList_Error.
  TCategory* Get_Item(int32_t index) const;
  int32_t Add(TCategory* category);
  int32_t Add_Category(bool take_commands, const std::string& caption, uint8_t kind);
  void Insert(int32_t index, TCategory* category);
  // Takes the category at the index out of the list without freeing it; the caller owns it.
  TCategory* Extract(int32_t index);
  // Clears this list, then copies every category of the other (caption, kind, the bookshelf
  // list's command number and its entries in order); cross references and Pathmarkers are not
  // copied, and folders of the other's bookshelf come over as their entries' values only.
  void Copy_From(const TCategory_List& other);
  // The first category whose caption equals the part of the name before its first "\" (as
  // captions compare); -1 when none.
  int32_t Find_Name(const std::string& name) const;
  // The first category whose kind is compatible with the kind; when none, in the tabbed interface
  // a treasury falls back to the Bible category; else -1.
  int32_t Find_Kind(uint8_t kind) const;
  int32_t Find_Bookshelf_Command(int32_t command) const;
  int32_t Find_Pathmarker_Command(int32_t command) const;
  int32_t Find_Cross_Reference_Command(int32_t command) const;
  // The entry list of a path "Category\Folder\Folder" of the list kind 1 .. 3; nullptr when the
  // category, the kind or a folder is not found, or a folder has no sub-list.
  TCategory_Entry_List* Find_Path(const std::string& path, int32_t list_kind) const;
  void Clear();

 private:
  std::vector<TCategory*> categories_;
};

// The program's category list.
TCategory_List& Category_List();
// Until the bookshelf is loaded from the installation: adds one category per kind — "BIBLES",
// "DICTIONARIES AND ENCYCLOPEDIAS" and "GENERAL BOOKS" — whose bookshelf holds every catalogued
// work of that kind.
void Add_Stand_In_Categories();

// The list-kind names "SRT_OPEN", "SRT_XREFERENCE", "SRT_PATHMARKER", "SRT_MAX" (0 .. 3; the list
// kind of Find_Path is the index + 1).
std::string Category_List_Kind_Name(int32_t index);

// The caption of a standard category number (0 "BIBLES", 1 "GENERAL BOOKS", ...); "" for numbers
// without one.
std::string Standard_Category_Name(int32_t number);

// The category command numbers, which the script layer hands out: set the supply at start
// (nullptr takes it back). Next_Category_Command raises std::runtime_error ("No more category
// scripts available") when the supply is spent or none is set.
class TCategory_Command_Supply {
 public:
  virtual ~TCategory_Command_Supply() = default;
  // The next number; -1 when none is left.
  virtual int32_t Next() = 0;
  // Marks the window template as used by a category.
  virtual void Mark_Template_Used(int32_t template_index) = 0;
};
void Set_Category_Command_Supply(TCategory_Command_Supply* supply);
int32_t Next_Category_Command();
// Raises like Next_Category_Command without a supply.
void Mark_Template_Used(int32_t template_index);

}  // namespace app_core
