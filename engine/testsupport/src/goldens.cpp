/*
 * Compares text made by a test with a golden file under the source directory, or rewrites that
 * file when VELDARO_UPDATE_GOLDENS is set. An empty result means the two agree or the file was
 * rewritten, and "written" tells these apart.
 */
#include "testsupport/goldens.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string golden_path(const std::string& relative) {
  const char* source = std::getenv("VELDARO_SOURCE_DIR");
  return std::string(source ? source : "../..") + "/" + relative;
}

std::string golden_difference(const std::string& relative, const std::string& text, bool& written) {
  const std::string path = golden_path(relative);
  // Just being set is enough, so the value 0 also turns on rewriting.
  written = std::getenv("VELDARO_UPDATE_GOLDENS") != nullptr;
  if (written) {
    std::ofstream(path, std::ios::binary) << text;
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "no golden file " + path;
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (golden == text) return "";
  const std::vector<std::string> want = lines_of(golden), got = lines_of(text);
  std::string header;
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "(none)";
    const std::string g = i < got.size() ? got[i] : "(none)";
    // The latest golden line starting with "# " is kept to name the section in which the
    // difference lies.
    if (w.rfind("# ", 0) == 0) header = w;
    if (w != g)
      return path + ", line " + std::to_string(i + 1) + (header.empty() ? "" : " (" + header + ")") +
             ":\n  golden: " + w + "\n  made:   " + g;
  }
  // Reached when the split lines agree but the bytes do not: "a\n" and "a" both split into the one
  // line "a".
  return path + ": the files differ in their line ends";
}
