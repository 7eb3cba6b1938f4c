#pragma once
// Definition lines: the lines of a key that is a definition rather than text. A directive opens
// the key (a paragraph type, a text type, an install-information category or a topic) and each
// following line sets one thing:
//
//   KEYWORD: value
//
// Everything before the first colon is the keyword, everything after it the value, both trimmed
// of blanks; a line without a colon is all keyword. Keywords, and the values that are keywords
// themselves (CENTER, ON, PIXELS, ...), are looked up in the keyword table below without regard
// to letter case. The key compiler (key_compiler.h) sends each line here by the section of its
// key; the keywords each section accepts:
//
//   install information (14)  BITMAP BITMAP_COUNT CATEGORY DISABLED_HINT ENABLED_HINT
//                             INCLUDES_DISABLED MENU_ITEM_TEXT MENU_TEXT OPEN_AVAILABLE_HINT
//                             OPEN_BUTTON_NAME OPEN_NOT_AVAILABLE_HINT PATHMARK_AVAILABLE_HINT
//                             PATHMARK_BUTTON_NAME PATHMARK_NOT_AVAILABLE_HINT WINDOW_TYPE
//   paragraph type (26)       ALIGNMENT BASED_ON BOTTOM LEFT RIGHT TOP DIRECTION FIRST
//                             MARGIN_UNITS TAB_ORIGIN TAB_UNITS TABS TEXT_TYPE
//   text type (34)            BACKGROUND FOREGROUND BASELINE BASED_ON BOLD ITALIC STRIKETHRU
//                             FLAGS FONT SIZE UNDERLINE
//   topic (40)                ALIAS CLASS INCLUDES
//
// Paragraph and text types are built up line by line in the key's record, which after the last
// line holds the type's stored record (engine_render/style_type.h). Install information goes to
// the work's install-information interface, topics to its topic interface (a topic key writes no
// record). Empty lines do nothing, except in a topic, where an empty line is an unknown keyword.
#include <cstdint>
#include <string_view>

#include "kvutil/strtable.h"

// The keyword table's ids, in table order.
enum Tstyle_keyword : uint32_t {
  KW_ADDITIONAL, KW_ALIAS, KW_ALIGNMENT, KW_BACKGROUND, KW_BASELINE, KW_BASED_ON, KW_BIBLE,
  KW_BITMAP, KW_BITMAP_COUNT, KW_BLINKING, KW_BOLD, KW_BOTTOM, KW_CATEGORY, KW_CENTER, KW_CLASS,
  KW_DEFAULT, KW_DIRECTION, KW_DISABLED_HINT, KW_DOUBLE, KW_ENABLED_HINT, KW_FIRST, KW_FLAGS,
  KW_FONT, KW_FOREGROUND, KW_FULL, KW_GENERAL, KW_INCLUDES, KW_INCLUDES_DISABLED, KW_ITALIC,
  KW_LEFT, KW_LEFT_TO_RIGHT, KW_MARGIN, KW_MARGIN_UNITS, KW_MENU_ITEM_TEXT, KW_MENU_TEXT,
  KW_NO_SCALE, KW_NONE, KW_NORMAL, KW_OFF, KW_ON, KW_OPEN_AVAILABLE_HINT, KW_OPEN_BUTTON_NAME,
  KW_OPEN_NOT_AVAILABLE_HINT, KW_PERCENTAGE, KW_PHRASE, KW_PIXELS, KW_POINTS, KW_RELATED,
  KW_RIGHT, KW_RIGHT_TO_LEFT, KW_SINGLE, KW_SIZE, KW_STRIKETHRU, KW_SUBSCRIPT, KW_SUPERSCRIPT,
  KW_PATHMARK_AVAILABLE_HINT, KW_PATHMARK_BUTTON_NAME, KW_PATHMARK_NOT_AVAILABLE_HINT,
  KW_TAB_ORIGIN, KW_TAB_UNITS, KW_TABS, KW_TENTHS, KW_TEXT_TYPE, KW_TOP, KW_UNDERLINE,
  KW_USER_MODIFIED, KW_WINDOW, KW_WINDOW_TYPE,
  KW_COUNT,
  KW_UNKNOWN = 0xFFFFFFFFu
};

// The keyword texts, by id.
extern const char* const kStyleKeywords[KW_COUNT];

// The class-wide keyword table (an unsorted, case-insensitive table that allows duplicates), made
// on first use; filled by keycomp_initialize, or here when it is still empty.
Iunsorted_string_table* style_keyword_table();
// The id of a keyword or keyword value, letter case ignored; KW_UNKNOWN when the table lacks it.
Tstyle_keyword style_keyword(std::string_view text);

// A definition line cut at its first colon, both parts trimmed of blanks.
struct Tdefinition_line {
  std::string_view keyword;
  std::string_view value;
};
Tdefinition_line split_definition_line(std::string_view line);
