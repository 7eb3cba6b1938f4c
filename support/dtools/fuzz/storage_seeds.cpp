// Writes the seed files of the storage fuzz targets: sparse blob arrays made through the array
// itself from the readable tables of data/, shaped as the stores that live in this format are:
//   notes.kdr      a dynamic work of notes: the read-only flag record (10, 19) and a note on the
//                  first verse of each chapter of Genesis (section = book, key = chapter x 1000
//                  + verse), each note a message text of data/messages
//   edited.kdr     the same notes after a session of edits: some grown, some cut, some removed,
//                  so that the file holds free space inside records and an index that moved
//   chapters.kix   one record a book (row 1, column = book number) holding the verse counts of
//                  its chapters as 32-bit words, in growth steps of 64 bytes
//   words.kix      shared words spread over rows by their first letter, one word a record
//   one.kix        one record, and empty.kix the bare header
// and beside them the real works of the seed works (scripts/fuzz-works.sh): each compiled work
// (.KDR) and each presearch index (.KIX), both stored in this format.
//
//   storage_seeds FOLDER FUZZER SEED-WORKS   (run from the source tree: the tables are ./data)
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dTools/spblbarr.h"
#include "platform/byte_order.h"
#include "seed_files.h"

namespace {

// The lines of a readable table without its comment lines and blank lines.
std::vector<std::string> table_lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << "storage_seeds: cannot read " << file << "\n";
    std::exit(1);
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::stringstream s(line);
  for (std::string part; std::getline(s, part, separator);) parts.push_back(part);
  return parts;
}

struct book {
  int number = 0;
  std::string name;
  std::vector<uint32_t> verses;  // verses of each chapter
};

std::vector<book> versification(const std::filesystem::path& data) {
  std::vector<book> books;
  for (const std::string& line : table_lines(data / "canon/kjv_versification.txt")) {
    std::vector<std::string> f = split(line, '|');
    if (f.size() < 4) continue;
    book b{std::atoi(f[0].c_str()), f[1], {}};
    std::stringstream counts(f[3]);
    for (uint32_t n; counts >> n;) b.verses.push_back(n);
    books.push_back(b);
  }
  return books;
}

// The message texts (the third field of each line).
std::vector<std::string> messages(const std::filesystem::path& data) {
  std::vector<std::string> texts;
  for (const std::string& line : table_lines(data / "messages/messages_en.txt")) {
    std::vector<std::string> f = split(line, '\t');
    if (f.size() >= 3 && !f[2].empty()) texts.push_back(f[2]);
  }
  return texts;
}

class array_file {
 public:
  array_file(const std::filesystem::path& path, uint32_t allocation) : _a(path.c_str(), true, allocation) {
    if (_a.get_last_error().Code != 0) {
      std::cerr << "storage_seeds: cannot make " << path << "\n";
      std::exit(1);
    }
    _a.enable_write(true);
  }
  ~array_file() { _a.enable_write(false); }
  void put(int32_t row, int32_t column, const void* bytes, size_t n) {
    std::string copy(static_cast<const char*>(bytes), n);
    _a.write(row, column, dTools::blob_interface(reinterpret_cast<uint8_t*>(copy.data()), static_cast<uint32_t>(n)));
  }
  void put(int32_t row, int32_t column, const std::string& text) { put(row, column, text.data(), text.size()); }
  void remove(int32_t row, int32_t column) { _a.remove(row, column); }

 private:
  dTools::sparse_blob_array _a;
};

std::filesystem::path fresh(const std::filesystem::path& folder, const char* name) {
  std::filesystem::path p = folder / name;
  std::filesystem::remove(p);
  return p;
}

// The notes of the first book: the read-only flag, then a note on the first verse of each chapter.
void write_notes(array_file& a, const book& genesis, const std::vector<std::string>& texts) {
  const char writable = 0;
  a.put(10, 19, &writable, 1);
  for (size_t ch = 0; ch < genesis.verses.size(); ++ch)
    a.put(genesis.number, static_cast<int32_t>((ch + 1) * 1000 + 1), genesis.name + " " + std::to_string(ch + 1) + ":1 " +
                                                                         texts[(ch * 37) % texts.size()]);
}

}  // namespace

int main(int argc, char** argv) {
  const seed_files::Targs args = seed_files::arguments(argc, argv);
  const std::filesystem::path folder = args.folder;
  const std::filesystem::path data = "data";
  std::filesystem::create_directories(folder);
  std::vector<book> books = versification(data);
  std::vector<std::string> texts = messages(data);
  std::vector<std::string> words = table_lines(data / "shared_words/shared_words.txt");
  if (books.empty() || texts.empty() || words.empty()) {
    std::cerr << "storage_seeds: the tables of " << data << " are empty\n";
    return 1;
  }

  {
    array_file a(fresh(folder, "notes.kdr"), 4096);
    write_notes(a, books[0], texts);
  }
  {
    array_file a(fresh(folder, "edited.kdr"), 4096);
    write_notes(a, books[0], texts);
    const book& g = books[0];
    for (size_t ch = 0; ch < g.verses.size(); ++ch) {
      int32_t key = static_cast<int32_t>((ch + 1) * 1000 + 1);
      switch (ch % 4) {
        case 0: a.put(g.number, key, texts[(ch * 11) % texts.size()] + " " + texts[(ch * 13) % texts.size()]); break;
        case 1: a.put(g.number, key, texts[(ch * 11) % texts.size()].substr(0, 5)); break;
        case 2: a.remove(g.number, key); break;
        default: break;
      }
    }
  }
  {
    array_file a(fresh(folder, "chapters.kix"), 64);
    for (const book& b : books) {
      std::string counts;
      for (uint32_t n : b.verses) platform::append_le32(counts, n);
      a.put(1, b.number, counts);
    }
  }
  {
    array_file a(fresh(folder, "words.kix"), 4096);
    std::vector<int32_t> next(256, 0);
    for (size_t i = 0; i < words.size(); i += 40) {
      uint8_t first = static_cast<uint8_t>(words[i][0]);
      a.put(first, next[first]++, words[i]);
    }
  }
  {
    array_file a(fresh(folder, "one.kix"), 4096);
    a.put(books[0].number, 1001, books[0].name);
  }
  { array_file a(fresh(folder, "empty.kix"), 4096); }
  // The real works, as the compiler and the presearch build wrote them.
  seed_files::Twriter works(args);
  for (const char* extension : {".KDR", ".KIX"})
    for (const std::filesystem::path& file : seed_files::files(args.works / "works", extension))
      works.add(seed_files::read_file(file));
  return works.finish();
}
