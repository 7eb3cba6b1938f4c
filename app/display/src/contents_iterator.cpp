/*
 * Lists the dictionary entries of one reference work by index. The constructor copies the names
 * into a string table, which answers later calls; without a table the names are fetched from the
 * work anew.
 */
#include "app_display/contents_iterator.h"

#include <vector>

#include "app_core/bible_references.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"

namespace display {

namespace {

std::vector<std::string> contents_of(int32_t work) {
  return app_core::Reference_Work_List().Get_Item(work)->Dictionary_Entries();
}

}  // namespace

TContents_Iterator::TContents_Iterator(int32_t work) : reference_work_(work) {
  auto* table = new TString_Table;
  for (const std::string& name : contents_of(work)) table->Add(name);
  Set_Table(table);
}

int32_t TContents_Iterator::Name_Count() const {
  return Table() ? Count() : int32_t(contents_of(reference_work_).size());
}

std::string TContents_Iterator::Name(int32_t index) const {
  if (index < 0) return std::string();
  // An index outside the list gives an empty name instead of an error, here and in the fallback
  // below.
  if (Table()) return index < Count() ? Get(index) : std::string();
  const std::vector<std::string> names = contents_of(reference_work_);
  return size_t(index) < names.size() ? names[size_t(index)] : std::string();
}

int32_t TContents_Iterator::Index_Of(const std::string& text) const {
  bool second_table = false;
  const int32_t index = app_core::Key_Index_Of_Text(reference_work_, text, second_table);
  // Every negative result becomes -1, so callers have one value for "not found".
  return index < 0 ? -1 : index;
}

}  // namespace display
