// vldr_setup: writes what an installation needs into the settings store that the engine reads:
// the folder of kavrel.dat ("Persistent Data Path"), the reference-work folders, the folder of
// the main program's help pages ("Help Path", help/kavrel beside the program), the default
// database library, the Bible book names of every name style and the names of the styles.
//
//   vldr_setup [--data-path DIR] [--works FOLDERS] [--db-dll NAME] [--book-names FILE]
//
// Defaults: the data folder is ../data beside the program's folder (where the build puts
// kavrel.dat and book_names.txt), the reference works live in C:\Larkmoor\Works (below
// $LARKMOOR_ROOT), the database library is kvdb.dll. The store is the one the engine chooses:
// VAK.DAT in the parent of the program's folder (or the common store when "Use global VAK" is
// set), or the registry when the configuration store library is missing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kvpdm/regdata.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: vldr_setup [--data-path DIR] [--works FOLDERS] [--db-dll NAME] [--book-names FILE]\n");
  return 2;
}

// Reads the book-name file: an optional "styles|Full|General|..." line with the names of the
// name styles (at most 30), then "number|name|name|..." lines, one separated text per book. With
// a styles line every book has one name per style.
bool read_book_names(const std::string& file, std::vector<std::string>& books, std::string& styles,
                     std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file;
    return false;
  }
  const auto names_of = [](const std::string& names) {
    return std::count(names.begin(), names.end(), '|');
  };
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t bar = line.find('|');
    std::string number = line.substr(0, bar);
    std::string names = bar == std::string::npos ? std::string() : line.substr(bar);  // "|Full|..."
    if (names.empty() || names.find("||") != std::string::npos || names.back() == '|' ||
        names.size() > 255) {
      error = file + ": bad names in the line of " + number;
      return false;
    }
    if (number == "styles" && books.empty() && styles.empty()) {
      if (names_of(names) > 30) {
        error = file + ": more than 30 name styles";
        return false;
      }
      styles = names;
      continue;
    }
    if (number != std::to_string(books.size() + 1)) {
      error = file + ": books must be numbered 1 to 66 in order";
      return false;
    }
    if (!styles.empty() && names_of(names) != names_of(styles)) {
      error = file + ": book " + number + " has not one name for every style";
      return false;
    }
    books.push_back(names);
  }
  if (books.size() != 66) {
    error = file + ": " + std::to_string(books.size()) + " books, not 66";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data_path, works = "C:\\Larkmoor\\Works", db_dll = "kvdb.dll", book_file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    std::string value = argv[++i];
    if (arg == "--data-path") {
      data_path = value;
    } else if (arg == "--works") {
      works = value;
    } else if (arg == "--db-dll") {
      db_dll = value;
    } else if (arg == "--book-names") {
      book_file = value;
    } else {
      return usage();
    }
  }
  std::error_code ec;
  if (data_path.empty()) {
    std::filesystem::path p = std::filesystem::weakly_canonical(platform::program_dir() + "/../data", ec);
    data_path = p.string();
  }
  if (book_file.empty()) book_file = platform::resolve_path(data_path) + "/book_names.txt";
  if (db_dll.find('\\') != std::string::npos || db_dll.find('/') != std::string::npos) {
    std::fprintf(stderr, "vldr_setup: the database library is named without a folder\n");
    return 2;
  }
  std::vector<std::string> books;
  std::string styles, error;
  if (!read_book_names(book_file, books, styles, error)) {
    std::fprintf(stderr, "vldr_setup: %s\n", error.c_str());
    return 1;
  }
  if (!platform::file_exists(platform::resolve_path(data_path) + "/kavrel.dat"))
    std::fprintf(stderr, "vldr_setup: warning: no kavrel.dat in %s\n", data_path.c_str());

  // The same store as the engine's: VAK.DAT in the parent of the program's folder.
  std::string program = platform::program_path();
  size_t last = program.find_last_of('/');
  size_t second = last == std::string::npos || last == 0 ? std::string::npos : program.find_last_of('/', last - 1);
  std::string store = (second == std::string::npos ? std::string() : program.substr(0, second + 1)) + "VAK.DAT";
  Tregdata_base* settings = _create_regdata(1, "", store.c_str());
  if (!settings) {
    std::fprintf(stderr, "vldr_setup: cannot reach the settings store\n");
    return 1;
  }
  if (settings->value_exists("\\", "Use global VAK")) settings->set_store_path("");

  settings->write_string("\\Kavrel", "Persistent Data Path", data_path.c_str());
  settings->write_string("\\Veldaro", "Reference Work Path", works.c_str());
  // The main program's help pages, which the build puts beside the programs.
  settings->write_string("\\Veldaro", "Help Path", (platform::program_dir() + "/help/kavrel").c_str());
  settings->write_string("\\Kavrel\\Extensions\\Database", "Default DB Dll", db_dll.c_str());
  for (size_t b = 0; b < books.size(); ++b) {
    char name[24];
    std::snprintf(name, sizeof name, "%02zu", b);
    settings->write_string("\\Kavrel\\BookNames", name, books[b].c_str());
  }
  if (!styles.empty()) settings->write_string("\\Veldaro", "Book Name Categories", styles.c_str());
  // Every reference-work folder is made so that the engine can write its files there.
  size_t start = 0;
  while (start <= works.size()) {
    size_t end = works.find(';', start);
    if (end == std::string::npos) end = works.size();
    std::string folder = works.substr(start, end - start);
    if (!folder.empty()) platform::create_directories(folder);
    start = end + 1;
  }
  bool ok = std::string(settings->read_string("\\Kavrel", "Persistent Data Path")) == data_path ||
            data_path.size() > 255;
  settings->DestroySelf();
  if (!ok) {
    std::fprintf(stderr, "vldr_setup: the settings could not be written\n");
    return 1;
  }
  std::printf("Persistent Data Path: %s\nReference Work Path: %s\nDefault DB Dll: %s\nBook names: %zu books\n",
              data_path.c_str(), works.c_str(), db_dll.c_str(), books.size());
  return 0;
}
