/*
 * Builds, installs and removes the D-Bus service file that lets the bus start the program for the
 * current user. Registration writes the text to a sibling name first and then puts it in place of
 * the real one, so a failure midway leaves an earlier file as it was.
 */
#include "app_kavrel/service_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app_script/automation.h"
#include "platform/files.h"

namespace kavrel {

namespace {

std::string Data_Home() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME counts as unset, as the base directory rules require.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

// The bus splits Exec as a shell would: single quotes keep everything but a single quote, which
// is closed, escaped and opened again.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // For example, /opt/it's becomes '/opt/it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string Service_File_Name() {
  return Data_Home() + "/dbus-1/services/" + app_script::AUTOMATION_SERVICE + ".service";
}

std::string Service_File_Text(const std::string& program) {
  if (program.empty() || program[0] != '/') return "";
  // A newline in the path would end the Exec line and start a new key.
  for (unsigned char c : program)
    if (c < 0x20 || c == 0x7F) return "";
  return std::string("[D-BUS Service]\nName=") + app_script::AUTOMATION_SERVICE + "\nExec=" + Quoted(program) + "\n";
}

bool Register_Service_File(const std::string& program) {
  const std::string text = Service_File_Text(program);
  if (text.empty()) return false;
  const std::string name = Service_File_Name();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(name).parent_path(), ec);
  const std::string beside = name + ".new";
  const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data reaches the disk before the rename, so a crash cannot leave the real name on an empty
  // file.
  const bool written = platform::write_all(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || !platform::replace_file(beside, name)) {
    ::unlink(beside.c_str());
    return false;
  }
  return true;
}

bool Unregister_Service_File() {
  const std::string name = Service_File_Name();
  // A file that is already gone counts as removed.
  return ::unlink(name.c_str()) == 0 || errno == ENOENT;
}

}  // namespace kavrel
