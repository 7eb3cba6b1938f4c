#pragma once
// A list box that keeps at most a given number of lines, always shows the newest line at its
// bottom, and can append every line to a log file; the program's diagnostic message window uses
// it. Lines are program text (Windows-1252 bytes).
#include <QListWidget>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace display {

class EScrolling_ListBox : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TScrolling_ListBox : public QListWidget {
 public:
  // How often Add_Line drops the oldest line and tries again before it gives up on a line.
  static constexpr int32_t ADD_ATTEMPTS = 8;

  explicit TScrolling_ListBox(QWidget* parent = nullptr);

  int32_t Limit() const { return limit_; }
  // Nothing when unchanged; 0 or less raises "Invalid line limit"; otherwise keeps the newest
  // `limit` lines.
  void Set_Limit(int32_t limit);
  bool Logging() const { return logging_; }
  void Set_Logging(bool on) { logging_ = on; }
  // The log file (a Windows path; "C:\MESSAGES.LOG" at creation).
  const std::string& Log_File_Name() const { return log_file_name_; }
  void Set_Log_File_Name(const std::string& name) { log_file_name_ = name; }

  // Adds the line (dropping the oldest line and trying again when adding fails, at most
  // ADD_ATTEMPTS times; then the line is given up with a line in the message log), keeps the
  // newest Limit lines, scrolls so that the last line is at the bottom, and with logging on
  // appends the line and CR LF to the log file (made when missing; never through a link; a
  // file that cannot be written is left alone without an error). A call made while a line is
  // being added is ignored.
  void Add_Line(const std::string& text);
  // The line at an index as it was given (Windows-1252).
  std::string Line(int32_t index) const;
  // The index of the first line shown.
  int32_t Top_Index() const;

 protected:
  // Puts one line at the end of the items; raises when it cannot.
  virtual void Append_Item(const std::string& text);

 private:
  void Trim();
  void Show_Last_Line();
  void Log_Line(const std::string& text);

  int32_t limit_ = INT_MAX;
  bool logging_ = false;
  std::string log_file_name_ = "C:\\MESSAGES.LOG";
  bool adding_ = false;
};

}  // namespace display
