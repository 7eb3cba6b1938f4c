#pragma once
// The settings file lectoplan.ini in the user's Windows folder ($LARKMOOR_ROOT/windows): the
// main window's position and the last plan file, which is opened again at the next start.
//
//   [Position]        Top (default 0), Height (600), Left (0), Width (800): whole numbers
//   [Files]           Last: the full name of the last plan file, as the file system has it
//                     (empty when the plan was never saved)
//
// The file is a profile file: "[section]" lines and "key=value" lines, section and key names
// compared without regard to case, blanks around keys and values dropped, a value in double
// quotes taken without them, other lines kept as they are; a number is read from its leading
// digits. Writing changes the values in place (or adds them) and keeps every other line; the
// file is written beside its name and renamed into place. A line longer than 4096 bytes is
// refused with a message that names it, and the defaults are used; writing then starts afresh.
#include <cstdint>
#include <string>

namespace lectoplan {

struct TLectoplan_Settings {
  int32_t top = 0;
  int32_t height = 600;
  int32_t left = 0;
  int32_t width = 800;
  std::string last;
};

struct TSettings_Result {
  bool ok = true;
  std::string message;  // UTF-8, naming the line
};

// $LARKMOOR_ROOT/windows/lectoplan.ini.
std::string Settings_File_Name();

// Reads the settings; a missing file gives the defaults.
TSettings_Result Read_Settings(const std::string& path, TLectoplan_Settings& settings);
// Writes them at the end of the run: the position only when the window's top and left are both
// greater than 0 (a window at the screen's edge keeps the stored position); Last always.
TSettings_Result Write_Settings(const std::string& path, const TLectoplan_Settings& settings);

// The last plan file when it is named and exists (as a native path); empty otherwise.
std::string Last_Plan_File(const TLectoplan_Settings& settings);

}  // namespace lectoplan
