// A real text through the text compiler: the Scofield Reference Notes of Debian's
// sword-comm-scofield (exported by mod2imp), each entry one key, each paragraph one line of plain
// source text (markup removed; Greek words in the "VLDR Greek" layout between GREEK and ENGLISH
// tags; "<" written "<<"). Every line compiles, and the key's text read back in text-preparation
// mode and collected by the engine's text render interface equals the source apart from blanks.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "charsets/charsets.h"
#include "engine_kvcomp/api_text_work.h"
#include "engine_kvcomp/decoder.h"
#include "engine_render/render_interface.h"
#include "engine_store/engine_globals.h"
#include "text_compiler_env.h"

namespace text_compiler_test {
namespace {

struct Tsource_line {
  std::string line;   // the source line with its tags
  std::string bytes;  // the stored bytes it stands for
};

bool is_greek(char32_t c) {
  return (c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF) || c == 0x311;
}

std::string unescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, std::strlen(from), to);
  return s;
}

// One paragraph of plain UTF-8 text as a source line; unmapped characters are counted.
Tsource_line source_line(const std::string& utf8, size_t& unmapped) {
  Tsource_line out;
  bool greek = false;
  for (char32_t c : charsets::utf8_to_u32(utf8)) {
    const bool g = is_greek(c);
    // The module writes a few circumflexes as the combining inverted breve.
    if (c == 0x311) c = 0x342;
    if (g != greek) out.line += g ? "<GREEK>" : "<ENGLISH>";
    greek = g;
    std::string bytes;
    if (!charsets::encode_char(g ? charsets::Tcharset::vldr_greek : charsets::Tcharset::windows_1252,
                               c, bytes)) {
      ++unmapped;
      continue;
    }
    out.bytes += bytes;
    for (char b : bytes) out.line += b == '<' ? std::string("<<") : std::string(1, b);
  }
  if (greek) out.line += "<ENGLISH>";
  return out;
}

// The entries of the export, each as its paragraphs.
std::vector<std::vector<std::string>> scofield_paragraphs(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<std::vector<std::string>> entries;
  const std::regex paragraph_break(R"(<div [^>]*type="x-p"[^>]*/>|<title[^>]*>|</title>|\n)");
  const std::regex markup("<[^>]*>");
  size_t at = 0;
  while ((at = text.find("$$$", at)) != std::string::npos) {
    const size_t body = text.find('\n', at);
    if (body == std::string::npos) break;
    size_t next = text.find("\n$$$", body);
    if (next == std::string::npos) next = text.size();
    const std::string entry = text.substr(body + 1, next - body - 1);
    std::vector<std::string> paragraphs;
    for (std::sregex_token_iterator it(entry.begin(), entry.end(), paragraph_break, -1), end;
         it != end; ++it) {
      std::string p = unescape(std::regex_replace(it->str(), markup, ""));
      const size_t first = p.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      paragraphs.push_back(p.substr(first, p.find_last_not_of(' ') - first + 1));
    }
    if (!paragraphs.empty()) entries.push_back(paragraphs);
    at = next;
  }
  return entries;
}

std::string without_blanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

TEST(Scofield, EveryKeyCompilesAndReadsBackAsItsText) {
  const char* build = std::getenv("VELDARO_BUILD_DIR");
  const std::string path = std::string(build ? build : "..") + "/data/scofield.imp";
  const auto entries = scofield_paragraphs(path);
  ASSERT_GT(entries.size(), 3000u) << path;

  Tcompiler_fixture f;
  Tapi_text_work text_work(f.handle.get());
  Tdecoder decoder(&text_work, SharedWords, UintConverter);
  decoder.set_text_preparation(true);
  size_t unmapped = 0, lines = 0;
  for (uint32_t key = 0; key < entries.size(); ++key) {
    f.compiler->set_key(SECTION_DICTIONARY_TEXT, key + 1, nullptr);
    ASSERT_EQ(0u, f.compiler->last_result().Code) << key;
    Tnumeric_array_base* record = _create_uintarray(0, 256);
    Tnumeric_array_base* codes = _create_uintarray(0, 256);
    std::string expected;
    for (const std::string& paragraph : entries[key]) {
      const Tsource_line source = source_line(paragraph, unmapped);
      codes->reset();
      ASSERT_EQ(0u, f.compiler->compile_text(source.line, *codes).Code) << source.line;
      f.compiler->finish(record->count(), &codes, SECTION_DICTIONARY_TEXT, key + 1);
      for (uint32_t i = 0; i < codes->count(); ++i) record->append((*codes)[i]);
      expected += source.bytes;
      ++lines;
    }
    Tblob_base* rendered = _create_blob(0, 1024);
    Ttext_render_interface render(rendered);
    decoder.set(*record);
    for (bool more = decoder.next() != Tdecoder_id::END; more; more = decoder.advance())
      if (decoder.next() == Tdecoder_id::TEXT) {
        std::string text = decoder.text();
        render.add_text(text.data(), uint32_t(text.size()));
      }
    const std::string got(reinterpret_cast<const char*>(rendered->get_buffer()), rendered->size());
    ASSERT_EQ(without_blanks(expected), without_blanks(got)) << "key " << key + 1;
    rendered->DestroySelf();
    codes->DestroySelf();
    record->DestroySelf();
  }
  EXPECT_GT(lines, 7000u);
  EXPECT_EQ(0u, unmapped);
  RecordProperty("lines", std::to_string(lines));
}

}  // namespace
}  // namespace text_compiler_test
