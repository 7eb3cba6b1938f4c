// The shipped modules converted whole: Debian's KJV, both Strong's dictionaries, the Scofield
// notes and the Treasury of David, each exported with mod2imp and converted without failure, with
// its report printed; the Strong's numbers of seeded KJV verses against the export's word
// elements; the Greek and Hebrew of every lexicon entry read back from the font bytes. Skipped
// where the SWORD packages are not installed (scripts/deps.sh --works installs them).
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "characters.h"
#include "charsets/charsets.h"
#include "convert.h"
#include "export_reader.h"
#include "markup.h"
#include "platform/test_support.h"
#include "strongs_table.h"
#include "text_lines.h"
#include "word_counter.h"

namespace works {
namespace {

const char* const mods_d = "/usr/share/sword/mods.d";

struct Tmodule {
  const char* name;  // SWORD's module name
  const char* conf;  // its configuration in mods.d
  const char* short_name;
  Twork_kind kind;
  const char* count;  // a count of the report
  size_t at_least;    // and its least value
};

void PrintTo(const Tmodule& m, std::ostream* out) { *out << m.name; }

const Tmodule kjv{"engKJV2006eb", "engKJV2006eb.conf", "KJV", Twork_kind::bible, "verses", 31102};
const Tmodule greek{"StrongsGreek", "strongsgreek.conf", "StrongsGreek", Twork_kind::greek_lexicon, "entry keys",
                    5600};
const Tmodule hebrew{"StrongsHebrew", "strongshebrew.conf", "StrongsHebrew", Twork_kind::hebrew_lexicon,
                     "entry keys", 8600};
const Tmodule modules[] = {
    kjv,
    greek,
    hebrew,
    {"Scofield", "scofield.conf", "Scofield", Twork_kind::commentary, "verse commentary keys", 3000},
    {"TDavid", "tdavid.conf", "TDavid", Twork_kind::commentary, "verse commentary keys", 150},
};

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A module exported with mod2imp and converted into a temporary folder.
struct Tmade {
  platform::TempRoot root;
  std::string exported;
  Treport report;
  std::string base;  // the output files' path without extension
  bool skipped = false;
};

// Exports and converts the module; sets `skipped` when SWORD's tools or the module are missing,
// and adds a failure when either step fails.
void make(const Tmodule& m, Tmade& made) {
  const std::string conf = std::string(mods_d) + "/" + m.conf;
  if (!std::filesystem::exists("/usr/bin/mod2imp") || !std::filesystem::exists(conf)) {
    made.skipped = true;
    return;
  }
  const platform::ProgramRun exported = platform::run_program({"/usr/bin/mod2imp", m.name});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  ASSERT_GT(exported.out.size(), 100000u);
  made.exported = exported.out;
  platform::write_file_bytes(made.root.native("export.imp"), made.exported.data(), made.exported.size());

  Tconvert_options options;
  options.input = made.root.native("export.imp");
  options.output_base = made.base = made.root.native(m.short_name);
  options.conf = conf;
  options.short_name = m.short_name;
  try {
    made.report = convert_export(options);
  } catch (const Tconvert_failure& failure) {
    FAIL() << m.name << ": " << failure.key << ": " << failure.what();
  }
}

#define MAKE_OR_SKIP(module, made)                                                              \
  make(module, made);                                                                           \
  if (made.skipped) GTEST_SKIP() << "SWORD's mod2imp or the module " << module.name << " is missing"; \
  if (::testing::Test::HasFatalFailure()) return

// The key blocks of a source file: the directive's parameter and the lines after it up to the
// next key directive (definitions of footnotes included; the work's definitions at the end are not).
std::map<std::string, std::vector<std::string>> key_blocks(const std::string& source, std::string_view directive) {
  std::map<std::string, std::vector<std::string>> blocks;
  std::vector<std::string>* block = nullptr;
  const std::string start = "#" + std::string(directive) + ": ";
  for (std::string_view line : split(source, '\n')) {
    if (line.rfind(start, 0) == 0) {
      block = &blocks[std::string(line.substr(start.size()))];
    } else if (line.rfind("#DEFINE_TEXT_TYPE", 0) == 0) {
      block = nullptr;
    } else if (block && line.rfind("#DEFINE_FOOTNOTE", 0) != 0) {
      block->emplace_back(line);
    }
  }
  return blocks;
}

class Module_export : public ::testing::TestWithParam<Tmodule> {};

TEST_P(Module_export, ConvertsWithoutFailure) {
  const Tmodule& m = GetParam();
  Tmade made;
  MAKE_OR_SKIP(m, made);
  std::ostringstream printed;
  made.report.print(printed);
  std::cout << m.name << ":\n" << printed.str();
  EXPECT_GE(made.report.counted(m.count), m.at_least) << printed.str();
  size_t keys = made.exported.rfind("$$$", 0) == 0 ? 1 : 0;
  for (size_t at = 0; (at = made.exported.find("\n$$$", at)) != std::string::npos; ++at) ++keys;
  EXPECT_EQ(made.report.counted("entries read"), keys) << "every entry of the export is read";

  const std::string source = read(made.base + ".KTX");
  EXPECT_EQ(source.rfind("#REM: ", 0), 0u);
  if (m.kind == Twork_kind::bible) {
    const std::string verses = read(made.base + ".verses");
    EXPECT_EQ(verses.rfind("$$$Gen 1:1\n<PP:Bible Text>In the <BEGIN_HYPERTEXT><STRONGS:OT:7225> beginning<END_HYPERTEXT> "
                           "<BEGIN_HYPERTEXT><STRONGS:OT:430> God<END_HYPERTEXT> ", 0), 0u);
    EXPECT_NE(verses.find("$$$Rev 22:21\n"), std::string::npos);
    EXPECT_GE(made.report.counted("Strong's numbers"), 340000u);
    // Gen 1:1: beginning, God, created, heaven, and, earth are words 4, 6, 8, 11, 13 and 16, each
    // after the Strong's number of its link.
    EXPECT_NE(read(made.base + "_mapping.KTX")
                  .find("#BEGIN_INTERLINEAR_MAPPING: Gen 1:1\n1 3 4\n1 5 6\n1 7 8\n1 10 11\n1 12 13\n1 15 16\n"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Module_export, ::testing::ValuesIn(modules),
                         [](const ::testing::TestParamInfo<Tmodule>& info) { return std::string(info.param.name); });

// The text of markup with its tags left out and its entities decoded, as UTF-8.
std::string plain_text(std::string_view fragment) {
  std::string out;
  Tmarkup_reader reader(fragment, false);
  for (Tmarkup_reader::Titem item; (item = reader.next()) != Tmarkup_reader::no_more;) {
    if (item != Tmarkup_reader::text_item) continue;
    Ttext_decoder decoder(reader.text(), false);
    for (char32_t c; decoder.next(c);) append_utf8(c, out);
  }
  return out;
}

// Blank-separated words with the punctuation around each left off; "’" is written "'".
std::string words_of(std::string_view utf8) {
  std::string out;
  std::string text(utf8);
  for (size_t at; (at = text.find("\xE2\x80\x99")) != std::string::npos;) text.replace(at, 3, "'");
  for_each_item(text, [&](std::string_view word) {
    while (!word.empty() && !std::isalnum(static_cast<unsigned char>(word.front()))) word.remove_prefix(1);
    while (!word.empty() && !std::isalnum(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
    if (word.empty()) return;
    if (!out.empty()) out += ' ';
    out += word;
  });
  return out;
}

// One word element of a verse: its Strong's numbers in the engine's text and its words.
struct Telement {
  std::string numbers;
  std::string words;
  bool operator==(const Telement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Telement& e) { return out << "[" << e.numbers << "] " << e.words; }

// The word elements of an export's verse with Strong's numbers and words, read here on their own:
// each <w> element's "strong:" lemmas and the words of its text.
std::vector<Telement> export_elements(std::string_view verse) {
  std::vector<Telement> elements;
  for (size_t at = 0; (at = verse.find("<w ", at)) != std::string_view::npos;) {
    const size_t close = verse.find('>', at);
    const size_t end = verse.find("</w>", close);
    if (close == std::string_view::npos || end == std::string_view::npos || verse[close - 1] == '/') {
      at += 3;
      continue;
    }
    const std::string_view tag = verse.substr(at, close - at);
    Telement element;
    const size_t lemma = tag.find("lemma=\"");
    if (lemma != std::string_view::npos) {
      const std::string_view value = tag.substr(lemma + 7, tag.find('"', lemma + 7) - lemma - 7);
      for_each_item(value, [&](std::string_view item) {
        if (item.rfind("strong:", 0) != 0) return;
        const Tstrongs_form form = read_strongs_form(item.substr(7));
        if (!element.numbers.empty()) element.numbers += ' ';
        element.numbers += (form.testament == 'H' ? "OT:" : "NT:") + std::to_string(form.number);
      });
    }
    element.words = words_of(plain_text(verse.substr(close + 1, end - close - 1)));
    if (!element.numbers.empty() && !element.words.empty()) elements.push_back(std::move(element));
    at = end + 4;
  }
  return elements;
}

// The same elements as the converted works give them: the Strong's-numbers work's numbers of the
// verse, taken in turn by the mapping work's lines ("count word word ..."), with the words of the
// verse text that each line names (the Strong's number of the word's link, which the line names
// with its words, is no word of the text).
std::vector<Telement> converted_elements(const std::vector<std::string>& verse_lines, const std::string& numbers,
                                         const std::vector<std::string>& mapping) {
  const std::vector<Tword_span> spans = word_spans(verse_lines);
  std::vector<std::string> tags;
  for_each_item(numbers, [&](std::string_view tag) { tags.emplace_back(tag.substr(9, tag.size() - 10)); });
  std::vector<Telement> elements;
  size_t next = 0;
  for (const std::string& line : mapping) {
    Telement element;
    bool first = true;
    size_t count = 0;
    std::string words;
    for_each_item(line, [&](std::string_view item) {
      const int value = parse_number(item);
      if (first) {
        count = size_t(value);
        first = false;
        return;
      }
      if (value < 1 || size_t(value) > spans.size()) {
        words += " <no word " + std::string(item) + ">";
        return;
      }
      const Tword_span& span = spans[size_t(value) - 1];
      const std::string_view text = std::string_view(verse_lines[span.line]).substr(span.begin, span.end - span.begin);
      if (text.starts_with("<STRONGS:")) return;
      words += ' ';
      words += charsets::to_utf8(charsets::Tcharset::windows_1252, text);
    });
    for (size_t i = 0; i < count; ++i) {
      if (!element.numbers.empty()) element.numbers += ' ';
      element.numbers += next < tags.size() ? tags[next] : "<none>";
      ++next;
    }
    element.words = words_of(words);
    if (!element.numbers.empty() && !element.words.empty()) elements.push_back(std::move(element));
  }
  return elements;
}

// The verse text lines of the verse file, by reference.
std::map<std::string, std::vector<std::string>> verse_file(const std::string& text) {
  std::map<std::string, std::vector<std::string>> verses;
  std::vector<std::string>* verse = nullptr;
  for (std::string_view line : split(text, '\n')) {
    if (line.rfind("$$$", 0) == 0)
      verse = &verses[std::string(line.substr(3))];
    else if (verse)
      verse->emplace_back(line);
  }
  return verses;
}

TEST(Shipped_bible, SeededVersesGiveEachWordTheStrongsNumbersOfItsExportElement) {
  Tmade made;
  MAKE_OR_SKIP(kjv, made);
  const auto verses = verse_file(read(made.base + ".verses"));
  const auto numbers = key_blocks(read(made.base + "_englishmans.KTX"), "BEGIN_ENGLISHMANS");
  const auto mapping = key_blocks(read(made.base + "_mapping.KTX"), "BEGIN_INTERLINEAR_MAPPING");

  // The export's verses, by the reference the converter writes for them.
  std::vector<std::pair<std::string, std::string_view>> exported;
  Texport_reader reader(made.exported);
  const std::string module_key = "Genesis 1:1";
  bool in_verses = false;
  for (Tentry entry; reader.next(entry);) {
    in_verses |= entry.key == module_key;
    if (in_verses && entry.text.find("strong:") != std::string_view::npos)
      exported.emplace_back(std::string(entry.key), entry.text);
  }
  ASSERT_GT(exported.size(), 31000u);
  // The order of the export is the order of the verse file.
  std::vector<std::string> references;
  // The lines view the text: it must outlive the loop.
  const std::string englishmans = read(made.base + "_englishmans.KTX");
  for (std::string_view line : split(englishmans, '\n'))
    if (line.rfind("#BEGIN_ENGLISHMANS: ", 0) == 0) references.emplace_back(line.substr(20));
  ASSERT_EQ(references.size(), exported.size());

  std::mt19937 random(20261213);
  size_t elements = 0;
  for (int n = 0; n < 200; ++n) {
    const size_t i = random() % exported.size();
    const std::string& reference = references[i];
    SCOPED_TRACE(exported[i].first + " (" + reference + ")");
    ASSERT_EQ(verses.count(reference), 1u);
    ASSERT_EQ(numbers.count(reference), 1u);
    ASSERT_EQ(numbers.at(reference).size(), 1u);
    const std::vector<Telement> expected = export_elements(exported[i].second);
    EXPECT_EQ(converted_elements(verses.at(reference), numbers.at(reference)[0], mapping.at(reference)), expected);
    elements += expected.size();
  }
  EXPECT_GT(elements, 2000u);
}

// Text in canonical decomposition.
std::u32string decomposed(const std::u32string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  std::string utf8;
  for (char32_t c : text) append_utf8(c, utf8);
  const icu::UnicodeString out = nfd->normalize(icu::UnicodeString::fromUTF8(utf8), status);
  std::u32string result;
  for (int32_t i = 0; i < out.length(); i = out.moveIndex32(i, 1)) result.push_back(char32_t(out.char32At(i)));
  return U_SUCCESS(status) ? result : U"<normalization failed>";
}

// The Greek or Hebrew letters and their marks in a text, in canonical decomposition: a mark
// belongs to the letters when it follows one of them.
std::u32string script_letters(const std::u32string& text, Tchar_class script) {
  std::u32string out;
  bool in_script = false;
  for (char32_t c : decomposed(text)) {
    const Tchar_class kind = classify(c);
    if (kind == script || (kind == Tchar_class::mark && in_script)) out.push_back(c);
    if (kind != Tchar_class::mark) in_script = kind == script;
  }
  return out;
}

// The characters of the runs of a source text that stand in the script's font, read back.
std::u32string font_runs(const std::vector<std::string>& lines, std::string_view tag, charsets::Tcharset set) {
  std::u32string out;
  for (const std::string& line : lines)
    for (size_t at = 0; (at = line.find(tag, at)) != std::string::npos;) {
      at += tag.size();
      const size_t end = line.find('<', at);
      out += charsets::utf8_to_u32(charsets::to_utf8(set, std::string_view(line).substr(at, end - at)));
    }
  return out;
}

class Shipped_lexicon : public ::testing::TestWithParam<Tmodule> {};

TEST_P(Shipped_lexicon, GreekAndHebrewOfEveryEntryComeBackFromTheFontBytes) {
  const Tmodule& m = GetParam();
  Tmade made;
  MAKE_OR_SKIP(m, made);
  const auto blocks = key_blocks(read(made.base + ".KTX"), "BEGIN_STRONGS_DEFINITION");
  ASSERT_GT(blocks.size(), 5000u);

  // The texts of the export by the key the converter writes for them (a key repeated with the
  // same text is one entry).
  std::map<std::string, std::u32string> entries;
  std::map<std::string, std::string_view> last;
  Texport_reader reader(made.exported);
  const char testament = m.kind == Twork_kind::greek_lexicon ? 'G' : 'H';
  for (Tentry entry; reader.next(entry);) {
    const std::string key = Tstrongs_table::shipped().text(testament, parse_number(trim(entry.key)));
    if (std::exchange(last[key], entry.text) == entry.text) continue;
    entries[key] += charsets::utf8_to_u32(plain_text(entry.text));
  }

  size_t letters = 0, left_out = 0;
  for (const Tchar_class script : {Tchar_class::greek, Tchar_class::hebrew}) {
    const bool is_greek = script == Tchar_class::greek;
    const charsets::Tcharset set = is_greek ? charsets::Tcharset::vldr_greek : charsets::Tcharset::vldr_hebrew;
    for (const auto& [key, text] : entries) {
      // A character the font cannot hold is left out and counted in the report.
      std::u32string expected;
      std::string bytes;
      for (char32_t c : script_letters(text, script))
        if (charsets::encode_char(set, c, bytes)) expected.push_back(c);
        else ++left_out;
      const auto block = blocks.find(key);
      ASSERT_NE(block, blocks.end()) << key;
      EXPECT_EQ(charsets::u32_to_utf8(script_letters(font_runs(block->second, is_greek ? "<GREEK>" : "<HEBREW>", set),
                                                     script)),
                charsets::u32_to_utf8(expected))
          << key;
      letters += expected.size();
    }
  }
  EXPECT_GT(letters, 20000u);
  EXPECT_EQ(left_out, made.report.unmapped_total());
}

INSTANTIATE_TEST_SUITE_P(Shipped, Shipped_lexicon, ::testing::Values(greek, hebrew),
                         [](const ::testing::TestParamInfo<Tmodule>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace works
