#pragma once
// Runs the built vak program as a process, its standard input read from a text: the tests of
// both store tools use it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vaktest {

struct Process_Result {
  int exit_code = -1;
  std::string output;
};

// The build folder: the tests run in its tests/ folder.
inline std::string Build_Dir() {
  const char* b = std::getenv("VELDARO_BUILD_DIR");
  return b ? b : std::filesystem::current_path().parent_path().string();
}

// Runs build/bin/vak with the parameters in the folder, its standard input read from the text.
inline Process_Result Run_Vak(const std::vector<std::string>& parameters, const std::string& input,
                              const std::string& folder) {
  const std::string program = Build_Dir() + "/bin/vak";
  const std::string in_file = folder + "/.stdin", out_file = folder + "/.stdout";
  std::ofstream(in_file, std::ios::binary) << input;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& p : parameters) argv.push_back(const_cast<char*>(p.c_str()));
  argv.push_back(nullptr);
  Process_Result result;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream out(out_file, std::ios::binary);
  std::stringstream text;
  text << out.rdbuf();
  result.output = text.str();
  std::filesystem::remove(in_file);
  std::filesystem::remove(out_file);
  return result;
}

}  // namespace vaktest
