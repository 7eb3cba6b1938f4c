#pragma once
// Running script_probe from a test: its standard output read through the shell (its standard
// error left out), and the output without the message log's lines.
#include <array>
#include <cstdio>
#include <string>

namespace probe_run {

// The command line run by the shell, with " 2>/dev/null" added; status is what pclose answers
// (-1 when the command could not be started).
inline std::string Shell_Output(const std::string& command, int& status) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer{};
  size_t read = 0;
  while (pipe && (read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), read);
  status = pipe ? pclose(pipe) : -1;
  return output;
}

// The lines that are not the message log's ("log ...").
inline std::string Without_Log(const std::string& output) {
  std::string kept;
  size_t at = 0;
  while (at < output.size()) {
    size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(at, end - at);
    if (line.rfind("log ", 0) != 0) kept += line + "\n";
    at = end + 1;
  }
  return kept;
}

}  // namespace probe_run
