#pragma once
// Path helpers: the path splitter, wildcard comparison of paths, the search-path resolver,
// full paths and temporary file names. Paths are Windows-style ("C:\DIR\FILE.EXT"); they
// reach the disk through the platform layer.
#include <string>
#include <string_view>
#include "foundation/export.h"

namespace foundation {

// Splits a path into its folder (up to and including the last "\" or ":"), its name (at
// most 254 characters) and its extension (from the last "." on, at most 254 characters).
FOUNDATION_API void Split_Path(std::string_view path, std::string& folder, std::string& name,
                               std::string& extension);

// Compares a path with a wildcard pattern: drives ("*:" matches any), folders one by one
// ("\...\" matches any remaining folders), name and extension with the name rule.
FOUNDATION_API bool Wildcard_Path_Match(std::string_view pattern, std::string_view path);
// The name rule: "?" matches one character; after the first "*" the pattern must be
// exactly "*" for a longer name to match.
FOUNDATION_API bool Wildcard_Name_Match(std::string_view pattern, std::string_view name);

// The path made absolute with the current drive and directory when they are missing, with
// every "\.\" and "\..\" step resolved.
FOUNDATION_API std::string Expand_Path(std::string_view path);

// The search-path resolver: entries separated by ";", each tried as a file, as
// "_file", or as "VARIABLE:name" over the folders of an environment variable. Empty when
// nothing is found.
FOUNDATION_API std::string Locate_File(std::string_view list);

// A new, empty temporary file with the prefix in the temporary folder, or prefix + ".TMP".
FOUNDATION_API void Temp_File_Name(std::string_view prefix, std::string& name);

}  // namespace foundation
