/*
 * Reads a file in blocks of 16384 bytes and cuts it into lines, carrying the unfinished end of one
 * block over to the next.
 */
#include "text_lines.h"

#include "platform/files.h"

namespace foundation {

bool Read_Text_Lines(std::string_view path, std::vector<std::string>& lines) {
  platform::File file;
  if (!file.open(path, platform::ACCESS_READ, platform::SHARE_READ_WRITE, platform::OPEN_EXISTING))
    return false;
  std::string pending;
  char buffer[16384];
  for (;;) {
    size_t done = 0;
    if (!file.read(buffer, sizeof buffer, &done)) return true;
    if (done == 0) break;
    pending.append(buffer, done);
    size_t start = 0;
    for (size_t end = pending.find('\n'); end != std::string::npos;
         end = pending.find('\n', start)) {
      size_t stop = (end > start && pending[end - 1] == '\r') ? end - 1 : end;
      lines.push_back(pending.substr(start, stop - start));
      start = end + 1;
    }
    // Only the unfinished line stays, so a line, or a carriage return and its line feed, split
    // between two blocks is joined again.
    pending.erase(0, start);
  }
  if (!pending.empty()) lines.push_back(pending);
  return true;
}

}  // namespace foundation
