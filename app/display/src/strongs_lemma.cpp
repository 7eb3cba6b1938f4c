/*
 * Finds the headword and transliteration for a Strong's key by rendering its lexicon article to
 * text and reading the first two words after a language marker. Lexicons in the catalogue are
 * tried in order until one yields a headword. The outcome for each key is cached, failures
 * included, until the number of works changes.
 */
#include "app_display/strongs_lemma.h"

#include <map>
#include <memory>

#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/text_section_iterator.h"
#include "foundation/data_kinds.h"
#include "foundation/message_log.h"

namespace display {

namespace {

// The cast matters where char is signed: there the byte 0xA0 is negative and would never equal the
// plain number.
bool is_blank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == char(0xA0); }

struct Tlemma_cache {
  // Starts at -1 so that the first lookup records the real size.
  int32_t catalogue_size = -1;
  std::map<uint32_t, std::pair<bool, TStrongs_Lemma>> answers;
};

Tlemma_cache& cache() {
  static Tlemma_cache kept;
  return kept;
}

}  // namespace

bool Lemma_Of_Article_Text(const std::string& text, TStrongs_Lemma& lemma) {
  lemma = TStrongs_Lemma();
  const size_t greek = text.find("<START GREEK>"), hebrew = text.find("<START HEBREW>");
  if (greek == std::string::npos && hebrew == std::string::npos) return false;
  // When both markers occur, the earlier one decides the language.
  lemma.Hebrew = greek == std::string::npos || (hebrew != std::string::npos && hebrew < greek);
  size_t at = lemma.Hebrew ? hebrew : greek;
  // The next word from `at`: blanks, line ends and the renderer's markers ("<END GREEK>",
  // "<RTL>") passed over.
  const auto next_word = [&text, &at] {
    for (;;) {
      while (at < text.size() && is_blank(text[at])) ++at;
      if (at < text.size() && text[at] == '<') {
        const size_t close = text.find('>', at);
        // A marker that is never closed ends the search with an empty word.
        if (close == std::string::npos) return std::string();
        at = close + 1;
        continue;
      }
      break;
    }
    // A word also stops at '<', so a marker directly behind it is not taken in.
    const size_t from = at;
    while (at < text.size() && !is_blank(text[at]) && text[at] != '<') ++at;
    return text.substr(from, at - from);
  };
  lemma.Headword = next_word();
  lemma.Transliteration = next_word();
  // A missing transliteration does not make the lookup fail.
  return !lemma.Headword.empty();
}

bool Strongs_Lemma(uint32_t key, TStrongs_Lemma& lemma) {
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  Tlemma_cache& kept = cache();
  if (kept.catalogue_size != catalogue.Count()) {
    kept.answers.clear();
    kept.catalogue_size = catalogue.Count();
  }
  if (const auto found = kept.answers.find(key); found != kept.answers.end()) {
    lemma = found->second.second;
    return found->second.first;
  }
  bool known = false;
  lemma = TStrongs_Lemma();
  for (int32_t work = 0; work < catalogue.Count() && !known; ++work) {
    app_core::TReference_Work_Info* info = catalogue.Get_Item(work);
    if (!info || info->Excluded() || !info->Has_Kind(foundation::DK_Lexicon) ||
        !info->Has_Data(foundation::DK_Lexicon, key))
      continue;
    try {
      TText_Section_Iterator article(work, foundation::DK_Lexicon);
      article.Set_Key(key);
      TBuffer_Render_Interface text;
      // Plain is off because the lemma search needs the language markers in the text.
      text.Plain = false;
      article.Render(&text);
      known = Lemma_Of_Article_Text(text.Get_Text(), lemma);
    } catch (const std::exception& error) {
      // A damaged lexicon gives no lemma; the interlinear goes on without it.
      foundation::Log_Message(std::string("No lemma for Strong's key ") + std::to_string(key) + ": " + error.what(),
                              foundation::LOG_Errors);
    }
  }
  // Misses are stored too, so an unknown key does not render articles again at each request.
  kept.answers[key] = {known, lemma};
  return known;
}

}  // namespace display
