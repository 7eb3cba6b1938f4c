#include "app_kavrel/damaged_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "engine_api/creator.h"
#include "rwapi/manager_api.h"
#include "foundation/message_log.h"
#include "foundation/vak_access.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace kavrel {

namespace {

void Log(const std::string& text) {
  foundation::Log_Message(text, foundation::LOG_Other);
  foundation::Log_Outdent();
}

// The box with its text logged as shown.
void Tell(const std::string& text) {
  Log("Damaged file message: " + text);
  bool ticked = false;
  app_core::Show_Message_Box("Veldaro", text, 0, "", false, app_core::BOX_OK, ticked, 0);
}

// A Yes/No question whose default is No: a box that nobody answers moves nothing.
bool Ask(const std::string& text) {
  Log("Damaged file question: " + text);
  bool ticked = false;
  const bool yes = app_core::Show_Message_Box("Veldaro", text, 0, "", true, app_core::BOX_YES_NO_DEFAULT_NO, ticked, 0) ==
                   app_core::RESULT_YES;
  Log(yes ? "Damaged file question answered Yes" : "Damaged file question answered No: nothing was moved");
  return yes;
}

// The file of that name (letter case ignored, as the engine finds its works) in the first folder
// of the works' path; empty when there is none.
std::string Works_File(const std::string& name) {
  const std::string folder = foundation::Reference_Work_Path();
  const std::string file = platform::resolve_path(folder.substr(0, folder.find(';')) + "/" + name);
  struct stat info {};
  return lstat(file.c_str(), &info) == 0 ? file : std::string();
}

// What is wrong with a work file, as the user can check it: a link, empty, else damaged.
std::string Fault_Of(const std::string& file) {
  struct stat info {};
  if (lstat(file.c_str(), &info) != 0) return "cannot be found";
  if (S_ISLNK(info.st_mode)) return "is a symbolic link (Veldaro reads and writes its works only as files of their own)";
  if (info.st_size == 0) return "is empty";
  return "is cut short or damaged";
}

// A new, empty study-notes work put in place of the one set aside: made by the engine under a
// passing name and renamed into place only when whole.
bool Make_Empty_Notes_Work(const std::string& file) {
  try {
    Treference_work_manager_api_base* manager = app_core::Get_Engine().get_reference_work_manager_global();
    if (!manager) return false;
    const std::string extension = std::filesystem::path(file).extension().string();
    const std::string passing = file.substr(0, file.size() - extension.size()) + "~new" + extension;
    char made_extension[10] = {};
    const char* made = manager->api_create_reference_work_ex(passing.c_str(), "", "", "Study Notes", "VELdrin", "",
                                                             made_extension, sizeof(made_extension));
    app_core::Clear_Engine_Exception();
    if (!made || !*made || renameat2(AT_FDCWD, made, AT_FDCWD, file.c_str(), RENAME_NOREPLACE) != 0) return false;
    platform::sync_folder_of(file);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool Offer_Fixed_Work_Set_Aside(const std::string& message) {
  std::vector<std::string> lines;
  app_core::Engine_Error_Lines(lines, true);
  bool settings = false, notes = false;
  for (const std::string& line : lines) {
    // A work in use by another program is no damage: nothing to set aside.
    if (line.starts_with("The settings work ") && line.find(" is in use by another program") == std::string::npos)
      settings = true;
    if (line.find("Required file Veldrin.ksr cannot be found") != std::string::npos) notes = true;
  }
  if (!settings && !notes) return false;
  const std::string file = Works_File(settings ? "Settings.KDR" : "Veldrin.KDR");
  // A notes work that is not there at all is not damaged: the general report says it is missing.
  if (file.empty()) return false;
  const std::string fault = Fault_Of(file);
  Log("Start: " + std::string(settings ? "the settings work " : "the study-notes work ") + file + " " + fault +
      " (" + message + ")");
  const std::string what = settings ? "The settings work " : "The study-notes work ";
  const std::string offer =
      settings ? "It holds your preferences for the works. Set it aside as " + file +
                     ".damaged (it is kept there as it is), so that Veldaro makes new settings at its next start?"
               : "Your study notes are kept: set it aside as " + file +
                     ".damaged (it is kept there as it is) and make a new, empty study-notes work in its place?";
  if (!Ask(what + file + " " + fault + ".\n\nVeldaro cannot start without it. " + offer)) return true;
  const std::string aside = foundation::Set_File_Aside(file);
  if (aside.empty()) {
    Tell(what + file + " could not be set aside: " + std::strerror(errno) + ". Nothing was changed.");
    return true;
  }
  Log("Start: " + file + " set aside as " + aside);
  if (notes && !Make_Empty_Notes_Work(file)) {
    Tell(what + file + " was set aside as " + aside + ", but no new one could be made in its place.");
    return true;
  }
  Tell(what + file + " was set aside as " + aside + (notes ? ", and a new, empty one made in its place" : "") +
       ".\n\nStart Veldaro again.");
  return true;
}

bool Store_Usable() {
  const std::string fault = foundation::VAK_Open_Fault();
  if (fault.empty()) return true;
  const std::string file = foundation::VAK_File_Name();
  Log("Start: the configuration store " + file + " " + fault);
  if (!Ask("The configuration store " + file + " " + fault +
           ".\n\nIt holds your preferences, bookmarks and the list of your reference works: Veldaro cannot start "
           "without it.\n\nSet it aside as " + file + ".damaged (it is kept there as it is) and make a new, empty "
           "store in its place? Your reference works must then be registered again with the setup program."))
    return false;
  const std::string aside = foundation::VAK_Set_Aside();
  if (aside.empty())
    Tell("The configuration store " + file + " could not be set aside: " + std::strerror(errno) +
         ". Nothing was changed.");
  else
    Tell("The configuration store was set aside as " + aside + ", and a new, empty store made in its place.\n\n"
         "Register your reference works again with the setup program, then start Veldaro.");
  return false;
}

}  // namespace kavrel
