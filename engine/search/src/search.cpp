/*
 * Runs a query over one section of a reference work, between two keys, and collects the places
 * where it matches. The query becomes an expression tree, parsed from text or built as an or-tree
 * from word codes, and run() evaluates it. That method prepares the tree, walks either the keys
 * named by the presearch index or every key in range, and passes each record to evaluate_record();
 * footnotes come last. The tree, the record buffer _codes and the _use_presearch flag belong to
 * the object and are overwritten by each call, so one object can carry only one search at a time.
 */
#include "engine_search/search.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "engine_refs/verse_range.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "engine_search/query_rewrite.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/static_reference_work.h"
#include "kvtopic/topics.h"
#include "kvutil/stream.h"
#include "kvutil/uintconv.h"
#include "platform/byte_order.h"

namespace {

// Shared by every search in the process, hence atomic. It is read again for each record, so a
// change made during a search takes effect from the next record.
std::atomic<uint32_t> search_options{0};

// The most codes the common values of a work can name.
constexpr uint32_t COMMON_CODES = 150;

}  // namespace

// Clears the codes of headings from a record before it is searched: a paragraph of a heading
// type up to the next paragraph-type code, and a text of a heading type from its opening code
// up to the priority code that closes it.
class Tsearch::Theading_filter {
 public:
  // Only the reference is stored here, so the filter can be made while the search is still under
  // construction.
  explicit Theading_filter(Tsearch& search) : _search(search) {}

  // Works in place and keeps the count, so the positions of later codes stay true for the hits. A
  // heading paragraph H w1 w2 followed by body paragraph B w3 becomes 0 0 0 B w3. A heading text T
  // p w1 p w2 becomes 0 0 0 0 w2, where p is the priority code.
  void run(uint32_t* codes, uint32_t count) {
    enum { FS_NONE, FS_FILTERING, FS_SCANNING } state = FS_SCANNING;
    enum { FT_NONE, FT_PARAGRAPH, FT_TEXT_TYPE } type = FT_NONE;
    uint32_t priority = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t code = _search.deoptimized(codes[i]);
      if (state == FS_SCANNING) {
        if (is_paragraph(code) && paragraph_is_heading(code - _search._paragraph_first)) {
          state = FS_FILTERING;
          type = FT_PARAGRAPH;
          codes[i] = 0;
        } else if (is_text_type(code) && text_type_is_heading(code - _search._text_type_first)) {
          state = FS_FILTERING;
          type = FT_TEXT_TYPE;
          codes[i] = 0;
          // The priority code after the opening code closes the text again.
          priority = 0;
          // When the opening code is the last of the record there is no priority code to fetch,
          // and the loop ends with nothing left to clear.
          if (i + 1 < count) {
            priority = codes[i + 1];
            codes[++i] = 0;
          }
        }
      } else if (type == FT_PARAGRAPH) {
        // The paragraph code that ends the heading is kept, since it opens the next paragraph and
        // evaluate_record() splits the record there.
        if (is_paragraph(code))
          state = FS_SCANNING;
        else
          codes[i] = 0;
      } else {
        // Compared in stored form, because priority was also taken from the record without
        // conversion. The closing code is cleared along with the text.
        if (codes[i] == priority) state = FS_SCANNING;
        codes[i] = 0;
      }
    }
  }

 private:
  bool is_paragraph(uint32_t code) const {
    return code >= _search._paragraph_first && code <= _search._paragraph_last;
  }
  bool is_text_type(uint32_t code) const {
    return code >= _search._text_type_first && code <= _search._text_type_last;
  }
  // Looks the type up once and remembers the answer by index. A paragraph type that also names a
  // text type counts as a heading only if both are members of "heading".
  bool paragraph_is_heading(uint32_t index) {
    const auto known = _paragraphs.find(index);
    if (known != _paragraphs.end()) return known->second;
    bool heading = false;
    try {
      Tparagraph_type type;
      type.set(_search._work, index);
      heading = type.member_of("heading");
      const char* text_type = heading ? nullptr : type.text_type();
      if (text_type && *text_type) heading = Ttext_type(_search._work, text_type, false).member_of("heading");
    } catch (const std::exception&) {
      // A type that cannot be loaded counts as no heading, and that answer is remembered too, so
      // the failing lookup is not repeated for each record.
      heading = false;
    }
    return _paragraphs[index] = heading;
  }
  bool text_type_is_heading(uint32_t index) {
    const auto known = _text_types.find(index);
    if (known != _text_types.end()) return known->second;
    bool heading = false;
    try {
      Ttext_type type;
      type.set(_search._work, index);
      heading = type.member_of("heading");
    } catch (const std::exception&) {
      heading = false;
    }
    return _text_types[index] = heading;
  }

  Tsearch& _search;
  std::map<uint32_t, bool> _paragraphs;
  std::map<uint32_t, bool> _text_types;
};

Tsearch::Tsearch(uint32_t reference_work, Tsection_id section, uint32_t first_key,
                 uint32_t last_key)
    : _filter(std::make_unique<Theading_filter>(*this)),
      _first_key(first_key),
      _last_key(last_key),
      _parser(this),
      _reference_work(reference_work),
      _section(section),
      _work(reference_work),
      _codes(_create_uintarray(0, 1024)) {
  if (_work.is_valid()) _use_presearch = _work.r()->has_presearch_data();
  // Every compiler stores a record through the work's common values, whether or not the work
  // has been through the optimizer since (which only chooses them anew): stored codes are read,
  // and a query's words looked for, in that form.
  if (_work.is_valid()) {
    // Sending the numbers 0 to 149 through deoptimize() gives a table in which entry i is the full
    // code that the stored value i stands for.
    Tnumeric_array_base* common = _create_uintarray(COMMON_CODES, 16);
    for (uint32_t i = 0; i < COMMON_CODES; ++i) (*common)[i] = i;
    _work.deoptimize(common);
    _common.assign(common->to_pUint(), common->to_pUint() + common->count());
    common->DestroySelf();
  }
  refresh_bounds();
}

Tsearch::~Tsearch() {
  // The tree's nodes are built with a pointer to this search, so they are released while its other
  // members still exist.
  _expression.reset();
  _codes->DestroySelf();
}

void Tsearch::set_options(uint32_t value) { search_options = value; }
uint32_t Tsearch::options() { return search_options; }

// Copies the code ranges out of the converter so that tests on each code need no call. A change in
// the converter is not seen until this runs again; without a converter the old bounds stay.
void Tsearch::refresh_bounds() {
  Tuint_converter_base* c = converter();
  if (!c) return;
  _shared_first = c->first(SHARED_WORDS);
  _shared_last = c->last(SHARED_WORDS);
  _local_first = c->first(LOCAL_WORDS);
  _local_last = c->last(LOCAL_WORDS);
  _local_first_ex = c->first(LOCAL_WORDS_EX);
  _local_last_ex = c->last(LOCAL_WORDS_EX);
  _parameter_first = c->first(PARAMETER);
  _parameter_last = c->last(PARAMETER);
  _paragraph_first = c->first(PARAGRAPH_TYPE);
  _paragraph_last = c->last(PARAGRAPH_TYPE);
  _text_type_first = c->first(TEXT_TYPE);
  _text_type_last = c->last(TEXT_TYPE);
}

Tstrtable_base* Tsearch::shared_words() { return SharedWords; }

// The shared words give their texts only through their own interface.
const char* Tsearch::word_text(Tstrtable_base* table, uint32_t i) {
  if (table && table == SharedWords) return SharedWords->has_index(i) ? (*SharedWords)[i] : nullptr;
  return Tsearch_context::word_text(table, i);
}

Tstrtable_base* Tsearch::work_table(Tsection_id section) {
  return _work.is_valid() ? _work.string_table(section) : nullptr;
}

Tuint_converter_base* Tsearch::converter() { return UintConverter; }

// Replaces full codes by their stored form. The result is copied back by the array's own count, so
// the list may change length; with no valid work or an empty list it is left as it was.
void Tsearch::optimize(std::vector<uint32_t>& codes) {
  if (!_work.is_valid() || codes.empty()) return;
  Tnumeric_array_base* array = _create_uintarray(uint32_t(codes.size()), 16);
  std::copy(codes.begin(), codes.end(), array->to_pUint());
  _work.optimize(array);
  codes.assign(array->to_pUint(), array->to_pUint() + array->count());
  array->DestroySelf();
}

bool Tsearch::index_sound() { return _work.is_valid() && _work.r()->has_presearch_data(); }

// Returns true only if a key within the range remains. With the range 1 to 50, a list of 7, 3, 7,
// 90 gives 3, 7.
bool Tsearch::get_presearch(Tsection_id section, uint32_t code, std::vector<uint32_t>& keys,
                            uint32_t first, uint32_t last) {
  keys.clear();
  if (!_work.is_valid()) return false;
  Tnumeric_array_base* list = _create_uintarray(0, 256);
  const bool found = _work.r()->get_presearch(section, code, list, first, last);
  if (found) {
    // The index is a file: keep its keys in order and within the range whatever it holds.
    for (uint32_t i = 0, n = list->count(); i < n; ++i) {
      const uint32_t key = (*list)[i];
      if (key >= first && key <= last) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  }
  list->DestroySelf();
  return !keys.empty();
}

std::vector<uint32_t> Tsearch::verse_range_positions(uint32_t first, uint32_t last) {
  std::vector<uint32_t> positions;
  Tverse_range_array_base* ranges = _work.is_valid() ? _work.verse_range_array() : nullptr;
  if (!ranges) return positions;
  const Tverse_range range(first, last);
  // The list is handed back through this pointer, which stays null if there is none; the array
  // must be destroyed here after copying.
  Tnumeric_array_base* list = nullptr;
  ranges->index_list(&range, list);
  if (list) {
    positions.assign(list->to_pUint(), list->to_pUint() + list->count());
    list->DestroySelf();
  }
  return positions;
}

uint32_t Tsearch::topic_id(const std::string& name) {
  constexpr uint32_t NONE = 0xFFFFFFFFu;
  if (!_work.is_valid() || !TopicDatabase || !UintConverter) return NONE;
  Treference_work handle(_work);
  Ttopic_interface_base* topics = _create_topicint(&handle, UintConverter, TopicDatabase);
  if (!topics) return NONE;
  const uint32_t id = topics->id(name.c_str());
  // The id has to be checked before the topic interface is destroyed. An invalid id is returned as
  // 0xFFFFFFFF, the same as when no lookup is possible.
  const bool valid = topics->is_valid(id);
  topics->DestroySelf();
  return valid ? id : NONE;
}

// Takes the text as it stands, without prepare_string(), and replaces the previous tree.
// evaluate() can then run the tree without parsing again.
bool Tsearch::parse(const std::string& text, bool case_sensitive) {
  _case_sensitive = case_sensitive;
  _expression = _parser.parse(text);
  return _parser.is_valid(_expression.get());
}

// True means that the query was valid and was run, not that something was found; callers must look
// at the hits.
bool Tsearch::search(const std::string& text, bool case_sensitive, Tsection_hits& hits,
                     uint32_t maximum) {
  if (!parse(prepare_string(text), case_sensitive)) return false;
  return run(hits, maximum);
}

bool Tsearch::evaluate(Tsection_hits& hits, uint32_t maximum) {
  return _parser.is_valid(_expression.get()) && run(hits, maximum);
}

// Narrows the requested keys to those the work has: 10 to 50 in a section holding 20 to 40 gives
// 20 to 40. A first key of 0xFFFFFFFF on either side means there is nothing to read.
bool Tsearch::bounds(uint32_t& first, uint32_t& last) const {
  first = std::max(_first_key, _work.first_key(_section));
  last = std::min(_last_key, _work.last_key(_section));
  return first != 0xFFFFFFFFu;
}

// Refills the one shared buffer, so codes from the previous record are gone after this call. An
// empty record counts as unread.
bool Tsearch::read_codes(Tsection_id section, uint32_t key) {
  _codes->reset();
  return read_stored_codes(_work, section, key, *_codes) && _codes->count() > 0;
}

void Tsearch::evaluate_record(Tsection_id section, uint32_t key, Tsection_hits& hits) {
  uint32_t* codes = _codes->to_pUint();
  const uint32_t count = _codes->count();
  if (options() & SKIP_HEADINGS) _filter->run(codes, count);
  // The test is on the section being searched, not on the argument, so the footnotes of a Bible
  // text search are matched whole as well. In other sections a match must lie within one
  // paragraph.
  if (_section == SECTION_BIBLE_TEXT) {
    if (_expression->search(section, key, codes, count)) hits.append(_expression->hits());
    return;
  }
  _paragraph_starts.clear();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t code = deoptimized(codes[i]);
    if (code >= _paragraph_first && code <= _paragraph_last) _paragraph_starts.push_back(i);
  }
  // A record without paragraph codes is searched as a single paragraph.
  if (_paragraph_starts.empty()) _paragraph_starts.push_back(0);
  for (size_t i = 0; i < _paragraph_starts.size(); ++i) {
    const uint32_t start = _paragraph_starts[i];
    const uint32_t end = i + 1 < _paragraph_starts.size() ? _paragraph_starts[i + 1] : count;
    _paragraph = int32_t(i);
    if (_expression->search(section, key, codes + start, end - start)) {
      Tsection_hits found = _expression->hits();
      // The tree counts from the start of the piece it was given, so a hit at 3 in a paragraph
      // starting at 12 must become 15 in the record.
      found.offset(start);
      hits.append(found);
    }
  }
  _paragraph = 0;
}

void Tsearch::footnote_pass(uint32_t first, uint32_t last, Tsection_hits& hits,
                            uint32_t maximum) {
  if (!(options() & SEARCH_FOOTNOTES) || hits.count() >= maximum) return;
  const uint32_t size = _work.data_size(SECTION_GENERAL_DATA, GD_FOOTNOTE_LOCATIONS);
  const uint32_t pairs = size / 8;
  if (pairs == 0) return;
  std::vector<uint8_t> table(size_t(pairs) * 8);
  if (!_work.read(SECTION_GENERAL_DATA, GD_FOOTNOTE_LOCATIONS, table.data(), uint32_t(table.size())))
    return;
  // Hits appended from here on are filed under the footnote section. This must come after the
  // early returns, and after the main section is finished.
  hits.set(SECTION_FOOTNOTE_TEXT);
  for (uint32_t i = 0; i < pairs; ++i) {
    const uint32_t section = platform::get_le32(table.data() + size_t(i) * 8);
    const uint32_t key = platform::get_le32(table.data() + size_t(i) * 8 + 4);
    // Entry i of the table gives the section and key where footnote i stands, as two little-endian
    // 32-bit values. The footnote is searched if that place is within the searched range, or if it
    // lies in the footnote text itself, whatever its key.
    const bool ours = section == _section && first != 0xFFFFFFFFu && key >= first && key <= last;
    if (!ours && section != SECTION_FOOTNOTE_TEXT) continue;
    if (read_codes(SECTION_FOOTNOTE_TEXT, i)) evaluate_record(SECTION_FOOTNOTE_TEXT, i, hits);
    if (hits.count() >= maximum) break;
  }
}

bool Tsearch::run(Tsection_hits& hits, uint32_t maximum) {
  hits.set(_reference_work);
  hits.set(_section);
  // The tree must be prepared before load_presearch() or any record is tried; a tree that can
  // match nothing ends the search here.
  if (!_expression || !_work.is_valid() || !_expression->prepare()) return false;
  uint32_t first = 0xFFFFFFFFu;
  uint32_t last = 0;
  const bool any = bounds(first, last);
  // The index checks each record as it reads it: one found damaged leaves the work without its
  // index, and the search reads every record instead, as for a work that never had one.
  const bool loaded = _use_presearch && _expression->load_presearch();
  if (_use_presearch && !index_sound()) _use_presearch = false;
  if (!_use_presearch) {
    for (uint32_t k = first; any;) {
      // A first key beyond the last reads nothing, as the presearch path does.
      if (_work.compare_keys(_section, k, last) > 0) break;
      if (read_codes(_section, k)) {
        evaluate_record(_section, k, hits);
        // The limit is tested after a whole record, so the last record may carry the count beyond
        // maximum.
        if (hits.count() >= maximum) break;
      }
      // Stops before asking for the key after the last one; 0xFFFFFFFF from next_key() means that
      // no key follows.
      if (k == last) break;
      k = _work.next_key(_section, k);
      if (k == 0xFFFFFFFFu) break;
    }
  } else if (loaded && any) {
    uint32_t k = 0;
    for (uint32_t start = first; _expression->keys().find_first(k, start); start = k + 1) {
      if (!read_codes(_section, k)) {
        // After this key k + 1 would wrap to 0 and the walk would start over.
        if (k == 0xFFFFFFFFu) break;
        continue;
      }
      if (k > last) break;
      evaluate_record(_section, k, hits);
      if (hits.count() >= maximum || k == 0xFFFFFFFFu) break;
    }
  }
  // The footnotes are searched whether or not the index named a candidate, so that the answer
  // does not depend on the index.
  footnote_pass(first, last, hits, maximum);
  return true;
}

// Answers from the index alone when it can, stopping at the first code with a key in range. If the
// index proves damaged on the way, its answer is dropped and the records are searched for a single
// hit. That search replaces the current tree.
bool Tsearch::has_any(const std::vector<uint32_t>& codes) {
  if (!_work.is_valid() || codes.empty()) return false;
  if (_use_presearch) {
    std::vector<uint32_t> stored = codes;
    optimize(stored);
    std::vector<uint32_t> keys;
    bool found = false;
    for (uint32_t code : stored)
      if ((found = get_presearch(_section, code, keys, _first_key, _last_key))) break;
    if (index_sound()) return found;
    _use_presearch = false;
  }
  _case_sensitive = false;
  _expression = balanced_or_tree(this, codes);
  if (!_expression) return false;
  Tsection_hits found(_reference_work, _section);
  return run(found, 1) && found.has_data();
}

// Returns how much of maximum is left: with 10 allowed, 4 new hits give 6 and 12 give 0. Without a
// hit list it only tests for presence, and a match uses up the whole allowance.
uint32_t Tsearch::search(const std::vector<uint32_t>& codes, Tsection_hits* hits,
                         uint32_t maximum) {
  if (!hits) return has_any(codes) ? 0 : maximum;
  _case_sensitive = false;
  _expression = balanced_or_tree(this, codes);
  if (!_expression) return maximum;
  const uint32_t before = hits->count();
  if (!run(*hits, maximum)) return maximum;
  const uint32_t added = hits->count() - before;
  return added > maximum ? 0 : maximum - added;
}
