// Writes the seeds of export_fuzzer from the module exports of the seed works
// (scripts/fuzz-works.sh: slices of Debian's SWORD modules as mod2imp wrote them): each export cut
// into runs of a few entries, each run with the export's headings, so that every kind of entry
// (Bible verses with Strong's numbers and notes, lexicon entries, commentary notes) starts a seed.
#include <string>
#include <string_view>

#include "export_reader.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const seed_files::Targs args = seed_files::arguments(argc, argv);
  if (args.fuzzer != "export_fuzzer") seed_files::fail("no seeds for " + args.fuzzer);
  seed_files::Twriter seeds(args, 64 * 1024);
  for (const seed_files::fs::path& file : seed_files::files(args.works / "slices", ".imp")) {
    const std::string bytes = seed_files::read_file(file);
    works::Texport_reader reader(bytes);
    std::string headings, run;
    size_t entries = 0;
    for (works::Tentry entry; reader.next(entry);) {
      const std::string text = "$$$" + std::string(entry.key) + "\n" + std::string(entry.text) + "\n";
      if (entry.key.starts_with("[")) {
        headings += text;
        continue;
      }
      run += text;
      if (++entries % 4 == 0) {
        seeds.add(headings + run);
        run.clear();
      }
    }
    if (!run.empty()) seeds.add(headings + run);
  }
  return seeds.finish();
}
