/*
 * Keeps the window position and the last plan file name in an ini file between runs. Both
 * directions go through TProfile_Text, which is built from the whole file text, queried or changed
 * by section and key, and on saving turned back into text. Reading starts from default settings
 * and writing starts from the text already on disk. Failures come back as ok = false with a
 * message for the user.
 */
#include "lectoplan/settings_file.h"

#include "lectoplan/plan_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "profile_text.h"

namespace lectoplan {
namespace {

constexpr std::string_view kPosition = "Position";
constexpr std::string_view kFiles = "Files";

}  // namespace

std::string Settings_File_Name() { return platform::windows_dir() + "/lectoplan.ini"; }

TSettings_Result Read_Settings(const std::string& path, TLectoplan_Settings& settings) {
  // Resetting first means every early return leaves plain defaults. A missing file is therefore no
  // error, just a first start.
  settings = TLectoplan_Settings();
  TSettings_Result result;
  if (!platform::file_exists(path)) return result;
  std::string text;
  if (!platform::read_whole_file(path, text)) {
    result.ok = false;
    result.message = "The settings file " + path + " cannot be read.";
    return result;
  }
  const TProfile_Text profile(text);
  if (size_t line = profile.First_Line_Longer_Than(kLongest_File_Line); line != 0) {
    result.ok = false;
    result.message = "Line " + std::to_string(line) + " of " + path + ": the line is longer than " +
                     std::to_string(kLongest_File_Line) + " bytes; the settings are not used.";
    return result;
  }
  // The current value is passed as the fallback, so a key that yields no number keeps the default
  // set above.
  settings.top = profile.Get_Integer(kPosition, "Top", settings.top);
  settings.height = profile.Get_Integer(kPosition, "Height", settings.height);
  settings.left = profile.Get_Integer(kPosition, "Left", settings.left);
  settings.width = profile.Get_Integer(kPosition, "Width", settings.width);
  profile.Get(kFiles, "Last", settings.last);
  return result;
}

TSettings_Result Write_Settings(const std::string& path, const TLectoplan_Settings& settings) {
  TSettings_Result result;
  std::string text;
  // A missing file starts from empty text, but one that exists and cannot be read stops here,
  // before the write at the end could replace its contents.
  if (platform::file_exists(path) && !platform::read_whole_file(path, text)) {
    result.ok = false;
    result.message = "The settings file " + path + " cannot be read.";
    return result;
  }
  TProfile_Text profile(text);
  // A file that reading refuses is not kept, or it would be refused at every start.
  if (profile.First_Line_Longer_Than(kLongest_File_Line) != 0) profile = TProfile_Text("");
  // The four values are stored together or not at all. With top = 0 and left = 200 none is set,
  // and whatever position the text already held stays.
  if (settings.top > 0 && settings.left > 0) {
    profile.Set(kPosition, "Top", std::to_string(settings.top));
    profile.Set(kPosition, "Height", std::to_string(settings.height));
    profile.Set(kPosition, "Left", std::to_string(settings.left));
    profile.Set(kPosition, "Width", std::to_string(settings.width));
  }
  // A name that holds a line break cannot stand as one line: it is not kept.
  const bool one_line = settings.last.find_first_of("\r\n") == std::string::npos;
  profile.Set(kFiles, "Last", one_line ? settings.last : std::string());
  const size_t slash = path.rfind('/');
  // A bare file name has no slash and needs no folder. The result is not looked at here; a folder
  // that is still absent shows up as a failed write below.
  if (slash != std::string::npos) platform::create_directories(path.substr(0, slash));
  if (!platform::write_whole_file(path, profile.Text())) {
    result.ok = false;
    result.message = "The settings file " + path + " cannot be written.";
  }
  return result;
}

// Gives the resolved path, not the stored text, and an empty string both when no name was stored
// and when the file is gone.
std::string Last_Plan_File(const TLectoplan_Settings& settings) {
  if (settings.last.empty()) return std::string();
  const std::string native = platform::resolve_path(settings.last);
  return platform::file_exists(native) ? native : std::string();
}

}  // namespace lectoplan
