#pragma once
// script_probe --serve in a process of its own, for the tests that call its bus objects as
// another program would: the probe's output is read back line by line while it serves and once
// its input has closed.
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "platform/test_support.h"

namespace probe_server {

inline QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "bus_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* application = new QCoreApplication(argc, argv);
  return *application;
}

// script_probe --serve in a process of its own, its input open until Close.
class Tserver {
 public:
  explicit Tserver(const std::vector<std::string>& start_up = {}) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      std::vector<std::string> argv{platform::build_dir() + "/shipped/tests/script_probe", "--serve"};
      argv.insert(argv.end(), start_up.begin(), start_up.end());
      std::vector<char*> args;
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~Tserver() { Close(); }

  // Reads lines until one equals the text (true) or the output ends (false).
  bool Wait_For(const std::string& text) {
    for (;;) {
      const size_t end = out.find('\n', scanned_);
      if (end != std::string::npos) {
        const bool found = out.compare(scanned_, end - scanned_, text) == 0;
        scanned_ = end + 1;
        if (found) return true;
        continue;
      }
      if (!Read_Some()) return false;
    }
  }
  // Closes the input, reads the rest of the output and waits for the end; the exit status.
  int Close() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    while (Read_Some()) {
    }
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return exit_code_;
  }
  // The lines that begin with the prefix, in order, without it.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
      if (out.compare(at, prefix.size(), prefix) == 0) lines.push_back(out.substr(at + prefix.size(), end - at - prefix.size()));
    return lines;
  }
  std::string out;

 private:
  bool Read_Some() {
    if (output_ < 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n <= 0) {
      ::close(output_);
      output_ = -1;
      return false;
    }
    out.append(buffer, size_t(n));
    return true;
  }
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  size_t scanned_ = 0;
  int exit_code_ = -1;
};

}  // namespace probe_server
