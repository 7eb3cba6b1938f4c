/*
 * Turns the text a user typed into the list of section and key pairs to render from one work. The
 * text is tried as a Strong's number or range, then as a Bible reference, then as a dictionary
 * name, and the first form that fits decides the result, even if that result is empty. A Bible
 * reference gives single verses, or for a commentary the notes that begin inside it, sorted into
 * Bible order. An empty list means that the text names nothing; whether the work holds text for a
 * verse or Strong's key is left to the caller.
 */
#include "probe_keys.h"

#include <algorithm>
#include <optional>

#include "engine_api/creator.h"
#include "engine_api/string_table_api.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/strongs.h"
#include "engine_store/reference_work.h"

namespace {

// The notes of a commentary that begin in the verses first..last, in the order of the Bible: a
// book's note, then a chapter's, then the verse-range notes by their passage. Their texts are the
// book ("Gen"), the chapter ("Gen 1") and the passage ("Gen 1:1-3") in the engine's names.
std::vector<Tkey> commentary_notes(Tbible_info_api& bible, Treference_work_api_base& work, uint32_t first,
                                   uint32_t last) {
  struct Tplaced {
    uint32_t verse;  // the note's first verse
    int rank;        // book, chapter, verse range
    Tkey key;
  };
  std::vector<Tplaced> notes;
  char label[256];
  // Tests a note by its label, read back as a passage: the note counts when its first verse lies
  // in first..last, wherever it ends. For the range Gen 1:2-10 a note on Gen 1:1-3 is left out,
  // while one on Gen 1:9-12 is taken. A label that does not read as a passage drops its note.
  auto begins_in_range = [&](const char* text, uint32_t& verse) {
    if (!bible.api_is_valid_verse_range(text)) return false;
    verse = bible.api_first_key_in_range(text);
    return first <= verse && verse <= last;
  };
  bible.api_bible_verse_as_string(first, STYLE_DEFAULT, label, sizeof label);
  const std::string first_verse = label;
  bible.api_bible_verse_as_string(last, STYLE_DEFAULT, label, sizeof label);
  const std::string last_verse = label;
  const std::pair<Tsection_id, uint32_t> whole[] = {{SECTION_BOOK_COMMENTARY, 0}, {SECTION_CHAPTER_COMMENTARY, 1}};
  for (const auto& [section, rank] : whole) {
    if (!work.api_has_section(section)) continue;
    const bool books = section == SECTION_BOOK_COMMENTARY;
    // The end verses' names give the first and last book or chapter to look at. For Gen 1:5-2:3
    // these are chapters 1 and 2.
    const uint32_t from = books ? bible.api_book_as_key(first_verse.c_str()) : bible.api_chapter_as_key(first_verse.c_str());
    const uint32_t to = books ? bible.api_book_as_key(last_verse.c_str()) : bible.api_chapter_as_key(last_verse.c_str());
    for (uint32_t k = from; k <= to && k != NO_KEY; ++k) {
      if (!work.api_has_data(section, k)) continue;
      if (books)
        bible.api_bible_book_as_string(k, STYLE_DEFAULT, label, sizeof label);
      else
        bible.api_bible_chapter_as_string(k, STYLE_DEFAULT, label, sizeof label);
      uint32_t verse = 0;
      // The first chapter or book may begin before the range: for Gen 1:5-2:3 the note on Gen 1
      // begins at 1:1 and is dropped here, while the one on Gen 2 is kept.
      if (begins_in_range(label, verse)) notes.push_back({verse, int(rank), {section, k, label}});
    }
  }
  if (work.api_has_section(SECTION_VERSE_RANGE_COMMENTARY)) {
    constexpr Tsection_id S = SECTION_VERSE_RANGE_COMMENTARY;
    // Goes through the whole section rather than a span of keys, leaving begins_in_range() to pick
    // the notes and the sort below to order them.
    for (uint32_t k = work.api_first_key(S); k != NO_KEY && k != PAST_LAST_KEY; k = work.api_next_key(S, k)) {
      work.api_verse_range_as_text(k, label, sizeof label);
      uint32_t verse = 0;
      if (begins_in_range(label, verse)) notes.push_back({verse, 2, {S, k, label}});
    }
  }
  // Notes on Gen, Gen 1 and Gen 1:1-3 all begin at Gen 1:1, so rank puts them in that order.
  // Passages that share a first verse, such as Gen 1:1-3 and Gen 1:1-5, keep the order of the
  // work's keys because the sort is stable.
  std::stable_sort(notes.begin(), notes.end(), [](const Tplaced& a, const Tplaced& b) {
    return a.verse != b.verse ? a.verse < b.verse : a.rank < b.rank;
  });
  std::vector<Tkey> keys;
  for (Tplaced& n : notes) keys.push_back(std::move(n.key));
  return keys;
}

// A Strong's number or a range of them as a range names them: "G25", "h07225", "G1-G5624",
// "G1-5624" (a letter, leading zeros, digits; after a dash an optional letter, zeros, digits).
// A number of more digits than any Strong's number reads as one past the largest.
struct Tstrongs_range {
  bool hebrew;
  unsigned long first, last;
};

std::optional<Tstrongs_range> strongs_range(const std::string& text) {
  constexpr unsigned long beyond = 100000;
  size_t at = 0;
  auto is_letter = [&](size_t i) {
    return i < text.size() && (text[i] == 'G' || text[i] == 'g' || text[i] == 'H' || text[i] == 'h');
  };
  auto number = [&]() -> std::optional<unsigned long> {
    const size_t start = at;
    unsigned long value = 0;
    // Capping at each digit keeps the value from overflowing however long the text is: for 123456,
    // 12345 * 10 + 6 is cut to 100000, and further digits leave it there.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
      value = std::min(beyond, value * 10 + unsigned(text[at] - '0'));
    // Requiring a digit is what lets book names through to the Bible: "Gen 1" and "Hab 3" start
    // with a fitting letter but have no digit after it.
    if (at == start) return std::nullopt;
    return value;
  };
  if (!is_letter(0)) return std::nullopt;
  const bool hebrew = text[0] == 'H' || text[0] == 'h';
  at = 1;
  const std::optional<unsigned long> first = number();
  if (!first) return std::nullopt;
  // A single number is a range of one, so "G25" gives 25 to 25.
  std::optional<unsigned long> last = first;
  if (at < text.size() && text[at] == '-') {
    ++at;
    if (is_letter(at)) ++at;
    last = number();
    if (!last) return std::nullopt;
  }
  // Anything left over, as in "G25a", means the text is not a Strong's range, and keys_of() goes
  // on to its other readings.
  if (at != text.size()) return std::nullopt;
  return Tstrongs_range{hebrew, *first, *last};
}

}  // namespace

// Bible text or an Englishman's section outweighs any notes in the same work, so keys_of() then
// lists verses instead of notes.
bool is_commentary(Treference_work_api_base& work) {
  if (work.api_has_section(SECTION_BIBLE_TEXT) || work.api_has_section(SECTION_ENGLISHMANS)) return false;
  return work.api_has_section(SECTION_VERSE_RANGE_COMMENTARY) || work.api_has_section(SECTION_CHAPTER_COMMENTARY) ||
         work.api_has_section(SECTION_BOOK_COMMENTARY);
}

std::vector<Tkey> keys_of(Tcreator& engine, const std::string& range, Treference_work_api_base& work, bool as_key) {
  std::vector<Tkey> keys;
  if (const std::optional<Tstrongs_range> numbers = as_key ? std::nullopt : strongs_range(range)) {
    const bool hebrew = numbers->hebrew;
    // The limit of 99999 shuts out the capped value 100000, so an overlong number gives no keys,
    // and an overlong end of a range stops the loop there. Numbers that the engine does not accept
    // are skipped, leaving gaps.
    for (unsigned long n = numbers->first; n <= numbers->last && n <= 99999; ++n) {
      const std::string text = std::string(hebrew ? "OT:" : "NT:") + std::to_string(n);
      if (Tstrongs_number_api* number = engine.strongs_num_from_string(text.c_str())) {
        if (number->api_is_valid())
          keys.push_back({SECTION_STRONGS_TEXT, number->api_as_key(), (hebrew ? "H" : "G") + std::to_string(n)});
        // The number object belongs to this loop and is released whether it was valid or not.
        number->DestroySelf();
      }
    }
    return keys;
  }
  Tbible_info_api* bible = as_key ? nullptr : engine.get_bible_info_global();
  // This comes before the dictionary, so "Amos" means the book even in a dictionary work; as_key
  // leaves bible null to reach the entry instead.
  if (bible && bible->api_is_valid_verse_range(range.c_str())) {
    const uint32_t first = bible->api_first_key_in_range(range.c_str());
    const uint32_t last = bible->api_last_key_in_range(range.c_str());
    if (is_commentary(work)) return commentary_notes(*bible, work, first, last);
    // The verse-keyed text of the work: its Bible text, or the Strong's numbers of an
    // Englishman's work.
    const Tsection_id section =
        !work.api_has_section(SECTION_BIBLE_TEXT) && work.api_has_section(SECTION_ENGLISHMANS)
            ? SECTION_ENGLISHMANS
            : SECTION_BIBLE_TEXT;
    char label[128];
    // The second test ends the loop should last be the largest uint32_t, where v <= last would
    // hold for every v and ++v would wrap to 0.
    for (uint32_t v = first; v <= last && v != 0xFFFFFFFFu; ++v) {
      bible->api_bible_verse_as_string(v, STYLE_DEFAULT, label, sizeof label);
      keys.push_back({section, v, label});
    }
    return keys;
  }
  if (Tstring_table_api_base* names = work.api_string_table(SECTION_DICTIONARY_ENTRIES)) {
    const uint32_t index = names->index(range.c_str());
    // The name's index in the entry table is also the key of its text. has_index() filters out the
    // result for a name that is not in the table.
    if (names->has_index(index)) keys.push_back({SECTION_DICTIONARY_TEXT, index, range});
    names->api_destroy();
  }
  return keys;
}

