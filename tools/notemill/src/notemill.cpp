/*
 * Checks the command line, derives the output path from the note file's name and copies the
 * database into the source file record by record. Command-line errors return their own exit codes
 * before any file is opened, while conversion errors are shown in a message box and come back as
 * one bool. The output file is created before the first record is read, so by the time an empty
 * note set is noticed an earlier output file has already been emptied.
 */
#include "notemill.h"

#include <cstdio>

#include "note_database.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "source_code.h"
#include "tool_console/text_mode.h"

namespace notemill {

namespace {

constexpr std::string_view kUsage =
    "\nStudy Note to Reference Work Source Compiler.\n"
    "\n"
    "This program creates an ASCII text source file from a Larkmoor Veldaro\n"
    "study note file.\n"
    "\n"
    "USAGE: notemill [Path]notefile[.EXT] [Path To destination]\n"
    "[ ] = Optional parameters.\n"
    "notefile : This is the Study Note file. The .NOT extension is optional.\n"
    "\n"
    "Example:\n"
    "notemill mynote                : This creates mynote.ktx\n"
    "notemill mynote.not            : This creates mynote.ktx\n"
    "notemill mynote c:\\documents\\  : This creates c:\\documents\\mynote.ktx\n"
    "    NOTE: the \\ is required on the end of the destination path\n";

void Show_Error(const std::string& text) {
  platform::message_box(text.c_str(), "Error!", platform::MB_OK | platform::MB_ICONERROR);
}

// The database is closed at the end of every run, after an error too.
void Close_Database(TNoteDatabase& db, const std::string& note_path) {
  if (db.close() != 0)
    platform::message_box("DB Close error!", note_path.c_str(), platform::MB_OK | platform::MB_ICONERROR);
}

// Gives false so that a caller can report, close and leave in one return statement. It also serves
// a database whose open failed, because closing that one merely resets its members.
bool Fail(TNoteDatabase& db, const std::string& note_path, const std::string& text) {
  Show_Error(text);
  Close_Database(db, note_path);
  return false;
}

// The progress text on the console: the previous one erased by backspaces, then "Record n".
class Progress {
 public:
  // Backspaces move the cursor without blanking anything. The next text covers the old one because
  // the count only grows, so its text is at least as long.
  void erase() { tool_console::Console_Write(std::string(shown_, '\b')); }
  void show(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "Record %d", n);
    tool_console::Console_Write(text);
    shown_ = std::string_view(text).size();
  }

 private:
  size_t shown_ = 1;  // one backspace before the first text
};

// A record with this key ends the run and is not written. It is the largest 32-bit key, so in
// ascending order only records with the same key can follow it.
constexpr uint32_t kEndKey = 0xFFFFFFFFu;

}  // namespace

bool convert_notes(const std::string& note_path, const std::string& output_path) {
  TNoteDatabase db;
  if (db.open(note_path) != 0) return Fail(db, note_path, "Could not open " + note_path);
  Tsource_code source;
  uint32_t err = 0;
  if (!source.create(output_path, &err)) return Fail(db, note_path, "Cannot open " + output_path);
  note_record record;
  if (db.first(record) != 0) return Fail(db, note_path, "This note set is empty!");
  const std::string write_error = "Cannot write " + output_path;
  // The first record is written without progress, so "Record 0" appears after the second one.
  if (record.key != kEndKey) {
    if (!source.write_record(record.key, record.text, &err)) return Fail(db, note_path, write_error);
    Progress progress;
    for (int n = 0; db.next(record) == 0 && record.key != kEndKey; ++n) {
      progress.erase();
      if (!source.write_record(record.key, record.text, &err)) return Fail(db, note_path, write_error);
      progress.show(n);
    }
  }
  if (!source.close(&err)) return Fail(db, note_path, write_error);
  Close_Database(db, note_path);
  return true;
}

int run_notemill(const std::vector<std::string>& args) {
  if (args.empty()) {
    tool_console::Console_Write(kUsage);
    return EXIT_USAGE;
  }
  std::string note_file = args[0];
  platform::PathParts note = platform::split_path(note_file);
  if (note.ext.empty()) {
    note_file += ".NOT";
  } else if (!platform::ascii_iequals(note.ext, ".not")) {
    tool_console::Console_Write("\nERROR: The note file must have a .not extension!\n");
    return EXIT_BAD_EXTENSION;
  }
  std::string output_file;
  // A single argument puts the output into the current directory, not into the note file's folder.
  if (args.size() == 1) {
    output_file = platform::current_directory() + "/" + note.base + ".ktx";
  } else {
    const std::string& destination = args[1];
    const platform::PathParts d = platform::split_path(destination);
    // A path without its closing separator, such as c:\out, splits into a base "out" and is
    // refused. The check matters because the file name is appended to the destination with no
    // separator added.
    if (!d.base.empty() || !d.ext.empty()) {
      tool_console::Console_Write("\nERROR: The second parameter should only be the destination path!\n");
      return EXIT_BAD_DESTINATION;
    }
    output_file = destination + note.base + ".KTX";
  }
  return convert_notes(platform::full_path(note_file), platform::full_path(output_file))
             ? EXIT_CONVERTED
             : EXIT_CONVERSION_FAILED;
}

}  // namespace notemill
