#pragma once
// Windows paths onto the native file tree.
//
// "X:\dir\file" maps to "$LARKMOOR_ROOT/x/dir/file", "\dir\file" to the same under the
// current drive (c), and the Windows folder is "$LARKMOOR_ROOT/windows". Both separators are
// accepted. POSIX absolute and relative paths pass through unchanged. A component that does not
// exist exactly is matched case-insensitively against the entries of its folder.
#include <string>
#include <string_view>
#include "platform/export.h"

namespace platform {

// $LARKMOOR_ROOT, or ${XDG_DATA_HOME:-$HOME/.local/share}/larkmoor; never ends with '/'.
PLATFORM_API std::string larkmoor_root();
// The folder that stands for the Windows folder.
PLATFORM_API std::string windows_dir();

// True when the text has a drive ("c:") or starts with a backslash, i.e. is a Windows path
// that must be mapped rather than a POSIX one.
PLATFORM_API bool is_windows_path(std::string_view path);

// Maps a path to native form without touching the disk: drive letters, backslashes, "." and
// ".." folded. Relative paths stay relative.
PLATFORM_API std::string native_path(std::string_view path);

// native_path followed by a case-insensitive match of every component against what exists.
// Components that do not exist at all are kept as given (so a file can be created).
PLATFORM_API std::string resolve_path(std::string_view path);

// The parts of a Windows-style path, as the run-time library's path splitter gives them:
// drive "C:", folder "\dir\" (with its trailing separator), base "FILE", extension ".KSR".
struct PathParts {
  std::string drive;
  std::string dir;
  std::string base;
  std::string ext;
};
PLATFORM_API PathParts split_path(std::string_view path);
PLATFORM_API std::string merge_path(const PathParts& parts);

// The names a tool derives from a file name it was given, as text (nothing is looked up).
// The extension is the text from the last "." of the name's last part. A "/" ends the part, so a
// dot in a folder of a native path is never taken ("/x/my.works/dict" has no extension); a ":"
// ends it too ("C:DICT" has none). A backslash does not: a Windows-style name keeps the reading
// of the platform it comes from, where "C:\My.Works\Dict" finds the dot of "My.Works".
PLATFORM_API std::string_view file_ext(std::string_view name);
// The name with its extension replaced by the given one, or the extension added when it has none.
PLATFORM_API std::string change_file_ext(std::string_view name, std::string_view extension);
// The folder part of a name: up to and including its last "/", backslash or ":"; "" when none.
PLATFORM_API std::string folder_of(std::string_view name);

// Full-path expansion: a relative path is taken against the current folder; "." and ".." are
// folded. Windows paths stay in Windows form ("C:\a\..\b" -> "C:\b"); native paths come back
// absolute and native.
PLATFORM_API std::string full_path(std::string_view path);

// Case-insensitive wildcard match in the manner of directory masks: '*' any run, '?' one
// character, "*.*" matches every name, a mask without a dot in its last part ("*") matches every name.
PLATFORM_API bool wildcard_match(std::string_view mask, std::string_view name);

// ASCII-only case folding and comparison (the system never uses the locale for names).
PLATFORM_API char ascii_lower(char c);
PLATFORM_API char ascii_upper(char c);
PLATFORM_API std::string ascii_lower(std::string_view s);
PLATFORM_API std::string ascii_upper(std::string_view s);
PLATFORM_API int ascii_icompare(std::string_view a, std::string_view b);
PLATFORM_API bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace platform
