// Makes a study-note database (.NOT) from a readable text, for tests and demonstrations.
//
// make_note_db <notes.txt> <notes.NOT>
//
// The text: lines before the first record line describe the file and are skipped. A record
// starts with a line
//   === header           the note set's header record (key 0)
//   === A B              a note on the verses A to B (verse numbers counted over the Bible from
//                        Genesis 1:1 = 1; key A * 65536 + B; A B may stand in either order)
//   === key K            a record with the raw key K (decimal, or hexadecimal after 0x)
// and its text is the lines up to the next record line, joined by CR LF as the note editor keeps
// them (no line break after the last line). A CR before the LF of a line is dropped, so the file
// may have either line end; TABs and all other bytes are kept as they stand.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "note_database.h"
#include "platform/files.h"

namespace {

bool Parse_Number(const std::string& text, uint64_t limit, uint32_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (*end != 0 || v > limit) return false;
  out = uint32_t(v);
  return true;
}

// The key of a record line ("=== ..." without its "=== "); false when it is not one.
bool Parse_Key(const std::string& spec, uint32_t& key) {
  std::istringstream words(spec);
  std::string a, b, extra;
  words >> a >> b >> extra;
  if (!extra.empty()) return false;
  if (a == "header" && b.empty()) {
    key = 0;
    return true;
  }
  if (a == "key") return Parse_Number(b, 0xFFFFFFFFull, key);
  uint32_t first = 0, second = 0;
  if (!Parse_Number(a, 0xFFFF, first) || !Parse_Number(b, 0xFFFF, second)) return false;
  key = (first << 16) | second;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_note_db <notes.txt> <notes.NOT>\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_note_db: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<notemill::note_record> records;
  std::vector<std::string> lines;
  auto finish_record = [&] {
    if (records.empty()) return;
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    records.back().text = text;
    lines.clear();
  };
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("=== ", 0) == 0) {
      finish_record();
      uint32_t key = 0;
      if (!Parse_Key(line.substr(4), key)) {
        std::cerr << argv[1] << ":" << number << ": not a record line: " << line << "\n";
        return 1;
      }
      records.push_back(notemill::note_record{key, std::string()});
    } else if (!records.empty()) {
      lines.push_back(line);
    }
  }
  finish_record();
  for (const auto& r : records) {
    if (r.text.size() >= notemill::kRecordBufferSize) {
      std::cerr << "make_note_db: a note of " << r.text.size() << " bytes does not fit a record\n";
      return 1;
    }
  }
  uint32_t err = 0;
  if (!platform::write_whole_file(argv[2], notemill::Encode_Note_Database(records), &err)) {
    std::cerr << "make_note_db: cannot write " << argv[2] << " (error " << err << ")\n";
    return 1;
  }
  return 0;
}
