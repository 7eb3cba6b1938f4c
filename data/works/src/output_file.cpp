#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace works {

Toutput_file::Toutput_file(std::string path) : path_(std::move(path)) {
  file_ = std::fopen((path_ + ".part").c_str(), "wb");
  if (!file_) throw std::runtime_error("cannot create " + path_ + ".part");
}

namespace {
// The text is gathered in pieces small enough to stay in the processor's cache, and handed to
// the disk about a megabyte at a time.
constexpr size_t kPiece = size_t(64) << 10;
constexpr uint64_t kToDisk = uint64_t(1) << 20;
}  // namespace

Toutput_file::~Toutput_file() { discard(); }

void Toutput_file::write(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= kPiece) flush_buffer();
}

void Toutput_file::flush_buffer() {
  if (buffer_.empty()) return;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
    throw std::runtime_error("cannot write " + path_ + ".part");
  written_ += buffer_.size();
  buffer_.clear();
  if (written_ - started_ < kToDisk) return;
  // The disk starts on these bytes now, while the rest is converted, so that the flush when the
  // file is committed has little left to wait for. (Whether they reached it is that flush's
  // answer; this only starts them.)
  if (std::fflush(file_) != 0) throw std::runtime_error("cannot write " + path_ + ".part");
  ::sync_file_range(::fileno(file_), off64_t(started_), off64_t(written_ - started_), SYNC_FILE_RANGE_WRITE);
  started_ = written_;
}

void Toutput_file::commit() {
  if (!file_) return;
  flush_buffer();
  const bool written = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  std::error_code error;
  if (written && closed) std::filesystem::rename(path_ + ".part", path_, error);
  if (!written || !closed || error) {
    std::filesystem::remove(path_ + ".part", error);
    throw std::runtime_error("cannot write " + path_);
  }
}

void Toutput_file::discard() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code error;
  std::filesystem::remove(path_ + ".part", error);
}

}  // namespace works
