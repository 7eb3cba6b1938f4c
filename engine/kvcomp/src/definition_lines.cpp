// Definition lines: the keyword table, and the lines of install-information, paragraph-type,
// text-type and topic keys.
#include "engine_kvcomp/definition_lines.h"

#include <string>
#include <vector>

#include "decimal_numbers.h"
#include "engine_kvcomp/key_compiler.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "kvdb/install_interface.h"
#include "kvtopic/topics.h"
#include "kvutil/colour.h"

// The position of a string is its Tstyle_keyword value: "ADDITIONAL" is 0, "ALIAS" is 1, "BOLD" is
// 10. A new keyword must go to the same place in this list and in the enumeration. The list is not
// strictly alphabetical, so it must not be sorted or searched as if it were.
const char* const kStyleKeywords[KW_COUNT] = {
    "ADDITIONAL", "ALIAS", "ALIGNMENT", "BACKGROUND", "BASELINE", "BASED_ON", "BIBLE", "BITMAP",
    "BITMAP_COUNT", "BLINKING", "BOLD", "BOTTOM", "CATEGORY", "CENTER", "CLASS", "DEFAULT",
    "DIRECTION", "DISABLED_HINT", "DOUBLE", "ENABLED_HINT", "FIRST", "FLAGS", "FONT",
    "FOREGROUND", "FULL", "GENERAL", "INCLUDES", "INCLUDES_DISABLED", "ITALIC", "LEFT",
    "LEFT_TO_RIGHT", "MARGIN", "MARGIN_UNITS", "MENU_ITEM_TEXT", "MENU_TEXT", "NO_SCALE", "NONE",
    "NORMAL", "OFF", "ON", "OPEN_AVAILABLE_HINT", "OPEN_BUTTON_NAME", "OPEN_NOT_AVAILABLE_HINT",
    "PERCENTAGE", "PHRASE", "PIXELS", "POINTS", "RELATED", "RIGHT", "RIGHT_TO_LEFT", "SINGLE",
    "SIZE", "STRIKETHRU", "SUBSCRIPT", "SUPERSCRIPT", "PATHMARK_AVAILABLE_HINT",
    "PATHMARK_BUTTON_NAME", "PATHMARK_NOT_AVAILABLE_HINT", "TAB_ORIGIN", "TAB_UNITS", "TABS",
    "TENTHS", "TEXT_TYPE", "TOP", "UNDERLINE", "USER_MODIFIED", "WINDOW", "WINDOW_TYPE"};

namespace {

// Case-insensitive, duplicates allowed; made on first use and freed when the library unloads.
Iunsorted_string_table* keyword_table() {
  static const struct Keywords {
    Iunsorted_string_table* table = _create_unsrttbl(0, 1);
    ~Keywords() {
      if (table) table->DestroySelf();
    }
  } keywords;
  // Null when the table could not be made; the callers test for it.
  return keywords.table;
}

// Returns a view into the caller's text, which must outlive it. The carriage return is removed at
// the end only, so that lines ending in CR LF give the same values as lines ending in LF.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Folds the letters a to z alone, without regard to the locale; all other bytes, those of accented
// letters included, must be equal as they stand.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// A value read from a list of (keyword, value) pairs; false when the value is not one of them.
template <class T>
bool choose(std::string_view text, std::initializer_list<std::pair<Tstyle_keyword, T>> choices,
            T& out) {
  // Text that is no keyword gives KW_UNKNOWN, which no list of choices contains. The result is
  // then false and out keeps its value, so the caller can report an error of its own.
  const Tstyle_keyword id = style_keyword(text);
  for (const auto& [keyword, value] : choices) {
    if (keyword == id) {
      out = value;
      return true;
    }
  }
  return false;
}

// The type in the key's record so far (all attributes unset when the record is empty).
template <class Type>
void load_type(Type& type, Tblob_base* record) {
  // Definition lines arrive one at a time, and the record carries the type from line to line: each
  // call loads it, changes one attribute and stores it again. The record must therefore be empty
  // when a new key begins, or the new type inherits the attributes of the last one.
  if (record->size() != 0) {
    type.load(record, 0);
  } else {
    type.reset();
    type.set_based_on("");
  }
}

}  // namespace

void Tkey_compiler::initialize() {
  Iunsorted_string_table* table = keyword_table();
  if (!table) return;
  // Emptied first so that a second call does not append the keywords again; duplicates are
  // allowed, and the table would grow with each call.
  table->remove_all();
  // Entry i is keyword i.
  for (uint32_t i = 0; i < KW_COUNT; ++i) *table += kStyleKeywords[i];
}

Iunsorted_string_table* style_keyword_table() {
  Iunsorted_string_table* table = keyword_table();
  // Filled on first use, so callers need not run initialize() beforehand. There is no endless
  // recursion, because initialize() takes the table from keyword_table() and not from here.
  if (table && table->count() == 0) Tkey_compiler::initialize();
  return table;
}

Iunsorted_string_table* Tkey_compiler::style_table() { return style_keyword_table(); }

// Turns text into a keyword id by its position in the table, ignoring case: "bold" is found at 10,
// kStyleKeywords[10] is "BOLD", and the result is KW_BOLD. Empty or unknown text, or a missing
// table, gives KW_UNKNOWN.
Tstyle_keyword style_keyword(std::string_view text) {
  Iunsorted_string_table* table = style_keyword_table();
  if (!table || text.empty()) return KW_UNKNOWN;
  // The table wants zero-terminated text, which a view does not promise.
  const std::string key(text);
  const uint32_t index = table->index(key.c_str());
  // The table is searched, then the id checked against the text, so that an entry left empty
  // never matches.
  if (index >= KW_COUNT || !equal_ignoring_case(kStyleKeywords[index], text)) return KW_UNKNOWN;
  return Tstyle_keyword(index);
}

// Splits at the first colon, so the value may hold more of them: "MENU_TEXT: Go: now" gives
// "MENU_TEXT" and "Go: now". Without a colon the whole line is the keyword and the value is empty.
// Both parts are views into the line and must not outlive it.
Tdefinition_line split_definition_line(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {trimmed(line), {}};
  return {trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1))};
}

// --- Install information -------------------------------------------------------------------

TUEC Tkey_compiler::process_install_information(std::string_view line) {
  // A blank line changes nothing and reports nothing new: the state of the earlier lines is
  // returned.
  if (trimmed(line).empty()) return last_error;
  const auto [keyword, value_view] = split_definition_line(line);
  const std::string value(value_view);
  Tinstall_interface_base* interface = install_interface();
  // Without an install interface no directive can be carried out, so even a known keyword is
  // reported as unknown.
  if (!interface) return fail(KC_UNKNOWN_DIRECTIVE, "Unknown directive");
  Tinstall_interface_base& ii = *interface;
  const char* v = value.c_str();
  switch (style_keyword(keyword)) {
    case KW_BITMAP: ii.set_bitmap(key, v); break;
    case KW_BITMAP_COUNT: {
      uint64_t n = 0;
      // The count is passed on as text; parsing serves as a check only. "12" goes through as "12",
      // while "-3", "x" or a number above 4294967295 is replaced by "1" without an error.
      ii.set_bitmap_count(key, decimal_numbers::parse(value, 0xFFFFFFFFu, n) ? v : "1");
      break;
    }
    case KW_CATEGORY: ii.set_category(key, v); break;
    case KW_DISABLED_HINT: ii.set_disabled_hint(key, v); break;
    case KW_ENABLED_HINT: ii.set_enabled_hint(key, v); break;
    // This comparison is exact, unlike that of keywords: "YES" is true, and "yes" or any other
    // value is false.
    case KW_INCLUDES_DISABLED: ii.set_includes_disabled(key, value == "YES"); break;
    case KW_MENU_ITEM_TEXT: ii.set_menu_item_text(key, v); break;
    case KW_MENU_TEXT: ii.set_menu_text(key, v); break;
    case KW_OPEN_AVAILABLE_HINT: ii.set_open_available_hint(key, v); break;
    case KW_OPEN_BUTTON_NAME: ii.set_open_button_name(key, v); break;
    case KW_OPEN_NOT_AVAILABLE_HINT: ii.set_open_not_available_hint(key, v); break;
    case KW_PATHMARK_AVAILABLE_HINT: ii.set_pathmark_available_hint(key, v); break;
    case KW_PATHMARK_BUTTON_NAME: ii.set_pathmark_button_name(key, v); break;
    case KW_PATHMARK_NOT_AVAILABLE_HINT: ii.set_pathmark_not_available_hint(key, v); break;
    case KW_WINDOW_TYPE:
      // The interface decides which window types exist, so a refusal is reported as a warning text
      // with a code of its own.
      if (!ii.set_window_type(key, v))
        return fail(KC_UNKNOWN_WINDOW_TYPE,
                    "Warning - this compiler version does not know the Window Type " + value +
                        ".  The reference work may not show up as expected.");
      break;
    default: return fail(KC_UNKNOWN_DIRECTIVE, "Unknown directive");
  }
  return last_error;
}

// --- Paragraph types -----------------------------------------------------------------------

TUEC Tkey_compiler::process_paragraph_type(std::string_view line) {
  if (trimmed(line).empty()) return last_error;
  const auto [keyword, value] = split_definition_line(line);
  Tparagraph_type type;
  // The change is made to this local copy. An error return below leaves before store(), so a bad
  // line leaves the record as the earlier lines made it.
  load_type(type, compressed_text);
  // A number of a margin or tab: unsigned, or for the first-line indent signed; each must keep
  // its value when read back as the stored 32-bit field.
  // (This lambda and the colour lambda of text types copy the value: clang 14 cannot capture a
  // structured binding.)
  auto number = [&, value = value](uint64_t max, uint64_t& n) {
    if (decimal_numbers::parse(value, max, n)) return true;
    fail(KC_INVALID_NUMBER, "Invalid number value: " + std::string(value));
    return false;
  };
  // The three tab keywords each change one part of this set and keep the parts that earlier lines
  // gave.
  Ttab_set tabs = type.tab_set();
  bool tabs_changed = false;
  switch (style_keyword(keyword)) {
    case KW_ALIGNMENT: {
      Talignment a{};
      if (!choose(value, {{KW_CENTER, ALIGN_Center}, {KW_DEFAULT, ALIGN_Default},
                          {KW_FULL, ALIGN_Full}, {KW_LEFT, ALIGN_Left}, {KW_RIGHT, ALIGN_Right}},
                  a))
        return fail(KC_UNKNOWN_ALIGNMENT, "Unknown alignment");
      type.set_alignment(&a);
      break;
    }
    case KW_BASED_ON: type.set_based_on(std::string(value)); break;
    case KW_BOTTOM:
    case KW_LEFT:
    case KW_RIGHT:
    case KW_TOP: {
      uint64_t n = 0;
      // number() has already reported the failure, so there is no second fail() here.
      if (!number(0xFFFFFFFFu, n)) return last_error;
      const uint32_t margin = uint32_t(n);
      // The four sides share the parsing above, and the keyword is looked up again to choose the
      // setter. The default can be nothing but KW_TOP, since the outer cases let no other keyword
      // in.
      switch (style_keyword(keyword)) {
        case KW_BOTTOM: type.set_margin_bottom(&margin); break;
        case KW_LEFT: type.set_margin_left(&margin); break;
        case KW_RIGHT: type.set_margin_right(&margin); break;
        default: type.set_margin_top(&margin); break;
      }
      break;
    }
    case KW_DIRECTION: {
      Ttext_direction d{};
      if (!choose(value, {{KW_LEFT_TO_RIGHT, Left_To_Right}, {KW_RIGHT_TO_LEFT, Right_To_Left}},
                  d))
        return fail(KC_UNKNOWN_DIRECTIVE, "Unknown direction");
      type.set_direction(&d);
      break;
    }
    case KW_FIRST: {
      // The parser takes digits only, so the sign is split off here. The limits are those of a
      // signed 32-bit number, whose negative side reaches one further: -2147483648 to 2147483647.
      // A lone "-" leaves an empty text and is refused.
      const bool negative = !value.empty() && value.front() == '-';
      uint64_t n = 0;
      if (!decimal_numbers::parse(negative ? value.substr(1) : value,
                                  negative ? 0x80000000u : 0x7FFFFFFFu, n))
        return fail(KC_INVALID_NUMBER, "Invalid number value: " + std::string(value));
      // Negated in 64 bits, because 2147483648 has no negative counterpart that starts from a
      // 32-bit int. For "-5" the field holds 4294967291, which reads back as -5 when taken as
      // signed.
      const uint32_t first = negative ? uint32_t(-int64_t(n)) : uint32_t(n);
      type.set_first(&first);
      break;
    }
    case KW_MARGIN_UNITS: {
      Tmargin_units u{};
      if (!choose(value, {{KW_PERCENTAGE, MARGIN_PERCENTAGES}, {KW_POINTS, MARGIN_POINTS},
                          {KW_TENTHS, MARGIN_TENTHS}, {KW_PIXELS, MARGIN_PIXELS}},
                  u))
        return fail(KC_UNKNOWN_MARGIN_UNITS, "Unknown margin units");
      type.set_margin_units(&u);
      break;
    }
    case KW_TAB_ORIGIN: {
      Ttab_origin o{};
      if (!choose(value, {{KW_MARGIN, TAB_MARGIN}, {KW_WINDOW, TAB_WINDOW}}, o))
        return fail(KC_UNKNOWN_TAB_ORIGIN, "Unknown tabset origin");
      tabs.set_origin(o);
      tabs_changed = true;
      break;
    }
    case KW_TAB_UNITS: {
      Ttab_units u{};
      if (!choose(value, {{KW_PERCENTAGE, TAB_PERCENTAGES}, {KW_POINTS, TAB_POINTS},
                          {KW_TENTHS, TAB_TENTHS}, {KW_PIXELS, TAB_PIXELS}},
                  u))
        return fail(KC_UNKNOWN_TAB_UNITS, "Unknown tabset units");
      tabs.set_units(u);
      tabs_changed = true;
      break;
    }
    case KW_TABS: {
      std::vector<uint64_t> positions;
      // All positions are parsed before the set is touched. The limit is the largest int32_t, the
      // type of a position. "10, 20 30" gives three tabs at 10, 20 and 30; an empty value gives a
      // set with no tabs.
      if (!decimal_numbers::parse_list(value, 0x7FFFFFFFu, positions))
        return fail(KC_INVALID_NUMBER, "Invalid number value: " + std::string(value));
      // The count must be set first, as it makes the entries that the loop fills.
      tabs.set_count(uint32_t(positions.size()));
      for (uint32_t i = 0; i < positions.size(); ++i) tabs[i]->position = int32_t(positions[i]);
      tabs_changed = true;
      break;
    }
    case KW_TEXT_TYPE: type.set_text_type(std::string(value).c_str()); break;
    default: return fail(KC_UNKNOWN_DIRECTIVE, "Unknown directive");
  }
  // Set only after a tab line, so that a type whose lines never mention tabs does not get a tab
  // set of its own.
  if (tabs_changed) type.set_tabs(&tabs);
  type.store(compressed_text);
  return last_error;
}

// --- Text types ----------------------------------------------------------------------------

bool Tkey_compiler::parse_flag(std::string_view value) {
  switch (style_keyword(value)) {
    case KW_ON: return true;
    case KW_OFF: return false;
    default:
      // An unknown value is logged, not returned as an error, and counts as OFF: "BOLD: maybe"
      // stores bold as explicitly off and does not leave it unset.
      log("Unknown flag value, expected 'ON' or 'OFF'");
      return false;
  }
}

TUEC Tkey_compiler::process_text_type(std::string_view line) {
  if (trimmed(line).empty()) return last_error;
  const auto [keyword, value] = split_definition_line(line);
  // A zero-terminated copy for the setters that take a char pointer.
  const std::string text(value);
  Ttext_type type;
  load_type(type, compressed_text);
  // Shared by both colours; the member pointers say which of them is set. AUTO, in any case,
  // selects the automatic colour. Other text is made into a colour object that lives just for the
  // setter call. When no object can be made, the colour keeps the value it had.
  auto colour = [&, value = value](void (Ttext_type::*automatic)(),
                                   void (Ttext_type::*set)(const Tcolor_base*)) {
    if (equal_ignoring_case(value, "AUTO")) {
      (type.*automatic)();
      return;
    }
    Tcolor_base* c = _create_color_char(text.c_str());
    if (!c) return;
    (type.*set)(c);
    c->DestroySelf();
  };
  switch (style_keyword(keyword)) {
    case KW_BACKGROUND:
      colour(&Ttext_type::set_auto_background, &Ttext_type::set_background);
      break;
    case KW_FOREGROUND:
      colour(&Ttext_type::set_auto_foreground, &Ttext_type::set_foreground);
      break;
    case KW_BASELINE: {
      Tscript_type s{};
      if (!choose(value, {{KW_NORMAL, SCRIPT_Normal}, {KW_SUBSCRIPT, SCRIPT_Subscript},
                          {KW_SUPERSCRIPT, SCRIPT_Superscript}},
                  s))
        return fail(KC_UNKNOWN_SCRIPT, "Unknown script setting");
      type.set_script(&s);
      break;
    }
    case KW_BASED_ON: type.set_based_on(text); break;
    case KW_BOLD: {
      const bool on = parse_flag(value);
      type.set_bold(&on);
      break;
    }
    case KW_ITALIC: {
      const bool on = parse_flag(value);
      type.set_italic(&on);
      break;
    }
    case KW_STRIKETHRU: {
      const bool on = parse_flag(value);
      type.set_strikethru(&on);
      break;
    }
    case KW_FLAGS: {
      int32_t bit = 0;
      if (!choose(value, {{KW_USER_MODIFIED, int32_t(TEXT_TYPE_USER_MODIFIED)},
                          {KW_BLINKING, int32_t(TEXT_TYPE_BLINKING)},
                          {KW_NO_SCALE, int32_t(TEXT_TYPE_NO_SCALE)}},
                  bit))
        return fail(KC_UNKNOWN_SCRIPT, "Unknown script setting");
      // The flags start from zero at the first FLAGS line; later lines add to them. Each line
      // names one flag, so "FLAGS: BLINKING" followed by "FLAGS: NO_SCALE" leaves both bits set.
      // Clearing on each line would lose the earlier ones.
      if (!type.flags_set()) type.set_all_flags(0);
      type.set_flag(bit, true);
      type.set_flags_valid(true);
      break;
    }
    case KW_FONT: type.set_font(text.c_str()); break;
    case KW_SIZE: {
      // The size is stored signed: a larger number would read back negative.
      uint64_t n = 0;
      // Zero passes the parser, as it is a number, and so has to be refused separately.
      if (!decimal_numbers::parse(value, 0x7FFFFFFFu, n) || n == 0)
        return fail(KC_INVALID_SIZE, "Invalid size value");
      const int32_t size = int32_t(n);
      type.set_size(&size);
      break;
    }
    case KW_UNDERLINE: {
      Tunderline u{};
      if (!choose(value, {{KW_NONE, UNDERLINE_None}, {KW_SINGLE, UNDERLINE_Single},
                          {KW_DOUBLE, UNDERLINE_Double}},
                  u))
        return fail(KC_UNKNOWN_UNDERLINE, "Unknown underline setting");
      type.set_underline(&u);
      break;
    }
    default: return fail(KC_UNKNOWN_DIRECTIVE, "Unknown directive");
  }
  // Reached by the cases that succeeded; the next line of the same key loads what is stored here.
  type.store(compressed_text);
  return last_error;
}

// --- Topics --------------------------------------------------------------------------------

TUEC Tkey_compiler::process_topic_definition(std::string_view line) {
  // A topic key writes no record of its own, whatever its lines.
  struct Tempty_record {
    Tblob_base* record;
    // A destructor, so that it runs on every way out of the method, the error returns included.
    ~Tempty_record() { record->reset(); }
  } empty_record{compressed_text};
  const auto [keyword, value] = split_definition_line(line);
  const Tstyle_keyword id = style_keyword(keyword);
  // Checked before the name is defined, so a wrong keyword creates no topic. A blank line has no
  // keyword and is refused here, whereas the other definition methods pass over it.
  if (id != KW_ALIAS && id != KW_CLASS && id != KW_INCLUDES)
    return fail(KC_UNKNOWN_DIRECTIVE, "Unknown directive");
  // A topic without a name would be defined as the empty name.
  if (value.empty()) return fail(KC_UNKNOWN_DIRECTIVE, "Missing topic name");
  if (!topics) return fail(KC_UNKNOWN_DIRECTIVE, "Unknown directive");
  // A copy, since api_define() takes a pointer to characters it could change, and the line must
  // stay as it is.
  std::string name(value);
  // Gives the number of the named topic, which the links below use together with key, the number
  // of the topic being defined.
  const uint32_t named = topics->api_define(name.data());
  switch (id) {
    case KW_ALIAS: topics->add_alias(key, named); break;
    // CLASS is INCLUDES seen from the other side. With key 5 and a name numbered 9, "INCLUDES"
    // records that 5 includes 9, and "CLASS" that 9 includes 5. Swapping the arguments would turn
    // the hierarchy round.
    case KW_CLASS: topics->add_include(named, key); break;
    default: topics->add_include(key, named); break;
  }
  return last_error;
}
