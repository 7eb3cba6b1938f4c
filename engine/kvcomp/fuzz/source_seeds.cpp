// Writes the seeds of the compiler targets from the compiler sources of the seed works
// (scripts/fuzz-works.sh: the project's fixed works, the compiler's test sources and the sources
// the converter made from Debian's SWORD modules):
//   source_compiler_fuzzer  each source as the main file; a source that includes another file
//                           also with that file as "part.KTX" after a byte 0, its #INCLUDE lines
//                           naming it so
//   text_compiler_fuzzer    the text lines of each source (directive and remark lines left out)
//                           in runs of up to 40, after the byte that picks '<' and '>' as the tag
//                           delimiters
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "seed_files.h"

namespace {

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

bool starts_with_ignoring_case(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i]) return false;
  return true;
}

void source_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  const seed_files::fs::path folder = args.works / "sources";
  for (const seed_files::fs::path& source : seed_files::files(folder, ".KTX")) {
    const std::string text = seed_files::read_file(source);
    seeds.add(text);
    // With each file it includes that is there.
    for (const std::string& line : lines_of(text)) {
      if (!starts_with_ignoring_case(line, "#INCLUDE:")) continue;
      std::string name = line.substr(9);
      name.erase(0, name.find_first_not_of(' '));
      while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
      const seed_files::fs::path part = folder / name;
      std::error_code error;
      if (name.empty() || name[0] == '/' || !seed_files::fs::is_regular_file(part, error)) continue;
      std::string main;
      for (const std::string& l : lines_of(text))
        main += (starts_with_ignoring_case(l, "#INCLUDE:") ? (l == line ? "#INCLUDE: part.KTX" : "") : l) + "\n";
      seeds.add(main + '\0' + seed_files::read_file(part));
    }
  }
}

void text_seeds(const seed_files::Targs& args, seed_files::Twriter& seeds) {
  for (const seed_files::fs::path& source : seed_files::files(args.works / "sources", ".KTX")) {
    std::string run;
    size_t lines = 0;
    for (const std::string& line : lines_of(seed_files::read_file(source))) {
      if (line.empty() || line[0] == '#') continue;
      run += line + "\n";
      if (++lines % 40 == 0) {
        seeds.add('\0' + run);
        run.clear();
      }
    }
    if (!run.empty()) seeds.add('\0' + run);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const seed_files::Targs args = seed_files::arguments(argc, argv);
  seed_files::Twriter seeds(args);
  if (args.fuzzer == "source_compiler_fuzzer")
    source_seeds(args, seeds);
  else if (args.fuzzer == "text_compiler_fuzzer")
    text_seeds(args, seeds);
  else
    seed_files::fail("no seeds for " + args.fuzzer);
  return seeds.finish();
}
