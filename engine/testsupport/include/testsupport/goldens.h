#pragma once
// Golden files: text that a test makes is compared with a file beside the test, which the test
// writes instead when VELDARO_UPDATE_GOLDENS is set (the new file is then reviewed in the diff).
#include <string>
#include <vector>

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// The path of a golden file given relative to the source folder (VELDARO_SOURCE_DIR).
std::string golden_path(const std::string& relative);

// "" when the text equals the golden file; otherwise the first line that differs, with its number
// and the last header line ("# ...") before it. With VELDARO_UPDATE_GOLDENS set, writes the file
// and sets written.
std::string golden_difference(const std::string& relative, const std::string& text, bool& written);
