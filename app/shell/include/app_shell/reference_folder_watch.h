#pragma once
// The watch of the reference-work folders (global command 276, run after every idle pass): a
// work file that appears in a folder of "Reference Work Path" while the program runs is
// catalogued.
//
// The first poll takes the folders of the path (split at ";", read at its full length, empty
// parts skipped) and watches each for changes of its file names (not its subfolders); a change
// sets the folder's changed flag. Every poll: a folder that could not be watched is tried again
// (skipped while it still cannot be); then each folder whose flag is set has its files looked
// at: the poll stops at once, the flags staying set, when a key press waits (the user is
// typing; a later poll goes on); a file whose upper-cased extension is KSR, KDR or KVL and whose
// name without extension is no catalogued work's file is catalogued. A file that is still not
// catalogued afterwards (damaged, or caught while it is being copied) is watched itself, and its
// change marks its folder changed again. After a folder its flag is cleared, unless such a file
// changed while it was tried.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileSystemWatcher;

namespace app_shell {

class TReference_Folder_Watch final : public QObject {
 public:
  TReference_Folder_Watch();
  ~TReference_Folder_Watch() override;

  // The folder list (Windows or native folders separated by ";").
  std::function<std::string()> Folder_List;
  // A key press waits to be delivered.
  std::function<bool()> Key_Waiting;
  // Whether a catalogued work's file has this name without extension (upper case).
  std::function<bool(const std::string& base_name)> Catalogued;
  // Catalogues the work file (a native path).
  std::function<void(const std::string& file)> Catalogue;

  void Poll();

  // The folders watched (native paths) and whether each is marked changed.
  std::vector<std::string> Folders() const;
  bool Changed(size_t folder) const { return folder < folders_.size() && folders_[folder].Changed; }

 private:
  struct Tfolder {
    std::string Path;
    bool Watching = false;
    bool Changed = false;
  };
  void Start();
  void Look_At(Tfolder& folder, bool& stop);

  std::unique_ptr<QFileSystemWatcher> watcher_;
  std::vector<Tfolder> folders_;
  bool started_ = false;
};

// The native folders of a ";"-separated list, empty parts skipped.
std::vector<std::string> Reference_Folders(const std::string& list);

}  // namespace app_shell
