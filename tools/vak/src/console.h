#pragma once
// vak's console: lines written to standard output (each ending in CR LF) and lines read from
// standard input. The program's texts are code page 1252 bytes; the terminal speaks UTF-8 (a line
// with a character that code page 1252 lacks is refused with a message).
#include <string>
#include <string_view>

namespace vak {

class Console {
 public:
  virtual ~Console() = default;
  // Writes the text without a line end.
  virtual void Write(std::string_view text) = 0;
  // Reads a line without its line end; false when the input has ended.
  virtual bool Read_Line(std::string& line) = 0;
  void Write_Line(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
};

// Standard output and standard input.
class Terminal_Console : public Console {
 public:
  Terminal_Console();
  ~Terminal_Console() override;
  void Write(std::string_view text) override;
  bool Read_Line(std::string& line) override;
};

}  // namespace vak
