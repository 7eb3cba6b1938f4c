#pragma once
// Look-ups of catalogue entries by name, and the short names of the installed source-language
// works. Names compare ignoring letter case; scans go from index 0 up and the first match wins.
// Works are named by catalogue index (-1 none); only the routines that say so check an index.
// Also the steps from one work to the next or previous in a category, and the two changes of a
// work's state: shown again, or removed once no other work relies on it.
#include <cstdint>
#include <string>
#include <vector>

namespace app_core {

int32_t Reference_Work_Count();
// The work's full name; "" for an index outside the catalogue.
std::string Reference_Work_Name(int32_t work);
std::string Reference_Work_Short_Name(int32_t work);
// Whether the work offers the data kind; false for a negative index.
bool Work_Has_Data_Kind(int32_t work, uint8_t kind);
// The category (of Category_List) named by the work's first category keyword; -1 for a negative
// index or when no category has that caption.
int32_t Category_Of_Work(int32_t work);

// The first entry whose short name equals the text; -1 when none.
int32_t Find_Reference_Work_By_Short_Name(const std::string& text);
// The first entry whose full name equals the text; else Find_Reference_Work_By_Short_Name.
int32_t Find_Reference_Work(const std::string& text);
// A work the program names by a fixed name: the catalogue entry of that full or short name when
// one is installed; otherwise the installed work that stands for it beside the KJV:
//   "Strong's"                                  the first Strong's lexicon tied to the KJV
//   "BHS (Strong's)", "TR (Strong's)",
//   "Englishman's Concordance"                  the KJV's own Strong's-number work
//   "BHS (Mapping)", "UBS (Mapping)"            the KJV's word mapping
// A work tied to the KJV names it among its related works or bears a short name that begins
// with the KJV's. Works removed from the catalogue answer to no name. -1 when neither is installed
// (nor the KJV itself, for a stand-in).
int32_t Find_Fixed_Work(const std::string& name);
// "NA27 (Interlinear)", else "UBS (Mapping)", of the first one installed that offers the
// interlinear kind; "" when none.
std::string Greek_Interlinear_Name();
// "NA27 (Strong's)", else "UBS (Strong's)", when installed; "".
std::string Greek_Strongs_Interlinear_Name();
// "NA27 (Transliterated)", else "UBS (Transliterated)", when installed; "".
std::string Greek_Transliterated_Name();
// "BHS (Mapping)" whenever installed, else "BHS (Interlinear)" when it offers the interlinear
// kind; "".
std::string Hebrew_Interlinear_Name();
// The position of the text in the work's topic-name table; -1 when the table or the text is
// missing.
int32_t Find_In_Work_String_Table(int32_t work, const std::string& text);
// The same in the work's dictionary-entry table.
int32_t Find_Dictionary_Entry(int32_t work, const std::string& text);
// The work's short rights notice.
std::string Reference_Work_Notice(int32_t work);
// The work's start-up text; "" when it has none.
std::string Reference_Work_Startup_Text(int32_t work);

// Stepping through a category's bookshelf (category index of Category_List). A work entry is
// usable when its work is not hidden and offers the entry's data kind; a folder stands for its
// own first usable work. Both wrap round the end of the list and never stop on a second listing
// of the given work; -1 when the category has no usable work.
// Next: work -1 gives the first usable work; category -1 gives -1.
int32_t Next_Work_In_Category(int32_t category, int32_t work);
// Previous: work -1 gives the last usable work.
int32_t Previous_Work_In_Category(int32_t category, int32_t work);

// Shows a hidden work again (nothing for a removed one): its Hidden option cleared, the change
// announced and its menu items shown (through the work-change notices).
void Show_Reference_Work(int32_t work);
// Hides a work: its Hidden option set (and stored), then the change announced. The two lists of
// the callers that hide and delete works in one pass are not read.
void Hide_Reference_Work(int32_t work, const std::vector<int32_t>* hidden = nullptr,
                         const std::vector<int32_t>* deleted = nullptr);
// Removes a work from the catalogue's listed works. When another listed work (not in either keep
// list) relies on it, an error box says so and nothing changes. Otherwise, when ask is set, a
// Yes/No question comes first, whose closing counts as No. Answers 1 when the work was removed,
// 7 (RESULT_NO) otherwise.
// The first other listed work, not in either keep list, that relies on the work; -1 when none.
int32_t Relying_Work(int32_t work, const std::vector<int32_t>* keep1 = nullptr,
                     const std::vector<int32_t>* keep2 = nullptr);
int32_t Remove_Reference_Work(int32_t work, bool ask, const std::vector<int32_t>* keep1 = nullptr,
                              const std::vector<int32_t>* keep2 = nullptr);

}  // namespace app_core
