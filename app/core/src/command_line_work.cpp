/*
 * Turns the program's arguments into a comma-separated list of works to open.
 * Split_Command_Line_Work parts the file name from the switches, First_Work_Folder gives the
 * folder for bare names, and Command_Line_Work_List settles which file is meant and adds its
 * companion and the kjv.ksr Bible. An empty list means that there is nothing to open.
 */
#include "app_core/command_line_work.h"

#include <fstream>

#include "foundation/message_table.h"
#include "foundation/utility_texts.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace app_core {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The file of a name as it is found, in any letter case.
std::string found_file(const std::string& name) { return platform::resolve_path(name); }

bool exists(const std::string& name) { return platform::file_exists(found_file(name)); }

// A file that opens and holds no bytes.
bool opens_empty(const std::string& name) {
  // Opening at the end makes tellg the file's size. A file that does not open counts as not empty.
  std::ifstream in(found_file(name), std::ios::binary | std::ios::ate);
  return in && in.tellg() == std::streampos(0);
}

// The name up to and including the "." that starts its file name's extension, and the
// extension after it in upper case; without such a "." no base and the whole name upper-cased.
struct Tname_parts {
  std::string base;
  std::string extension;
};

Tname_parts parts_of(const std::string& name) {
  // A dot before the last separator belongs to a folder: "C:\a.b\work" has no extension.
  const size_t folder_end = name.find_last_of(":\\/");
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || (folder_end != std::string::npos && dot < folder_end))
    return {std::string(), platform::ascii_upper(name)};
  return {name.substr(0, dot + 1), platform::ascii_upper(name.substr(dot + 1))};
}

}  // namespace

void Split_Command_Line_Work(const std::string& arguments, std::string& file_name, std::string& rest) {
  // The position counts from 1, and 0 means no switch. For "john.ksr /x" a result of 10 cuts at 9,
  // leaving "/x" as the rest and "john.ksr" as the name once trimmed.
  const int32_t option = foundation::utility::Find_Switch(arguments);
  const size_t cut = option == 0 ? arguments.size() : size_t(option - 1);
  rest = arguments.substr(cut);
  size_t first = 0, last = cut;
  while (first < last && is_blank(arguments[first])) ++first;
  while (last > first && is_blank(arguments[last - 1])) --last;
  file_name = arguments.substr(first, last - first);
  // The size test keeps a single quote mark from counting as both ends.
  if (file_name.size() >= 2 && file_name.front() == '"' && file_name.back() == '"')
    file_name = file_name.substr(1, file_name.size() - 2);
}

std::string First_Work_Folder(const std::string& folders) {
  // "C:\Works;D:\More" gives "C:\Works\", and an empty text gives "\".
  std::string folder = folders.substr(0, folders.find(';'));
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  return folder;
}

std::string Command_Line_Work_List(const std::string& file_name, const std::string& works_folder) {
  if (file_name.empty()) return std::string();
  std::string name = file_name;
  // The folder is joined as it is, so it must end in a separator, as the result of
  // First_Work_Folder does.
  if (name.find_first_of(":\\/") == std::string::npos) name = works_folder + name;

  Tname_parts parts = parts_of(name);
  if (parts.extension == "KIX") {
    name = parts.base + "KSR";
  } else if (parts.extension == "KXR" || parts.extension == "KAR" || parts.extension == "KVW" ||
             parts.extension == "KVA") {
    // The first existing file wins, KDR before KVL; KSR is the fallback and is not checked until
    // later.
    if (exists(parts.base + "KDR"))
      name = parts.base + "KDR";
    else if (exists(parts.base + "KVL"))
      name = parts.base + "KVL";
    else
      name = parts.base + "KSR";
  }

  parts = parts_of(name);
  std::string list = name;
  // At most one companion is added, and KVA goes before KAR.
  if (parts.extension == "KSR" || parts.extension == "KDR") {
    if (exists(parts.base + "KVA"))
      list = name + "," + parts.base + "KVA";
    else if (exists(parts.base + "KAR"))
      list = name + "," + parts.base + "KAR";
  }

  if (!exists(name) || parts.extension == "RWS") return std::string();
  if (opens_empty(name)) {
    const std::string text = foundation::Substitute_1(foundation::Msg_Is_Not_A_Reference_Work_1553(), name);
    platform::message_box(text.c_str(), "", platform::MB_OK);
  }
  const std::string bible = works_folder + "kjv.ksr";
  // Compared in upper case, so a Bible named on the command line as KJV.KSR in the same folder is
  // not listed twice.
  if (platform::ascii_upper(list).find(platform::ascii_upper(bible)) == std::string::npos) list += "," + bible;
  return list;
}

}  // namespace app_core
