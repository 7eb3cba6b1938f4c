#pragma once
// A reference work's start-up records: how it wants to be offered to the user (under which
// category and group, with which menu text, bitmap and hints, in which kind of window, and
// whether from the bookshelf, a cross-reference tool or a Pathmark button). TStartup_Interface
// reads them from the work's install information (when its general flag is set) or from its
// older start-up text, turns them into one record shape, and files the work's category keyword
// under a canonical category and caption.
//
// The older start-up text is a delimited string (its first character is the delimiter) whose
// items are records, each itself a delimited string with the fields: 0 placement word
// ("BOOKSHELF", "CROSSREFERENCE", "PATHMARKER"), 1 menu text, 2 category keyword, 3 bitmap name,
// 4 enabled hint, 5 disabled hint, 6 bitmap count (decimal). A record that is malformed (a
// missing field, a count that is no number) is skipped with a line in the program's log.
#include <cstdint>
#include <string>
#include <vector>

namespace app_core {

class TReference_Work_Info;

struct TStartup_Record {
  std::string Bitmap_Name;
  int32_t Bitmap_Count = 0;
  // Caption of the category the work is filed under.
  std::string Category;
  // The window template that opens the work; 0 none (the record is then not offered).
  int32_t Script_Class = 0;
  std::string Disabled_Hint;
  std::string Enabled_Hint;
  // Sub-category path under the category ("\"-separated), or the work's group name.
  std::string Group;
  std::string Menu_Text;
  // 0 bookshelf, 1 cross reference, 2 Pathmarker.
  uint8_t Placement = 0;
  // 1 .. 15, the window kind (script_classes.h); 0 for records of the start-up text.
  uint8_t Window_Type = 0;

  void Clear() { *this = TStartup_Record(); }
};

// Rewrites a category keyword and gives its caption ("TREASURY" becomes "CROSS-REFERENCE
// TOOLS" with the caption "Cross-reference Tools", ...); the caption is left as it was when no
// row applies.
void Canonical_Category(std::string& keyword, std::string& caption);
// The category of a window type: 1 "BIBLES", 2 "GENERAL BOOKS", 3 "COMMENTARIES", ...; "" for
// the others.
std::string Default_Category(int32_t window_type);

// Splits a delimited string (its first character is the delimiter) into its items; none for an
// empty text.
std::vector<std::string> Delimited_Items(const std::string& text);

class TStartup_Interface {
 public:
  // For the catalogue entry of the engine index (it stays the catalogue's).
  TStartup_Interface(int32_t engine_index, TReference_Work_Info* entry);

  // Whether the records come from the install information (the work's general flag).
  bool Uses_Install_Information() const;
  // The number of records: the install information's count, or the number of items of the
  // start-up text.
  int32_t Record_Count() const;
  // Record `number`, regrouped for the tabbed interface unless the classic one is in use.
  void Get_Record(int32_t number, TStartup_Record& record);
  // The two readers; each leaves the record empty (script class 0) when it cannot fill it.
  void Read_Install_Record(uint32_t key, TStartup_Record& record);
  void Parse_Legacy_Record(const std::string& text, TStartup_Record& record);

 private:
  int32_t engine_index_;
  TReference_Work_Info* entry_;
};

}  // namespace app_core
