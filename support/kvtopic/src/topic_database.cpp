/*
 * Registers the topics of works under global ids, then answers queries from the maps this fills.
 * install or add leads to register_topics, which turns a work's local numbers into global ids and
 * merges its aliases, includes and text marks into the shared maps. Queries by work go through
 * topics_of, and queries by name go through names(), which loads the library on demand.
 * get_extracted stands apart: it scans free text for topic names and needs the library but no
 * registered work.
 */
#include <algorithm>
#include <string>

#include "platform/paths.h"
#include "topic_classes.h"

namespace kvtopic {

namespace {

// Stands for no topic, in local and global numbers alike. A result of -1 cast to uint32_t has the
// same value.
constexpr uint32_t NONE = 0xFFFFFFFFu;

// Letters and digits of the code page: the ASCII ones and the accented letters of Windows-1252.
bool is_word_char(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E ||
      c == 0x9F)
    return true;
  // 0xD7 and 0xF7 are the multiplication and division signs, which lie among the accented letters.
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

// The empty string must be ruled out first, because all_of is true for an empty range.
bool all_digits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}


}  // namespace

TTopic_Database* Ttopic_database::names() {
  if (!_names_asked) {
    _names_asked = true;
    if (_cache) _cache->get_topic_info(_names, _last_seeded);
  }
  return _names;
}

uint32_t Ttopic_database::add(const char* name) {
  TTopic_Database* topics = names();
  return topics && name ? topics->New_Topic(name) : NONE;
}

void Ttopic_database::initialize() {
  _text_sets.clear();
  _names = nullptr;
  _last_seeded = 0;
  // Makes the next names() ask the cache again, which also restores the seeded mark.
  _names_asked = false;
}

const std::vector<uint32_t>* Ttopic_database::topics_of(Treference_work_api_base* work) {
  if (!work) return nullptr;
  auto it = _work_topics.find(work->api_id());
  return it == _work_topics.end() ? nullptr : &it->second;
}

bool Ttopic_database::has_topics(Treference_work_api_base* work) {
  return topics_of(work) != nullptr;
}

void Ttopic_database::install(Treference_work_api_base* work) {
  if (!work || !_converter) return;
  Ttopic_interface topics(work, _converter, this);
  // A work without topics stays unregistered, so has_topics is false for it. The add below makes
  // no such test and registers even an empty work.
  if (topics.count() == 0) return;
  _work_topics[work->api_id()];
  register_topics(topics, work, 0);
}

void Ttopic_database::add(Ttopic_interface_base* topics, Treference_work_api_base* work,
                          uint32_t first) {
  if (!topics || !work) return;
  _work_topics[work->api_id()];
  // The cast is unchecked, so the caller must pass a Ttopic_interface and no other implementation.
  register_topics(*static_cast<Ttopic_interface*>(topics), work, first);
}

void Ttopic_database::register_topics(Ttopic_interface& topics, Treference_work_api_base* work,
                                      uint32_t first) {
  const uint32_t w = work->api_id();
  // The numbers are the key-list items and sections that topic_interface.cpp names for aliases,
  // includes and text; both places must agree.
  const std::vector<uint32_t> aliases = topics.topics_with(25, 37);
  const std::vector<uint32_t> includes = topics.topics_with(26, 38);
  const std::vector<uint32_t> texts = topics.topics_with(28, 41);
  const std::vector<uint32_t> ids = topics.global_ids();
  // Which local topics carry each relation, one flag a topic: the lists hold thousands of keys.
  const auto flags_of = [&ids](const std::vector<uint32_t>& locals) {
    std::vector<bool> flags(ids.size());
    for (uint32_t l : locals)
      if (l < flags.size()) flags[l] = true;
    return flags;
  };
  const std::vector<bool> with_alias = flags_of(aliases);
  const std::vector<bool> with_include = flags_of(includes);
  const std::vector<bool> with_text = flags_of(texts);
  // The full list is replaced even when first is above 0; only the loop below skips the topics
  // before first.
  _work_topics[w] = ids;
  // Translates local numbers to global ids and merges them into the entry. With ids {12, 40, 7},
  // topic 0 and locals {0, 1}, the 0 is skipped as the topic itself and 40 is added for 12.
  // Numbers outside the work are ignored.
  auto gather = [&ids](std::vector<uint32_t>& entry, uint32_t g,
                       const std::vector<uint32_t>& locals) {
    for (uint32_t l : locals) {
      if (l >= ids.size() || ids[l] == g) continue;
      if (std::find(entry.begin(), entry.end(), ids[l]) == entry.end()) entry.push_back(ids[l]);
    }
  };
  std::vector<uint32_t>& text_set = _text_sets[w];
  for (uint32_t k = first; k < ids.size(); ++k) {
    const uint32_t g = ids[k];
    if (with_text[k]) text_set.push_back(g);
    // relation reads and decodes a record, so it is called only for topics flagged as having one.
    if (with_alias[k]) gather(_aliases[g], g, topics.relation(37, k));
    if (with_include[k]) gather(_includes[g], g, topics.relation(38, k));
  }
  // has_text uses a binary search, so the set must be sorted. Duplicates arise when a work is
  // registered again or two local topics share a global id.
  std::sort(text_set.begin(), text_set.end());
  text_set.erase(std::unique(text_set.begin(), text_set.end()), text_set.end());
}

// The count is read again on each pass because the list grows during the walk. With 12 leading to
// 40 and 40 to 7, {12} becomes {12, 40} and then {12, 40, 7}. Adding with unique set is what ends
// the walk on circular relations.
void Ttopic_database::close(Ttopic_list_base*& list, const Relations& relations) {
  if (!list) return;
  // Ids added are walked too, so one call follows chains to their end.
  for (uint32_t position = 0; position < list->count(); ++position) {
    auto it = relations.find((*list)[position]);
    if (it == relations.end()) continue;
    for (uint32_t id : it->second) list->add(id, true);
  }
}

void Ttopic_database::get(Ttopic_list_base*& list, Treference_work_api_base* work, bool with_text) {
  if (!list) return;
  // Cleared before the lookup, so an unregistered work gives an empty list and not the old
  // content.
  list->clear();
  const std::vector<uint32_t>* ids = topics_of(work);
  if (!ids) return;
  for (uint32_t g : *ids)
    if (!with_text || has_text(g, work)) list->add(g, false);
}

void Ttopic_database::get_aliases(Ttopic_list_base*& list, uint32_t id) {
  if (!list) return;
  *list = id;
  add_aliases(list);
}

void Ttopic_database::get_includes(Ttopic_list_base*& list, uint32_t id) {
  if (!list) return;
  *list = id;
  add_includes(list);
}

bool Ttopic_database::has_text(uint32_t id, Treference_work_api_base* work) {
  if (!topics_of(work) || !is_valid(id)) return false;
  auto it = _text_sets.find(work->api_id());
  return it != _text_sets.end() && std::binary_search(it->second.begin(), it->second.end(), id);
}

uint32_t Ttopic_database::id(const char* name) {
  TTopic_Database* topics = names();
  if (!topics || !name) return NONE;
  return uint32_t(topics->Find(name));
}

uint32_t Ttopic_database::id(uint32_t id, Treference_work_api_base* work) {
  const std::vector<uint32_t>* ids = topics_of(work);
  if (!is_valid(id) || !ids) return NONE;
  // The position found is the local number; if the id occurs twice, the lowest position wins.
  auto it = std::find(ids->begin(), ids->end(), id);
  return it == ids->end() ? NONE : uint32_t(it - ids->begin());
}

uint32_t Ttopic_database::id(Treference_work_api_base* work, uint32_t local) {
  return is_valid(work, local) ? (*topics_of(work))[local] : NONE;
}

bool Ttopic_database::is_valid(uint32_t id, Treference_work_api_base* work) {
  const std::vector<uint32_t>* ids = topics_of(work);
  return is_valid(id) && ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

bool Ttopic_database::is_valid(Treference_work_api_base* work, uint32_t local) {
  const std::vector<uint32_t>* ids = topics_of(work);
  return ids && local < ids->size();
}

const char* Ttopic_database::name(uint32_t id) {
  // Shared by all databases: the returned pointer holds its text only until the next call of this
  // overload.
  static std::string buffer;
  TTopic_Database* topics = names();
  TTopic_Record* record = topics ? topics->Fast_Get_ID(id) : nullptr;
  buffer = record ? record->Get_Name() : "";
  return buffer.c_str();
}

const char* Ttopic_database::name(uint32_t global, Treference_work_api_base* work) {
  static std::string buffer;
  buffer.clear();
  const uint32_t local = id(global, work);
  Tstrtable_base* table = work && local != NONE ? work->api_string_table_strtable(40) : nullptr;
  // The text comes from the work's own table, so its spelling may differ from the library's.
  if (table && table->has_index(local)) buffer = (*table)[local];
  return buffer.c_str();
}

void Ttopic_database::sort(Tnumeric_array_base*& ids) {
  TTopic_Database* topics = names();
  if (topics && ids) topics->Sort(ids);
}

// Scans from left to right, trying a longer name before the single word. In each pass i is the end
// of the first word of s, j the start of the second and k its end. For "12 foo" they are 2, 3 and
// 6: "12" is skipped as a number, three characters are erased, and "FOO" is next with i at 3.
void Ttopic_database::get_extracted(Tnumeric_array_base*& ids, const char* text) {
  std::vector<uint32_t> found;
  const std::string given = text ? text : "";
  std::string s = platform::ascii_upper(given);
  // Position in the original text at which s now begins; needed because s has lost its case.
  size_t p = 0;
  auto word_end = [&s](size_t from) {
    while (from < s.size() && is_word_char(static_cast<unsigned char>(s[from]))) ++from;
    return from;
  };
  size_t i = word_end(0);
  TTopic_Database* topics = names();
  while (!s.empty() && topics) {
    size_t j = i;
    while (j < s.size() && !is_word_char(static_cast<unsigned char>(s[j]))) ++j;
    size_t k = word_end(j);
    // A name of several words that the text begins with.
    const int32_t first = topics->Find_Wildcard(s.substr(0, k).c_str());
    TTopic_Record* candidate = first < 0 ? nullptr : topics->Fast_Get_ID(uint32_t(first));
    while (candidate && all_digits(candidate->Get_Name())) candidate = topics->Next(candidate);
    if (candidate) {
      const std::string n = platform::ascii_upper(candidate->Get_Name());
      // The lookup used two words at most, so the full name is compared with the text here.
      if (!n.empty() && s.compare(0, n.size(), n) == 0) {
        found.push_back(candidate->Get_ID());
        // Continues right after the matched name. Setting i to 0 skips the single-word lookup, so
        // the first word is not reported again.
        j = k = n.size();
        i = 0;
      }
    }
    // The word alone.
    if (i > 0) {
      const std::string w = s.substr(0, i);
      // A lower-case "put" is taken as the verb and not looked up as a word; "PUT" and "Put" are.
      const bool put_verb = w == "PUT" && p < given.size() && given[p] == 'p';
      if (!all_digits(w) && !put_verb) {
        const int32_t id = topics->Find(w.c_str());
        if (id >= 0) found.push_back(uint32_t(id));
      }
    }
    p += j;
    s.erase(0, j);
    // The second word now starts s, so its length becomes the new end of the first word.
    i = k - j;
  }
  assign(ids, found);
}

}  // namespace kvtopic

VELDARO_EXPORT Ttopic_database_base* _create_topicdb(Tcache_base* cache,
                                                     Treference_work_manager_api_base* manager,
                                                     Tuint_converter_base* converter) {
  return new kvtopic::Ttopic_database(cache, manager, converter);
}
