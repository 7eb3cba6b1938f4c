// Configuration-store access over libvak32.so.
#include "foundation/vak_access.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/os_interface.h"
#include "foundation/startup.h"
#include "platform/files.h"
#include "vak/vak.h"

namespace foundation {
namespace {

enum : int32_t { TYPE_FLAG = 1, TYPE_STRING = 2, TYPE_INTEGER = 3 };

VAK_Interface* store = nullptr;
std::string store_file_name;
std::string store_refusal;
std::string open_fault;

// The program's full path cut after the separator that ends the parent of the program folder,
// and "VAK.DAT". A program directly in a root uses its own folder.
std::string store_file_for(const std::string& program) {
  size_t last = program.find_last_of("\\/");
  if (last == std::string::npos) return "VAK.DAT";
  size_t parent_end = last == 0 ? std::string::npos : program.find_last_of("\\/", last - 1);
  size_t cut = parent_end == std::string::npos ? last : parent_end;
  return program.substr(0, cut + 1) + "VAK.DAT";
}

// The type, size and bytes of the current user's entry; false when it does not exist.
bool query(std::string_view path, int32_t& type, std::string& bytes) {
  Open_VAK();
  if (!store) return false;
  VAK_Status status{0, -1};
  int32_t size = 0;
  const void* data = nullptr;
  std::string p(path);
  store->ops->Query_Value(store, &status, User_Name.c_str(), p.c_str(), &type, &size, &data);
  if (status.Code != 0) return false;
  bytes.clear();
  if (size > 0 && data) bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
  return true;
}

void create_user_entry(const std::string& path, int32_t type) {
  VAK_Status status{};
  store->ops->User_Create_Entry(store, &status, User_Name.c_str(), path.c_str(), type);
}

void write_user_data(const std::string& path, const void* data, int32_t length) {
  VAK_Status status{};
  store->ops->User_Write_Data(store, &status, User_Name.c_str(), path.c_str(), data, length);
}

}  // namespace

void Open_VAK() {
  if (store) return;
  store_file_name = store_file_for(Program_File_Name());
  store = Create_VAK_Interface();
  if (!store) return;
  VAK_Status status{};
  // An empty file would be made into a new store, the user's settings lost without a word.
  struct stat info {};
  if (lstat(store_file_name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
    open_fault = "is empty";
    return;
  }
  store->ops->Open_Store_File(store, &status, store_file_name.c_str());
  if (status.Code == VAK_LINK_REFUSED)
    store_refusal = "The configuration store " + store_file_name +
                    " is a symbolic link or no regular file, and nothing is read from it or written "
                    "through it: put the store file itself in its place.";
  if (status.Code == VAK_STORE_ERROR) {
    open_fault = "is damaged or cannot be read";
    return;
  }
  // Read before the user name is known, so from the common part of the store file.
  if (VAK_Read_Boolean("Software\\Larkmoor\\Use global VAK")) {
    store->ops->Open_Default_Store(store, &status);
    store_file_name.clear();
  }
}

void Close_VAK() {
  if (store) {
    store->ops->Close_Store(store);
    Free_VAK_Interface(store);
    store = nullptr;
  }
  store_file_name.clear();
  store_refusal.clear();
  open_fault.clear();
}

std::string VAK_File_Name() { return store_file_name; }

std::string VAK_Refusal() { return store_refusal; }
std::string VAK_Open_Fault() { return open_fault; }

std::string Set_File_Aside(const std::string& file) {
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = file + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    // RENAME_NOREPLACE: a name taken meanwhile is never overwritten.
    // The folder is flushed after the move: the new name survives a power loss.
    if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      platform::sync_folder_of(aside);
      return aside;
    }
    // A file system without that flag: a second name made (which fails when taken), the first
    // one then removed.
    if (errno == EINVAL && link(file.c_str(), aside.c_str()) == 0) {
      unlink(file.c_str());
      platform::sync_folder_of(aside);
      return aside;
    }
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

std::string VAK_Set_Aside() {
  if (open_fault.empty() || !store || store_file_name.empty()) return std::string();
  store->ops->Close_Store(store);
  const std::string aside = Set_File_Aside(store_file_name);
  if (aside.empty()) return aside;
  // The write-ahead log and its index belong to the file set aside: left in place, they would be
  // read into the new store.
  for (const char* companion : {"-wal", "-shm"}) {
    struct stat info {};
    if (lstat((store_file_name + companion).c_str(), &info) == 0)
      renameat2(AT_FDCWD, (store_file_name + companion).c_str(), AT_FDCWD, (aside + companion).c_str(),
                RENAME_NOREPLACE);
  }
  open_fault.clear();
  VAK_Status status{};
  store->ops->Open_Store_File(store, &status, store_file_name.c_str());
  if (status.Code != 0) open_fault = "is damaged or cannot be read";
  return aside;
}

void VAK_Make_Path(std::string_view path) {
  Open_VAK();
  if (!store) return;
  VAK_Status status{};
  if (!User_Name.empty()) {
    std::string user_key = "Users\\" + User_Name;
    store->ops->Create_Entry(store, &status, user_key.c_str(), TYPE_FLAG);
  }
  if (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  size_t last = path.rfind('\\');
  std::string_view keys = last == std::string_view::npos ? std::string_view() : path.substr(0, last);
  std::string prefix;
  while (!keys.empty()) {
    size_t next = keys.find('\\');
    prefix += '\\';
    prefix += keys.substr(0, next);
    create_user_entry(prefix, TYPE_FLAG);
    keys = next == std::string_view::npos ? std::string_view() : keys.substr(next + 1);
  }
}

void VAK_Set_Flag(std::string_view path) {
  VAK_Make_Path(path);
  if (store) create_user_entry(std::string(path), TYPE_FLAG);
}

bool VAK_Read_Boolean(std::string_view path) {
  int32_t type = 0;
  std::string bytes;
  return query(path, type, bytes) && type == TYPE_FLAG;
}

bool VAK_Value_Exists(std::string_view path) {
  int32_t type = 0;
  std::string bytes;
  return query(path, type, bytes);
}

int32_t VAK_Read_Integer(std::string_view path) {
  int32_t type = 0;
  std::string bytes;
  if (!query(path, type, bytes) || type != TYPE_INTEGER || bytes.empty()) return 0;
  // Up to four bytes, low byte first; a shorter value fills only the low bytes.
  uint32_t value = 0;
  for (size_t i = 0; i < std::min<size_t>(bytes.size(), 4); ++i)
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return static_cast<int32_t>(value);
}

void VAK_Write_Integer(std::string_view path, int32_t value) {
  VAK_Make_Path(path);
  if (!store) return;
  std::string p(path);
  create_user_entry(p, TYPE_INTEGER);
  const uint32_t v = static_cast<uint32_t>(value);
  const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v >> 16),
                                  static_cast<unsigned char>(v >> 24)};
  write_user_data(p, bytes, 4);
}

std::string VAK_Read_String(std::string_view path) {
  int32_t type = 0;
  std::string bytes;
  if (!query(path, type, bytes) || type != TYPE_STRING) return std::string();
  return bytes;
}

void VAK_Write_String(std::string_view path, std::string_view text) {
  VAK_Make_Path(path);
  if (!store) return;
  std::string p(path);
  create_user_entry(p, TYPE_STRING);
  write_user_data(p, text.data(), static_cast<int32_t>(text.size()));
}

void VAK_Delete_Value(std::string_view path, bool common) {
  Open_VAK();
  if (!store) return;
  VAK_Status status{};
  std::string p(path);
  store->ops->User_Delete_Entry(store, &status, common ? "" : User_Name.c_str(), p.c_str());
}

std::string Reference_Work_Path() {
  return VAK_Read_String("Software\\Larkmoor\\Veldaro\\Reference Work Path");
}

std::string Help_Path() { return VAK_Read_String("Software\\Larkmoor\\Veldaro\\Help Path"); }

std::string Hint_Path() { return VAK_Read_String("Software\\Larkmoor\\Veldaro\\Hint Path"); }

}  // namespace foundation
