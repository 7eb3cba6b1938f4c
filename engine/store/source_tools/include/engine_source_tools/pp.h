#pragma once
// The mark tool: finds the Bible references in the plain text of a compiler source file and wraps
// each in a BIBLE text tag, or in a VERIFY_BIBLE tag when it names a whole book and wants a human
// look. Text inside tags, text between BEGIN_AUTOTAG_DISABLE and END_AUTOTAG_DISABLE on one line,
// and directive lines are left alone. The whole run happens in the constructor; progress and
// problems go to the caller's status display.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine_source_tools/source_files.h"

class Tstatus_display;

class preprocess_source {
 public:
  preprocess_source(std::string_view file, Tstatus_display& status);
  preprocess_source(const preprocess_source&) = delete;
  preprocess_source& operator=(const preprocess_source&) = delete;

 private:
  bool process_file();
  bool read_line();
  void process_line();
  // Wraps the references of one stretch of plain text in tags.
  std::string tag_references(std::string segment) const;
  // The length of the longest stretch of the segment that ends at position p and reads as a
  // list of Bible references, or 0.
  size_t bible_reference_length(std::string_view segment, size_t p) const;

  Tsource_files files;
  std::string output_line;
  Tstatus_display& status;
  int autotag_match = 0;
  char begin_embed_char = '<';
  char end_embed_char = '>';
  char directive_char = '#';
};
