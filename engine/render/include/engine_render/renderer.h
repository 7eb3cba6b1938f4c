#pragma once
// The renderer: turns the compiled text of one record (its code array, common values expanded)
// into calls on a render stream, and through it on the caller's render interface. It walks the
// codes in order and hands each to the handler of its range: words, paragraph and text types here
// (renderer.cpp), controls (render_controls.cpp) and the items that name things, such as Bible
// references, topics and footnotes (render_items.cpp).
//
// Three modes:
// - normal: text, styles and tags, so that a client can follow every item;
// - view source: the record as compiler source, every item that is not a word as a directive in
//   angle brackets, "<" NAME [":" TEXT] ">";
// - popup: only the contents of one popup list, from the control that starts it.
//
// Tags: every item sends a tag before its label. Inside a hypertext only the first tag after its
// start goes out (the link's target, which then shows no label of its own: the words that follow
// are the visible text), except tags inside merged data. Labels are one word each, in one of the
// engine's internal styles (text types of the work named below) at priority 1; answer texts go at
// priority 2; the priorities stored in the text lie above, at their number plus 3.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/embedding_ids.h"
#include "engine_refs/reference_list.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/renderst.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_links.h"
#include "engine_store/reference_work.h"
#include "kvutil/numarray.h"
#include "kvutil/strarray.h"
#include "kvutil/strtable.h"
#include "kvutil/uintconv.h"

enum Treserved_priorities : uint32_t {
  P_TEXT = 0,
  P_INTERNAL_STYLE = 1,
  P_ANSWER_TEXT = 2,
  P_LAST_RESERVED = 2,
};

enum Thypertext_state : uint32_t {
  HYPERTEXT_OFF = 0,
  HYPERTEXT_WAITING_FOR_FIRST_TAG = 1,
  HYPERTEXT_SKIPPING_TAGS = 2,
};

// The engine's internal styles, by number: each is looked up as a text type of the rendered work.
struct Tinternal_style {
  static constexpr uint32_t COUNT = 37;
  static const char* const name[COUNT];
};

enum : uint32_t {
  STYLE_BIBLE_REFERENCE = 0,
  STYLE_BOOK_REFERENCE = 1,
  STYLE_ERROR_TEXT = 3,
  STYLE_ERROR = 4,
  STYLE_HELP = 7,
  STYLE_PHOTO = 15,
  STYLE_STRONGS = 19,
  STYLE_TOPIC = 21,
  STYLE_LOCATION = 23,
  STYLE_DATE_RANGE = 24,
  STYLE_LAUNCH = 25,
  STYLE_MACRO_REFERENCE = 26,
  STYLE_SCRIPT_REFERENCE = 27,
  STYLE_FOOTNOTE_REFERENCE = 28,
  STYLE_LINK = 33,
  STYLE_PAGE_REFERENCE = 34,
  STYLE_SONG_REFERENCE = 35,
};

// "No value" of the one-shot fields.
constexpr uint32_t RENDER_NONE = 0xFFFFFFFFu;

class Trenderer {
 public:
  explicit Trenderer(const Treference_work& work);
  ~Trenderer() = default;
  Trenderer(const Trenderer&) = delete;
  Trenderer& operator=(const Trenderer&) = delete;

  // Renders the codes from the first; nothing at all for an empty array. merged and unmerged are
  // the token offsets of the first code.
  void render(Trender_interface_api* ri, const Tnumeric_array_base* keys, bool view_source,
              uint32_t merged, uint32_t unmerged);
  // Renders the popup list whose start control is code number `merged` (a TAG_POPUP tag's value);
  // nothing when that is beyond the array.
  void render_popup(Trender_interface_api* ri, const Tnumeric_array_base* keys, uint32_t merged,
                    uint32_t unmerged);
  // The record's words, in order, into the string array (the plain text split at blanks).
  TUEC render_strings(const Tnumeric_array_base* keys, Tstrarray_base* strings);
  // Every paragraph-type code takes this type's name while it is set; the caller keeps the text.
  void set_forced_paragraph_name(const char* name) { _forced_paragraph_name = name; }

  // ---- used by the control and item handlers ----
  struct Titerator {
    Tnumeric_array_base* keys = nullptr;  // not owned; read only
    uint32_t _current = 0;  // position of the current code
    uint32_t _last = 0;     // count of the codes: positions at or past it are invalid
    uint32_t _index = 0;
    uint32_t _range = 0;
    uint32_t _offset = 0;
  };
  struct Tqualified_reference_work {
    Treference_work _reference_work;
    uint32_t _name_index = RENDER_NONE;
  };

  bool valid_position() const { return iterator._current < iterator._last; }
  uint32_t range() const { return iterator._range; }
  uint32_t index() const { return iterator._index; }
  void advance();
  void terminate() { iterator._current = iterator._last; }
  // The index of a code of that range, which is then consumed; 0 without moving otherwise.
  uint32_t read_range(uint32_t range);
  uint32_t read_parameter() { return read_range(PARAMETER); }
  uint32_t read_priority() { return read_range(PRIORITY) + P_LAST_RESERVED + 1; }
  void ignore() { advance(); }
  // Steps over codes up to and including the control `code`; search flags and merge marks on the
  // way still take effect.
  void advance_past_control(uint32_t code);
  // A tag at the current tag offset, unless the hypertext rule drops it.
  void add_tag(Ttag_type type, uint32_t value, uint32_t reference_work_id = TAG_NO_WORK);
  void add_tag(Ttag tag);
  // "<" type [":" text] ">"; the closing ">" as a word when is_word.
  void render_source(const char* type, const std::string& text, bool is_word);
  // The text reversed when special strings run left to right in a right-to-left paragraph.
  std::string ordered(std::string text) const;
  void render(const std::string& text, uint32_t style);
  void qualified_render(const std::string& text, uint32_t style);
  void begin_internal_style(uint32_t number, uint32_t priority);
  void begin_style(uint32_t priority) { _stream.begin_text_type(text_type, priority); }
  void end_style(uint32_t priority) { _stream.end_text_type(priority); }
  void render_embedding(Tembedding_id id, const std::string& value) {
    _stream.add_embedding(id, value);
  }
  // The one-shot verse format and bitmap work: each read puts the field back.
  uint32_t verse_format();
  uint32_t current_work();
  // The string at the index of one of the rendered work's string-table sections, "" when none.
  std::string section_name(uint32_t section, uint32_t index) const;
  bool has_section_name(uint32_t section, uint32_t index) const;
  // The id of the work the next reference names: TAG_NO_WORK when none is named, RENDER_NONE
  // when the named work is not installed.
  uint32_t qualified_id() const;
  std::string qualified_name() const;
  void clear_qualifier() { _qualified_reference_work._name_index = RENDER_NONE; }
  bool waiting() const { return _hypertext_state == HYPERTEXT_WAITING_FOR_FIRST_TAG; }

  Thypertext_state _hypertext_state = HYPERTEXT_OFF;
  bool _force_special_left_to_right = true;
  const char* _forced_paragraph_name = nullptr;
  bool _in_merged_data = false;
  uint32_t _merged_offset = 0;
  uint32_t _unmerged_offset = 0;
  uint32_t _unmerged_tag_offset = 0;
  // View source only. The text types open in the source written so far, innermost last: the
  // priority of each and whether its begin directive was written. A text type named "normal",
  // an internal style and the text type that a language control opens write no begin, so their
  // end writes nothing either; an end with no open text type has no source form.
  struct Tsource_text_type {
    uint32_t priority;
    bool written;
  };
  std::vector<Tsource_text_type> _source_text_types;
  // View source only: the text type that the language control just written opens (its
  // internal-style name), null when none is due.
  const char* _language_text_type = nullptr;
  bool _popup_mode = false;
  Tqualified_reference_work _qualified_reference_work;
  Trender_stream _stream;
  uint32_t _verse_format = RENDER_NONE;
  uint32_t _current_work = RENDER_NONE;
  Tbible_reference_list bible_reference_list;
  Titerator iterator;
  Tparagraph_type paragraph_type;
  Treference_work reference_work;
  Ttext_type text_type;
  bool view_source = false;

 private:
  bool setup(const Tnumeric_array_base* keys, uint32_t start, uint32_t merged, uint32_t unmerged);
  void decode_current();
  void main_loop();
  void paragraph_check();
  void render_words();
  void render_paragraph_type();
  void render_text_type();
  void render_end_of_text_type();
  void render_internal_text_type();
  void render_stray_parameter();
  void open_source_text_type(uint32_t priority, bool written);

  // The word tables of the rendered work, looked up once per render.
  Tstrtable_base* _local_words = nullptr;
  Tstrtable_base* _local_words_ex = nullptr;
};

// Handlers of the other two files.
void render_control(Trenderer& r);
void render_item(Trenderer& r);
// The label of a footnote: its place in its footnote set, in the set's numbering style.
std::string footnote_label(const Treference_work& work, uint32_t number);

// The renderer as the store reaches it: one record of a work rendered with a renderer made for
// the call, then the client told that the render is complete (the work handle's api_render).
Trecord_renderer& record_renderer_link();
