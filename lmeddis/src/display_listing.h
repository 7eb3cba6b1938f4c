#pragma once
// The debug listing of a display, the root that the debug window shows for a display's
// internals: its alignment ("_Alignment = " and the debug name), its object manager, its
// paragraph count and one item per paragraph that opens the paragraph's listing.
#include <vector>

#include "app_display/debug_iterator.h"

namespace display {
class TDisplay;
class TParagraph;
}  // namespace display

namespace lmeddis {

class TDisplay_Debug_Iterator : public display::TField_Listing {
 public:
  explicit TDisplay_Debug_Iterator(display::TDisplay& display) : TField_Listing("TDisplay"), display_(display) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  display::TDisplay& display_;
};

// The internals windows of a display and of a paragraph (each over a new listing).
void Show_Display_Internals(display::TDisplay& display);
void Show_Paragraph_Internals(display::TParagraph& paragraph);

}  // namespace lmeddis
