/*
 * Finds out whether sections of works refer to a piece of text or to given records, and can
 * collect the places. Text or keys first become codes in shared numbering, to_local then fits them
 * to each target work, and a search engine looks for them in the target section. An allowance of
 * hits runs through the searches and ends them at zero. The fetch calls start it at the caller's
 * maximum, while the is_available calls start it at one and pass no hit list. Without the global
 * converter no codes arise, and the answer is no.
 */
#include "engine_search/pathmark.h"

#include <memory>

#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_refs/verse_range.h"
#include "engine_search/search.h"
#include "engine_store/engine_links.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "kvtopic/topics.h"
#include "kvutil/uintconv.h"

namespace {

// An id without a valid work gives the no-work handle, which callers must still test with
// is_valid().
Treference_work valid_work(uint32_t id) {
  const Treference_work work(id);
  return work.is_valid() ? work : Treference_work(NO_REFERENCE_WORK);
}

}  // namespace

Tpathmarker& Pathmarker() {
  // Made on the first call and shared by the whole program, so a change of its hidden-verse mode
  // is seen by every user of the service.
  static Tpathmarker service;
  return service;
}

namespace {

// The cross references' question of a dictionary text section, in hidden-verse mode.
class Thidden_verse_question final : public Tpathmark_question {
 public:
  bool hidden_verse_available(uint32_t source, uint32_t source_section,
                              const std::vector<uint32_t>& keys, uint32_t target,
                              uint32_t target_section) override {
    Tpathmarker& pathmarker = Pathmarker();
    // Puts the old mode back on each way out, an exception included. The old value is read before
    // the mode is set below, so a call made while the mode is already on leaves it on.
    struct Trestore {
      bool& mode;
      const bool was;
      ~Trestore() { mode = was; }
    } restore{pathmarker.hidden_verse_mode(), pathmarker.hidden_verse_mode()};
    pathmarker.hidden_verse_mode() = true;
    return pathmarker.is_available(source, Tsection_id(source_section), keys,
                                   {{target, Tsection_id(target_section)}});
  }
};

}  // namespace

Tpathmark_question& pathmark_question_link() {
  static Thidden_verse_question link;
  return link;
}

// The ids are those of the global topics, not of a target work; to_local translates them later.
// The id list must be released here with DestroySelf.
std::vector<uint32_t> Tpathmarker::codes_of_text(const std::string& text) {
  std::vector<uint32_t> codes;
  if (!_topics || !UintConverter) return codes;
  Tnumeric_array_base* ids = nullptr;
  _topics->get_extracted(ids, text.c_str());
  if (!ids) return codes;
  for (uint32_t i = 0; i < ids->count(); ++i) codes.push_back(UintConverter->encoded(TOPIC, (*ids)[i]));
  ids->DestroySelf();
  return codes;
}

// Keys that yield no code are skipped without an error. Repeats stay in: two verses of one chapter
// give its chapter code twice.
std::vector<uint32_t> Tpathmarker::codes_of_keys(uint32_t source, Tsection_id section,
                                                 const std::vector<uint32_t>& keys) {
  std::vector<uint32_t> codes;
  const Treference_work work = valid_work(source);
  Tuint_converter_base* c = UintConverter;
  if (!work.is_valid() || !c) return codes;
  for (uint32_t k : keys) {
    switch (section) {
      case SECTION_BIBLE_TEXT:
      case SECTION_INTERLINEAR:
      case SECTION_TREASURY:
        // In this mode a key gives the hidden-verse code alone, without the chapter and book codes
        // and without a validity test.
        if (_hidden_verse_mode) {
          codes.push_back(c->encoded(HIDDEN_VERSE, k));
        } else if (BibleInfo.is_valid_verse(k)) {
          // A verse is also covered by references to its chapter and its book, so one key gives
          // three codes.
          codes.push_back(c->encoded(VERSE, k));
          codes.push_back(c->encoded(CHAPTER, BibleInfo.chapter_of_verse(k)));
          codes.push_back(c->encoded(BOOK, BibleInfo.book_of_verse(k)));
        }
        break;
      case SECTION_BOOK_COMMENTARY:
        // The key is a verse that stands for its book, so the verse itself gets no code.
        if (BibleInfo.is_valid_verse(k)) codes.push_back(c->encoded(BOOK, BibleInfo.book_of_verse(k)));
        break;
      case SECTION_CHAPTER_COMMENTARY:
        if (BibleInfo.is_valid_verse(k)) codes.push_back(c->encoded(CHAPTER, BibleInfo.chapter_of_verse(k)));
        break;
      case SECTION_DICTIONARY_TEXT: {
        Tstrtable_base* names = work.string_table(SECTION_DICTIONARY_ENTRIES);
        if (!_topics || !names || !names->has_index(k)) break;
        // The key is an index into the work's entry names; the name found there is looked up among
        // the global topics, and 0xFFFFFFFF means there is no such topic.
        const uint32_t id = _topics->id((*names)[k]);
        if (id != 0xFFFFFFFFu) codes.push_back(c->encoded(TOPIC, id));
        break;
      }
      case SECTION_STRONGS_TEXT:
        codes.push_back(c->encoded(STRONGS, k));
        break;
      case SECTION_TOPIC_TEXT: {
        if (!_topics) break;
        Treference_work handle(work);
        const uint32_t id = _topics->id(&handle, k);
        if (id != 0xFFFFFFFFu) codes.push_back(c->encoded(TOPIC, id));
        break;
      }
      case SECTION_VERSE_RANGE_COMMENTARY: {
        // The work makes a new range for the caller.
        std::unique_ptr<Tverse_range> range(static_cast<Tverse_range*>(work.key_to_verse_range(k)));
        if (!range) break;
        // A range is represented by its first verse; the other verses in it give no codes.
        const uint32_t first = range->first_key();
        if (first != INVALID_KEY) codes.push_back(c->encoded(VERSE, first));
        break;
      }
      default:
        break;
    }
  }
  return codes;
}

// Fits shared codes to one work. A verse keeps its code and gains one for each range the work
// lists for it: with ranges 4 and 9, one code becomes three. A topic is replaced by the work's own
// number, or dropped if the work lacks it. Other codes pass unchanged.
std::vector<uint32_t> Tpathmarker::to_local(uint32_t id, const std::vector<uint32_t>& codes) {
  std::vector<uint32_t> out;
  const Treference_work work = valid_work(id);
  Tuint_converter_base* c = UintConverter;
  if (!work.is_valid() || !c) return out;
  Tverse_range_array_base* ranges = work.verse_range_array();
  for (uint32_t code : codes) {
    uint32_t range = 0, offset = 0;
    c->decode(code, range, offset);
    if (range == VERSE) {
      out.push_back(code);
      if (!ranges) continue;
      Tnumeric_array_base* list = nullptr;
      ranges->index_list(offset, list);
      if (!list) continue;
      for (uint32_t i = 0; i < list->count(); ++i) out.push_back(c->encoded(VERSE_RANGE, (*list)[i]));
      list->DestroySelf();
    } else if (range == TOPIC) {
      if (!_topics) continue;
      Treference_work handle(work);
      const uint32_t local = _topics->id(offset, &handle);
      if (local != 0xFFFFFFFFu) out.push_back(c->encoded(TOPIC, local));
    } else {
      out.push_back(code);
    }
  }
  return out;
}

// Returns what is left of the allowance. A target that cannot be searched hands it back untouched,
// so the caller simply goes on to the next one.
uint32_t Tpathmarker::search_one(const Ttarget& target, const std::vector<uint32_t>& codes,
                                 Tsection_hits* hits, uint32_t allowance) {
  const Treference_work work = valid_work(target.work);
  if (!work.is_valid() || !Tsection(target.section).is_text() || !work.has_section(target.section))
    return allowance;
  const std::vector<uint32_t> local = to_local(target.work, codes);
  if (local.empty()) return allowance;
  Tsearch_engine engine(target.work, target.section, 0, 0xFFFFFFFEu);
  return engine.search(local, hits, allowance);
}

// True means the allowance was used up, not merely that something was found: with 10 allowed and 7
// hits, the hits are filled in but the result is false.
bool Tpathmarker::search_all(const std::vector<Ttarget>& targets, const std::vector<uint32_t>& codes,
                             Tsection_hits* hits, uint32_t allowance) {
  if (targets.empty() || codes.empty() || allowance == 0) return false;
  std::vector<Ttarget> groups[3];
  for (const Ttarget& t : targets) {
    const Treference_work work = valid_work(t.work);
    if (!work.is_valid() || !work.has_section(t.section)) continue;
    // Static works with presearch data come first, static works without it next, and the remaining
    // works last. Within a group the caller's order is kept.
    const int group = work.is_static() ? (work.has_presearch_data() ? 0 : 1) : 2;
    groups[group].push_back(t);
  }
  for (const auto& group : groups)
    for (const Ttarget& t : group) {
      allowance = search_one(t, codes, hits, allowance);
      // Targets still waiting are not opened once the allowance is gone.
      if (allowance == 0) return true;
    }
  return false;
}

// False can still leave hits in the list, since true is kept for reaching the maximum.
bool Tpathmarker::fetch(uint32_t work, Tsection_id section, const std::string& text,
                        Tsection_hits& hits, uint32_t maximum) {
  const std::vector<uint32_t> codes = codes_of_text(text);
  return !codes.empty() && search_all({{work, section}}, codes, &hits, maximum);
}

bool Tpathmarker::fetch(uint32_t target, Tsection_id target_section, uint32_t source,
                        Tsection_id source_section, const std::vector<uint32_t>& keys,
                        Tsection_hits& hits, uint32_t maximum) {
  // Zero must be turned away here: an unsearchable target returns its allowance unchanged, and 0
  // would then read as a full list.
  if (maximum == 0) return false;
  const std::vector<uint32_t> codes = codes_of_keys(source, source_section, keys);
  return !codes.empty() && search_one({target, target_section}, codes, &hits, maximum) == 0;
}

bool Tpathmarker::is_available(const std::vector<Ttarget>& targets, const std::string& text) {
  const std::vector<uint32_t> codes = codes_of_text(text);
  // With an allowance of one, a full allowance and a first hit are the same thing, so the result
  // does mean that something was found.
  return !codes.empty() && search_all(targets, codes, nullptr, 1);
}

bool Tpathmarker::is_available(uint32_t work, Tsection_id section, const std::string& text) {
  return is_available(std::vector<Ttarget>{{work, section}}, text);
}

bool Tpathmarker::is_available(uint32_t source, Tsection_id source_section,
                               const std::vector<uint32_t>& keys, const std::vector<Ttarget>& targets) {
  // The codes are worked out once from the source and then serve each target in turn.
  const std::vector<uint32_t> codes = codes_of_keys(source, source_section, keys);
  return !codes.empty() && search_all(targets, codes, nullptr, 1);
}
