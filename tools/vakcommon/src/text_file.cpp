// Line-by-line text files over the platform's files.
#include "vakcommon/text_file.h"

#include "foundation/error_master.h"
#include "platform/paths.h"

namespace vaktools {
namespace {

constexpr size_t kChunk = 65536;

// The platform's Windows error numbers for the failures of opening a file are the run-time
// library's I/O codes of the same failures; any other opening failure reads as access denied.
uint32_t open_error_code(uint32_t err) {
  switch (err) {
    case platform::ERR_FILE_NOT_FOUND:
    case platform::ERR_PATH_NOT_FOUND:
    case platform::ERR_TOO_MANY_OPEN_FILES:
    case platform::ERR_ACCESS_DENIED:
      return err;
    default:
      return platform::ERR_ACCESS_DENIED;
  }
}

}  // namespace

bool Has_Extension(std::string_view file_name) {
  for (size_t i = file_name.size(); i > 0; --i) {
    char c = file_name[i - 1];
    if (c == '.') return true;
    if (c == '\\' || c == '/') return false;
  }
  return false;
}

std::string Io_Error_Text(uint32_t code) { return foundation::Run_Time_Error_Text(code); }

bool Line_Reader::Open(std::string_view file_name) {
  Close();
  name_ = std::string(file_name);
  uint32_t err = 0;
  if (!file_.open(platform::resolve_path(file_name), platform::ACCESS_READ,
                  platform::SHARE_READ_WRITE, platform::OPEN_EXISTING, &err)) {
    error_ = open_error_code(err);
    return false;
  }
  error_ = 0;
  return true;
}

bool Line_Reader::fill() {
  if (at_end_ || !file_.is_open()) return false;
  buffer_.erase(0, next_);
  next_ = 0;
  size_t old = buffer_.size();
  buffer_.resize(old + kChunk);
  size_t done = 0;
  if (!file_.read(buffer_.data() + old, kChunk, &done)) {
    buffer_.resize(old);
    error_ = kDiskReadError;
    at_end_ = true;
    return false;
  }
  buffer_.resize(old + done);
  if (done == 0) at_end_ = true;
  return done > 0;
}

bool Line_Reader::Read_Line(std::string& line) {
  line.clear();
  if (!file_.is_open()) {
    error_ = 103;  // file not open
    return false;
  }
  size_t searched = 0;  // unread bytes already searched for a line end
  for (;;) {
    size_t lf = buffer_.find('\n', next_ + searched);
    if (lf != std::string::npos) {
      line.assign(buffer_, next_, lf - next_);
      next_ = lf + 1;
      break;
    }
    searched = buffer_.size() - next_;
    if (!fill()) {
      // The last line may lack its line end.
      if (error_ != 0 || buffer_.size() <= next_) return false;
      line.assign(buffer_, next_, std::string::npos);
      next_ = buffer_.size();
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void Line_Reader::Close() {
  file_.close();
  buffer_.clear();
  next_ = 0;
  at_end_ = false;
}

bool Line_Writer::Create(std::string_view file_name) {
  Close();
  uint32_t err = 0;
  if (!file_.open(platform::resolve_path(file_name), platform::ACCESS_WRITE, platform::SHARE_READ,
                  platform::CREATE_ALWAYS, &err)) {
    error_ = open_error_code(err);
    return false;
  }
  error_ = 0;
  return true;
}

bool Line_Writer::Write_Line(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  if (!file_.is_open() || !file_.write(line.data(), line.size())) {
    error_ = kDiskWriteError;
    return false;
  }
  return true;
}

void Line_Writer::Close() { file_.close(); }

}  // namespace vaktools
