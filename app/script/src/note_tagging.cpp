/*
 * Has the engine's mark tool tag Bible verses in a note's text. The text goes to a temporary file
 * in a folder of the user's own, the tool works on that file, and the result is read back from the
 * same path. Stretches that turn tagging off are first closed and reopened line by line. Each
 * failure the code detects shows a message and gives the caller its text back unchanged.
 */
#include "app_script/note_tagging.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app_core/engine_bridge.h"
#include "foundation/status_display.h"
#include "engine_api/creator.h"
#include "foundation/message_table.h"
#include "pane_boxes.h"
#include "platform/files.h"

namespace app_script {

namespace {

constexpr const char* kSuffix = ".KTX";

std::string with_extension(const std::string& file, const char* extension) {
  // Cuts off as many characters as kSuffix has without looking at them, so file must end in an
  // extension of that length.
  return file.substr(0, file.size() - std::strlen(kSuffix)) + extension;
}

// Removes the file and the two the mark tool makes beside it.
struct Tremove_files {
  std::string file;
  // Runs on each return after the file is made, the early ones included; a file that was not made
  // is simply not found.
  ~Tremove_files() {
    if (file.empty()) return;
    ::unlink(file.c_str());
    ::unlink(with_extension(file, ".TMP").c_str());
    ::unlink(with_extension(file, ".OLD").c_str());
  }
};

// The mark tool's status: silent, but keeps the first error it reports.
class Tmark_errors final : public foundation::TStatus_Display {
 public:
  bool abort_requested() override { return false; }
  void error(const char* text) override {
    if (first_error.empty() && text) first_error = text;
  }
  void increment(uint32_t) override {}
  void message(const char*, uint32_t) override {}
  void reset() override {}
  void set_current(uint32_t) override {}
  void set_major_section(const char*) override {}
  void set_minor_section(const char*) override {}
  void set_remaining(uint32_t) override {}
  void set_total(uint32_t) override {}
  void warning(const char*) override {}
  std::string first_error;
};

void io_error(int error) {
  pane_boxes::Show(foundation::Substitute_1(foundation::Msg_Error_While_Tagging_Bible_Verses_1269(), std::strerror(error)),
                   29007);
}

void general_error() { pane_boxes::Show(foundation::Msg_General_I_O_Error_While_1270(), 29007); }

constexpr const char* kBegin_Autotag = "<BEGIN_AUTOTAG_DISABLE>";
constexpr const char* kEnd_Autotag = "<END_AUTOTAG_DISABLE>";

// Only tag is raised to upper case, so name has to be given in upper case.
bool same_name(const std::string& tag, const char* name) {
  const size_t length = std::strlen(name);
  if (tag.size() != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (std::toupper(static_cast<unsigned char>(tag[i])) != name[i]) return false;
  return true;
}

}  // namespace

// Makes each line hold its own pair of autotag tags: a stretch begun on one line and ended on the
// next gets an end before the first line end and a new begin on the second line. The variable open
// carries the state from line to line.
std::string Autotag_Stretches_By_Line(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  bool open = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string line = text.substr(start, end - start);
    const bool carriage = !line.empty() && line.back() == '\r';
    // Taken off so that an added end tag stands before the CR LF, not between its two characters.
    if (carriage) line.pop_back();
    if (open) {
      // Opened again after the paragraph tag that begins the line.
      size_t at = 0;
      if (line.compare(0, 11, "<PARAGRAPH:") == 0) {
        const size_t close = line.find('>');
        at = close == std::string::npos ? line.size() : close + 1;
      }
      line.insert(at, kBegin_Autotag);
    }
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '<') continue;
      if (i + 1 < line.size() && line[i + 1] == '<') {
        ++i;  // an escaped "<"
        continue;
      }
      const size_t close = line.find('>', i + 1);
      if (close == std::string::npos) break;
      const std::string name = line.substr(i + 1, close - i - 1);
      if (same_name(name, "BEGIN_AUTOTAG_DISABLE")) open = true;
      else if (same_name(name, "END_AUTOTAG_DISABLE")) open = false;
      i = close;
    }
    // Closed at the line's end while the text goes on (an unclosed stretch at the very end is
    // left for the compiler to report).
    if (open && !last) line += kEnd_Autotag;
    result += line;
    if (carriage) result += '\r';
    if (!last) result += '\n';
    start = end + 1;
  }
  return result;
}

std::string Private_Temp_Folder() {
  std::string base = platform::temp_directory();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string folder = base + "/vldr-" + std::to_string(::getuid());
  // An existing folder is accepted here, so the checks below decide whether it can be used.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  struct stat about {};
  // lstat does not follow a link, so a link under this name is turned down, as is a folder of
  // another user or one open to group or others.
  if (::lstat(folder.c_str(), &about) != 0 || !S_ISDIR(about.st_mode) || about.st_uid != ::getuid() ||
      (about.st_mode & 077) != 0)
    return std::string();
  return folder;
}

std::string Tag_Bible_Verses(const std::string& text) {
  const std::string folder = Private_Temp_Folder();
  if (folder.empty()) {
    io_error(EACCES);
    return text;
  }
  std::string pattern = folder + "/VLDRXXXXXX" + kSuffix;
  // mkstemps writes the characters it picks over the six X's, so it needs a writable copy with a
  // terminating null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemps(name.data(), int(std::strlen(kSuffix)));
  if (fd < 0) {
    io_error(errno);
    return text;
  }
  Tremove_files cleanup{name.data()};
  // The mark tool works on whole lines: a last line without its line end is given one, which is
  // taken off again afterwards.
  const bool line_end_added = text.empty() || text.back() != '\n';
  const std::string by_line = Autotag_Stretches_By_Line(text);
  const bool written = platform::write_all(fd, line_end_added ? by_line + "\r\n" : by_line);
  // Closed even after a failed write, and its result counts, since a write error may be reported
  // as late as the close.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    general_error();
    return text;
  }
  Tmark_errors status;
  try {
    app_core::Get_Engine().mark(cleanup.file.c_str(), &status);
  } catch (const std::exception&) {
    general_error();
    return text;
  }
  // An error may come through status instead of an exception, so this is checked before the file
  // is read.
  if (!status.first_error.empty()) {
    pane_boxes::Show(foundation::Substitute_1(foundation::Msg_Error_While_Tagging_Bible_Verses_1269(), status.first_error),
                     29007);
    return text;
  }
  const int in = ::open(cleanup.file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) {
    io_error(errno);
    return text;
  }
  std::string result;
  struct stat about {};
  bool whole = ::fstat(in, &about) == 0;
  if (whole) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof(buffer));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        whole = false;
        break;
      }
      if (n == 0) break;
      result.append(buffer, size_t(n));
    }
    // More or fewer bytes than fstat gave count as a failure, so that a partly read file does not
    // replace the note's text.
    whole = whole && result.size() == size_t(about.st_size);
  }
  ::close(in);
  if (!whole) {
    general_error();
    return text;
  }
  if (line_end_added) {
    // Either form of line end is taken off, but just one, and not when the text came with its own.
    if (result.size() >= 2 && result.compare(result.size() - 2, 2, "\r\n") == 0)
      result.resize(result.size() - 2);
    else if (!result.empty() && result.back() == '\n')
      result.pop_back();
  }
  return result;
}

}  // namespace app_script
