#pragma once
// The editor's debug listing: one line per field, sorted by text, each the field's name, " = "
// and its value (booleans "True" or "False"); two equal lines raise "Duplicate text in sorted
// Outline iterator: " and the text.
#include "app_display/debug_iterator.h"

namespace display {

class TEditor;

class TEditor_Debug_Iterator : public TField_Listing {
 public:
  explicit TEditor_Debug_Iterator(TEditor& editor) : editor_(editor) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  TEditor& editor_;
};

}  // namespace display
