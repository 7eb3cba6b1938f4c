// The renderer's controls: layout (tabs, line ends, rules, table cells, chapter headings), scripts
// and directions, hidden text, popup lists, hypertext, search marks, merged data and map hot spots.
// Each control code has one handler; a handler consumes what it reads.
#include <memory>
#include <string>

#include "engine_kvcomp/compiled_text.h"
#include "engine_api/style_api.h"
#include "engine_refs/bible_info.h"
#include "engine_render/renderer.h"

namespace {

using Thandler = void (*)(Trenderer&);

// A marker that the source form names: the stream's call in normal mode, the directive in view
// source; then the code is consumed.
template <void (Trender_stream::*marker)(), const char* directive>
void simple_marker(Trenderer& r) {
  if (r.view_source)
    r.render_source(directive, "", false);
  else
    (r._stream.*marker)();
  r.advance();
}

constexpr char TAB[] = "TAB";
constexpr char NL[] = "NL";
constexpr char NEW_ROW_DIRECTIVE[] = "NEW_ROW";
constexpr char HORIZONTAL_LINE[] = "HORIZONTAL_LINE";

void skip(Trenderer& r) { r.advance(); }

// Controls 4 to 7 are items of the text that the renderer does not show; view source writes
// their directives (a phrase with its index and count), so the source compiles back to them.
template <const char* directive, int parameters = 0>
void text_item(Trenderer& r) {
  r.advance();
  if (!r.view_source) return;
  std::string numbers;
  for (int i = 0; i < parameters; ++i)
    numbers += (i ? "," : "") + std::to_string(r.read_parameter());
  r.render_source(directive, numbers, false);
}

constexpr char ADDITIONAL[] = "ADDITIONAL";
constexpr char GENERAL[] = "GENERAL";
constexpr char PHRASE[] = "PHRASE";
constexpr char MARK[] = "MARK";

void rectangle(Trenderer& r) {
  r.advance();
  tagRECT rect{};
  rect.left = int32_t(r.read_parameter());
  rect.top = int32_t(r.read_parameter());
  rect.right = int32_t(r.read_parameter());
  rect.bottom = int32_t(r.read_parameter());
  std::unique_ptr<Tnumeric_array_base, void (*)(Tnumeric_array_base*)> topics(
      _create_uintarray(0, 16), [](Tnumeric_array_base* a) {
        if (a) a->DestroySelf();
      });
  while (r.valid_position() && !(r.range() == CONTROL && r.index() == CONTROL_RECTANGLE)) {
    if (r.range() == TOPIC && topics) topics->append(r.index());
    r.advance();
  }
  if (topics && topics->count() > 0) r._stream.add_hot_spot(&rect, topics.get());
}

void scale(Trenderer& r) {
  r.advance();
  const uint32_t x = r.read_parameter();
  const uint32_t y = r.read_parameter();
  r._stream.set_scale(x, y);
}

void characters(Trenderer& r) {
  r.advance();
  if (r.view_source) r._stream.add_text("<CHAR: ");
  while (r.valid_position()) {
    if (r.range() == PREFIX) {
      r._stream.add_prefix(char(r.index()));
      r.advance();
      continue;
    }
    if (r.range() == SUFFIX) r._stream.add_suffix(char(r.index()));
    break;
  }
  // The closing code (or whatever stood in its place) is consumed.
  r.advance();
  if (r.view_source) r._stream.add_word(">");
  r.render_embedding(ET_CHAR, "");
}

void search_flag(Trenderer& r) {
  r.advance();
  r.add_tag(TAG_SEARCH_ITEM, r.read_parameter());
}

void search_flag_end(Trenderer& r) {
  r.advance();
  r.read_parameter();
}

// Chapter headings are put into the codes by the engine, not written in source: view source shows
// the heading as a remark, which the compiler reads and drops.
void chapter(Trenderer& r) {
  r.advance();
  if (r.view_source) {
    r.render_source("REM", BibleInfo.chapter_as_string(0, r.read_parameter()), false);
    return;
  }
  Trender_stream& s = r._stream;
  s.add_eol();
  s.set_alignment(ALIGN_Center);
  s.set_direction(Left_To_Right);
  std::string heading = BibleInfo.chapter_as_string(0, r.read_parameter());
  s.add_chapter_heading(heading.data());
  Ttext_direction direction = Left_To_Right;
  r.paragraph_type.get_direction(&direction);
  if (direction != Left_To_Right)
    s.set_direction(direction);
  else
    s.add_eol();
  s.add_eol();
  Talignment alignment = ALIGN_Default;
  r.paragraph_type.get_alignment(&alignment);
  s.set_alignment(alignment);
}

void merge_start(Trenderer& r) {
  r._in_merged_data = true;
  r.advance();
}

void merge_stop(Trenderer& r) {
  r.advance();
  r._in_merged_data = false;
}

template <Ttag_type type>
void tagged_parameter(Trenderer& r) {
  r.advance();
  r.add_tag(type, r.read_parameter());
}

void begin_popup_list(Trenderer& r) {
  if (r._popup_mode) {
    r.advance();
    return;
  }
  r.add_tag(TAG_POPUP, r._merged_offset);
  r.advance_past_control(CONTROL_END_POPUP_LIST);
}

void end_popup_list(Trenderer& r) {
  r.advance();
  if (r._popup_mode) r.terminate();
}

void begin_hidden(Trenderer& r) {
  r.render_embedding(ET_BEGIN_HIDDEN, "");
  r.advance_past_control(CONTROL_END_HIDDEN);
  r.render_embedding(ET_END_HIDDEN, "");
}

void end_hidden(Trenderer& r) {
  r.advance();
  r.render_embedding(ET_END_HIDDEN, "");
}

void begin_hypertext(Trenderer& r) {
  r.advance();
  r._hypertext_state = HYPERTEXT_WAITING_FOR_FIRST_TAG;
  if (!r.view_source) return;
  // A topic, help or outline target writes its own hypertext directive.
  if (r.valid_position() && r.range() == EMBEDDING_TYPE &&
      (r.index() == TOPIC || r.index() == HELP || r.index() == OUTLINE))
    return;
  r.render_source("BEGIN_HYPERTEXT", "", false);
  r.advance();
}

void end_hypertext(Trenderer& r) {
  r.advance();
  r._hypertext_state = HYPERTEXT_OFF;
  // The compiler's END_HYPERTEXT implies no blank after it: the directive goes out as text.
  if (r.view_source) r.render_source("END_HYPERTEXT", "", false);
}

void begin_cell(Trenderer& r) {
  r.advance();
  const uint32_t width = r.read_parameter();
  if (r.view_source) {
    r.render_source("BEGIN_CELL", std::to_string(width), false);
  } else {
    r._stream.start_block(int32_t(width));
    r.paragraph_type.set_normal();
    const Tparagraph_style_api style(r.paragraph_type);
    r._stream.begin_paragraph(&style);
  }
  r.render_embedding(ET_BEGIN_CELL, std::to_string(width));
}

void end_cell(Trenderer& r) {
  if (r.view_source) {
    r.render_source("END_CELL", "", false);
  } else {
    r._stream.end_paragraph();
    r._stream.end_block(false);
  }
  r.render_embedding(ET_END_CELL, "");
  r.advance();
}

template <Tembedding_id id, const char* directive>
void autotag(Trenderer& r) {
  r.advance();
  if (r.view_source) r.render_source(directive, "", false);
  r.render_embedding(id, "");
}

constexpr char BEGIN_AUTOTAG_DISABLE[] = "BEGIN_AUTOTAG_DISABLE";
constexpr char END_AUTOTAG_DISABLE[] = "END_AUTOTAG_DISABLE";

void begin_table(Trenderer& r) {
  if (r._popup_mode)
    r.advance();
  else
    r.advance_past_control(CONTROL_END_TABLE);
}

void begin_lesson(Trenderer& r) {
  r.add_tag(Ttag{TAG_LESSON, 0, 0, TAG_NO_WORK});
  r.advance();
}

// A script or language: its embedding and direction, or its directive in view source. A
// language other than English opens the text type of its internal style, which the directive
// stands for in source.
template <Tembedding_id id, Ttext_direction direction, const char* directive, int style = -1>
void script(Trenderer& r) {
  if (r.view_source) {
    r.render_source(directive, "", false);
    r._language_text_type = style < 0 ? nullptr : Tinternal_style::name[style];
  } else {
    r.render_embedding(id, "");
    r._stream.set_direction(direction);
  }
  r.advance();
}

constexpr char ENGLISH[] = "ENGLISH";
constexpr char GREEK[] = "GREEK";
constexpr char HEBREW[] = "HEBREW";
constexpr char TRANSLITERATED_GREEK[] = "TRANSLITERATED_GREEK";
constexpr char TRANSLITERATED_HEBREW[] = "TRANSLITERATED_HEBREW";
constexpr char TRANSLITERATED_SEMITIC[] = "TRANSLITERATED_SEMITIC";
constexpr char TRANSLITERATED[] = "TRANSLITERATED";

constexpr Thandler handlers[] = {
    skip,                                                          // 0
    rectangle,                                                     // 1
    scale,                                                         // 2
    characters,                                                    // 3
    text_item<ADDITIONAL>,                                         // 4
    text_item<GENERAL>,                                            // 5
    text_item<PHRASE, 2>,                                          // 6
    text_item<MARK>,                                               // 7
    search_flag,                                                   // 8
    search_flag_end,                                               // 9
    chapter,                                                       // 10
    merge_start,                                                   // 11
    merge_stop,                                                    // 12
    tagged_parameter<TAG_ANNOTATIONS>,                             // 13
    simple_marker<&Trender_stream::add_tab, TAB>,                  // 14
    simple_marker<&Trender_stream::add_eol, NL>,                   // 15
    begin_popup_list,                                              // 16
    end_popup_list,                                                // 17
    begin_hidden,                                                  // 18
    end_hidden,                                                    // 19
    begin_hypertext,                                               // 20
    end_hypertext,                                                 // 21
    tagged_parameter<TAG_BEGIN_CONTENT>,                           // 22
    tagged_parameter<TAG_END_CONTENT>,                             // 23
    begin_cell,                                                    // 24
    end_cell,                                                      // 25
    autotag<ET_BEGIN_AUTOTAG_DISABLE, BEGIN_AUTOTAG_DISABLE>,      // 26
    autotag<ET_END_AUTOTAG_DISABLE, END_AUTOTAG_DISABLE>,          // 27
    simple_marker<&Trender_stream::add_eol, NEW_ROW_DIRECTIVE>,    // 28
    begin_table,                                                   // 29
    skip,                                                          // 30
    simple_marker<&Trender_stream::add_horizontal_line, HORIZONTAL_LINE>,  // 31
    begin_lesson,                                                  // 32
    script<ET_ENGLISH, Left_To_Right, ENGLISH>,                    // 33
    script<ET_GREEK, Left_To_Right, GREEK, 5>,                        // 34
    script<ET_HEBREW, Right_To_Left, HEBREW, 6>,                      // 35
    script<ET_TRANSLITERATED_GREEK, Left_To_Right, TRANSLITERATED_GREEK, 29>,    // 36
    script<ET_TRANSLITERATED_HEBREW, Left_To_Right, TRANSLITERATED_HEBREW, 30>,  // 37
    script<ET_TRANSLITERATED_SEMITIC, Left_To_Right, TRANSLITERATED_SEMITIC, 31>,  // 38
    script<ET_TRANSLITERATED, Left_To_Right, TRANSLITERATED, 32>,      // 39
};

}  // namespace

void render_control(Trenderer& r) {
  const uint32_t code = r.index();
  if (code < sizeof(handlers) / sizeof(handlers[0]))
    handlers[code](r);
  else
    r.advance();
}
