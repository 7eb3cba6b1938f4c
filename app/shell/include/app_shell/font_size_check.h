#pragma once
// The start's font-size check: the settings work takes the font-size scheme the user chose at
// set-up ("Small", "Default" or "Large") when it does not have it yet.
//
// The persistent string "Setup Font Size" (program-wide) is read; when empty it becomes "Default"
// and is written back. Without the settings work the check reports the application error
// "Settings reference work not found in Check_Display_Font_Size" and ends. Otherwise the
// persistent string "Font Size" is read: empty, the scheme of "Setup Font Size" is applied to the
// settings work as for the first time (every attribute of every type); different from "Setup Font
// Size", it is applied without that; equal, nothing happens.
#include <string>

namespace app_shell {

// What the check reads, writes and does.
class TFont_Size_Check_Face {
 public:
  // The program-wide persistent string of that name ("" when absent), and its writing.
  virtual std::string Read_String(const std::string& name) = 0;
  virtual void Write_String(const std::string& name, const std::string& value) = 0;
  // Whether the catalogue holds the settings work.
  virtual bool Settings_Work_Found() = 0;
  // Applies the font-size scheme to the settings work (Apply_Font_Size_Scheme), reloading its styles.
  virtual void Apply_Scheme(const std::string& scheme, bool first_time) = 0;
  virtual void Report_Application_Error(const std::string& text) = 0;

 protected:
  ~TFont_Size_Check_Face() = default;
};

void Check_Display_Font_Size(TFont_Size_Check_Face& face);

// The program's face: the persistent data manager, the catalogue's work "Settings" and the
// main window's error report.
void Check_Display_Font_Size();

}  // namespace app_shell
