// The shipped works as the set-up step installs them (the CTest fixture shipped_works runs
// scripts/make-shipped-works.sh once per test run): every work is installed and the engine lists
// it, and what the engine renders says what the source module says, compared with SWORD's own
// rendering or export of the same module, key by key, after blanks are normalised.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/test_support.h"
#include "testsupport/search_table.h"

namespace works {
namespace {

std::string works_folder() { return platform::resolve_path("C:\\Larkmoor\\Works"); }

// The fixture's installation: its programs, settings store and made works.
std::string installation() { return platform::build_dir() + "/shipped"; }

platform::ProgramRun probe(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{installation() + "/tests/engine_probe"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return platform::run_program(argv);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// engine_probe's --plain output: key and text of each line.
std::vector<std::pair<std::string, std::string>> plain_keys(const std::string& output) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const std::string& line : lines_of(output)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) keys.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return keys;
}

// One verse as diatheke writes it: the verse line's text and the lines before it that are no
// verse (the headings it prints above a verse).
struct Tdiatheke_verse {
  std::string key, text, heading;
};

std::vector<Tdiatheke_verse> diatheke_verses(const std::string& output) {
  static const std::regex verse_line(R"(^\s*(.+ [0-9]+:[0-9]+): (.*)$)");
  std::vector<Tdiatheke_verse> verses;
  std::string heading;
  for (const std::string& line : lines_of(output)) {
    std::smatch m;
    if (std::regex_match(line, m, verse_line)) {
      verses.push_back({m[1].str(), m[2].str(), heading});
      heading.clear();
    } else {
      heading += ' ' + line;
    }
  }
  return verses;
}

// The titles of each verse of a mod2imp export that are not canonical (the acrostic letters of
// Psalm 119, the epistles' closing notes), as text: diatheke leaves them out of its plain
// rendering, the engine shows them as the verse's headings.
std::map<std::string, std::vector<std::string>> editorial_titles(const std::string& export_text) {
  static const std::regex title(R"(<title>(.*?)</title>)");
  static const std::regex tag(R"(<[^>]*>)");
  std::map<std::string, std::vector<std::string>> titles;
  std::string key;
  for (const std::string& line : lines_of(export_text)) {
    if (line.compare(0, 3, "$$$") == 0) {
      key = line.substr(3);
      continue;
    }
    for (std::sregex_iterator m(line.begin(), line.end(), title), end; m != end; ++m)
      titles[key].push_back(platform::normalised_blanks(std::regex_replace((*m)[1].str(), tag, "")));
  }
  return titles;
}

// The text without the first occurrence of each title.
std::string without(std::string text, const std::vector<std::string>& titles) {
  for (const std::string& t : titles)
    if (const size_t at = text.find(t); !t.empty() && at != std::string::npos) text.erase(at, t.size());
  return platform::normalised_blanks(text);
}

TEST(Shipped_works, AreInstalledAndListedByTheEngine) {
  const platform::ProgramRun list = probe({"list"});
  ASSERT_EQ(list.exit_code, 0) << list.err;
  struct Texpected {
    const char* short_name;
    const char* kind;
    const char* storage;
  };
  // The settings and study-notes works stay dynamic: the engine writes the settings into the one
  // and the user's notes into the other. Every other work is installed static with its presearch
  // index.
  const char* indexed = "static with index";
  const Texpected works[] = {{"Settings", "settings", "dynamic"},  {"VELdrin", "study notes", "dynamic"},
                             {"KJV", "Bible", indexed},             {"KJVSTR", "Englishman's", indexed},
                             {"KJVMAP", "word mapping", indexed},   {"StrongsGreek", "lexicon", indexed},
                             {"StrongsHebrew", "lexicon", indexed}, {"Scofield", "commentary", indexed},
                             {"TDavid", "commentary", indexed}};
  for (const Texpected& w : works) {
    const std::regex line("(^|\n)[0-9]+\t" + std::string(w.short_name) + "\t[^\t\n]*\t" +
                          w.kind + "\t[^\t\n]*\t" + w.storage + "(\n|$)");
    EXPECT_TRUE(std::regex_search(list.out, line))
        << w.short_name << " as " << w.kind << ", " << w.storage << " in\n" << list.out;
  }
  // No dynamic copy of a static work is left beside it.
  for (const char* base : {"KJV", "KJV_englishmans", "KJV_mapping", "StrongsGreek", "StrongsHebrew", "Scofield",
                           "TDavid"}) {
    EXPECT_TRUE(std::filesystem::exists(works_folder() + "/" + base + ".KIX")) << base;
    EXPECT_FALSE(std::filesystem::exists(works_folder() + "/" + base + ".KDR")) << base;
  }
  // Nor a static copy of the dynamic ones.
  for (const char* base : {"Settings", "Veldrin"}) {
    EXPECT_TRUE(std::filesystem::exists(works_folder() + "/" + base + ".KDR")) << base;
    for (const char* extension : {".KSR", ".KIX"})
      EXPECT_FALSE(std::filesystem::exists(works_folder() + "/" + base + extension)) << base << extension;
  }
}

// Every verse of the King James Version as the engine renders it from the installed static work
// equals diatheke's rendering of
// the module: the verse line's text, or the heading diatheke prints above it and that text (it
// prints a psalm's title above the verse that holds it, and repeats the last one above verses
// without a title), or that text and the verse's titles that are not canonical, which diatheke
// leaves out.
TEST(Shipped_works, EveryVerseOfTheKjvSaysWhatDiathekeSays) {
  const platform::ProgramRun engine =
      probe({"render", works_folder() + "/KJV.KSR", "Gen 1:1-Rev 22:21", "--plain"});
  ASSERT_EQ(engine.exit_code, 0) << engine.err;
  const platform::ProgramRun sword =
      platform::run_program({"/usr/bin/diatheke", "-b", "engKJV2006eb", "-f", "plain", "-k", "Gen 1:1-Rev 22:21"});
  ASSERT_EQ(sword.exit_code, 0) << sword.err;

  const std::string export_file = installation() + "/works/KJV/engKJV2006eb.imp";
  std::ifstream in(export_file, std::ios::binary);
  ASSERT_TRUE(in) << export_file;
  const auto titles = editorial_titles(std::string(std::istreambuf_iterator<char>(in), {}));

  const auto rendered = plain_keys(engine.out);
  const auto expected = diatheke_verses(sword.out);
  ASSERT_EQ(rendered.size(), 31102u);
  ASSERT_EQ(expected.size(), 31102u);
  size_t differences = 0, editorial = 0;
  for (size_t i = 0; i < rendered.size(); ++i) {
    const std::string text = platform::normalised_blanks(rendered[i].second);
    const std::string verse = platform::normalised_blanks(expected[i].text);
    const std::string with_heading = platform::normalised_blanks(expected[i].heading + " " + expected[i].text);
    if (text == verse || text == with_heading) continue;
    if (const auto t = titles.find(expected[i].key); t != titles.end() && without(text, t->second) == verse) {
      ++editorial;
      continue;
    }
    if (++differences <= 10)
      ADD_FAILURE() << rendered[i].first << " (diatheke: " << expected[i].key << ")\n  engine:   " << text
                    << "\n  diatheke: " << verse;
  }
  EXPECT_EQ(differences, 0u);
  // 21 letters of Psalm 119 (the first, ALEPH, stands above the psalm) and 14 closing notes of the
  // epistles.
  EXPECT_EQ(editorial, 35u);
}

// The entries of a mod2imp export in order: each key (its "$$$" line without the "$$$") and the
// lines after it, joined by line feeds.
std::vector<std::pair<std::string, std::string>> imp_entries(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, 3, "$$$") == 0)
      entries.emplace_back(line.substr(3), "");
    else if (!entries.empty())
      entries.back().second += (entries.back().second.empty() ? "" : "\n") + line;
  }
  return entries;
}

// The verse entries of a mod2imp export of a Bible, in order ("Genesis 1:1" and its markup; the
// book and chapter introductions, "C:0" and "0:0", are left out).
std::vector<std::pair<std::string, std::string>> export_verses(const std::string& file) {
  static const std::regex verse_key(R"(^.* [0-9]+:([0-9]+)$)");
  std::vector<std::pair<std::string, std::string>> verses;
  for (auto& [key, text] : imp_entries(file)) {
    std::smatch m;
    if (!std::regex_match(key, m, verse_key) || m[1] == "0") continue;
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    verses.emplace_back(key, text);
  }
  return verses;
}

// The Strong's numbers of a verse's markup in order, as the engine writes them ("OT:430").
std::string strongs_numbers(const std::string& markup) {
  static const std::regex lemma(R"re(lemma="([^"]*)")re");
  static const std::regex number(R"(strong:([GH])0*([0-9]+))");
  std::string numbers;
  for (std::sregex_iterator l(markup.begin(), markup.end(), lemma), end; l != end; ++l) {
    const std::string value = (*l)[1].str();
    for (std::sregex_iterator n(value.begin(), value.end(), number); n != end; ++n)
      numbers += std::string(numbers.empty() ? "" : " ") + ((*n)[1] == "H" ? "OT:" : "NT:") + (*n)[2].str();
  }
  return numbers;
}

// For 200 verses chosen with a fixed seed, the Strong's numbers that the engine gives for the
// verse (the KJV's Englishman's work, in the order of the words) equal those of the module's word
// elements.
TEST(Shipped_works, StrongsNumbersOfSeededVersesAreThoseOfTheExport) {
  const auto verses = export_verses(installation() + "/works/KJV/engKJV2006eb.imp");
  ASSERT_EQ(verses.size(), 31102u);
  const platform::ProgramRun bible = probe({"render", works_folder() + "/KJV.KSR", "Gen 1:1-Rev 22:21", "--plain"});
  const platform::ProgramRun numbers =
      probe({"render", works_folder() + "/KJV_englishmans.KSR", "Gen 1:1-Rev 22:21", "--plain"});
  ASSERT_EQ(bible.exit_code, 0) << bible.err;
  ASSERT_EQ(numbers.exit_code, 0) << numbers.err;
  const auto keys = plain_keys(bible.out);  // the engine's names of the verses, in the export's order
  ASSERT_EQ(keys.size(), verses.size());
  std::map<std::string, std::string> engine;
  for (const auto& [key, text] : plain_keys(numbers.out)) engine[key] = platform::normalised_blanks(text);

  std::mt19937 seed(19);
  std::uniform_int_distribution<size_t> pick(0, verses.size() - 1);
  size_t with_numbers = 0;
  for (int i = 0; i < 200; ++i) {
    const size_t v = pick(seed);
    const std::string expected = strongs_numbers(verses[v].second);
    const auto e = engine.find(keys[v].first);
    EXPECT_EQ(e == engine.end() ? std::string() : e->second, expected) << verses[v].first;
    if (!expected.empty()) ++with_numbers;
  }
  EXPECT_GT(with_numbers, 190u);
}

// The Strong's numbers of a verse's words as engine_probe strongs writes them: the numbers of each
// word element of the markup ("7225", "853 8064"), "-" for words outside one or without a number,
// a run of words with the same entry given once, entries joined by " | ". Letters that touch a
// word element ("<w>tha</w>t") belong to its word. Footnotes are no words of the verse. The words
// after the last one with a number are not in the word mapping (get_strongs answers "?" for them,
// where the probe stops): they have no entry.
std::string word_numbers(const std::string& markup) {
  static const std::regex note(R"(<note[ >].*?</note>)");
  static const std::regex element(R"(<w ([^>]*)>(.*?)</w>)");
  static const std::regex lemma(R"re(lemma="([^"]*)")re");
  static const std::regex number(R"(strong:[GH]0*([0-9]+))");
  static const std::regex tag("<[^>]*>");
  static const std::regex word("[A-Za-z0-9']+");
  const std::string text = std::regex_replace(markup, note, "");
  std::vector<std::string> entries;
  auto add = [&](const std::string& entry) {
    if (entries.empty() || entries.back() != entry) entries.push_back(entry);
  };
  // Text between word elements: its words, less those that touch an element.
  auto plain = [&](const std::string& part, bool after_element, bool before_element) {
    const std::string t = std::regex_replace(part, tag, "");
    for (std::sregex_iterator m(t.begin(), t.end(), word), end; m != end; ++m) {
      const bool touches_left = after_element && m->position() == 0;
      const bool touches_right = before_element && size_t(m->position() + m->length()) == t.size();
      if (!touches_left && !touches_right) add("-");
    }
  };
  size_t at = 0;
  bool after_element = false;
  for (std::sregex_iterator w(text.begin(), text.end(), element), end; w != end; ++w) {
    plain(text.substr(at, size_t(w->position()) - at), after_element, true);
    at = size_t(w->position() + w->length());
    after_element = true;
    std::string numbers;
    const std::string attributes = (*w)[1].str();
    std::smatch l;
    if (std::regex_search(attributes, l, lemma)) {
      const std::string value = l[1].str();
      for (std::sregex_iterator n(value.begin(), value.end(), number); n != end; ++n)
        numbers += (numbers.empty() ? "" : " ") + (*n)[1].str();
    }
    add(numbers.empty() ? "-" : numbers);
  }
  plain(text.substr(at), after_element, false);
  while (!entries.empty() && entries.back() == "-") entries.pop_back();
  std::string line;
  for (const std::string& e : entries) line += (line.empty() ? "" : " | ") + e;
  return line;
}

// The engine's name of a verse of the export ("I Samuel 1:1" is "1 Samuel 1:1").
std::string engine_verse_name(std::string name) {
  static const std::regex ordinal("^(I{1,3}) ");
  std::smatch m;
  if (std::regex_search(name, m, ordinal)) name = std::to_string(m[1].length()) + " " + m.suffix().str();
  if (name.rfind("Revelation of John ", 0) == 0) name = "Revelation " + name.substr(19);
  return name;
}

// For 100 verses chosen with a fixed seed, the Strong's numbers that the engine gives for each word
// of the installed KJV through its word mapping and Englishman's work (get_strongs, as a click on
// a word asks it) are those of the module's word elements around that word.
TEST(Shipped_works, StrongsNumbersOfTheKjvWordsThroughTheMappingAreThoseOfTheExport) {
  const auto verses = export_verses(installation() + "/works/KJV/engKJV2006eb.imp");
  ASSERT_EQ(verses.size(), 31102u);
  std::mt19937 seed(22);
  std::uniform_int_distribution<size_t> pick(0, verses.size() - 1);
  std::vector<std::string> arguments{"strongs", works_folder() + "/KJV.KSR", works_folder() + "/KJV_englishmans.KSR",
                                     works_folder() + "/KJV_mapping.KSR"};
  std::vector<size_t> chosen;
  for (int i = 0; i < 100; ++i) {
    chosen.push_back(pick(seed));
    arguments.push_back(engine_verse_name(verses[chosen.back()].first));
  }
  const platform::ProgramRun engine = probe(arguments);
  ASSERT_EQ(engine.exit_code, 0) << engine.err;
  const auto lines = plain_keys(engine.out);
  ASSERT_EQ(lines.size(), chosen.size());
  size_t with_numbers = 0;
  for (size_t i = 0; i < chosen.size(); ++i) {
    const std::string expected = word_numbers(verses[chosen[i]].second);
    EXPECT_EQ(lines[i].second, expected) << verses[chosen[i]].first << " (" << lines[i].first << ")";
    if (expected.find_first_of("0123456789") != std::string::npos) ++with_numbers;
  }
  EXPECT_GT(with_numbers, 95u);
}

// The converter's substitutions (data/works/substitutions.txt): "U+0101 = U+00E2  # comment".
std::map<UChar32, std::u32string> substitutions() {
  std::map<UChar32, std::u32string> table;
  std::ifstream in(std::string(std::getenv("VELDARO_SOURCE_DIR")) + "/data/works/substitutions.txt");
  static const std::regex code("U\\+([0-9A-Fa-f]+)");
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::smatch from;
    const std::string left = line.substr(0, equals), right = line.substr(equals + 1);
    if (!std::regex_search(left, from, code)) continue;
    std::u32string to;
    for (std::sregex_iterator m(right.begin(), right.end(), code), end; m != end; ++m)
      to += char32_t(std::stoul((*m)[1].str(), nullptr, 16));
    table[UChar32(std::stoul(from[1].str(), nullptr, 16))] = to;
  }
  return table;
}

// The characters of a text in canonical composition, through the converter's substitutions, with
// each run of blanks as one blank and none at the ends: what the comparison of a lexicon entry or
// a commentary note reads.
std::string characters_of(const std::string& utf8, const std::map<UChar32, std::u32string>& table) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString text = nfc->normalize(icu::UnicodeString::fromUTF8(utf8), status);
  icu::UnicodeString substituted;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (u_isUWhiteSpace(c))
      substituted.append(UChar32(' '));
    else if (const auto s = table.find(c); s != table.end())
      for (char32_t t : s->second) substituted.append(UChar32(t));
    else
      substituted.append(c);
  }
  std::string out;
  nfc->normalize(substituted, status).toUTF8String(out);
  return platform::normalised_blanks(out);
}

// The text of an export entry's markup: the elements that the converter turns into a line or
// paragraph break (the engine renders them as one blank in plain text) become a blank, every other
// tag goes, and the entities of the markup become their characters.
std::string markup_text(const std::string& markup) {
  static const std::regex break_tag(R"(<(/?)(lb|br|p|div|l|lg|list|item|title|head|table|row|cell)\b[^>]*>)");
  static const std::regex tag("<[^>]*>");
  std::string text = std::regex_replace(std::regex_replace(markup, break_tag, " "), tag, "");
  for (const auto& [entity, character] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"},
                                          {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, entity.size(), character);
  return text;
}

// The entries of a mod2imp export of a lexicon, keyed as engine_probe names them ("G25"), as the
// text of their markup; a key that the export repeats gets the texts of both. The Greek lexicon
// gives each Greek form again in beta code ("ἀγαπάω A)GAPA/W"), which the work leaves out: those
// transcriptions are not part of the text.
std::map<std::string, std::string> lexicon_export(const std::string& file, char prefix) {
  static const std::regex transcription(R"(<orth type="writing">[^<]*</orth>)");
  std::map<std::string, std::string> entries;
  for (const auto& [key, text] : imp_entries(file))
    entries[prefix + std::to_string(std::stoul(key))] += ' ' + markup_text(std::regex_replace(text, transcription, ""));
  return entries;
}

// Every entry of both Strong's lexicons as the engine renders it holds the characters of the
// module's entry, in the same order and with the same blanks between them (Greek and Hebrew
// through the font layouts and back), once the converter's documented substitutions are applied.
// Known differences, each in the converter's report: the one character neither the Greek layout
// nor the substitutions hold (G5516, the stigma), and the entry that the Hebrew export repeats
// (H2200), of which the work keeps one.
TEST(Shipped_works, EveryLexiconEntryHoldsTheCharactersOfTheExport) {
  const auto table = substitutions();
  struct Tlexicon {
    const char* work;
    const char* module;
    char prefix;
    const char* range;
    size_t entries;
    std::vector<std::string> known;
  };
  const Tlexicon lexicons[] = {{"StrongsGreek", "StrongsGreek", 'G', "G1-G5624", 5624, {"G5516"}},
                               {"StrongsHebrew", "StrongsHebrew", 'H', "H1-H8674", 8674, {"H2200"}}};
  for (const Tlexicon& l : lexicons) {
    const platform::ProgramRun engine =
        probe({"render", works_folder() + "/" + l.work + ".KSR", l.range, "--plain"});
    ASSERT_EQ(engine.exit_code, 0) << engine.err;
    std::map<std::string, std::string> rendered;
    for (const auto& [key, text] : plain_keys(engine.out)) rendered[key] = text;
    const auto expected =
        lexicon_export(installation() + "/works/" + l.work + "/" + l.module + ".imp", l.prefix);
    EXPECT_EQ(expected.size(), l.entries) << l.work;
    EXPECT_EQ(rendered.size(), l.entries) << l.work;
    std::vector<std::string> different;
    for (const auto& [key, text] : expected) {
      const auto r = rendered.find(key);
      if (r != rendered.end() && characters_of(r->second, table) == characters_of(text, table)) continue;
      different.push_back(key);
      if (different.size() <= l.known.size() + 5 &&
          std::find(l.known.begin(), l.known.end(), key) == l.known.end())
        ADD_FAILURE() << key << "\n  engine: " << (r == rendered.end() ? "(none)" : r->second) << "\n  export: " << text;
    }
    EXPECT_EQ(different, l.known) << l.work;
  }
}

// The search table over the King James Version: its words, phrases, operators, ranges and errors
// over the Bible text, its Strong's numbers over the Englishman's work that holds them, each
// against the oracle's scan of what the engine renders of that work, answered alike by the work
// as compiled (dynamic, no index), by the installed static work opened alone (no index) and by
// the installed work as the engine's start opens it, with its .KIX.
TEST(Shipped_works, SearchTableOverTheKjvWithAndWithoutItsIndex) {
  const search_table::Tprobe probe = [](const std::string& arguments) {
    const platform::ProgramRun r = platform::run_program(
        {"/bin/sh", "-c", platform::shell_quote(installation() + "/tests/engine_probe") + " " + arguments});
    return search_table::Tprobe_output{r.exit_code, r.out, r.err};
  };
  struct Tpart {
    const char* file;  // the work's file name
    const char* name;  // its short name
    bool strongs;      // the queries of Strong's numbers, else the others
    size_t verses;     // verses the engine renders
  };
  // The module gives Mark 9:43, Luke 6:41 and Luke 17:36 no Strong's numbers.
  const Tpart parts[] = {{"KJV", "KJV", false, 31102}, {"KJV_englishmans", "KJVSTR", true, 31099}};
  size_t queries = 0;
  for (const Tpart& p : parts) {
    SCOPED_TRACE(p.name);
    const std::string installed = works_folder() + "/" + p.file + ".KSR";
    const std::string compiled = installation() + "/works/KJV/" + p.file + ".KDR";
    const std::vector<oracle::Tverse> verses = search_table::rendered_verses(probe, installed);
    EXPECT_EQ(verses.size(), p.verses);
    const search_table::Tterms terms = p.strongs ? search_table::Tterms::STRONGS : search_table::Tterms::WORDS;
    const auto which = [terms](const search_table::Tquery& q) { return search_table::terms_of(q) == terms; };
    for (const search_table::Tquery& q : search_table::queries()) queries += which(q);
    for (const auto& [work, extra] : {std::pair<std::string, std::string>{compiled, ""},
                                      {installed, ""},
                                      {p.name, "--presearch"}}) {
      SCOPED_TRACE(work);
      for (const std::string& d : search_table::differences(probe, work, installed, verses, extra, which))
        ADD_FAILURE() << d;
    }
  }
  EXPECT_GE(queries, 40u);
}

// A query typed in UTF-8 reaches the engine in Windows-1252: "Abraham’s" (its apostrophe U+2019,
// byte 0x92 in the work) is a word of 19 verses of the King James Version, over the installed work
// with its index; text that is not UTF-8 or that Windows-1252 cannot hold is refused.
TEST(Shipped_works, QueriesTypedInUtf8) {
  const struct {
    const char* query;
    int status;
    const char* last_line;  // of standard output, or standard error
  } cases[] = {
      {"Abraham\xE2\x80\x99s", 0, "19 hits"},
      {"\"Abraham\xE2\x80\x99s bosom\"", 0, "1 hits"},
      {"Abraham\x92s", 2, "engine_probe: \"Abraham\x92s\" cannot be given to the engine: it is not UTF-8 text"},
      {"\xD7\x90\xD7\x91", 2, "engine_probe: \"\xD7\x90\xD7\x91\" cannot be given to the engine: U+05D0 has no Windows-1252 form"},
  };
  for (const auto& c : cases) {
    const platform::ProgramRun r = probe({"search", "KJV", c.query, "--presearch"});
    EXPECT_EQ(r.exit_code, c.status) << c.query << ": " << r.err;
    const std::vector<std::string> lines = lines_of(c.status == 0 ? r.out : r.err);
    ASSERT_FALSE(lines.empty()) << c.query;
    EXPECT_EQ(lines.back(), c.last_line) << c.query;
  }
}

// A hyphenated compound is found alike whether the text holds it as one word (2 Corinthians
// 3:4, "to God-ward") or writes its words apart (1 Thessalonians 1:8, where "God" and "-ward"
// carry a Strong's number each): a word finds the compounds that hold it, the compound finds
// both, quoted as the program quotes a reader's words or not, with the index the work was
// installed with and without it.
TEST(Shipped_works, ACompoundIsFoundAsOneWordAndWrittenApartAlike) {
  const char* queries[] = {"god", "\"god\"", "\"God\"", "ward", "\"ward\"", "\"god-ward\"", "God-ward", "\"to God\""};
  for (const char* query : queries)
    for (const std::vector<std::string>& where :
         {std::vector<std::string>{"KJV", "--presearch"}, std::vector<std::string>{works_folder() + "/KJV.KSR"}}) {
      SCOPED_TRACE(std::string(query) + " in " + where[0]);
      std::vector<std::string> arguments = {"search", where[0], query};
      arguments.insert(arguments.end(), where.begin() + 1, where.end());
      const platform::ProgramRun r = probe(arguments);
      ASSERT_EQ(r.exit_code, 0) << r.err;
      const std::vector<std::string> lines = lines_of(r.out);
      const std::set<std::string> found(lines.begin(), lines.end());
      EXPECT_TRUE(found.count("2 Corinthians 3:4"));
      EXPECT_TRUE(found.count("1 Thessalonians 1:8"));
    }
  // The parts of a hyphenated word are found joined by a hyphen, not by a comma: Nehemiah 12:24
  // ("... of God, ward over against ward") is no hit.
  const platform::ProgramRun r = probe({"search", "KJV", "\"God-ward\"", "--presearch"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "Exodus 18:19\n2 Corinthians 3:4\n1 Thessalonians 1:8\n3 hits\n");
}

// The notes of a mod2imp export of a commentary in the export's order, keyed as engine_probe
// names them ("Genesis 1:1"; a chapter's introduction, "Judges 1:0", as "Judges 1"; a book's,
// "Genesis 0:0", as "Genesis"), as the text of their markup. Entries without text are left out,
// and so are the module's and testaments' headings, which are no note.
std::vector<std::pair<std::string, std::string>> commentary_export(const std::string& file) {
  static const std::regex note_key(R"(^(.+) ([0-9]+):([0-9]+)$)");
  std::vector<std::pair<std::string, std::string>> notes;
  for (const auto& [key, markup] : imp_entries(file)) {
    std::smatch m;
    const std::string text = markup_text(markup);
    if (!std::regex_match(key, m, note_key) || platform::normalised_blanks(text).empty()) continue;
    if (m[3] != "0")
      notes.emplace_back(key, text);
    else if (m[2] != "0")
      notes.emplace_back(m[1].str() + " " + m[2].str(), text);
    else
      notes.emplace_back(m[1].str(), text);
  }
  return notes;
}

// Every note of the Scofield Reference Notes as the engine renders it (a chapter's note, then the
// verse notes by their passage) is a note of the export, in the export's order, with the export's
// characters and blanks once the converter's documented substitutions are applied; the notes that
// differ are those the converter's report names as shown otherwise.
TEST(Shipped_works, EveryScofieldNoteSaysWhatTheExportSays) {
  const auto table = substitutions();
  const platform::ProgramRun engine =
      probe({"render", works_folder() + "/Scofield.KSR", "Gen 1:1-Rev 22:21", "--plain"});
  ASSERT_EQ(engine.exit_code, 0) << engine.err;
  const auto rendered = plain_keys(engine.out);
  const auto expected = commentary_export(installation() + "/works/Scofield/Scofield.imp");
  // The converter's report: 3,207 verse notes and 7 chapter notes.
  ASSERT_EQ(expected.size(), 3214u);
  ASSERT_EQ(rendered.size(), expected.size());
  // The books are compared by their place in the order (SWORD writes "I Samuel", the engine
  // "1 Samuel"), the chapter and verse numbers as they stand.
  static const std::regex book_and_place(R"(^(.+?)((?: [0-9]+)?(?::[0-9]+(?:-[0-9:]+)?)?)$)");
  auto places = [](const std::vector<std::pair<std::string, std::string>>& notes) {
    std::vector<std::string> out;
    std::string book;
    int books = 0;
    for (const auto& note : notes) {
      std::smatch m;
      std::regex_match(note.first, m, book_and_place);
      if (m[1] != book) ++books;
      book = m[1];
      out.push_back(std::to_string(books) + m[2].str());
    }
    return out;
  };
  const std::vector<std::string> rendered_places = places(rendered), expected_places = places(expected);
  // The notes that hold a "<" (twice "</ol>" as text), which the work writes as a closing mark; the
  // converter's report lists them.
  const std::vector<std::string> known{"III John 1", "Revelation of John 1:1"};
  std::vector<std::string> different;
  for (size_t i = 0; i < expected.size(); ++i) {
    // The engine names a book of one chapter without the chapter: a verse "Obadiah 8", the
    // chapter "3 John".
    const bool one_chapter =
        platform::normalised_blanks(std::regex_replace(expected_places[i], std::regex(" 1(:|$)"), " ")) == rendered_places[i];
    ASSERT_TRUE(rendered_places[i] == expected_places[i] || one_chapter)
        << rendered[i].first << " against " << expected[i].first;
    if (characters_of(rendered[i].second, table) == characters_of(expected[i].second, table)) continue;
    different.push_back(expected[i].first);
    if (different.size() <= known.size() + 5 && std::find(known.begin(), known.end(), expected[i].first) == known.end())
      ADD_FAILURE() << expected[i].first << "\n  engine: " << characters_of(rendered[i].second, table)
                    << "\n  export: " << characters_of(expected[i].second, table);
  }
  EXPECT_EQ(different, known);
  std::ifstream report(installation() + "/works/Scofield/Scofield.report");
  const std::string report_text{std::istreambuf_iterator<char>(report), {}};
  EXPECT_NE(report_text.find("  text shown otherwise: 2\n    \"<\" shown as a closing mark (a CHAR tag: no blank "
                             "before it, one after): 2 (first at III John 1:0)\n"),
            std::string::npos)
      << report_text;
}

}  // namespace
}  // namespace works
