#pragma once
// An output file written whole and then put in place: the text goes to "<path>.part", which
// replaces the file by a rename once it is complete and on disk, so that a conversion that fails
// or is killed never leaves a partial file under the real name.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace works {

class Toutput_file {
 public:
  // Creates "<path>.part"; throws std::runtime_error when it cannot.
  explicit Toutput_file(std::string path);
  // Removes the ".part" file unless the file was committed.
  ~Toutput_file();
  Toutput_file(const Toutput_file&) = delete;
  Toutput_file& operator=(const Toutput_file&) = delete;

  void write(std::string_view text);
  void line(std::string_view text) {
    write(text);
    write("\n");
  }
  // Flushes the file to the disk and renames it to its path, replacing a file of that name;
  // throws std::runtime_error when that fails.
  void commit();
  // Drops the file: nothing of it stays.
  void discard();
  const std::string& path() const { return path_; }

 private:
  void flush_buffer();

  std::string path_;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  uint64_t written_ = 0;  // bytes handed to the file so far
  uint64_t started_ = 0;  // of them, the bytes the disk was asked to start on
};

}  // namespace works
