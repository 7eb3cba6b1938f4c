/*
 * Splits a file into lines through a sliding window: next() searches the unread bytes for a line
 * feed and calls fill() when there is none. The window runs from begin_ to end_, read_ says where
 * the next read starts, and consumed_ decides whether has_data() still holds. A failed read lowers
 * size_ to read_, so the bytes already buffered still come out as the last line.
 */
#include "source_lines.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace {

constexpr size_t BUFFER_SIZE = size_t(1) << 20;

}  // namespace

Tsource_lines::Tsource_lines(platform::File& file, uint64_t size) : file_(file), size_(size), buffer_(BUFFER_SIZE) {}

bool Tsource_lines::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // A line longer than the buffer makes it larger.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const size_t wanted = size_t(std::min<uint64_t>(buffer_.size() - end_, size_ - read_));
  size_t done = 0;
  if (wanted == 0 || !file_.read_at(read_, buffer_.data() + end_, wanted, &done) || done == 0) {
    size_ = read_;  // what could not be read is no part of the source
    return false;
  }
  read_ += done;
  end_ += done;
  return true;
}

bool Tsource_lines::next(std::string& line) {
  if (!has_data()) return false;
  size_t searched = 0;  // the unread bytes known to hold no line feed
  for (;;) {
    const size_t unread = end_ - begin_;
    const char* start = buffer_.data() + begin_;
    const void* feed = std::memchr(start + searched, '\n', unread - searched);
    size_t length = unread, taken = unread;
    if (feed) {
      length = size_t(static_cast<const char*>(feed) - start);
      taken = length + 1;
    } else if (read_ < size_ && fill()) {
      // These bytes hold no line feed, so the search resumes after them.
      searched = unread;
      continue;
    } else if (unread == 0) {
      return false;
    }
    // fill() may have moved the bytes even when it returned false, so the pointer is taken afresh.
    start = buffer_.data() + begin_;
    if (length > 0 && start[length - 1] == '\r') --length;
    line.assign(start, length);
    begin_ += taken;
    consumed_ += taken;
    return true;
  }
}

size_t Tsource_lines::count() const {
  std::vector<char> chunk(BUFFER_SIZE);
  size_t lines = 0;
  // Starting with a line feed makes an empty file count 0 lines; "a\nb" counts 1 + 1 = 2.
  char last = '\n';
  for (uint64_t at = 0; at < size_;) {
    size_t done = 0;
    const size_t wanted = size_t(std::min<uint64_t>(chunk.size(), size_ - at));
    if (!file_.read_at(at, chunk.data(), wanted, &done) || done == 0) break;
    lines += size_t(std::count(chunk.data(), chunk.data() + done, '\n'));
    last = chunk[done - 1];
    at += done;
  }
  return lines + (last != '\n' ? 1 : 0);
}
