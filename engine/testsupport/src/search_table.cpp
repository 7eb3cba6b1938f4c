/*
 * Checks a search command against a simple model that counts matches in rendered verses. A fixed
 * table pairs each query string with a count function built from the oracle's combinators and with
 * the exit status to expect. The caller first gets the verses from a render run, then hands them
 * to the comparison, which runs each chosen query through the probe and returns a text for each
 * disagreement, so an empty result means that the queries run all agreed.
 */
#include "testsupport/search_table.h"

#include <regex>
#include <set>
#include <sstream>

#include "platform/test_support.h"
#include "testsupport/goldens.h"

namespace search_table {

// Each row states its query twice, as text for the command and as combinators for the model, so
// both must change together; a row with --case also needs true in its word or phrase. The two rows
// with status 2 are compared by status alone, so their none() is just a filler.
std::vector<Tquery> queries() {
  using namespace oracle;
  return {
      {"light", "", word("light"), 0},
      {"God", "", word("God"), 0},
      {"LORD", "", word("LORD"), 0},
      {"LORD", "--case", word("LORD", true), 0},
      {"Lord", "--case", word("Lord", true), 0},
      {"lord", "--case", word("lord", true), 0},
      {"love", "", word("love"), 0},
      {"loved", "", word("loved"), 0},
      {"charity", "", word("charity"), 0},
      {"begotten", "", word("begotten"), 0},
      {"verily", "", word("verily"), 0},
      {"Jesus", "", word("Jesus"), 0},
      {"darkness", "", word("darkness"), 0},
      {"\"only begotten\"", "", phrase("only begotten"), 0},
      {"\"the light\"", "", phrase("the light"), 0},
      {"\"in the beginning\"", "", phrase("in the beginning"), 0},
      {"\"the LORD\"", "--case", phrase("the LORD", true), 0},
      {"\"everlasting life\"", "", phrase("everlasting life"), 0},
      {"\"the Son of God\"", "", phrase("the Son of God"), 0},
      {"\"God is love\"", "", phrase("God is love"), 0},
      {"Selah", "", word("Selah"), 0},
      {"love and God", "", all(word("love"), word("God")), 0},
      {"light and darkness", "", all(word("light"), word("darkness")), 0},
      {"world or light", "", any(word("world"), word("light")), 0},
      {"faith or charity", "", any(word("faith"), word("charity")), 0},
      {"God ~ light", "", except(word("God"), word("light")), 0},
      {"love ~ world", "", except(word("love"), word("world")), 0},
      {"(world or light) and darkness", "", all(any(word("world"), word("light")), word("darkness")), 0},
      {"darkness and (world or light)", "", all(word("darkness"), any(word("world"), word("light"))), 0},
      {"(love or charity) and God", "", all(any(word("love"), word("charity")), word("God")), 0},
      {"(light ~ darkness) or begotten", "", any(except(word("light"), word("darkness")), word("begotten")), 0},
      {"faith and hope and charity", "", all(all(word("faith"), word("hope")), word("charity")), 0},
      {"STRONGS(G25)", "", strongs("G25"), 0},
      {"STRONGS(G26)", "", strongs("G26"), 0},
      {"STRONGS(G2316)", "", strongs("G2316"), 0},
      {"STRONGS(H430)", "", strongs("H430"), 0},
      {"STRONGS(H7225)", "", strongs("H7225"), 0},
      {"STRONGS(G5547)", "", strongs("G5547"), 0},
      {"STRONGS(G25) or STRONGS(G26)", "", any(strongs("G25"), strongs("G26")), 0},
      {"STRONGS(H3068) ~ STRONGS(H430)", "", except(strongs("H3068"), strongs("H430")), 0},
      {"STRONGS(H430) and light", "", all(strongs("H430"), word("light")), 0},
      {"God", "--range 'John 3'", word("God"), 0},
      {"light", "--range 'Genesis 1'", word("light"), 0},
      {"shepherd", "--range 'Psalms 23'", word("shepherd"), 0},
      {"beleiveth", "", none(), 0},
      {"", "", none(), 2},
      {"light darkness", "", none(), 2},
  };
}

// Cuts out the STRONGS(...) terms and looks at what is left. "STRONGS(G25) or STRONGS(G26)" leaves
// " or ", which is operators only, so STRONGS; "STRONGS(H430) and light" leaves a word too, so
// BOTH. A query that loses nothing, even an empty one, is WORDS.
Tterms terms_of(const Tquery& query) {
  static const std::regex strongs("STRONGS\\([^)]*\\)");
  const std::string rest = std::regex_replace(query.query, strongs, "");
  if (rest == query.query) return Tterms::WORDS;
  static const std::regex operators("^[ ()~]*((or|and)[ ()~]+)*[ ()~]*$");
  return std::regex_match(rest, operators) ? Tterms::STRONGS : Tterms::BOTH;
}

std::vector<oracle::Tverse> rendered_verses(const Tprobe& probe, const std::string& work) {
  std::vector<oracle::Tverse> verses;
  const Tprobe_output r =
      probe("render " + platform::shell_quote(work) + " 'Genesis 1:1-Revelation 22:21' --plain");
  // A failed render yields an empty list, so callers should check for that before they compare.
  if (r.status != 0) return verses;
  for (const std::string& line : lines_of(r.out)) verses.push_back(oracle::verse_of_line(line));
  return verses;
}

std::vector<std::string> differences(const Tprobe& probe, const std::string& work,
                                     const std::string& rendered_work,
                                     const std::vector<oracle::Tverse>& verses,
                                     const std::string& extra,
                                     const std::function<bool(const Tquery&)>& which) {
  std::vector<std::string> found;
  for (const Tquery& q : queries()) {
    // An empty filter function lets the whole table run.
    if (which && !which(q)) continue;
    const std::string label = "[" + q.query + "] " + q.options + " " + extra + ": ";
    std::vector<oracle::Tverse> in_range = verses;
    if (const size_t at = q.options.find("--range '"); at != std::string::npos) {
      // The 9 skips "--range '", so "--range 'John 3'" gives John 3 without its quotes;
      // shell_quote adds fresh ones for the render call.
      const std::string range = q.options.substr(at + 9, q.options.rfind('\'') - at - 9);
      const Tprobe_output r = probe("render " + platform::shell_quote(rendered_work) + " " +
                                    platform::shell_quote(range) + " --plain");
      std::set<std::string> keys;
      // The text before the tab is the verse key, and it must be spelled as in the keys of the
      // verses passed in, or the verse drops out of the range.
      for (const std::string& line : lines_of(r.out)) keys.insert(line.substr(0, line.find('\t')));
      in_range.clear();
      for (const oracle::Tverse& v : verses)
        if (keys.count(v.key)) in_range.push_back(v);
    }
    // The model repeats a verse's key once per hit, so a verse with three matches must appear
    // three times in the search output as well.
    const oracle::Tanswer expected = oracle::answer(in_range, q.expected);
    const Tprobe_output r = probe("search " + platform::shell_quote(work) + " " +
                                  platform::shell_quote(q.query) + " " + q.options + " " + extra);
    if (r.status != q.status) {
      found.push_back(label + "status " + std::to_string(r.status) + ", " + r.err);
      continue;
    }
    if (q.status != 0) continue;
    std::vector<std::string> keys = lines_of(r.out);
    // The last output line is the total, such as "3 hits"; it is taken off so that only keys
    // remain. With no output the total is "" and is reported as a mismatch.
    const std::string count = keys.empty() ? "" : keys.back();
    if (!keys.empty()) keys.pop_back();
    if (count != std::to_string(expected.hits) + " hits")
      found.push_back(label + "\"" + count + "\", expected " + std::to_string(expected.hits) + " hits");
    if (keys != expected.keys) {
      // Finds the first position, counted from 0, where the lists part. Expected A, B, C against
      // found A, C stops at 1 and reports C instead of B; if one list is the start of the other,
      // its end shows as "missing" or "none".
      size_t i = 0;
      while (i < keys.size() && i < expected.keys.size() && keys[i] == expected.keys[i]) ++i;
      found.push_back(label + "hit " + std::to_string(i) + " is " +
                      (i < keys.size() ? keys[i] : "missing") + ", expected " +
                      (i < expected.keys.size() ? expected.keys[i] : "none"));
    }
  }
  return found;
}

}  // namespace search_table
