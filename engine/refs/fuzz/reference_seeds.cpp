// Writes the seeds of refs_fuzzer: the references of real texts. From the module exports of the
// seed works (scripts/fuzz-works.sh): the keys of the Bible and commentary entries ("John 3:16"),
// the osisRef values and texts of the commentaries' references, each entry's references as one
// list, and the Strong's numbers of the KJV's words; from data/canon/book_names.txt every name of
// every book in every style, with a chapter, a verse and a range.
#include <string>
#include <string_view>
#include <vector>

#include "export_reader.h"
#include "seed_files.h"

namespace {

// The values of an attribute (name="value") and the texts of an element (<name ...>text</name>).
std::vector<std::string> attribute_values(std::string_view text, std::string_view name) {
  std::vector<std::string> out;
  const std::string opening = std::string(name) + "=\"";
  for (size_t at = text.find(opening); at != std::string_view::npos; at = text.find(opening, at + 1)) {
    const size_t start = at + opening.size(), end = text.find('"', start);
    if (end == std::string_view::npos) break;
    out.emplace_back(text.substr(start, end - start));
  }
  return out;
}

std::vector<std::string> element_texts(std::string_view text, std::string_view name) {
  std::vector<std::string> out;
  const std::string opening = "<" + std::string(name), closing = "</" + std::string(name) + ">";
  for (size_t at = text.find(opening); at != std::string_view::npos; at = text.find(opening, at + 1)) {
    const size_t start = text.find('>', at), end = text.find(closing, at);
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) break;
    out.emplace_back(text.substr(start + 1, end - start - 1));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const seed_files::Targs args = seed_files::arguments(argc, argv);
  if (args.fuzzer != "refs_fuzzer") seed_files::fail("no seeds for " + args.fuzzer);
  seed_files::Twriter seeds(args, 4096);
  for (const seed_files::fs::path& file : seed_files::files(args.works / "slices", ".imp")) {
    const std::string bytes = seed_files::read_file(file);
    works::Texport_reader reader(bytes);
    for (works::Tentry entry; reader.next(entry);) {
      if (entry.key.find(':') != std::string_view::npos) seeds.add(entry.key);
      std::string list;
      for (const std::string& ref : attribute_values(entry.text, "osisRef")) seeds.add(ref);
      for (const std::string& ref : element_texts(entry.text, "reference")) {
        seeds.add(ref);
        list += (list.empty() ? "" : "; ") + ref;
      }
      if (!list.empty()) seeds.add(list);
      for (const std::string& lemma : attribute_values(entry.text, "lemma"))
        if (lemma.starts_with("strong:")) seeds.add(lemma.substr(7));
    }
  }
  for (const std::string& line : seed_files::table_lines("data/canon/book_names.txt")) {
    size_t start = line.find('|') + 1;
    if (line.starts_with("styles|")) continue;
    for (size_t end; start != 0 && start < line.size(); start = end + 1) {
      end = line.find('|', start);
      if (end == std::string::npos) end = line.size();
      const std::string name = line.substr(start, end - start);
      for (const char* place : {"", " 1", " 1:1", " 2:3-5", " 1:1-2:4"}) seeds.add(name + place);
    }
  }
  return seeds.finish();
}
