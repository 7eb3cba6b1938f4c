// convert_dictd: makes a dictionary's compiler source from a dictd database.
//
//   convert_dictd --short-name NAME [--full-name NAME] --source TEXT --licence TEXT
//                 INDEX DATA VERSES OUTPUT_BASE
//
// INDEX and DATA are the database's index and its uncompressed data; the entries of the words
// of the verse file VERSES (a converted Bible's) are kept; OUTPUT_BASE.KTX is written (dictd.h).
// The report goes to standard output. Exit status: 0 done, 1 a bad command line, 3 a file that
// cannot be read, written or used.
#include <iostream>

#include "dictd.h"

namespace {

int usage(const char* problem) {
  std::cerr << "convert_dictd: " << problem << "\n"
            << "usage: convert_dictd --short-name NAME [--full-name NAME] --source TEXT --licence TEXT\n"
            << "                     INDEX DATA VERSES OUTPUT_BASE\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  works::Tdictd_options options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string* value = arg == "--short-name" ? &options.short_name
                         : arg == "--full-name" ? &options.full_name
                         : arg == "--source"    ? &options.source
                         : arg == "--licence"   ? &options.licence
                                                : nullptr;
    if (value) {
      if (i + 1 >= argc) return usage((arg + " needs a value").c_str());
      *value = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage(("unknown option " + arg).c_str());
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 4) return usage("an index, a data file, a verse file and an output base are needed");
  if (options.short_name.empty() || options.source.empty() || options.licence.empty())
    return usage("the short name, the source and the licence are needed");
  options.index = files[0];
  options.data = files[1];
  options.verses = files[2];
  options.output_base = files[3];
  try {
    const works::Treport report = works::convert_dictd(options);
    std::cout << "Converted " << options.index << " into " << options.output_base << ":\n";
    report.print(std::cout);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "convert_dictd: " << e.what() << "\n";
    return 3;
  }
}
