/*
 * Fills in-memory works with encoded text and answers index questions by scanning what was stored.
 * Each fixture line is split into reference and text, encoded, and written through a
 * Tmemory_text_work into the work under the verse's key. get_presearch goes the other way: it
 * reads records back as code arrays and looks for the code asked for.
 */
#include "fixture_bible_work.h"

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <stdexcept>

#include "engine_kvcomp/compiled_text.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_store/engine_globals.h"
#include "testsupport/text_tokenizer.h"

namespace search_test {

namespace {

// The path falls back to one relative to the working directory when the variable is unset. Empty
// lines and lines starting with '#' are dropped.
std::vector<std::string> fixture_lines() {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  const std::string path = std::string(source ? source : "../..") + "/engine/search/tests/fixtures/bible.txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("no fixture " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

}  // namespace

// With common = {50, 70}, 70 becomes 1 and 60 stays as it is; deoptimize turns 1 back into 70. A
// null array is left alone.
void Tindexed_work::optimize(Tnumeric_array_base* codes) {
  for (uint32_t i = 0; codes && i < codes->count(); ++i) {
    const auto at = std::find(common.begin(), common.end(), (*codes)[i]);
    if (at != common.end()) (*codes)[i] = uint32_t(at - common.begin());
  }
}

void Tindexed_work::deoptimize(Tnumeric_array_base* codes) {
  for (uint32_t i = 0; codes && i < codes->count(); ++i) (*codes)[i] = deoptimized((*codes)[i]);
}

uint32_t Tindexed_work::deoptimized(uint32_t value) {
  return value < common.size() ? common[value] : value;
}

bool Tindexed_work::get_presearch(uint32_t section, uint32_t value, Tnumeric_array_base* list,
                                  uint32_t first, uint32_t last) {
  if (list) list->reset();
  if (!indexed || !list) return false;
  ++index_reads;
  // With sound_reads at 2, two calls are answered and the third closes the index, though
  // index_reads counts that one too.
  if (sound_reads == 0) {
    indexed = false;
    return false;
  }
  // The maximum value means no limit, so it is not counted down.
  if (sound_reads != 0xFFFFFFFFu) --sound_reads;
  Tblob_base* blob = _create_blob(0, 1024);
  Tnumeric_array_base* codes = _create_uintarray(0, 1024);
  for (uint32_t key = first_key(section); key != 0xFFFFFFFFu; key = next_key(section, key)) {
    if (key < first || key > last) continue;
    // The qualified call bypasses the override, so the scan does not add to reads.
    if (!Tmemory_reference_work::read(section, key, blob)) continue;
    read_code_array(blob, *codes);
    for (uint32_t i = 0; i < codes->count(); ++i)
      if ((*codes)[i] == value) {
        list->append(key);
        // A key is listed once, however often its record holds the code.
        break;
      }
  }
  codes->DestroySelf();
  blob->DestroySelf();
  return list->count() > 0;
}

std::vector<oracle::Tverse> fixture_bible_verses() {
  std::vector<oracle::Tverse> verses;
  for (const std::string& line : fixture_lines()) verses.push_back(oracle::verse_of_line(line));
  return verses;
}

void write_fixture_bible(Tmemory_reference_work& work) {
  Tmemory_text_work text(work);
  Tencoder encoder(&text, UintConverter, SharedWords);
  // "John 3:16: For God" splits into "John 3:16" and "For God"; the text may be empty.
  const std::regex verse("^(.+ [0-9]+:[0-9]+): (.*)$");
  for (const std::string& line : fixture_lines()) {
    std::smatch m;
    if (!std::regex_match(line, m, verse)) throw std::runtime_error("no verse line: " + line);
    const uint32_t key = BibleInfo.verse(m[1].str());
    if (key == INVALID_KEY) throw std::runtime_error("no verse " + m[1].str());
    if (encode_tagged_text(encoder, m[2].str()) != 0) throw std::runtime_error("unwritten text in " + line);
    encoder.write(Tsection(SECTION_BIBLE_TEXT), key);
  }
}

void write_paragraphs(Tmemory_reference_work& work, Tsection_id section, uint32_t key,
                      const std::vector<std::string>& paragraphs) {
  Tmemory_text_work text(work);
  Tencoder encoder(&text, UintConverter, SharedWords);
  for (const std::string& p : paragraphs) {
    std::string body = p;
    if (!p.empty() && p[0] == '#') {
      const size_t bar = p.find('|');
      // "#Title|Text" has its bar at 6, so five characters give "Title". Without a bar the count
      // runs past the end, the whole rest is the name and the body is empty.
      encoder.add_paragraph(p.substr(1, bar - 1).c_str());
      body = bar == std::string::npos ? "" : p.substr(bar + 1);
    } else {
      encoder.add_paragraph();
    }
    encode_utf8_text(encoder, body);
  }
  encoder.write(Tsection(section), key);
}

}  // namespace search_test
