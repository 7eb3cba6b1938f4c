#pragma once
// The export text "VAK 1.0": a part of the configuration store as a plain text file, written
// and read by both store tools (vak's EXPORT and IMPORT, optedit's File > Export and Import).
//
// Every line ends in CR LF:
//   line 1            "VAK 1.0"
//   then per entry    its full path as Enumerate gives it (with the leading "\")
//                     the size line: byte count and type number in decimal, one blank between
//                     data lines, only when the byte count is 1 or more
// A data line holds the value's bytes in order, each as two upper-case hexadecimal digits and
// one blank; a line ends as soon as it holds 128 characters or more, so a full line holds 43
// bytes (129 characters) and the last line the rest. An entry without data is the size line
// "0" and its type: "0 1" for a key, "0 2" for an empty string and so on, so that an import
// makes it again with its type.
//
// Example: the integer value \Groups\staff\Width of 80 is the three lines
//   \Groups\staff\Width
//   4 3
//   50 00 00 00           (a blank after each pair)
#include <string>
#include <string_view>
#include <vector>

#include "vakcommon/store_client.h"

namespace vaktools {

inline constexpr std::string_view kExportHeader = "VAK 1.0";
inline constexpr size_t kDataLineBreak = 128;  // a data line ends at this many characters or more

// Which tool runs a transfer: a few messages differ between the console and the windows.
enum class Transfer_Tool { Vak, Optedit };

enum class Overwrite_Answer { Yes, All, No, None, Cancel };

// What a transfer needs of its tool.
class Transfer_Host {
 public:
  virtual ~Transfer_Host() = default;
  // A failure: vak writes it as a console line, optedit shows a message box.
  virtual void Report(const std::string& text) = 0;
  // An imported entry meets an existing one (or a value stands where a key must go): may it
  // be replaced?
  virtual Overwrite_Answer Ask_Overwrite(const std::string& path) = 0;
  // Called before each imported entry.
  virtual void Importing(const std::string& /*path*/) {}
};

// The data lines of a value.
std::vector<std::string> Data_Lines(std::string_view bytes);
// Decodes one data line and appends its bytes; false when it is not pairs of upper-case
// hexadecimal digits each followed by a blank. With pad_last, a line that does not end in a
// blank is read as if it had one.
bool Decode_Data_Line(std::string_view line, bool pad_last, std::string& bytes);

// Writes every entry below root (keys and values) to the file; false after a failure, which
// has been reported. Entries written before a failure stay in the file.
bool Export_Text(Store_Client& store, Transfer_Tool tool, std::string_view root,
                 std::string_view file_name, Transfer_Host& host);

// Reads an export text into the store; false when it ended on a failure (reported) or a
// Cancel answer. Entries made before that stay in the store.
//
// Parent keys are made as needed. An entry that exists already is replaced only on a Yes or
// All answer (All: every later one too, without asking); No skips that entry only, None every
// later existing entry, and new entries are always made. A value standing where a parent key
// must go is asked about the same way: Yes or All turn it into a key, No or None skip the
// entry. Replacing a value writes the new one in one store call, never deleting first.
bool Import_Text(Store_Client& store, Transfer_Tool tool, std::string_view file_name,
                 Transfer_Host& host);

}  // namespace vaktools
