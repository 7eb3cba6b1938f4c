#pragma once
// A whole conversion: one module export in, the work's source files out (work_writers.h), and a
// report of what was written and what could not be.
#include <stdexcept>
#include <string>

#include "module_info.h"
#include "report.h"

namespace works {

struct Tconvert_options {
  std::string input;        // the export (mod2imp text or mod2osis document)
  std::string output_base;  // the output files' path without extension
  std::string conf;         // the module's configuration file; may be empty
  Twork_kind kind = Twork_kind::unknown;  // overrides the configuration's
  std::string module_name;  // overrides the configuration's section name
  std::string short_name;   // default: the module's name
  std::string full_name;    // default: the configuration's description, else the short name
  std::string encoding;     // "utf-8" or "latin-1"; default: UTF-8 when the export is valid UTF-8
  // The module's versification and the place of each of its verses in the canon's (the text
  // versification_map writes, versification.h); needed for a Bible or commentary whose
  // versification is not the King James one. May be empty.
  std::string versification;
  // A commentary whose notes each run on to the next one: a verse note covers the verses after it
  // up to the next note of its chapter, or to the chapter's end (a module that keys a whole
  // passage's exposition at its first verse, as the Treasury of David keys each psalm's).
  bool notes_run_on = false;
};

// Input the converter cannot convert. `key` is the module key of the entry where it happened
// (empty when the failure concerns the whole export).
class Tconvert_failure : public std::runtime_error {
 public:
  Tconvert_failure(std::string key, const std::string& what) : std::runtime_error(what), key(std::move(key)) {}
  std::string key;
};

// Converts the export and puts the output files in place. Throws Tconvert_failure (no output
// file is left behind then).
Treport convert_export(const Tconvert_options& options);

}  // namespace works
