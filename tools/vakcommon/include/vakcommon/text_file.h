#pragma once
// Text files of the store tools, line by line: command files, help files, export and import
// texts, redirected output. Lines end in CR LF when written; a line read may end in CR LF or LF.
// Failures are kept as run-time I/O error codes (2 file not found, 3 path not found, 5 access
// denied, 100 disk read error, 101 disk write error), whose text Run_Time_Error_Text gives.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vaktools {

inline constexpr uint32_t kDiskReadError = 100;
inline constexpr uint32_t kDiskWriteError = 101;

// True when the file name has an extension (a "." after its last "\" or "/").
bool Has_Extension(std::string_view file_name);

// The run-time library's text of an I/O error code ("File not found").
std::string Io_Error_Text(uint32_t code);

class Line_Reader {
 public:
  // Opens an existing file for reading; false with Error() set when it cannot.
  bool Open(std::string_view file_name);
  // The next line without its line end; false at the end of the file or on a read error
  // (Error() tells which: 0 at the end).
  bool Read_Line(std::string& line);
  void Close();
  bool Is_Open() const { return file_.is_open(); }
  uint32_t Error() const { return error_; }
  const std::string& Name() const { return name_; }

 private:
  bool fill();

  platform::File file_;
  std::string name_;
  std::string buffer_;
  size_t next_ = 0;
  bool at_end_ = false;
  uint32_t error_ = 0;
};

class Line_Writer {
 public:
  // Creates the file anew (an existing one is emptied); false with Error() set when it cannot.
  bool Create(std::string_view file_name);
  // Writes the text and CR LF; false with Error() set when the write fails.
  bool Write_Line(std::string_view text);
  void Close();
  bool Is_Open() const { return file_.is_open(); }
  uint32_t Error() const { return error_; }

 private:
  platform::File file_;
  uint32_t error_ = 0;
};

}  // namespace vaktools
