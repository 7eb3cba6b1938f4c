#pragma once
// The lines that the compiler's status display writes, to its message list and to the log file.
//
// A status message becomes lines: the text is cut at each line feed (dropped; a second line feed
// right after it is dropped too, so one empty line is lost; a carriage return stays in its line;
// an empty text is one empty line). The first line is written as
//   hh:nn:ss TAB prefix line
// with the local time, and each further line as TAB line. The prefix is "<kind> (<current>): "
// for an error or a warning ("Error (12): ") and "<current>: " for other messages ("0: ").
//
// The log file of a path lies in the work directory (the current directory when the program
// started): the stem of the path's file name up to and including its first "." followed by "log"
// (hymns.old.ktx logs to hymns.log; a name without a "." logs to the file "log"). Each line is
// appended with CR LF, the file opened and closed for each; the file is never emptied.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

// An input or output error of the log file.
class EIn_Out_Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lines of a status text (see above).
std::vector<std::string> Split_Status_Text(std::string_view text);

// The written lines of one status message; kind is empty for a message without a kind.
std::vector<std::string> Status_Lines(std::string_view text, const std::optional<std::string>& kind,
                                      int32_t current, std::string_view time);

// The local time now as "hh:nn:ss".
std::string Time_Of_Day();

// The log file's name for a path (see above); the work directory ends with a separator.
std::string Log_File_Name(std::string_view work_directory, std::string_view path);

// The current log file.
class TLog_File {
 public:
  // Chooses the log file of the path; when it differs from the current one and does not exist,
  // it is created empty. EIn_Out_Error when it cannot be created.
  void Set_Log_File(std::string_view work_directory, std::string_view path);
  // Appends the line and CR LF to the current log file (nothing before one is chosen).
  // EIn_Out_Error when it cannot be written.
  void Append_Log_Line(std::string_view line) const;
  const std::string& Name() const { return name_; }

 private:
  // Appends the bytes to the file (made when missing); EIn_Out_Error with what and the reason.
  static void Write(const std::string& name, std::string_view bytes, const char* what);
  std::string name_;
};

}  // namespace compiler
