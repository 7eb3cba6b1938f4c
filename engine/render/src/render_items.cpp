// The renderer's items: the codes that name things (Bible references, topics, help pages, Strong's
// numbers, footnotes, photos, locations, dates, programs, links, pages, macros, scripts, songs,
// media, questions, error texts, bitmaps). Each sends a tag, so that a client can follow it, and a
// label in one of the internal styles, or its directive in view source.
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/dates.h"
#include "engine_navigate/outline_interface.h"
#include "engine_refs/strongs.h"
#include "engine_render/renderer.h"
#include "engine_store/general_data.h"
#include "engine_store/qa_interface.h"
#include "platform/byte_order.h"

namespace {

constexpr uint32_t NOT_FOUND = 0xFFFFFFFFu;

// ---- items that follow the common pattern ----

enum Tlabel_form : uint8_t { NO_LABEL, PLAIN, QUALIFIED };

struct Tnamed_item {
  Ttag_type tag;
  bool tag_names_work;   // the tag carries the qualifying work's id (else TAG_NO_WORK)
  bool tag_normal_only;  // no tag in view source
  uint32_t section;      // the names table (NOT_FOUND: the item makes its own text)
  const char* directive;
  const char* hypertext_directive;  // the directive of a hypertext's target; null: the plain one
  // The plain directive goes out as a word exactly when the compiler's tag implies a blank after
  // it, so that the blank of the text is not written twice or lost when the source is compiled
  // back; a hypertext directive implies none.
  bool directive_is_word;
  Tlabel_form label;
  uint32_t style;
  bool clears_qualifier;
  bool needs_name;  // directive and label only when the names table has the index
};

// The label shown for an item's name.
std::string label_of(uint32_t range, const std::string& name) {
  if (range == LOCATION) {
    const size_t semicolon = name.find(';');
    if (semicolon == std::string::npos) return name;
    std::string label = name.substr(semicolon + 1);
    if (!label.empty() && label[0] == '^') label.erase(0, 1);
    return label;
  }
  if (range == LAUNCH) return name.substr(0, name.find(';'));
  return name;
}

// The date-range key at a position of the work's date-key table (general-data item 41).
uint32_t date_key(const Treference_work& work, uint32_t index) {
  auto blob = style_types::new_blob();
  if (!style_types::read(work, SECTION_GENERAL_DATA, GD_DATE_RANGES, blob.get())) return NOT_FOUND;
  if (index >= blob->size() / 4) return NOT_FOUND;
  return platform::get_le32(blob->get_buffer() + 4 * size_t(index));
}

// The item's own text: its name, or for Strong's numbers and dates their text form.
std::string item_text(Trenderer& r, uint32_t range, const Tnamed_item& item, uint32_t i) {
  if (range == STRONGS) return Tstrongs_number(i).text(0);
  if (range == DATE_RANGE) return Tdate_range(date_key(r.reference_work, i)).text(1, 0, true);
  if (range == TOPIC) return r.section_name(SECTION_TOPIC_NAMES, i);
  return r.section_name(item.section, i);
}

void render_named_item(Trenderer& r, const Tnamed_item& item) {
  const uint32_t range = r.range();
  const uint32_t i = r.index();
  const bool waiting = r.waiting();
  const uint32_t value = range == STRONGS ? Tstrongs_number(i).as_key() : i;
  const uint32_t work_id = item.tag_names_work ? r.qualified_id() : TAG_NO_WORK;
  if (!(item.tag_normal_only && r.view_source)) r.add_tag(item.tag, value, work_id);
  const bool named = !item.needs_name || r.has_section_name(item.section, i);
  if (named) {
    const std::string text = item_text(r, range, item, i);
    if (r.view_source) {
      if (item.directive) {
        if (waiting && item.hypertext_directive)
          r.render_source(item.hypertext_directive, text, false);
        else
          r.render_source(item.directive, text, item.directive_is_word);
      }
    } else if (!waiting && item.label != NO_LABEL) {
      const std::string label = label_of(range, text);
      if (item.label == QUALIFIED)
        r.qualified_render(r.ordered(label), item.style);
      else
        r.render(label, item.style);
    }
  }
  if (item.clears_qualifier) r.clear_qualifier();
  r.advance();
}

constexpr Tnamed_item TOPIC_ITEM{TAG_TOPICS, true, false, SECTION_TOPIC_NAMES, "TOPIC",
                                 "BEGIN_TOPIC_HYPERTEXT", true, QUALIFIED, STYLE_TOPIC, true,
                                 false};
constexpr Tnamed_item HELP_ITEM{TAG_HELP, false, false, SECTION_HELP_NAMES, "HELP",
                                "BEGIN_HELP_HYPERTEXT", true, PLAIN, STYLE_HELP, false, false};
constexpr Tnamed_item STRONGS_ITEM{TAG_STRONGS_NUM, true, false, NOT_FOUND, "STRONGS", nullptr,
                                   true, QUALIFIED, STYLE_STRONGS, true, false};
constexpr Tnamed_item PHOTO_ITEM{TAG_PHOTO, true, false, SECTION_PHOTO_NAMES, "PHOTO",
                                 "BEGIN_PHOTO_HYPERTEXT", true, QUALIFIED, STYLE_PHOTO, true,
                                 false};
constexpr Tnamed_item LOCATION_ITEM{TAG_LOCATION, true, false, SECTION_LOCATIONS, "LOCATION",
                                    "BEGIN_LOCATION_HYPERTEXT", false, QUALIFIED, STYLE_LOCATION,
                                    true, false};
constexpr Tnamed_item DATE_ITEM{TAG_DATE_RANGE, true, false, NOT_FOUND, "DATE_RANGE", nullptr,
                                false, QUALIFIED, STYLE_DATE_RANGE, true, false};
constexpr Tnamed_item LAUNCH_ITEM{TAG_LAUNCH, false, false, SECTION_LAUNCH_PROGRAM_NAMES, "LAUNCH",
                                  "BEGIN_LAUNCH_HYPERTEXT", false, QUALIFIED, STYLE_LAUNCH, true,
                                  false};
constexpr Tnamed_item MACRO_ITEM{TAG_MACRO, false, true, SECTION_MACRO_NAMES, "MACRO", nullptr,
                                 true, QUALIFIED, STYLE_MACRO_REFERENCE, true, false};
constexpr Tnamed_item SCRIPT_ITEM{TAG_SCRIPT, false, true, SECTION_SCRIPT_NAMES, "SCRIPT",
                                  nullptr, true, QUALIFIED, STYLE_SCRIPT_REFERENCE, true, false};
constexpr Tnamed_item SONG_ITEM{TAG_SONG, false, true, SECTION_SONG_NAMES, "SONG", nullptr, true,
                                QUALIFIED, STYLE_SONG_REFERENCE, true, false};
constexpr Tnamed_item LINK_ITEM{TAG_LINK, false, false, SECTION_TARGET_NAMES, "LINK",
                                "BEGIN_HYPERTEXT", true, QUALIFIED, STYLE_LINK, true, true};
constexpr Tnamed_item TARGET_ITEM{TAG_TARGET, false, false, SECTION_TARGET_NAMES, "TARGET",
                                  nullptr, true, NO_LABEL, 0, true, true};
constexpr Tnamed_item MEDIA_ITEM{TAG_MEDIA, false, true, SECTION_MEDIA_NAMES, "MEDIA", nullptr,
                                 true, NO_LABEL, 0, true, false};
constexpr Tnamed_item KEY_ITEM{TAG_KEYS, false, false, NOT_FOUND, nullptr, nullptr, true,
                               NO_LABEL, 0, false, false};

// ---- Bible references ----

const char* verse_format_suffix(uint32_t format, std::string& other) {
  switch (format) {
    case RENDER_NONE: return "";
    case 30: return "/DEFAULT";
    case 31: return "/VERSE_ONLY";
    case 32: return "/CHAPTER_VERSE";
    case 33: return "/COMBINED";
    default:
      other = "/" + BibleInfo.category_name(format);
      for (char& c : other) c = char(std::toupper(static_cast<unsigned char>(c)));
      return other.c_str();
  }
}

void bible_reference(Trenderer& r) {
  Tbible_reference_list& list = r.bible_reference_list;
  list.clear();
  while (r.valid_position()) {
    const uint32_t i = r.index();
    if (r.range() == VERSE) {
      list.append(Tverse_range(i, i));
    } else if (r.range() == CHAPTER) {
      list.append(Tverse_range(BibleInfo.first_verse_of_chapter(i), BibleInfo.last_verse_of_chapter(i)));
    } else if (r.range() == BOOK) {
      list.append(Tverse_range(BibleInfo.first_verse_of_book(i), BibleInfo.last_verse_of_book(i)));
    } else if (r.range() == VERSE_RANGE) {
      Tverse_range_array_base* ranges = r.reference_work.is_valid() ? r.reference_work.verse_range_array() : nullptr;
      if (Tverse_range_base* range = ranges ? ranges->verse_range(i) : nullptr) {
        list.append(*static_cast<Tverse_range*>(range));
        range->DestroySelf();
      }
    } else {
      break;
    }
    r.advance();
  }
  bool tags = true;
  if (r.valid_position() && r.range() == PARAMETER) {
    tags = r.index() != 0;
    r.advance();
  }
  if (r.view_source) {
    std::string other;
    const std::string directive = std::string("BIBLE") + verse_format_suffix(r.verse_format(), other);
    r.render_source(directive.c_str(), list.as_string(STYLE_DEFAULT), true);
  } else if (!tags) {
    r.render(r.ordered(list.as_string(r.verse_format())), STYLE_BIBLE_REFERENCE);
  } else {
    const bool waiting = r.waiting();
    if (!waiting) r.begin_internal_style(STYLE_BIBLE_REFERENCE, P_INTERNAL_STYLE);
    const uint32_t work_id = r.qualified_id();
    const uint32_t format = r.verse_format();
    Tbible_reference_list partial;
    size_t printed = 0;
    for (int i = 0; i < list.count(); ++i) {
      const Tverse_range* range = list.at(i);
      const uint32_t packed = (range->first_key() << 16) | (range->last_key() & 0xFFFFu);
      r.add_tag(TAG_VERSES, packed, work_id);
      if (i == 0 && work_id == RENDER_NONE && !waiting) {
        r.end_style(P_INTERNAL_STYLE);
        r.render(r.qualified_name(), STYLE_ERROR_TEXT);
        r.begin_internal_style(STYLE_BIBLE_REFERENCE, P_INTERNAL_STYLE);
      }
      ++r._unmerged_tag_offset;
      if (waiting) continue;
      partial.append(*range);
      const std::string text = partial.as_string(format);
      if (text.size() > printed) r._stream.add_text(r.ordered(text.substr(printed)).c_str());
      printed = text.size();
    }
    if (!waiting) {
      r._stream.add_word("");
      r.end_style(P_INTERNAL_STYLE);
    }
  }
  r.clear_qualifier();
}

// ---- footnotes ----

std::string roman(int32_t n, bool upper) {
  if (n <= 0) return "";
  std::string s(size_t(n / 1000), 'm');
  n %= 1000;
  static const char* const hundreds[] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
  static const char* const tens[] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
  static const char* const ones[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
  s += hundreds[n / 100];
  s += tens[(n / 10) % 10];
  s += ones[n % 10];
  if (upper)
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Element i of a stored array of u32, or NOT_FOUND when the record has none there.
uint32_t element(const Tblob_base* blob, uint32_t i) {
  if (i >= blob->size() / 4) return NOT_FOUND;
  return platform::get_le32(blob->get_buffer() + 4 * size_t(i));
}

}  // namespace

std::string footnote_label(const Treference_work& work, uint32_t number) {
  uint32_t style = 0;
  uint32_t ordinal = number;
  auto map = style_types::new_blob();
  if (style_types::read(work, SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_MAP, map.get()) &&
      map->size() > 0) {
    // A footnote in no set, or a set whose record or style is missing, is numbered as in a work
    // without sets.
    const uint32_t set = element(map.get(), number);
    auto members = style_types::new_blob();
    auto styles = style_types::new_blob();
    if (set != NOT_FOUND && style_types::read(work, SECTION_FOOTNOTE_SET_TABLE, set, members.get()) &&
        style_types::read(work, SECTION_GENERAL_DATA, GD_FOOTNOTE_SET_STYLES, styles.get()) &&
        element(styles.get(), set) != NOT_FOUND) {
      for (uint32_t p = 0; p < members->size() / 4; ++p) {
        if (element(members.get(), p) == number) {
          ordinal = p;
          style = element(styles.get(), set);
          break;
        }
      }
    }
  }
  switch (style & 0xFFFFu) {
    case 1: return roman(int32_t(ordinal + 1), false);
    case 2: return roman(int32_t(ordinal + 1), true);
    case 3: return std::string(1, char('a' + ordinal % 26));
    case 4: return std::string(1, char('A' + ordinal % 26));
    case 5: return std::string(1, char(int32_t(style) / 65536));
    default: return std::to_string(ordinal + 1);
  }
}

namespace {

void footnote(Trenderer& r) {
  const uint32_t number = r.index();
  const bool waiting = r.waiting();
  if (r.view_source) {
    r.render_source("FOOTNOTE", std::to_string(number), false);
  } else {
    r.add_tag(TAG_FOOTNOTE, number);
    if (!waiting)
      r.qualified_render(r.ordered(footnote_label(r.reference_work, number)),
                         STYLE_FOOTNOTE_REFERENCE);
  }
  r.clear_qualifier();
  r.advance();
}

// ---- the rest ----

void error_text(Trenderer& r) {
  const uint32_t i = r.index();
  const std::string text = r.section_name(SECTION_ERROR_TEXT, i);
  r.add_tag(TAG_ERROR, i);
  // The compiler's tag for an error text is ERROR.
  if (r.view_source)
    r.render_source("ERROR", text, true);
  else
    r.render(r.ordered(text), STYLE_ERROR_TEXT);
  r.render_embedding(ET_ERROR_TEXT, text);
  r.advance();
}

void symbol(Trenderer& r) {
  const uint32_t i = r.index();
  r.advance();
  r.add_tag(Ttag{TAG_SYMBOL, i, 0, TAG_NO_WORK});
}

void bitmap(Trenderer& r) {
  if (r.view_source)
    r.render_source("BITMAP", r.section_name(SECTION_BITMAP_NAMES, r.index()), true);
  else
    r._stream.add_bitmap(r.index(), r.current_work());
  r.advance();
}

void marker(Trenderer& r) {
  r.advance();
  r.render_embedding(ET_MARKER, "");
}

void page(Trenderer& r) {
  if (r.view_source)
    r.render_source("PAGE", r.section_name(SECTION_PAGES, r.index()), true);
  else
    r._stream.add_page(int32_t(r.index()));
  r.advance();
}

void qualifying_work(Trenderer& r) {
  r._qualified_reference_work._name_index = r.index();
  if (r.view_source) r.render_source("REFERENCE_WORK", r.qualified_name(), false);
  r.advance();
}

void goto_page(Trenderer& r) {
  const uint32_t page_index = r.index();
  const bool waiting = r.waiting();
  r.advance();
  // The position follows in the next code, whatever its range; none after the last code.
  const uint32_t position = r.valid_position() ? r.index() : 0;
  const std::string name = r.section_name(SECTION_PAGES, page_index);
  if (r.view_source) {
    // The compiler stores the paragraph selector n as n + 1, so the source shows n.
    std::string text = name;
    if (position == 1) text += ",BOTTOM";
    if (position > 1) text += "," + std::to_string(position - 1);
    r.render_source("GOTO_PAGE", text, true);
  } else {
    r.add_tag(Ttag{TAG_PAGE, position, page_index, TAG_NO_WORK});
    if (!waiting)
      r.render(position > 1 ? name + "." + std::to_string(position) : name, STYLE_PAGE_REFERENCE);
  }
  if (r.valid_position()) r.advance();
}

// A text the tree interface hands over as new memory, released with delete[].
struct Towned_text {
  char* text = nullptr;
  ~Towned_text() { delete[] text; }
  std::string str() const { return text ? std::string(text) : std::string(); }
};

// An outline node, named by a cross-reference id of the work's outline. A cross reference that
// names no node sends nothing.
void outline(Trenderer& r) {
  const uint32_t xref = r.index();
  const bool waiting = r.waiting();
  r.advance();
  Toutline_interface outline(&r.reference_work);
  uint32_t node = NOT_FOUND;
  if (!outline.get_xref_id(xref, node)) return;
  if (r.view_source) {
    Towned_text path;
    outline.get_path(node, path.text);
    r.render_source(waiting ? "BEGIN_OUTLINE_HYPERTEXT" : "OUTLINE", path.str(), !waiting);
    return;
  }
  r.add_tag(TAG_OUTLINE, node, r.qualified_id());
  if (!waiting) {
    Towned_text title;
    outline.get_title(node, title.text);
    // The work may name the text type of its titles (a text type of the settings work).
    std::string type_name;
    auto blob = style_types::new_blob();
    if (style_types::read(r.reference_work, SECTION_GENERAL_DATA, GD_BOOK_TEXT_TYPE, blob.get()))
      type_name = std::string(reinterpret_cast<const char*>(blob->get_buffer()),
                              strnlen(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
    const Treference_work settings = style_types::settings_work();
    if (type_name.empty() ||
        style_types::key_of(settings, SECTION_TEXT_TYPE_NAMES, type_name) == NO_TYPE_KEY) {
      r.qualified_render(title.str(), STYLE_BOOK_REFERENCE);
    } else {
      r.text_type.set_normal();
      r.text_type.set(settings, type_name, true);
      r.begin_style(P_INTERNAL_STYLE);
      r._stream.add_word(title.str().c_str());
      r.end_style(P_INTERNAL_STYLE);
    }
  }
  r.clear_qualifier();
}

// A question, by its number: its tag, then the question (view source) or the user's answer from
// the work's archive companion, one line at a time, in the settings work's "Answer_Text" style.
void question(Trenderer& r) {
  const uint32_t number = r.index();
  r.advance();
  r.add_tag(TAG_QA, number);
  Tqa_interface qa(r.reference_work, number);
  const Treference_work settings = style_types::settings_work();
  const uint32_t answer_type = style_types::key_of(settings, SECTION_TEXT_TYPE_NAMES, "Answer_Text");
  const bool styled = answer_type != NO_TYPE_KEY;
  if (styled) {
    r.text_type.set(settings, answer_type);
    r.begin_style(P_ANSWER_TEXT);
  }
  if (r.view_source) {
    r.render_source("QUESTION", qa.question(), true);
  } else {
    if (qa.separate_question_and_answer()) r._stream.add_eol();
    const std::string answer = qa.answer();
    // Lines end with a line feed, a carriage return or both; a last line without one is a line.
    for (size_t start = 0; start < answer.size();) {
      size_t end = answer.find_first_of("\r\n", start);
      if (end == std::string::npos) end = answer.size();
      r._stream.add_text(answer.substr(start, end - start).c_str());
      r._stream.add_eol();
      if (end < answer.size() && answer[end] == '\r' && end + 1 < answer.size() &&
          answer[end + 1] == '\n')
        ++end;
      start = end + 1;
    }
  }
  if (styled) r.end_style(P_ANSWER_TEXT);
}

}  // namespace

void render_item(Trenderer& r) {
  switch (r.range()) {
    case VERSE:
    case CHAPTER:
    case BOOK:
    case VERSE_RANGE: return bible_reference(r);
    case TOPIC: return render_named_item(r, TOPIC_ITEM);
    case HELP: return render_named_item(r, HELP_ITEM);
    case STRONGS: return render_named_item(r, STRONGS_ITEM);
    case OUTLINE: return outline(r);
    case MARKER: return marker(r);
    case BITMAP: return bitmap(r);
    case ERROR_TEXT: return error_text(r);
    case QUESTION_TEXT: return question(r);
    case PHOTO: return render_named_item(r, PHOTO_ITEM);
    case REFERENCE_WORK: return qualifying_work(r);
    case LOCATION: return render_named_item(r, LOCATION_ITEM);
    case DATE_RANGE: return render_named_item(r, DATE_ITEM);
    case LAUNCH: return render_named_item(r, LAUNCH_ITEM);
    case SYMBOL: return symbol(r);
    case RANGE_PAGE: return page(r);
    case RANGE_MACRO: return render_named_item(r, MACRO_ITEM);
    case RANGE_SCRIPT: return render_named_item(r, SCRIPT_ITEM);
    case RANGE_FOOTNOTE: return footnote(r);
    case RANGE_SONG: return render_named_item(r, SONG_ITEM);
    case RANGE_LINK: return render_named_item(r, LINK_ITEM);
    case RANGE_TARGET: return render_named_item(r, TARGET_ITEM);
    case RANGE_GOTO_PAGE: return goto_page(r);
    case RANGE_MEDIA: return render_named_item(r, MEDIA_ITEM);
    case KEY: return render_named_item(r, KEY_ITEM);
    default: return r.advance();
  }
}
