#include "display_listing.h"

#include <string>

#include "app_display/display.h"
#include "app_display/text_model_listings.h"
#include "debug_helpers.h"
#include "debug_window.h"

namespace lmeddis {

namespace {

// One item per paragraph of the display, each opening the paragraph's listing.
class TParagraph_List_Debug_Iterator : public display::TField_Listing {
 public:
  explicit TParagraph_List_Debug_Iterator(display::TDisplay& display) : display_(display) {}

 protected:
  std::vector<TField> Fields() override {
    std::vector<TField> fields;
    for (int32_t i = 0; i < display_.Paragraph_Count(); ++i) {
      display::TParagraph* paragraph = display_.Paragraph(i);
      fields.push_back({"Paragraph " + std::to_string(i),
                        [paragraph] { return new display::TParagraph_Debug_Iterator(*paragraph); }});
    }
    return fields;
  }

 private:
  display::TDisplay& display_;
};

}  // namespace

std::vector<display::TField_Listing::TField> TDisplay_Debug_Iterator::Fields() {
  display::TDisplay& d = display_;
  std::vector<TField> fields;
  fields.push_back({"_Alignment = " + Alignment_Name(int32_t(d.Alignment())), {}});
  if (display::TObject_Manager* manager = d.Object_Manager())
    fields.push_back({"Object_Manager", [manager] { return new display::TObject_Manager_Debug_Iterator(*manager); }});
  fields.push_back({"Paragraphs = " + std::to_string(d.Paragraph_Count()),
                    [&d] { return new TParagraph_List_Debug_Iterator(d); }});
  return fields;
}

void Show_Display_Internals(display::TDisplay& display) { Show_Debug_Window(new TDisplay_Debug_Iterator(display)); }

void Show_Paragraph_Internals(display::TParagraph& paragraph) {
  Show_Debug_Window(new display::TParagraph_Debug_Iterator(paragraph));
}

}  // namespace lmeddis
