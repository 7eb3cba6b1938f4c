#pragma once
// Test helpers: a fresh temporary LARKMOOR_ROOT (and HOME) for the life of the object, removed
// afterwards; a folder in memory; writer processes started and killed at a random moment;
// whole-file bytes and little-endian fields; the names a shared library exports; a
// program of the build run with given input; damaged copies of a file; a program's output lines. Header-only so that every component's tests can use it.
#include <elf.h>
#include <signal.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <random>
#include <string>
#include <vector>

namespace platform {

class TempRoot {
 public:
  TempRoot() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/veldaro-test-XXXXXX";
    char* made = ::mkdtemp(tmpl.data());
    path_ = made ? std::string(made) : std::string();
    if (const char* old = ::getenv("LARKMOOR_ROOT")) old_ = old, had_old_ = true;
    ::setenv("LARKMOOR_ROOT", path_.c_str(), 1);
  }
  ~TempRoot() {
    if (had_old_)
      ::setenv("LARKMOOR_ROOT", old_.c_str(), 1);
    else
      ::unsetenv("LARKMOOR_ROOT");
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::string& path() const { return path_; }
  // A native path inside the root.
  std::string native(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
  std::string old_;
  bool had_old_ = false;
};

// A fresh folder on a memory file system when there is one, else in the temporary folder;
// removed afterwards. For tests of processes that are killed, where what counts is the system's
// cache and a flush to the disk only costs time.
class MemoryFolder {
 public:
  MemoryFolder() {
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string tmpl = base + "/veldaro-test-XXXXXX";
    char* made = ::mkdtemp(tmpl.data());
    path_ = made != nullptr ? made : "";
  }
  ~MemoryFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;
  std::string native(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A child process that runs body(report), where report is the write end of a pipe on which it
// tells its progress as increasing 32-bit numbers; body does not return. pid -1 when it could
// not start.
struct WriterProcess {
  pid_t pid = -1;
  int report = -1;  // the read end of the pipe
};

template <class Body>
WriterProcess start_writer(Body body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {};
  }
  if (pid == 0) {
    ::close(fds[0]);
    body(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

// What a writer process that was killed had reported.
struct KilledWriter {
  uint32_t last = 0;       // the last number it wrote to its report pipe
  bool signaled = false;   // false: it ended by itself
  int exit_code = 0;
};

// Waits until the child `pid` has reported `wanted` (or more) on the read end of its report
// pipe, where it writes increasing 32-bit numbers, waits `delay_us` more and kills it; then
// reads what it reported to the end and closes the pipe.
inline KilledWriter kill_writer_after(pid_t pid, int report, uint32_t wanted, unsigned delay_us) {
  KilledWriter k;
  uint32_t n = 0;
  while (k.last < wanted && ::read(report, &n, sizeof n) == sizeof n) k.last = n;
  ::usleep(delay_us);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  k.signaled = WIFSIGNALED(status);
  k.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  while (::read(report, &n, sizeof n) == sizeof n) k.last = n;
  ::close(report);
  return k;
}

// The bytes of a file; empty when it cannot be read.
inline std::vector<uint8_t> read_file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's content with size bytes.
inline void write_file_bytes(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  write_file_bytes(path, bytes.data(), bytes.size());
}

// A small ELF64 file whose section table holds a ".veldaro_version" section with the block, as
// VELDARO_VERSION_RESOURCE leaves it in a program; an empty block leaves the section out.
// Layout: file header (64 bytes), section names, block, then the section headers (64 bytes
// each: none, ".shstrtab", ".veldaro_version").
inline std::vector<uint8_t> elf_with_version_block(const std::string& block) {
  const std::string names(".shstrtab\0.veldaro_version\0", 27);
  const std::string all_names = std::string(1, '\0') + names;
  const uint64_t names_at = 64, block_at = names_at + all_names.size();
  const uint64_t table_at = block_at + block.size();
  const uint16_t count = block.empty() ? 2 : 3;
  std::vector<uint8_t> f(64, 0);
  auto put = [&f](size_t at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  f[0] = 0x7F, f[1] = 'E', f[2] = 'L', f[3] = 'F', f[4] = 2, f[5] = 1, f[6] = 1;
  put(0x10, 2, 2);         // executable
  put(0x12, 62, 2);        // x86-64
  put(0x14, 1, 4);         // version
  put(0x28, table_at, 8);  // section header table
  put(0x34, 64, 2);        // header size
  put(0x3A, 64, 2);        // section header size
  put(0x3C, count, 2);
  put(0x3E, 1, 2);         // the names are section 1
  f.insert(f.end(), all_names.begin(), all_names.end());
  f.insert(f.end(), block.begin(), block.end());
  auto section = [&](uint32_t name, uint32_t type, uint64_t offset, uint64_t size) {
    size_t at = f.size();
    f.resize(at + 64, 0);
    put(at, name, 4);
    put(at + 4, type, 4);
    put(at + 24, offset, 8);
    put(at + 32, size, 8);
  };
  section(0, 0, 0, 0);
  section(1, 3, names_at, all_names.size());
  if (!block.empty()) section(11, 1, block_at, block.size());
  return f;
}

// The version block of a file version ("4.1.0.312").
inline std::string file_version_block(const std::string& file_version) {
  return std::string("\\StringFileInfo\\040904E4\\FileVersion") + '\0' + file_version + '\0';
}

// The unsigned 32-bit little-endian field at offset at (std::out_of_range past the end).
inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b.at(at)) | (static_cast<uint32_t>(b.at(at + 1)) << 8) |
         (static_cast<uint32_t>(b.at(at + 2)) << 16) | (static_cast<uint32_t>(b.at(at + 3)) << 24);
}

// Names of the global symbols that the shared library defines in its dynamic symbol table.
inline std::set<std::string> defined_dynamic_symbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (image.size() < sizeof(Elf64_Ehdr)) return names;
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(image.data());
  if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_ident[EI_CLASS] != ELFCLASS64) return names;
  if (eh->e_shoff + uint64_t{eh->e_shnum} * sizeof(Elf64_Shdr) > image.size()) return names;
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + eh->e_shoff);
  for (unsigned i = 0; i < eh->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_DYNSYM || sections[i].sh_link >= eh->e_shnum) continue;
    const Elf64_Shdr& strings = sections[sections[i].sh_link];
    if (sections[i].sh_offset + sections[i].sh_size > image.size() ||
        strings.sh_offset + strings.sh_size > image.size())
      return names;
    const auto* syms = reinterpret_cast<const Elf64_Sym*>(image.data() + sections[i].sh_offset);
    for (size_t s = 0; s < sections[i].sh_size / sizeof(Elf64_Sym); ++s) {
      unsigned bind = ELF64_ST_BIND(syms[s].st_info);
      if (syms[s].st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      if (syms[s].st_name >= strings.sh_size) continue;
      names.insert(image.data() + strings.sh_offset + syms[s].st_name);
    }
  }
  return names;
}

// The build folder: $VELDARO_BUILD_DIR when set, else the parent of the folder that holds the
// running test program (build/tests), as an absolute path so that it holds from any folder.
inline std::string build_dir() {
  const char* b = ::getenv("VELDARO_BUILD_DIR");
  if (b != nullptr && *b != 0) return std::string(b);
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("..") : exe.parent_path().parent_path().string();
}

struct ProgramRun {
  int exit_code = -1;  // the exit status (0 to 255), or -1 when the program did not exit normally
  std::string out;     // what it wrote to standard output
  std::string err;     // what it wrote to standard error
};

// Runs a program with its arguments (argv[0] is the program's path) in the folder cwd (empty:
// this one), with input on its standard input, closed afterwards; the environment is inherited.
inline ProgramRun run_program(const std::vector<std::string>& argv, const std::string& input = "",
                              const std::string& cwd = "") {
  ProgramRun run;
  ::signal(SIGPIPE, SIG_IGN);  // a program that ends without reading its input is no failure here
  int pipes[3][2];             // standard input, output and error
  for (int i = 0; i < 3; ++i) {
    if (::pipe(pipes[i]) != 0) {
      for (int j = 0; j < i; ++j) ::close(pipes[j][0]), ::close(pipes[j][1]);
      return run;
    }
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipes[0][0], 0);
    ::dup2(pipes[1][1], 1);
    ::dup2(pipes[2][1], 2);
    for (auto& p : pipes) ::close(p[0]), ::close(p[1]);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipes[0][0]);
  ::close(pipes[1][1]);
  ::close(pipes[2][1]);
  if (pid > 0) {
    // The input is small and goes first, whole; then both outputs are drained together.
    for (size_t done = 0; done < input.size();) {
      const ssize_t n = ::write(pipes[0][1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
  }
  ::close(pipes[0][1]);
  struct pollfd fds[2] = {{pipes[1][0], POLLIN, 0}, {pipes[2][0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  for (int open = 2; open > 0 && pid > 0;) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, size_t(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  ::close(pipes[1][0]);
  ::close(pipes[2][0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.exit_code = WEXITSTATUS(status);
  return run;
}

// A damaged copy of a file, named by what was done to it.
struct DamagedCopy {
  std::string name;
  std::vector<uint8_t> bytes;
  size_t first = 0, end = 0;  // the bytes of the good file changed or cut off: [first, end)
};

// Damaged copies of a file for tests of hostile input: the file cut at every 4 KB boundary, one
// byte short and at some odd places; single bytes changed at random places (flips of them,
// repeatable from the seed); each 4 KB page zeroed in turn.
inline std::vector<DamagedCopy> damaged_copies(const std::vector<uint8_t>& bytes, int flips,
                                               uint32_t seed) {
  constexpr size_t kPage = 4096;
  std::vector<DamagedCopy> out;
  std::mt19937 rng(seed);
  if (bytes.empty()) return out;
  std::vector<size_t> cuts;
  for (size_t at = 0; at < bytes.size(); at += kPage) cuts.push_back(at);
  cuts.push_back(bytes.size() - 1);
  for (int i = 0; i < 8; ++i) cuts.push_back(rng() % bytes.size());
  for (size_t at : cuts)
    out.push_back({"cut at " + std::to_string(at),
                   std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(at)), at,
                   bytes.size()});
  for (int i = 0; i < flips; ++i) {
    const size_t at = rng() % bytes.size();
    DamagedCopy c{"", bytes, at, at + 1};
    const uint8_t mask = static_cast<uint8_t>(1 + rng() % 255);
    c.bytes[at] ^= mask;
    c.name = "byte " + std::to_string(at) + " xor " + std::to_string(mask);
    out.push_back(std::move(c));
  }
  for (size_t at = 0; at < bytes.size(); at += kPage) {
    DamagedCopy c{"page at " + std::to_string(at) + " zeroed", bytes, at, std::min(bytes.size(), at + kPage)};
    std::fill(c.bytes.begin() + static_cast<long>(at),
              c.bytes.begin() + static_cast<long>(std::min(bytes.size(), at + kPage)), 0);
    out.push_back(std::move(c));
  }
  return out;
}

// Bytes as hex, two digits a byte, separated by blanks ("0E 00 00 00").
inline std::string hex_bytes(const void* data, size_t size) {
  std::string out;
  char byte[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", static_cast<const uint8_t*>(data)[i]);
    out += byte;
  }
  return out;
}

// A text as one word of the shell: in single quotes, its own quotes escaped.
inline std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of a program's output that begin with a word and a blank, without them, in order:
// the answers a probe prints under that word.
inline std::vector<std::string> lines_starting(const std::string& output, const std::string& word) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(output))
    if (line.rfind(word + " ", 0) == 0) found.push_back(line.substr(word.size() + 1));
  return found;
}

// A text with each run of blanks, tabs and line ends as one blank, and none at the ends: two
// renderings compared by their words.
inline std::string normalised_blanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace platform
