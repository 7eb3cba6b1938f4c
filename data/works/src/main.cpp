// convert_export: converts a SWORD module export into the compiler's source text.
//
//   convert_export [--conf FILE] [--kind KIND] [--module NAME] [--short-name NAME]
//                  [--full-name NAME] [--encoding utf-8|latin-1] [--versification FILE]
//                  [--notes-run-on] EXPORT OUTPUT_BASE
//
// EXPORT is the output of mod2imp or mod2osis for the module; FILE its configuration
// (mods.d/*.conf), which tells the kind of work, its names and the encoding; KIND is one of
// bible, commentary, dictionary, greek-lexicon, hebrew-lexicon, encyclopedia (a dictionary module
// whose entries become the topics of an encyclopedia). A Bible or commentary whose
// versification is not the King James one needs the places of its verses in the canon's
// versification, the FILE that versification_map writes for it (versification.h). The files
// written are named after OUTPUT_BASE (see work_writers.h). With --notes-run-on a commentary's verse
// note covers the verses after it up to the next note of its chapter, or to the chapter's end. The report goes to standard output.
// Exit status: 0 done, 1 a bad command line, 2 input that cannot be converted (the message
// names the module key), 3 a file that cannot be read or written.
#include <cstring>
#include <iostream>

#include "convert.h"

namespace {

int usage(const char* problem) {
  std::cerr << "convert_export: " << problem << "\n"
            << "usage: convert_export [--conf FILE] [--kind KIND] [--module NAME] [--short-name NAME]\n"
            << "                      [--full-name NAME] [--encoding utf-8|latin-1] [--versification FILE]\n"
            << "                      [--notes-run-on] EXPORT OUTPUT_BASE\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  works::Tconvert_options options;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string kind;
    if (arg == "--conf") {
      if (!value(options.conf)) return usage("--conf needs a file");
    } else if (arg == "--kind") {
      if (!value(kind)) return usage("--kind needs a kind");
      options.kind = works::kind_from_name(kind);
      if (options.kind == works::Twork_kind::unknown) return usage("unknown kind");
    } else if (arg == "--module") {
      if (!value(options.module_name)) return usage("--module needs a name");
    } else if (arg == "--short-name") {
      if (!value(options.short_name)) return usage("--short-name needs a name");
    } else if (arg == "--full-name") {
      if (!value(options.full_name)) return usage("--full-name needs a name");
    } else if (arg == "--versification") {
      if (!value(options.versification)) return usage("--versification needs a file");
    } else if (arg == "--encoding") {
      if (!value(options.encoding) || (options.encoding != "utf-8" && options.encoding != "latin-1"))
        return usage("--encoding is utf-8 or latin-1");
    } else if (arg == "--notes-run-on") {
      options.notes_run_on = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage(("unknown option " + arg).c_str());
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return usage("an export and an output base are needed");
  options.input = files[0];
  options.output_base = files[1];
  try {
    const works::Treport report = works::convert_export(options);
    std::cout << "Converted " << options.input << " into " << options.output_base << ":\n";
    report.print(std::cout);
    return 0;
  } catch (const works::Tconvert_failure& failure) {
    std::cerr << "convert_export: " << (failure.key.empty() ? std::string() : failure.key + ": ") << failure.what()
              << "\n";
    const std::string what = failure.what();
    return what.rfind("cannot ", 0) == 0 ? 3 : 2;
  } catch (const std::exception& e) {
    // A file name the system refuses (too long, say) and the like: a file that cannot be used.
    std::cerr << "convert_export: " << e.what() << "\n";
    return 3;
  }
}
