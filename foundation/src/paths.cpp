// Path helpers: splitter, wildcard comparison, full paths, the search-path resolver and
// temporary file names.
#include "foundation/paths.h"

#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "foundation/os_interface.h"
#include "foundation/text_filter.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace foundation {
namespace {

// Limits the name and the extension that Split_Path returns; the folder is not cut.
constexpr size_t PART_MAX = 254;
// Ends the recursion when variables refer to each other in a circle. Seven calls of resolve do
// work, and the eighth returns an empty text.
constexpr int RESOLVE_CALL_LIMIT = 8;

// Windows paths use "\"; native paths reach the foundation too, so "/" separates as well.
bool is_separator(char c) { return c == '\\' || c == '/'; }

// Empty parts are kept: "A;;B" gives "A", "" and "B", and an empty text gives one empty part.
// Callers have to skip them.
std::vector<std::string> split_on(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool opens_for_reading(const std::string& path) {
  if (path.empty()) return false;
  platform::File file;
  return file.open(path, platform::ACCESS_READ, platform::SHARE_READ_WRITE,
                   platform::OPEN_EXISTING);
}

// The folder pieces of a folder text without drive: "\DIR\SUB\" -> "\DIR", "\SUB".
std::vector<std::string> folder_pieces(std::string_view folder) {
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < folder.size()) {
    size_t next = i + 1;
    while (next < folder.size() && !is_separator(folder[next])) ++next;
    // A separator followed by another one, or by the end, gives no piece, so doubled separators
    // count as one.
    if (is_separator(folder[i])) {
      if (next > i + 1) pieces.push_back("\\" + std::string(folder.substr(i + 1, next - i - 1)));
    } else {
      // A first folder without a leading separator gets one too, so "DIR\SUB" and "/DIR/SUB" yield
      // the same pieces and can be compared directly.
      pieces.push_back("\\" + std::string(folder.substr(i, next - i)));
    }
    i = next;
  }
  return pieces;
}

void split_drive(std::string_view folder, std::string& drive, std::string& rest) {
  size_t colon = folder.find(':');
  if (colon == std::string_view::npos) {
    drive.clear();
    rest = folder;
  } else {
    drive = folder.substr(0, colon + 1);
    rest = folder.substr(colon + 1);
  }
}

// The call count spans one entry with all its recursion; Locate_File makes a new Resolver for each
// entry so that they do not share the limit.
struct Resolver {
  int calls = 0;

  // An environment variable's folder list: ";"-separated, or ":"-separated for a native
  // list of POSIX folders (one with "/" and neither ";" nor "\\").
  static std::vector<std::string> folders_of(const std::string& value) {
    // "/usr/bin:/bin" is split at ":", while "C:\BIN;D:\LIB" is split at ";" and keeps its drive
    // colons.
    bool native_list = value.find('/') != std::string::npos &&
                       value.find(';') == std::string::npos &&
                       value.find('\\') == std::string::npos;
    return split_on(value, native_list ? ':' : ';');
  }

  // Tries the ";"-separated alternatives in order and returns the first file that opens, or an
  // empty text. "VAR:NAME" looks for NAME in the folders listed in the variable VAR.
  std::string resolve(std::string_view entry) {
    if (++calls >= RESOLVE_CALL_LIMIT) return "";
    for (const std::string& alternative : split_on(entry, ';')) {
      if (alternative.empty()) continue;
      // A leading "_" means the rest is a plain file name, so a colon in it is not read as the end
      // of a variable name.
      if (alternative[0] == '_') {
        std::string file = alternative.substr(1);
        if (opens_for_reading(file)) return file;
        continue;
      }
      size_t colon = alternative.find(':');
      if (colon != std::string::npos) {
        std::string variable = alternative.substr(0, colon);
        std::string name = alternative.substr(colon + 1);
        std::string value;
        if (!variable.empty()) OS_Interface().Get_Environment(variable, value);
        if (!value.empty()) {
          for (std::string folder : folders_of(value)) {
            if (folder.empty()) continue;
            // A folder ending in ":" is itself a variable reference: "LIB:" with the name "A.TXT"
            // is resolved as "LIB:A.TXT".
            if (folder.back() == ':') {
              std::string found = resolve(folder + name);
              if (!found.empty()) return found;
              continue;
            }
            // The joining separator follows the folder's own style: "\" if it holds one, otherwise
            // "/".
            if (!is_separator(folder.back()))
              folder += folder.find('\\') != std::string::npos ? '\\' : '/';
            std::string candidate = folder + name;
            if (opens_for_reading(candidate)) return candidate;
          }
        }
      }
      // Also reached when the colon led nowhere. "C:\A.TXT" is first read as variable "C", and if
      // that brings no file, the whole text is tried as a path.
      if (opens_for_reading(alternative)) return alternative;
    }
    return "";
  }
};

}  // namespace

// "C:\DIR\A.TXT" gives "C:\DIR\", "A" and ".TXT"; the folder keeps its last separator and the
// extension its dot. The outputs are cleared first, so path must not view one of them.
void Split_Path(std::string_view path, std::string& folder, std::string& name,
                std::string& extension) {
  folder.clear();
  name.clear();
  extension.clear();
  if (path.empty()) return;
  size_t end = path.size();
  size_t i = path.size();
  while (i > 0) {
    char c = path[i - 1];
    // Scanning from the right, a dot counts just when it comes before any separator: "A.B.C" has
    // the extension ".C", and "\A.B\C" has none.
    if (c == '.') {
      extension = path.substr(i - 1, std::min(PART_MAX, path.size() - (i - 1)));
      end = i - 1;
      break;
    }
    if (c == ':' || is_separator(c)) break;
    --i;
  }
  size_t cut = 0;
  for (size_t k = end; k > 0; --k) {
    char c = path[k - 1];
    if (c == ':' || is_separator(c)) {
      cut = k;
      break;
    }
  }
  folder = path.substr(0, cut);
  name = path.substr(cut, std::min(PART_MAX, end - cut));
}

// Case-sensitive. The part before the first "*" must match character by character, with "?"
// standing for exactly one. Name text beyond that part is accepted when the pattern ends with that
// star: "AB*" accepts "ABCD".
bool Wildcard_Name_Match(std::string_view pattern, std::string_view name) {
  if (pattern == "\\..." || pattern == "\\...\\") pattern = "\\*";
  size_t star = pattern.find('*');
  std::string_view head = pattern.substr(0, star == std::string_view::npos ? pattern.size() : star);
  if (name.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if (head[i] != '?' && head[i] != name[i]) return false;
  if (name.size() == head.size()) return true;
  return star != std::string_view::npos && pattern.substr(star) == "*";
}

// Compares drive, folders, name and extension separately. "C:\A\...\*.TXT" accepts
// "C:\A\B\C\X.TXT": the drives and "\A" agree, "\..." ends the folder check, then name and
// extension match.
bool Wildcard_Path_Match(std::string_view pattern, std::string_view path) {
  std::string p_folder, p_name, p_ext, folder, name, ext;
  Split_Path(pattern, p_folder, p_name, p_ext);
  Split_Path(path, folder, name, ext);
  std::string p_drive, p_rest, drive, rest;
  split_drive(p_folder, p_drive, p_rest);
  split_drive(folder, drive, rest);
  // A pattern without a drive matches just paths without one; "*:" accepts any.
  if (p_drive != "*:" && p_drive != drive) return false;

  std::vector<std::string> p_pieces = folder_pieces(p_rest);
  std::vector<std::string> pieces = folder_pieces(rest);
  size_t i = 0;
  for (;; ++i) {
    if (i < p_pieces.size() && p_pieces[i] == "\\...") break;  // any remaining folders
    // Without "\..." both sides must run out of folders together, so "\A\" does not match "\A\B\".
    if (i >= p_pieces.size() || i >= pieces.size()) {
      if (i < p_pieces.size() || i < pieces.size()) return false;
      break;
    }
    if (!Wildcard_Name_Match(p_pieces[i], pieces[i])) return false;
  }
  if (!Wildcard_Name_Match(p_name, name)) return false;
  // A missing extension counts as a bare dot on both sides, so "*.*" also matches "README".
  if (p_ext.empty()) p_ext = ".";
  if (ext.empty()) ext = ".";
  return Wildcard_Name_Match(p_ext, ext);
}

std::string Expand_Path(std::string_view path) { return platform::full_path(path); }

// Tries all entries as written before any is looked up through PATH, so a later entry that opens
// directly wins over an earlier one that is found on PATH.
std::string Locate_File(std::string_view list) {
  const std::vector<std::string> entries = split_on(list, ';');
  for (const std::string& entry : entries) {
    if (entry.empty()) continue;
    Resolver resolver;
    std::string found = resolver.resolve(entry);
    if (!found.empty()) return found;
  }
  for (const std::string& entry : entries) {
    // An entry with ":" or "\" already says where to look, so it is left out of the PATH round.
    if (entry.empty() || entry.find_first_of(":\\") != std::string::npos) continue;
    Resolver resolver;
    std::string found = resolver.resolve("PATH:" + entry);
    if (!found.empty()) return found;
  }
  return "";
}

void Temp_File_Name(std::string_view prefix, std::string& name) {
  name = platform::create_temp_file(platform::temp_directory(), prefix, ".TMP");
  // On failure the caller still gets a name, but a relative one for which no file has been
  // created.
  if (name.empty()) name = std::string(prefix) + ".TMP";
}

}  // namespace foundation
