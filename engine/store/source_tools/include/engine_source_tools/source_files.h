#pragma once
// The files of a source-text tool: a compiler source file (NAME.KTX) rewritten line by line into
// a work file (NAME.TMP) that takes the source's place only after a complete run, the text as it
// was staying beside it as NAME.OLD.
//
// The source is read whole into memory of the tool's own. It is no work: it takes nothing from
// the file-space accounts the engine shares out among the installed works at its start (inside
// the program those are spent on the works, and a source opened through them finds no room).
//
// Lines are read with LF or CR LF line ends and written with LF. The switch keeps every name
// whole at every moment: the work file is synced, the old text is written to NAME.OLD (synced and
// renamed into place), and the work file is then renamed over NAME.KTX in one step. A run that
// stops leaves NAME.KTX as it was (the work file may remain).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

class Tpchar_base;
class Tstatus_display;

class Tsource_files {
 public:
  // The three names: the given name with the extensions .KTX, .TMP and .OLD.
  explicit Tsource_files(std::string_view file_name);
  ~Tsource_files();
  Tsource_files(const Tsource_files&) = delete;
  Tsource_files& operator=(const Tsource_files&) = delete;

  const std::string& source_file_name() const { return source_file_name_; }
  const std::string& work_file_name() const { return work_file_name_; }
  const std::string& backup_file_name() const { return backup_file_name_; }
  // The full form of a name, as the status display shows it.
  static std::string canonical(const std::string& name);

  // Reads the source whole and creates the work file (an old one is overwritten). On failure (an
  // empty source cannot be opened either) reports "Unable to open " or "Unable to create " with
  // the name and "." and returns false.
  bool open_files(Tstatus_display& status);

  uint32_t line_count() const;
  bool has_line() const;
  // The next line without its line end.
  std::string next_line();
  // Writes the line and an LF.
  void write_line(std::string_view line);

  // Puts the work file in the source's place and keeps the old text as the backup. Reports a
  // failure on the status display and returns false; the source then stays as it was.
  bool rename_files(Tstatus_display& status);

 private:
  void flush_buffer();
  void release_source();

  std::string backup_file_name_;
  std::string source_file_name_;
  std::string work_file_name_;
  std::string source_text_;
  Tpchar_base* text_ = nullptr;
  platform::File work_file_;
  std::string buffer_;
  bool write_failed_ = false;
};
