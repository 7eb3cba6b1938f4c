/*
 * Shows a warning, waits for a yes, and then removes shortcuts, menu entries, program folders, the
 * default folder and the maker's registry keys, in that order. The registry has to come last,
 * because the program path that leads to the program folders is read from below the maker's key.
 * Refusals pile up in a list kept by the tree removal code; they are fetched and written after the
 * folder steps, and one refusal is enough to change the exit code. Ordinary deletion failures do
 * not change it.
 */
#include "tidyswap.h"

#include <cctype>
#include <set>
#include <string>

#include "install_paths.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/shell_folders.h"
#include "registry_key.h"
#include "tool_console/text_mode.h"
#include "tree_removal.h"

namespace tidyswap {

namespace {

using tool_console::Console_Write;

constexpr const char* kDefaultFolder = "C:\\Program Files\\Larkmoor";  // D
constexpr const char* kVeldaroKey = "Software\\Larkmoor\\Veldaro";
constexpr const char* kMakerKey = "Software\\Larkmoor";

constexpr const char* kWarning =
    "You are about to remove (uninstall) all version 3 and version 4 Larkmoor\n"
    "programs.  Only the desktop and Start menu shortcuts will remain.\n"
    "\n"
    "*** WARNING ***  Choosing to proceed will permanently DELETE all Personal\n"
    "Study Notes, personally created commentaries, anything created with the\n"
    "Larkmoor Authoring System, and any modifications you have made to the\n"
    "Treasury of Scripture Knowledge.\n"
    "\n"
    "If you are not sure, enter N below and call Larkmoor Technical Support.\n"
    "\n"
    "Do you want to proceed?\n";

constexpr const char* kNotInstalled =
    "Veldaro has not been installed to the default directory.\n"
    "We can attempt to remove Veldaro, but you may need to contact \n"
    "Larkmoor Technical Support to completely remove the software from your system.\n"
    "\n"
    "Would you like to continue by removing other elements associated\n"
    "with Veldaro?\n"
    "This will render your Veldaro program inoperable, and data may be lost.\n";

constexpr const char* kQuestion = "\nEnter Y for Yes or N for No, then press the Enter key.\n";

constexpr const char* kDesktopShortcuts[] = {"\\Veldaro 3.0.lnk", "\\Veldaro 4.lnk", "\\Veldaro 3.lnk",
                                             "\\Veldaro 3.2.lnk", "\\Veldaro 3.1.lnk"};
constexpr const char* kMenuEntries[] = {"\\Veldaro 3.0", "\\Veldaro 3.1", "\\Veldaro 3.2", "\\Veldaro 3",
                                        "\\Veldaro 4", "\\Lectoplan.lnk", "\\Reference Work Manager.lnk"};
constexpr const char* kInstallItems[] = {"\\Program", "\\Data", "\\Help", "\\Fonts", "\\RefWorks",
                                         "\\Programquillscan.dll", "\\Vak.dat", "\\Dts.dat"};

enum class Answer { Yes, No, End };

// Writes the paths the removals refused, each once; remembers whether there was one.
class Refusal_Report {
 public:
  // Fetching the refusals empties their list, so the set here is what remembers paths across
  // calls. A path refused by several steps is written the first time only.
  void Write_New() {
    for (const Refusal& r : Take_Refusals()) {
      if (reported_.insert(r.path).second)
        Console_Write("Refused to remove " + r.path + ": it leads to " + r.lands +
                      ", outside the drive folders.\n");
    }
  }
  bool Any() const { return !reported_.empty(); }

 private:
  std::set<std::string> reported_;
};

// Asks until a Y, y, N or n arrives; each time one non-blank character is read.
Answer Ask(std::FILE* input) {
  while (true) {
    Console_Write(kQuestion);
    // An int, so that EOF stays distinct from every character.
    int c;
    // Blanks and line ends are skipped without a new question, but any other wrong character
    // brings one: "x\ny\n" asks twice.
    do c = std::fgetc(input);
    while (c != EOF && std::isspace(c));
    if (c == EOF) return Answer::End;
    if (c == 'Y' || c == 'y') return Answer::Yes;
    if (c == 'N' || c == 'n') return Answer::No;
  }
}

void Remove_Desktop_Shortcuts() {
  // Covers both the user's own desktop and the one shared by all users; a folder without a path is
  // skipped.
  for (auto which : {platform::ShellFolder::Desktop, platform::ShellFolder::DesktopDirectory,
                     platform::ShellFolder::CommonDesktopDirectory}) {
    const std::string folder = platform::shell_folder_path(which);
    if (folder.empty()) continue;
    for (const char* name : kDesktopShortcuts) Delete_File(folder + name);
  }
}

void Remove_Menu_Entries() {
  for (auto which : {platform::ShellFolder::Programs, platform::ShellFolder::CommonPrograms}) {
    const std::string folder = platform::shell_folder_path(which);
    if (folder.empty() || platform::file_exists(folder)) continue;
    for (const char* name : kMenuEntries) Delete_Item(folder, name);
  }
}

// The program folders of the configured program path; false when the path was refused.
bool Remove_Program_Folders() {
  std::string program_path;
  // Without a configured path there is nothing to refuse, so this counts as success.
  if (platform::reg_get_string(platform::Hive::CurrentUser, kVeldaroKey, "Program Path", program_path) !=
          platform::ERR_SUCCESS ||
      program_path.empty())
    return true;
  // For these two paths the whole default folder goes, with everything else in it, and no layout
  // is worked out.
  if (program_path == "C:\\Program Files\\Larkmoor\\Veldaro 4\\Program" ||
      program_path == "C:\\Program Files\\Larkmoor\\Veldaro 3.0\\Program") {
    // Delete_Contents carries on after failures while Remove_Tree stops at the first one. Running
    // it first clears as much as possible even when the folder itself cannot go.
    Delete_Contents(kDefaultFolder);
    Remove_Tree(kDefaultFolder);
    return true;
  }
  const Install_Layout layout = Find_Install_Layout(program_path);
  if (!layout.found) return true;
  // Both folders are judged before the first deletion, so a refused maker folder also leaves the
  // install folder untouched.
  if (!Removal_Allowed(layout.install_folder) ||
      (!layout.maker_folder.empty() && !Removal_Allowed(layout.maker_folder))) {
    Console_Write("The program path \"" + program_path +
                  "\" does not lie in an installation folder that can be removed;\n"
                  "its folders are left in place.\n");
    return false;
  }
  const std::string& f = layout.install_folder;
  // Each name begins with a backslash and is appended to f as it is.
  for (const char* name : kInstallItems) Delete_Item(f, name);
  // The whole install folder goes only under one of these two names. With D:\Apps\Suite\Program,
  // just the listed items in D:\Apps\Suite are deleted.
  if ((layout.version_folder == "Veldaro 4" || layout.version_folder == "Veldaro 3.0") && f != "C:" && f != ".") {
    Delete_Contents(f);
    Remove_Tree(f);
  }
  const std::string& m = layout.maker_folder;
  // The maker folder holds the install folder or is the same folder, so this also takes other
  // products beside it. It is empty when no part after the first is "Larkmoor".
  if (!m.empty() && m != "C:" && m != ".") {
    Delete_Contents(m);
    Remove_Tree(m);
  }
  return true;
}

// The maker's key under each root; false when one exists but could not be opened for deletion.
bool Remove_Registry_Keys() {
  bool all = true;
  for (auto root : {platform::Hive::CurrentUser, platform::Hive::LocalMachine}) {
    // A root without the key has nothing to remove and does not count as a failure.
    if (!platform::reg_key_exists(root, kMakerKey)) continue;
    try {
      RegistryKey key(root, kMakerKey, RegistryKey::OPEN);
      Delete_Registry_Tree(key);
      // Delete_Registry_Tree leaves the key itself, so it is deleted here. The result is not
      // looked at; only a failed open makes the function return false.
      platform::reg_delete_key(root, kMakerKey);
    } catch (const std::runtime_error& e) {
      Console_Write(std::string(e.what()) + ": the registry key " + kMakerKey + " is left in place.\n");
      all = false;
    }
  }
  return all;
}

}  // namespace

int run_tidyswap(std::FILE* input) {
  Console_Write(platform::directory_exists(kDefaultFolder) ? kWarning : kNotInstalled);
  switch (Ask(input)) {
    case Answer::No:
      return EXIT_DECLINED;
    case Answer::End:
      return EXIT_NO_ANSWER;
    case Answer::Yes:
      break;
  }
  Refusal_Report refusals;
  Remove_Desktop_Shortcuts();
  Remove_Menu_Entries();
  const bool folders_removed = Remove_Program_Folders();
  // Also writes what the shortcut and menu steps refused, since they add to the same list.
  refusals.Write_New();
  const bool removed = Remove_Tree(kDefaultFolder);
  // Read straight after Remove_Tree, before another call can replace the code.
  const uint32_t code = platform::last_error();
  refusals.Write_New();
  Console_Write(removed ? std::string("OK\n") : "Remove code " + std::to_string(code) + "\n");
  // Remove_Tree stops at its first failure; this pass goes on to delete whatever else can go.
  Delete_Contents(kDefaultFolder);
  refusals.Write_New();
  const bool keys_removed = Remove_Registry_Keys();
  // The result of Remove_Tree is left out on purpose of the condition's terms: a default folder
  // that is missing prints a remove code and can still end in EXIT_REMOVED.
  return folders_removed && keys_removed && !refusals.Any() ? EXIT_REMOVED : EXIT_PARTLY_LEFT;
}

}  // namespace tidyswap
