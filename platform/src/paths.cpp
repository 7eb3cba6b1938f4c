/*
 * Translates Windows-style paths into native ones below a per-user root folder, and holds the text
 * helpers for names, extensions and masks. native_path works on the text alone: it picks the
 * drive's folder under the root and folds "." and ".." away. resolve_path starts from that result
 * and consults the disk to match names whose case differs. full_path folds in the same way but
 * keeps the Windows form for Windows paths.
 */
#include "platform/paths.h"
#include "platform/root_check.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

// Only A to Z change, whatever the locale, so bytes above 127 pass through untouched.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string ascii_lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ascii_lower(c);
  return r;
}

std::string ascii_upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ascii_upper(c);
  return r;
}

int ascii_icompare(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
    unsigned char x = static_cast<unsigned char>(ascii_lower(a[i]));
    unsigned char y = static_cast<unsigned char>(ascii_lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // With an equal beginning the shorter text sorts first: "ab" before "ABC".
  return a.size() < b.size() ? -1 : 1;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ascii_icompare(a, b) == 0;
}

// LARKMOOR_ROOT wins over XDG_DATA_HOME, which wins over HOME; a variable set to empty counts as
// unset. Trailing slashes are cut so callers can append "/c", but a lone "/" stays.
std::string larkmoor_root() {
  std::string root;
  if (const char* r = std::getenv("LARKMOOR_ROOT"); r && *r) {
    root = r;
  } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    root = std::string(x) + "/larkmoor";
  } else {
    const char* home = std::getenv("HOME");
    root = std::string(home && *home ? home : "/tmp") + "/.local/share/larkmoor";
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// Returns the reason for refusing the root, or an empty string to accept it. Links are resolved
// first, so a link to "/" is refused like "/" itself. If the path can't be resolved, as when the
// folder doesn't exist yet, it is judged as written, and a failed stat skips the owner test.
std::string root_refusal(const std::string& root, unsigned user) {
  std::string real = root;
  if (char* resolved = ::realpath(root.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  while (real.size() > 1 && real.back() == '/') real.pop_back();
  const std::string named = "The root folder " + root + " (LARKMOOR_ROOT)";
  if (real == "/" || real.empty())
    return named + " is the file system's root; set LARKMOOR_ROOT to a folder of your own.";
  struct stat st {};
  if (::stat(real.c_str(), &st) == 0 && st.st_uid != user)
    return named + " belongs to another user; set LARKMOOR_ROOT to a folder of your own.";
  return "";
}

bool refuse_unsafe_root() {
  const std::string reason = root_refusal(larkmoor_root(), ::geteuid());
  if (reason.empty()) return false;
  std::fprintf(stderr, "%s\n", reason.c_str());
  return true;
}

std::string windows_dir() { return larkmoor_root() + "/windows"; }

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

bool has_drive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'));
}

// Splits on either separator, dropping empty parts and "."; ".." removes the previous part
// unless that would climb above the start (kept only for relative paths).
std::vector<std::string> fold_components(std::string_view p, bool rooted) {
  std::vector<std::string> out;
  size_t i = 0;
  // The pass at i == p.size() sees an empty part, which is dropped like those from doubled
  // separators.
  while (i <= p.size()) {
    size_t j = i;
    while (j < p.size() && !is_sep(p[j])) ++j;
    std::string_view part = p.substr(i, j - i);
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      // "a/../b" folds to "b". With nothing left to remove, "../b" becomes "b" when rooted but
      // stays "../b" when relative.
      if (!out.empty() && out.back() != "..") {
        out.pop_back();
      } else if (!rooted) {
        out.emplace_back("..");
      }
    } else {
      out.emplace_back(part);
    }
    i = j + 1;
  }
  return out;
}

std::string join(const std::string& prefix, const std::vector<std::string>& parts, char sep) {
  std::string r = prefix;
  for (const auto& part : parts) {
    // A prefix that already ends in the separator, such as "/" or "C:\", doesn't get a second one.
    if (!r.empty() && r.back() != sep) r += sep;
    r += part;
  }
  return r;
}

}  // namespace

bool is_windows_path(std::string_view path) {
  return has_drive(path) || (!path.empty() && path[0] == '\\');
}

std::string native_path(std::string_view path) {
  if (path.empty()) return std::string();
  if (has_drive(path)) {
    std::string drive(1, ascii_lower(path[0]));
    std::string_view rest = path.substr(2);
    // The drive letter becomes a lower-case folder: "C:\Data\x.txt" gives "/c/Data/x.txt" below
    // the root. Folding as rooted drops any ".." that would climb above that folder.
    return join(larkmoor_root() + "/" + drive, fold_components(rest, true), '/');
  }
  if (path[0] == '\\') {
    return join(larkmoor_root() + "/c", fold_components(path, true), '/');
  }
  bool absolute = path[0] == '/';
  std::string r = join(absolute ? "/" : "", fold_components(path, absolute), '/');
  // Folding can leave nothing, as with "a/..", which then means the current folder.
  if (r.empty()) r = absolute ? "/" : ".";
  return r;
}

namespace {

bool exists(const std::string& p) {
  struct stat st;
  // lstat doesn't follow links, so a link whose target is gone still counts as existing.
  return ::lstat(p.c_str(), &st) == 0;
}

// Finds an entry of folder dir whose name equals name case-insensitively; exact match first.
bool find_entry_nocase(const std::string& dir, const std::string& name, std::string& found) {
  // An empty dir stands for the current folder, which is how resolve_path passes the start of a
  // relative path.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (ascii_iequals(e->d_name, name)) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

}  // namespace

// A path that exists as written is returned at once. Otherwise the longest existing beginning is
// kept and the later names are matched without regard to case. If only "/r/data/x.txt" exists,
// "/r/Data/X.TXT" keeps "/r", then finds "data" and "x.txt" in turn.
std::string resolve_path(std::string_view path) {
  std::string native = native_path(path);
  if (native.empty() || exists(native)) return native;
  bool absolute = native[0] == '/';
  std::vector<std::string> parts = fold_components(native, absolute);
  auto prefix_of = [&](size_t count) {
    std::string r = absolute ? "/" : "";
    for (size_t i = 0; i < count; ++i) {
      if (i != 0) r += '/';
      r += parts[i];
    }
    return r;
  };
  // The folders that exist as named are found from the end: a missing file is mostly missing in
  // a folder that is there, so the path is not looked at name by name from its start. A name
  // that is there means every name before it is too.
  size_t exact = parts.size();
  while (exact > 0) {
    --exact;
    if (exact == 0 || exists(prefix_of(exact))) break;
  }
  std::string result = exact == 0 ? std::string() : prefix_of(exact);
  bool missing = false;
  for (size_t i = exact; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string dir = result.empty() ? (absolute ? "/" : "") : result;
    std::string candidate = (result.empty() ? (absolute ? "/" : "") : result + "/") + part;
    // The name at `exact` is known to be missing as written.
    if (!missing && part != ".." && (i == exact || !exists(candidate))) {
      std::string found;
      if (find_entry_nocase(dir, part, found)) {
        candidate = (result.empty() ? (absolute ? "/" : "") : result + "/") + found;
      } else {
        // Once a name has no match, nothing below it can exist, so the remaining names are
        // appended as written. The result is still usable as the path of a file to create.
        missing = true;
      }
    }
    result = candidate;
  }
  if (result.empty()) result = absolute ? "/" : ".";
  return result;
}

// "C:\a\b.tar.gz" splits into "C:", "\a\", "b.tar" and ".gz". The folder keeps its last separator
// and the extension its dot.
PathParts split_path(std::string_view path) {
  PathParts r;
  std::string_view p = path;
  if (has_drive(p)) {
    r.drive = std::string(p.substr(0, 2));
    p.remove_prefix(2);
  }
  size_t last_sep = std::string_view::npos;
  for (size_t i = 0; i < p.size(); ++i)
    if (is_sep(p[i])) last_sep = i;
  std::string_view name = p;
  if (last_sep != std::string_view::npos) {
    r.dir = std::string(p.substr(0, last_sep + 1));
    name = p.substr(last_sep + 1);
  }
  size_t dot = name.rfind('.');
  // A leading dot starts no extension, so ".profile" is all base. ".." needs its own test because
  // its last dot is at index 1.
  if (dot != std::string_view::npos && dot != 0 && name != "..") {
    r.base = std::string(name.substr(0, dot));
    r.ext = std::string(name.substr(dot));
  } else {
    r.base = std::string(name);
  }
  return r;
}

std::string merge_path(const PathParts& parts) {
  std::string r = parts.drive + parts.dir;
  // A bare drive gets no separator, since "C:" with "x" must give "C:x" and not the rooted "C:\x".
  // A folder without a name after it isn't given one either.
  if (!r.empty() && !is_sep(r.back()) && !(r.size() == 2 && r[1] == ':') &&
      !(parts.base.empty() && parts.ext.empty()))
    r += '\\';
  r += parts.base;
  if (!parts.ext.empty()) {
    if (parts.ext[0] != '.') r += '.';
    r += parts.ext;
  }
  return r;
}

std::string_view file_ext(std::string_view name) {
  const size_t at = name.find_last_of(".:/");
  // A colon or slash found after the last dot means the name has no extension: "a.b/c" gives an
  // empty view. The result points into name, so it lives only as long as that text.
  if (at == std::string_view::npos || name[at] != '.') return {};
  return name.substr(at);
}

std::string change_file_ext(std::string_view name, std::string_view extension) {
  std::string result(name.substr(0, name.size() - file_ext(name).size()));
  result += extension;
  return result;
}

std::string folder_of(std::string_view name) {
  const size_t at = name.find_last_of("\\/:");
  // The separator or colon is kept, so "C:x" gives "C:" and the rest of the name can be appended
  // directly.
  return at == std::string_view::npos ? std::string() : std::string(name.substr(0, at + 1));
}

std::string full_path(std::string_view path) {
  if (has_drive(path)) {
    std::string drive = std::string(1, ascii_upper(path[0])) + ":";
    return join(drive + "\\", fold_components(path.substr(2), true), '\\');
  }
  if (!path.empty() && path[0] == '\\') {
    // A path with a leading backslash but no drive is taken to be on C:, matching native_path.
    return join("C:\\", fold_components(path, true), '\\');
  }
  std::string p(path);
  if (p.empty() || p[0] != '/') {
    char buf[4096];
    // If the current folder can't be read, a relative path is taken from "/".
    std::string cwd = ::getcwd(buf, sizeof buf) ? buf : "/";
    p = cwd + "/" + p;
  }
  std::string r = join("/", fold_components(p, true), '/');
  return r.empty() ? "/" : r;
}

namespace {

bool match_from(std::string_view m, std::string_view n) {
  // Iterative matcher with one backtrack point for '*'.
  size_t mi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == '?' || ascii_lower(m[mi]) == ascii_lower(n[ni]))) {
      ++mi;
      ++ni;
    } else if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last '*' takes one more character and matching resumes behind it. For
      // "*ab" against "aab", 'b' fails at index 1, so mark becomes 1 and "ab" matches from there.
      mi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

}  // namespace

bool wildcard_match(std::string_view mask, std::string_view name) {
  // "*.*" matches names without a dot too, which match_from alone would reject.
  if (mask == "*.*" || mask == "*") return true;
  if (match_from(mask, name)) return true;
  // "name.*" also matches "name" without an extension, as directory masks do.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return match_from(mask.substr(0, mask.size() - 2), name);
  return false;
}

}  // namespace platform
