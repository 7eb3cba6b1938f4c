#pragma once
// What the seed makers of the fuzz targets share: their command line, reading the real works and
// sources they take seeds from, and writing the seeds.
//
//   MAKER FOLDER FUZZER SEED-WORKS
//
// FOLDER receives the seeds of the fuzz target FUZZER; SEED-WORKS is the folder that
// scripts/fuzz-works.sh fills (sources/, slices/, works/, root/). Makers run from the source tree.
// A maker that cannot read what it needs, or that would write no seed, stops with a message and
// exit status 1, so that its fuzzer does not start from nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace seed_files {

namespace fs = std::filesystem;

[[noreturn]] inline void fail(const std::string& message) {
  std::fprintf(stderr, "seed maker: %s\n", message.c_str());
  std::exit(1);
}

struct Targs {
  fs::path folder;
  std::string fuzzer;
  fs::path works;
};

inline Targs arguments(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER FUZZER SEED-WORKS\n", argc > 0 ? argv[0] : "seeds");
    std::exit(2);
  }
  return {argv[1], argv[2], argv[3]};
}

inline std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files directly in the folder whose names end in the extension (".KSR"), in name order.
inline std::vector<fs::path> files(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> out;
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, error)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.size() > extension.size() && name.ends_with(extension))
      out.push_back(e.path());
  }
  if (error) fail("cannot list " + folder.string());
  std::sort(out.begin(), out.end());
  return out;
}

// The lines of a readable table without comment lines and blank lines.
inline std::vector<std::string> table_lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::string text = read_file(file);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Writes numbered seed files, each distinct input once; inputs longer than the limit are left
// out, so that the fuzzer's inputs stay short enough to run many times a second.
class Twriter {
 public:
  Twriter(const Targs& args, size_t limit = 256 * 1024) : folder_(args.folder), fuzzer_(args.fuzzer), limit_(limit) {
    fs::create_directories(folder_);
  }
  void add(std::string_view bytes) {
    if (bytes.size() > limit_ || !seen_.insert(std::string(bytes)).second) return;
    char name[32];
    std::snprintf(name, sizeof name, "seed-%05zu", seen_.size());
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) fail("cannot write " + (folder_ / name).string());
  }
  // Exit status of the maker: 1, with a message, when no seed was written.
  int finish() const {
    if (seen_.empty()) fail("no seeds for " + fuzzer_);
    std::printf("%zu seeds for %s\n", seen_.size(), fuzzer_.c_str());
    return 0;
  }

 private:
  fs::path folder_;
  std::string fuzzer_;
  size_t limit_;
  std::set<std::string> seen_;
};

}  // namespace seed_files
