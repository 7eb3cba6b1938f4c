#pragma once
// The entry names of a reference work as a string array, for the dictionary pane's list: the
// array holds the work's contents table (its entry names) from its creation; when the table it
// holds is taken away, each string is asked of the work again.
#include <cstdint>
#include <string>

#include "app_display/string_table.h"

namespace display {

class TContents_Iterator : public TString_Array_Interface {
 public:
  explicit TContents_Iterator(int32_t work);

  int32_t Reference_Work() const { return reference_work_; }
  // The number of names and name i ("" outside them).
  int32_t Name_Count() const;
  std::string Name(int32_t index) const;
  // The index of a key text in the work's key table; -1 when absent.
  int32_t Index_Of(const std::string& text) const;

 private:
  int32_t reference_work_;
};

}  // namespace display
