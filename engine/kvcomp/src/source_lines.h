#pragma once
// The lines of a compiler source file, read one after the other through a buffer of fixed size,
// so that a compile holds no more of its source in memory than that buffer (and the longest
// line), however long the file is. A line ends at a line feed, and a carriage return before the
// line feed is no part of it; the last line may end without a line feed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class File;
}

class Tsource_lines {
 public:
  // The first `size` bytes of the open file. A file that reads shorter ends where its reads end.
  Tsource_lines(platform::File& file, uint64_t size);

  // Whether a line is left to read.
  bool has_data() const { return consumed_ < size_; }
  // The next line, without its line end; false when none is left.
  bool next(std::string& line);
  // The number of lines of the file, counted in a pass of its own.
  size_t count() const;

 private:
  // Keeps the bytes not yet handed out and reads more after them; false when nothing more was
  // read (the end of the file, or a read that failed).
  bool fill();

  platform::File& file_;
  uint64_t size_;
  uint64_t consumed_ = 0;  // the bytes handed out as lines
  uint64_t read_ = 0;      // the bytes read into the buffer
  std::vector<char> buffer_;
  size_t begin_ = 0;  // the buffer's bytes not yet handed out: begin_ to end_
  size_t end_ = 0;
};
