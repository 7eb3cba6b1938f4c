/*
 * Creates reference work files through the engine and adds them to the program's list. A new work
 * is checked for a clash of file name or full name, made under a passing name, renamed into place,
 * installed in the engine, given its category and then entered in the list. The engine's number
 * for the work is also its index in the list, so the two must stay in step. Failures are reported
 * to the user and give -1.
 */
#include "app_core/new_reference_works.h"

#include <dirent.h>

#include <exception>

#include "app_core/application_errors.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_change_notices.h"
#include "engine_api/creator.h"
#include "engine_api/work_service_api.h"
#include "foundation/message_table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "rwapi/manager_api.h"

namespace app_core {

namespace {

constexpr uint32_t NO_WORK = 0xFFFFFFFFu;
constexpr const char* PASSING_SUFFIX = "~new";

// The part of a file name after its last ":", "\" or "/".
std::string Bare_Name(const std::string& name) {
  const size_t cut = name.find_last_of(":\\/");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// Whether a folder entry is the named file: equal without regard to case, or, for a name without
// an extension, the same name with one.
bool Names_The_File(const std::string& entry, const std::string& name) {
  if (platform::ascii_iequals(entry, name)) return true;
  // "kjv" matches "KJV.dat" but not "kjv.old.dat", as one extension is allowed and no more. The
  // size test also keeps the index below in range and turns away "kjv." with nothing after its
  // dot.
  if (name.find('.') != std::string::npos || entry.size() <= name.size() + 1) return false;
  return entry[name.size()] == '.' && platform::ascii_iequals(entry.substr(0, name.size()), name) &&
         entry.find('.', name.size() + 1) == std::string::npos;
}

bool Folder_Holds(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(platform::resolve_path(folder).c_str());
  // A folder that can't be opened counts as not holding the file, so stale entries in the path do
  // no harm.
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (Names_The_File(entry->d_name, name)) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The file the engine makes under a passing name is renamed to the name asked for, the folder
// synced; the engine's name of the work's file in its place, "" when a file of that name exists
// already or the rename failed (the passing file is then removed).
std::string Put_In_Place(const std::string& made, const std::string& wanted_stem) {
  const std::string extension(platform::file_ext(made));
  const std::string target = wanted_stem + extension;
  // The order matters: the file's contents are synced before the rename, and the folder after it,
  // so that the final name is not given to a half-written file.
  const std::string from = platform::resolve_path(made), to = platform::resolve_path(target);
  // A file already at the final name (in a folder off the reference-work path) is never replaced.
  if (platform::file_exists(to) || !platform::sync_file(from) || !platform::rename_file(from, to) ||
      !platform::sync_folder_of(to)) {
    platform::delete_file(from);
    return {};
  }
  return target;
}

void Announce_From_Last_Down_To(int32_t index) {
  // With five works and index 3, work 4 is announced before work 3. The notices are optional: the
  // first one to find none set up ends the loop, and the new work stays installed.
  for (int32_t work = Reference_Work_List().Count() - 1; work >= index; --work) {
    try {
      Announce_Work_Change(work);
    } catch (const ENo_Work_Change_Notices&) {
      return;  // no windows to tell
    }
  }
}

}  // namespace

std::string Engine_Reference_Work_Path() { return TPersistent_Data_Manager().Reference_Work_Path(); }

std::string Engine_Program_File_Path() { return TPersistent_Data_Manager().Program_File_Path(); }

bool File_On_Reference_Work_Path(const std::string& file_name) {
  const std::string name = Bare_Name(file_name);
  if (name.empty()) return false;
  const std::string path = Engine_Reference_Work_Path();
  size_t start = 0;
  while (start <= path.size()) {
    // The last folder has no ";" after it, so npos is cut down to the path's length. For "A;B" the
    // folders start at 0 and 2, and the next start, 4, lies past the size of 3 and ends the loop.
    // Empty entries are skipped.
    const size_t end = std::min(path.find(';', start), path.size());
    const std::string folder = path.substr(start, end - start);
    if (!folder.empty() && Folder_Holds(folder, name)) return true;
    start = end + 1;
  }
  return false;
}

// Both name checks come before the engine is asked for anything, so a refused name leaves no file
// behind. The file name matters only for a work still to be made, the full name in either case.
int32_t Create_Reference_Work(bool existing, const std::string& file_name, const std::string& full_name,
                              const std::string& short_name, const std::string& author,
                              const std::string& rights_notice, const std::string& startup,
                              const std::string& category, bool announce) {
  if (!existing && File_On_Reference_Work_Path(file_name)) {
    Message_Box(foundation::Msg_There_Is_Already_A_Reference_72(), 3977);
    return -1;
  }
  if (Find_Reference_Work(full_name) >= 0) {
    Message_Box(foundation::Msg_There_Is_Already_A_Reference_73(), 3978);
    return -1;
  }
  std::string created;
  if (!existing) {
    Treference_work_manager_api_base* manager = Get_Engine().get_reference_work_manager_global();
    const char* made = nullptr;
    char extension[10] = {};
    // A name that carries its own extension is made under the passing name with that extension.
    const std::string stem = std::string(platform::file_ext(file_name)).empty()
                                 ? file_name
                                 : file_name.substr(0, file_name.size() - platform::file_ext(file_name).size());
    // The suffix goes in front of the extension: "Notes.abc" is made as "Notes~new.abc", and
    // "Notes" as "Notes~new".
    const std::string passing = stem + PASSING_SUFFIX + std::string(platform::file_ext(file_name));
    if (manager != nullptr)
      made = manager->api_create_reference_work_ex(passing.c_str(), author.c_str(), rights_notice.c_str(),
                                                   full_name.c_str(), short_name.c_str(), startup.c_str(), extension,
                                                   sizeof(extension));
    if (made != nullptr && *made != '\0') {
      const std::string made_name = made;
      const std::string made_stem = made_name.substr(0, made_name.size() - platform::file_ext(made_name).size());
      // Takes the suffix off the name the engine returned, not the one asked for, since the engine
      // may have added a folder or extension. "Notes~new.abc" loses its extension, then four
      // characters, and Put_In_Place adds the extension again. The returned stem must therefore
      // still end in the suffix.
      created = Put_In_Place(made_name, made_stem.substr(0, made_stem.size() - std::string(PASSING_SUFFIX).size()));
    }
    // One test covers a missing manager, no name from the engine and a rename that failed.
    if (created.empty()) {
      Report_Application_Error(foundation::Msg_Could_Not_Install_New_Reference_263());
      return -1;
    }
  }
  return Install_New_Reference_Work(existing, announce, created, category);
}

int32_t Install_New_Reference_Work(bool existing, bool announce, const std::string& file_name,
                                   const std::string& category) {
  if (existing) return -1;
  Treference_work_manager_api_base* manager = Get_Engine().get_reference_work_manager_global();
  const uint32_t id = manager ? manager->api_install_reference_work(file_name.c_str()) : NO_WORK;
  // An id equal to the count is right, as it is the place after the last work: with 12 works, 0 to
  // 12 are accepted. A missing manager arrives here as NO_WORK.
  if (id == NO_WORK || id > uint32_t(Reference_Work_List().Count())) {
    Report_Application_Error(foundation::Msg_Could_Not_Install_New_Reference_263());
    return -1;
  }
  const int32_t index = int32_t(id);
  if (!category.empty()) {
    Tengine_owned<Tinstall_interface_api> install(Get_Kavrel_Interface().Install_Interface(index));
    // The category is an extra: without a usable install interface the work is still entered in
    // the list.
    if (install && install->valid()) {
      for (const char* type : {"SRT_OPEN", "SRT_PATHMARKER", "SRT_XREFERENCE"}) {
        // Each of the three startup types gets an entry of its own with the same category, and it
        // is written only if the category was accepted.
        const uint32_t key = install->new_startup("", type);
        if (install->set_category(key, category.c_str())) install->write();
      }
    }
  }
  TReference_Work_Info* entry = TReference_Work_Info::Create(index);
  if (entry == nullptr) {
    Report_Application_Error(foundation::Msg_Could_Not_Install_New_Reference_263());
    return -1;
  }
  // The entry goes in at the engine's number, which keeps list index and engine id the same. It
  // must be there before the announcement, so that whoever is told can already look the work up.
  Reference_Work_List().Insert(index, entry);
  if (announce) Announce_From_Last_Down_To(index);
  return index;
}

}  // namespace app_core
