#include "app_shell/reference_folder_watch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include "foundation/message_log.h"
#include "platform/paths.h"

namespace app_shell {

std::vector<std::string> Reference_Folders(const std::string& list) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string part = list.substr(start, end - start);
    start = end + 1;
    if (part.find_first_not_of(' ') == std::string::npos) continue;
    std::string folder = platform::resolve_path(part);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folders.push_back(folder);
  }
  return folders;
}

TReference_Folder_Watch::TReference_Folder_Watch() = default;
TReference_Folder_Watch::~TReference_Folder_Watch() = default;

std::vector<std::string> TReference_Folder_Watch::Folders() const {
  std::vector<std::string> paths;
  for (const Tfolder& folder : folders_) paths.push_back(folder.Path);
  return paths;
}

void TReference_Folder_Watch::Start() {
  started_ = true;
  watcher_ = std::make_unique<QFileSystemWatcher>();
  for (const std::string& path : Reference_Folders(Folder_List ? Folder_List() : std::string())) {
    Tfolder folder;
    folder.Path = path;
    folders_.push_back(folder);
  }
  QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, [this](const QString& changed) {
    const std::string path = changed.toStdString();
    for (Tfolder& folder : folders_)
      if (folder.Path == path) folder.Changed = true;
  });
  // A file that could not be catalogued is looked at again once it changes: a work still being
  // copied into the folder is caught half written, and its copy ends without a change of names.
  QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged, this, [this](const QString& changed) {
    const std::string path = QFileInfo(changed).absolutePath().toStdString();
    for (Tfolder& folder : folders_)
      if (folder.Path == path) folder.Changed = true;
  });
}

void TReference_Folder_Watch::Poll() {
  if (!started_) Start();
  for (Tfolder& folder : folders_) {
    if (folder.Watching && !watcher_->directories().contains(QString::fromStdString(folder.Path)))
      folder.Watching = false;
    if (!folder.Watching) {
      folder.Watching = watcher_->addPath(QString::fromStdString(folder.Path));
      // The log says when a folder is watched: from then on a work put there is catalogued.
      if (folder.Watching) {
        foundation::Log_Message("Reference-work folder: watching " + folder.Path, foundation::LOG_Other);
        foundation::Log_Outdent();
      }
    }
  }
  bool stop = false;
  for (Tfolder& folder : folders_) {
    if (!folder.Changed || !folder.Watching) continue;
    Look_At(folder, stop);
    if (stop) return;
  }
}

void TReference_Folder_Watch::Look_At(Tfolder& folder, bool& stop) {
  bool again = false;
  const QFileInfoList files =
      QDir(QString::fromStdString(folder.Path)).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QFileInfo& file : files) {
    if (Key_Waiting && Key_Waiting()) {
      stop = true;
      return;
    }
    const std::string name = file.fileName().toUpper().toStdString();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string extension = name.substr(dot + 1);
    if (extension != "KSR" && extension != "KDR" && extension != "KVL") continue;
    if (Catalogued && Catalogued(name.substr(0, dot))) continue;
    if (!Catalogue) continue;
    const QString path = file.absoluteFilePath();
    // The file's size and time as the try finds it (asked now: the listing holds only names).
    const qint64 size = file.size();
    const QDateTime time = file.lastModified();
    Catalogue(path.toStdString());
    if (Catalogued && Catalogued(name.substr(0, dot))) {
      watcher_->removePath(path);
      continue;
    }
    // Not catalogued: watched from now on. A change between the try and the watch would not be
    // reported, so the file's size and time then and now decide whether to look again at once.
    if (!watcher_->files().contains(path)) watcher_->addPath(path);
    const QFileInfo now(path);
    if (now.exists() && (now.size() != size || now.lastModified() != time)) again = true;
  }
  folder.Changed = again;
}

}  // namespace app_shell
