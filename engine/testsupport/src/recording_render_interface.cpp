// The recording render interface.
#include "testsupport/recording_render_interface.h"

#include <cstdio>
#include <cstring>

#include "engine_api/style_api.h"
#include "kvutil/intset.h"

namespace {

// The 64-bit parameter takes signed and unsigned 32-bit values unchanged: 0xFFFFFFFF as unsigned
// prints as 4294967295, not as -1.
std::string number(int64_t v) { return std::to_string(v); }

// Gives the members without braces, ready for line() to wrap. The work id is printed as signed, so
// 0xFFFFFFFF appears as -1.
std::string tag_members(const Ttag& tag) {
  return "\"type\":" + number(tag.type) + ",\"value\":" + number(tag.value) + ",\"offset\":" +
         number(tag.offset) + ",\"work\":" + number(static_cast<int32_t>(tag.reference_work_id));
}

}  // namespace

// The font name alone decides how bytes are read, and it must match exactly. Any other name, the
// empty one included, means Windows-1252, which the callers below use for names that are not
// rendered text.
std::string Trecording_render_interface::utf8_of(const std::string& font, const std::string& bytes) {
  charsets::Tcharset set = charsets::Tcharset::windows_1252;
  if (font == "VLDR Greek") set = charsets::Tcharset::vldr_greek;
  if (font == "VLDR Hebrew") set = charsets::Tcharset::vldr_hebrew;
  return charsets::to_utf8(set, bytes);
}

// Expects UTF-8 and returns a JSON string with its quotes. Bytes from 0x80 up pass through
// unchanged, so multi-byte characters stay whole.
std::string Trecording_render_interface::quoted(const std::string& utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    // Where char is signed, a byte such as 0xC3 would be negative and fall under the control
    // character test below without this cast.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Adds one JSON object per call, ended by a newline. The members go in as they are, so callers
// must pass finished JSON with text already quoted. Without members the comma is left out too,
// giving {"op":"add_break"}.
void Trecording_render_interface::line(const std::string& op, const std::string& members) {
  lines_ += "{\"op\":\"" + op + "\"" + (members.empty() ? "" : "," + members) + "}\n";
}

// The callbacks from here on turn each call into one line, in the order the renderer makes them,
// so a changed order shows up in the record as well as a changed value.
void Trecording_render_interface::add_alignment(Talignment a) { line("add_alignment", "\"alignment\":" + number(a)); }
void Trecording_render_interface::add_bitmap_index(int32_t index, uint32_t work) {
  line("add_bitmap_index", "\"index\":" + number(index) + ",\"work\":" + number(static_cast<int32_t>(work)));
}
void Trecording_render_interface::add_break() { line("add_break"); }
TUEC Trecording_render_interface::add_eol() {
  line("add_eol");
  // A zero code stands for success, so the renderer sees no error from the recording.
  return {0, 0};
}
void Trecording_render_interface::add_horizontal_line() { line("add_horizontal_line"); }
void Trecording_render_interface::add_hot_spot(const tagRECT* r, const Tuint_array_api_base* topics) {
  std::string members = "\"rect\":[" + number(r->left) + "," + number(r->top) + "," +
                        number(r->right) + "," + number(r->bottom) + "],\"topics\":[";
  auto* t = const_cast<Tuint_array_api_base*>(topics);
  // A null topic list is recorded as an empty array. The rectangle, in contrast, must not be null.
  for (uint32_t i = 0, n = t ? t->get_count() : 0; i < n; ++i)
    members += (i ? "," : "") + number(t->get_element(i));
  line("add_hot_spot", members + "]");
}
void Trecording_render_interface::add_hyphen() { line("add_hyphen"); }
TUEC Trecording_render_interface::add_tab() {
  line("add_tab");
  return {0, 0};
}
void Trecording_render_interface::add_tag(Ttag tag) { line("add_tag", tag_members(tag)); }
TUEC Trecording_render_interface::add_text(char* text, uint32_t length) {
  // The length decides where the text ends, not a NUL. The bytes are decoded by the font of the
  // latest set_style(), so the same bytes can give different text after a change of style.
  line("add_text", "\"text\":" + quoted(utf8_of(font_, std::string(text, length))));
  return {0, 0};
}
void Trecording_render_interface::begin_paragraph(const Tparagraph_style_api* s) {
  auto* style = const_cast<Tparagraph_style_api*>(s);
  // The tab set must be given back with api_destroy() once its tabs have been copied into the
  // line, which is why the list is built first.
  Ttab_set_api* tabs = style->get_tab_set();
  std::string tab_list;
  for (uint32_t i = 0; i < tabs->get_count(); ++i) {
    const Ttab t = tabs->get_tab(i);
    // One operand has to be a std::string, as two character pointers cannot be added. Tabs come
    // out as pairs of type and position, such as [0,720],[1,1440].
    tab_list += (i ? "," : "") + std::string("[") + number(t.type) + "," + number(t.position) + "]";
  }
  line("begin_paragraph",
       "\"name\":" + quoted(utf8_of("", style->get_name())) + ",\"alignment\":" +
           number(style->get_alignment()) + ",\"direction\":" + number(style->get_text_direction()) +
           ",\"indent\":" + number(style->get_indent()) + ",\"margins\":[" +
           number(style->get_margin_left()) + "," + number(style->get_margin_right()) + "," +
           number(style->get_margin_top()) + "," + number(style->get_margin_bottom()) +
           "],\"units\":" + number(style->get_margin_units()) + ",\"tabs\":[" + tab_list + "]");
  tabs->api_destroy();
}
void Trecording_render_interface::end_blink() { line("end_blink"); }
void Trecording_render_interface::end_block(bool flag) {
  // The flag is written as a JSON boolean, not as a number.
  line("end_block", std::string("\"flag\":") + (flag ? "true" : "false"));
}
void Trecording_render_interface::end_paragraph() { line("end_paragraph"); }
void Trecording_render_interface::end_strikethrough(int32_t v) { line("end_strikethrough", "\"value\":" + number(v)); }
int32_t Trecording_render_interface::get_version() {
  // The question is recorded together with its answer, so the record shows which version the
  // renderer was working to.
  line("get_version", "\"result\":" + number(version_));
  return version_;
}
void Trecording_render_interface::render_complete() { line("render_complete"); }
void Trecording_render_interface::set_alignment(Talignment a) { line("set_alignment", "\"alignment\":" + number(a)); }
// Colours are written as plain decimal numbers, so 0xFF appears as 255.
void Trecording_render_interface::set_background_color(uint32_t c) { line("set_background_color", "\"colour\":" + number(c)); }
void Trecording_render_interface::set_center_tag(Ttag tag) { line("set_center_tag", tag_members(tag)); }
void Trecording_render_interface::set_color(uint32_t c) { line("set_color", "\"colour\":" + number(c)); }
void Trecording_render_interface::set_direction(int32_t d) { line("set_direction", "\"direction\":" + number(d)); }
void Trecording_render_interface::set_scale(int32_t x, int32_t y) {
  line("set_scale", "\"x\":" + number(x) + ",\"y\":" + number(y));
}
void Trecording_render_interface::set_style(const Tcharacter_style_api* s) {
  // The font is kept because add_text() and add_chapter_heading() decode their bytes by it. It has
  // to be stored before the next text arrives, and it holds until the next set_style().
  font_ = s->font_name();
  line("set_style", "\"font\":" + quoted(utf8_of("", font_)) + ",\"size\":" + number(s->point_size()) +
                        ",\"bold\":" + number(s->bold()) + ",\"italic\":" + number(s->italic()) +
                        ",\"underline\":" + number(s->underline()) + ",\"strike\":" +
                        (s->strike() ? "true" : "false") + ",\"script\":" + number(s->script()) +
                        ",\"foreground\":" + number(s->foreground()) + ",\"background\":" +
                        number(s->background()) + ",\"flags\":" + number(s->flags()));
}
void Trecording_render_interface::start_blink() { line("start_blink"); }
void Trecording_render_interface::start_block(const Tnested_block_style* s) {
  // Width and height are each written as a pair of mode and value, since the value alone does not
  // tell how it is measured.
  line("start_block", "\"width\":[" + number(s->width.mode) + "," + number(s->width.value) +
                          "],\"height\":[" + number(s->height.mode) + "," + number(s->height.value) + "]");
}
void Trecording_render_interface::start_strikethrough(int32_t v) { line("start_strikethrough", "\"value\":" + number(v)); }
void Trecording_render_interface::add_embedding(Tembedding_id id, char* value) {
  // A null value is recorded as an empty string. The value is read as Windows-1252 whatever the
  // current font is.
  line("add_embedding", "\"id\":" + number(id) + ",\"value\":" + quoted(utf8_of("", value ? value : "")));
}
void Trecording_render_interface::add_page(int32_t page) { line("add_page", "\"page\":" + number(page)); }
void Trecording_render_interface::add_chapter_heading(char* text) {
  // Unlike an embedding value, the heading is decoded by the current font. It must end with a NUL,
  // as no length comes with it.
  line("add_chapter_heading", "\"text\":" + quoted(utf8_of(font_, text ? text : "")));
}
