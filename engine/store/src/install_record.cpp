/*
 * Finishes an installation that stopped half way, guided by a text record that lists its files.
 * The text is accepted only when complete: a fixed first line, plain work file names and a closing
 * line with their count. Then each listed copy still present is renamed to its final name, and the
 * record is deleted last. Because the record outlives the renames, an interrupted completion can
 * be run again with the same list.
 */
#include "engine_store/install_record.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/paths.h"

namespace {

constexpr const char* FIRST_LINE = "Veldaro install 1";
constexpr const char* RECORD_EXTENSION = ".install";
constexpr const char* COPY_EXTENSION = ".part";
constexpr size_t NAME_MAX_SIZE = 255;

// The length is tested first, since the subtraction would wrap for a text shorter than the ending.
bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         platform::ascii_iequals(text.substr(text.size() - end.size()), end);
}

// Without separators and a leading dot, which also rules out "..", a name joined to the folder
// names an entry directly in it.
bool is_plain_name(const std::string& name) {
  if (name.empty() || name.size() > NAME_MAX_SIZE || name[0] == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, the bytes of a UTF-8 letter are negative and would count as control
    // characters.
    const unsigned char byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

bool is_install_record_name(const std::string& name) {
  const std::string extension = RECORD_EXTENSION;
  // The name must be longer than the extension: ".install" alone is no record.
  return name.size() > extension.size() && ends_with(name, extension);
}

bool has_work_extension(const std::string& name, const std::vector<std::string>& work_extensions) {
  return std::any_of(work_extensions.begin(), work_extensions.end(),
                     [&name](const std::string& extension) {
                       return name.size() > extension.size() && ends_with(name, extension);
                     });
}

bool read_install_record(const std::string& text, const std::vector<std::string>& work_extensions,
                         std::vector<std::string>& files) {
  files.clear();
  // The final line break is also what ends the loop below: without it find would return npos, end
  // + 1 would wrap to 0 and the scan would start over.
  if (text.size() > INSTALL_RECORD_MAX_SIZE || text.empty() || text.back() != '\n') return false;
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Two files make four lines, so the last must read "end 2". A record that lost a line fails this
  // count.
  if (lines.size() < 3 || lines.front() != FIRST_LINE ||
      lines.back() != "end " + std::to_string(lines.size() - 2))
    return false;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    if (!is_plain_name(lines[i]) || !has_work_extension(lines[i], work_extensions)) {
      // Names accepted before the bad one are dropped too, so false goes with an empty list.
      files.clear();
      return false;
    }
    files.push_back(lines[i]);
  }
  return true;
}

Tinstall_completion complete_install(const std::string& folder, const std::string& record_name,
                                     const std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  Tinstall_completion result;
  const std::string base = folder + "/";
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string copy = base + files[i] + COPY_EXTENSION;
    std::error_code ec;
    // A listed copy that is gone was renamed into place before the writer stopped; only a file
    // is renamed (anything else at the name is a piece for the dead-pieces pass).
    if (!fs::is_regular_file(fs::symlink_status(copy, ec))) continue;
    if (!platform::replace_file(copy, base + files[i])) {
      // The first failed rename stops the work. The record stays on disk, and it and the remaining
      // copies are reported as kept, so the completion can be repeated.
      result.kept.push_back(record_name);
      for (size_t k = i; k < files.size(); ++k) result.kept.push_back(files[k] + COPY_EXTENSION);
      return result;
    }
    result.put_in_place.push_back(files[i]);
  }
  const std::string record = base + record_name;
  // The first sync makes the renames lasting before the record that lists them disappears; the
  // second does the same for the deletion.
  if (!platform::sync_folder_of(record) || !platform::delete_file(record) ||
      !platform::sync_folder_of(record)) {
    // Every copy is in place: completing the record again later renames nothing.
    result.kept.push_back(record_name);
    return result;
  }
  result.done = true;
  return result;
}
