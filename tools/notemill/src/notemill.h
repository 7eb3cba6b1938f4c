#pragma once
// notemill's command line and its run: notemill notefile [destination]
#include <string>
#include <string_view>
#include <vector>

namespace notemill {

enum Exit_Code : int {
  EXIT_CONVERTED = 0,
  EXIT_USAGE = 1,             // no argument
  EXIT_BAD_EXTENSION = 2,     // the note file's extension is not .not
  EXIT_BAD_DESTINATION = 3,   // the destination names a file
  EXIT_CONVERSION_FAILED = 4, // the database, the output file or the note set failed
};

// Converts the note database into compiler source text; false after an error, which has been
// shown in a message box.
bool convert_notes(const std::string& note_path, const std::string& output_path);

// The whole program; args are the command-line words after the program's name.
int run_notemill(const std::vector<std::string>& args);

}  // namespace notemill
