/*
 * Fills combo boxes, list widgets and name vectors from the Bible book range, the reference work
 * catalogue, the category shelves and the current work's name tables. The work and category
 * fillers append items and then look for the wanted work by its displayed text, because no work
 * number is stored with an item. The search text therefore has to be built the same way as the
 * item text.
 */
#include "app_core/selection_lists.h"

#include <QComboBox>
#include <QListWidget>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/categories.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/style_types.h"
#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {

// The bounds are tested here so that callers can pass a number such as -1 and just test the result
// for null.
TReference_Work_Info* Entry_Of(int32_t work) {
  if (work < 0 || work >= Reference_Work_List().Count()) return nullptr;
  return Reference_Work_List().Get_Item(work);
}

// Kind 0 lets through the works of all kinds that are not excluded. Hidden works are not filtered
// out here, unlike in Add_Category_Works.
bool Listed(int32_t work, uint8_t kind) {
  const TReference_Work_Info* entry = Entry_Of(work);
  return entry != nullptr && !entry->Excluded() && (kind == 0 || entry->Has_Kind(kind));
}

// The text of a work's item in a work list.
std::string Work_Item_Text(int32_t work, bool full_names, bool two_columns) {
  const std::string short_name = Reference_Work_Short_Name(work), full_name = Reference_Work_Name(work);
  if (two_columns) return full_names ? full_name + "\t" + short_name : short_name + "\t" + full_name;
  return full_names ? full_name : short_name;
}

// Keeps the box's items from being painted one by one while it is filled, also after an error.
class Tupdates_held {
 public:
  // The former state is kept rather than assumed to be on, so a box whose updates were already off
  // stays off after the fill.
  explicit Tupdates_held(QWidget& widget) : widget_(widget), were_enabled_(widget.updatesEnabled()) {
    widget_.setUpdatesEnabled(false);
  }
  ~Tupdates_held() { widget_.setUpdatesEnabled(were_enabled_); }
  Tupdates_held(const Tupdates_held&) = delete;
  Tupdates_held& operator=(const Tupdates_held&) = delete;

 private:
  QWidget& widget_;
  bool were_enabled_;
};

// Walks the category tree depth first: an entry with sub-entries is only a branch, and its own
// work number is not used. Kinds 0 and 6 both switch the kind filter off here, while Listed does
// so for 0 alone.
void Add_Category_Works(const TCategory_Entry_List& list, QComboBox& box, bool include_hidden, uint8_t kind) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TCategory_Entry* entry = list.Get_Item(i);
    if (entry->Sub_Entries != nullptr) {
      Add_Category_Works(*entry->Sub_Entries, box, include_hidden, kind);
      continue;
    }
    const TReference_Work_Info* work = Entry_Of(entry->Work);
    if (work == nullptr || work->Excluded() || (work->Hidden() && !include_hidden)) continue;
    if (kind != 0 && kind != 6 && !work->Has_Kind(kind)) continue;
    const QString name = platform::ui::toolkit_text(Reference_Work_Name(entry->Work));
    // A work may stand under several branches, so its name is added just once; two works with the
    // same name also share one item.
    if (box.findText(name, Qt::MatchExactly) < 0) box.addItem(name);
  }
}

// Appends to names and leaves earlier entries in place; without a valid current work nothing is
// added.
void Fill_Type_Names(uint32_t section, std::vector<std::string>& names, std::string (*display)(const std::string&)) {
  const TReference_Work_Info* entry = Entry_Of(Global_Reference_Work_Id());
  if (entry == nullptr) return;
  for (const std::string& name : entry->Name_Table(section)) names.push_back(display(name));
}

}  // namespace

void Fill_Book_Combo_Box(int32_t style, QComboBox& box, int32_t first, int32_t last) {
  Tupdates_held held(box);
  box.clear();
  for (int32_t book = first; book <= last && book >= first; ++book) box.addItem(platform::ui::toolkit_text(Bible_Book_Name(uint32_t(book), style)));
}

void Fill_All_Books_Combo_Box(int32_t style, QComboBox& box) {
  Fill_Book_Combo_Box(style, box, int32_t(Bible_Info().First_Bible_Book()), int32_t(Bible_Info().Last_Bible_Book()));
}

// Items are appended without clearing the box, so a caller that refills it has to clear it first.
void Fill_Work_List_Control(uint8_t kind, QComboBox& box, bool full_names, int32_t selected) {
  for (int32_t work = 0; work < Reference_Work_List().Count(); ++work)
    if (Listed(work, kind)) box.addItem(platform::ui::toolkit_text(Work_Item_Text(work, full_names, false)));
  if (selected == -1) {
    // Qt makes the first item current when items go into an empty box, so having no selection must
    // be set explicitly.
    box.setCurrentIndex(-1);
    return;
  }
  const int32_t at = box.findText(platform::ui::toolkit_text(Work_Item_Text(selected, full_names, false)), Qt::MatchExactly);
  if (at >= 0) box.setCurrentIndex(at);
}

void Fill_Work_List_Control(uint8_t kind, QListWidget& list, bool full_names, int32_t selected, bool two_columns) {
  for (int32_t work = 0; work < Reference_Work_List().Count(); ++work)
    if (Listed(work, kind)) list.addItem(platform::ui::toolkit_text(Work_Item_Text(work, full_names, two_columns)));
  if (selected == -1) {
    list.setCurrentRow(-1);
    return;
  }
  // The match covers the whole item text, including the tab between two columns. If nothing
  // matches, the current row stays as it is.
  const QList<QListWidgetItem*> found = list.findItems(platform::ui::toolkit_text(Work_Item_Text(selected, full_names, two_columns)), Qt::MatchExactly);
  if (!found.isEmpty()) list.setCurrentItem(found.front());
}

// The selection falls back in steps: the selected work if its name is in the box, else the first
// work Next_Work_In_Category gives, else whatever the box already shows. A category without a
// shelf leaves the box untouched.
void Fill_Category_Combo_Box(int32_t category, QComboBox& box, bool include_hidden, uint8_t kind, int32_t selected) {
  TCategory_List& categories = Category_List();
  if (category < 0 || category >= categories.Count()) return;
  const TCategory* entry = categories.Get_Item(category);
  if (entry == nullptr || entry->Bookshelf == nullptr) return;
  Add_Category_Works(*entry->Bookshelf, box, include_hidden, kind);
  if (box.count() == 0) return;
  if (const TReference_Work_Info* work = Entry_Of(selected)) {
    const int32_t at = box.findText(platform::ui::toolkit_text(work->Work_Name()), Qt::MatchExactly);
    if (at >= 0) {
      box.setCurrentIndex(at);
      return;
    }
  }
  const int32_t first = Next_Work_In_Category(category, -1);
  if (first < 0) return;
  const int32_t at = box.findText(platform::ui::toolkit_text(Reference_Work_Name(first)), Qt::MatchExactly);
  if (at >= 0) box.setCurrentIndex(at);
}

void Fill_Text_Type_Names(std::vector<std::string>& names) {
  Fill_Type_Names(SECTION_TEXT_TYPE_NAMES, names, Text_Type_Display_Name);
}

void Fill_Paragraph_Type_Names(std::vector<std::string>& names) {
  Fill_Type_Names(SECTION_PARAGRAPH_TYPE_NAMES, names, Paragraph_Type_Display_Name);
}

}  // namespace app_core
