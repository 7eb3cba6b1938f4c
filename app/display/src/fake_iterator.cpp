/*
 * Sends the plain string in text_ to a render interface, in the paragraph style "Normal" and the
 * text style "Note", turning tabs and carriage returns into calls of their own. There is no keyed
 * data behind it, so asking for a data size throws.
 */
#include "app_display/fake_iterator.h"

#include "app_core/paragraph_styles.h"
#include "app_core/program_globals.h"
#include "app_core/render_styles.h"
#include "app_display/render_interface.h"

namespace display {

TFake_Iterator::TFake_Iterator(void*, int32_t data_kind) : TText_Section_Iterator(-1, uint8_t(data_kind & 0xFF)) {}

void TFake_Iterator::_Set_Key_Range(Tkey_range range) {
  range_ = Titerator_range(Make_Position(0, range.first), Make_Position(0, range.last));
}

int32_t TFake_Iterator::Data_Size() { throw EIterator("TFake_Iterator.Data_Size() shouldn't be called"); }

namespace {

void send_text(TRender_Interface& ri, std::string& collected) {
  ri.add_text(collected.data(), uint32_t(collected.size()));
  ri.add_eol();
  collected.clear();
}

}  // namespace

bool TFake_Iterator::Render(TRender_Interface* ri) {
  if (Restart_Pending()) return false;
  if (text_.empty()) return true;
  // The paragraph style "Normal" of the work of default styles: its margins, indent, alignment
  // and tabs.
  app_core::Apply_Paragraph_Style(app_core::Global_Reference_Work_Id(), *ri, "Normal");
  app_core::Apply_Text_Style(*ri, "Note", true);
  ri->set_color(255);
  std::string collected;
  // The text "a\tb\rc" becomes: text a, tab, text b, end of line, text c, end of line. The last
  // line is sent after the loop because no carriage return closes it.
  for (const char c : text_) {
    if (c == '\t') {
      // What was collected before the tab comes first.
      if (!collected.empty()) ri->add_text(collected.data(), uint32_t(collected.size()));
      collected.clear();
      ri->add_tab();
    }
    else if (c == '\r') send_text(*ri, collected);
    else collected += c;
  }
  send_text(*ri, collected);
  return true;
}

}  // namespace display
