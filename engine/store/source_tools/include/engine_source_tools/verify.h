#pragma once
// The verify tool: checks the Bible-reference and Strong's-number tags of a compiler source file.
// Every valid reference is rewritten into its standard text form; a bare verse or chapter:verse
// is completed from the valid reference before it on the same line (the tag becomes
// BIBLE/VERSE_ONLY or BIBLE/CHAPTER_VERSE, with a warning); a reference or Strong's number that
// does not read becomes an ERROR/ tag, with an error. The whole run happens in the constructor
// and rewrites the file as the mark tool does.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine_refs/bible_keys.h"
#include "engine_source_tools/source_files.h"

class Tstatus_display;

class verify_source {
 public:
  // Engine exceptions raised while a line is checked leave the constructor; the source then
  // stays as it was.
  verify_source(std::string_view file, Tstatus_display& status);
  verify_source(const verify_source&) = delete;
  verify_source& operator=(const verify_source&) = delete;

 private:
  bool process_file();
  bool read_line();
  void process_line();
  void find_embedding_limits();
  void verify_embedding();
  void verify_BIBLE();
  void verify_STRONGS();
  // Completes the parameter with a prefix made from the remembered verse; false when the
  // completed text is no reference.
  bool complete_reference(const std::string& prefix, const std::string& parameter,
                          const char* type);

  size_t index_of(char c, size_t i) const;
  std::string token(size_t a, size_t b) const;
  std::string embedding_text() const;
  void insert_string(const std::string& s, size_t i);
  void replace_string(size_t a, size_t b, const std::string& s);
  void set_embedding_type(const std::string& s);
  void invalidate_embedding();

  Tsource_files files;
  size_t begin_embedding = 0;
  size_t colon = 0;
  size_t current_index = 0;
  size_t end_embedding = 0;
  Tbible_verse last_bible_verse;
  std::string output_line;
  Tstatus_display& status;
};
