/*
 * Answers questions about the running process and its machine from /proc, the environment and libc
 * calls, turns local times into text, and starts other programs. The program's folder and name are
 * both cut from program_path, which prefers a path given through set_program_path. memory_status
 * feeds /proc text to parse_meminfo and kilobyte_field, and process_age_ms compares two readings
 * of the boot clock. Both launchers build a null-ended argument vector and report through
 * detail::ok and detail::fail.
 */
#include "platform/process.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/errors.h"
#include "platform/message_pump.h"
#include "result.h"

// POSIX leaves this declaration to the program; both launchers pass it on, so a started program
// inherits this process's environment.
extern char** environ;

namespace platform {

namespace {
// The function-local static is built on first use, so the path can be set or read even while other
// static objects are still being constructed.
std::string& program_path_set() {
  static std::string path;
  return path;
}
}  // namespace

void set_program_path(const std::string& path) { program_path_set() = path; }

std::string program_path() {
  // The override is tested on each call, before the cached link, so a path set after the first
  // lookup still takes effect. Setting an empty path goes back to the running program's file.
  if (!program_path_set().empty()) return program_path_set();
  // The running program's file stays the same for the life of the process: it is read once
  // (every library loaded by name looks for it).
  static const std::string running = [] {
    char buf[4096];
    // readlink writes no terminator, so one byte of the buffer is kept back for the one added
    // below.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    buf[n] = '\0';
    return std::string(buf);
  }();
  return running;
}

// "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and a path without a slash, or an empty one,
// gives ".".
std::string program_dir() {
  std::string p = program_path();
  auto slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string program_name() {
  std::string p = program_path();
  auto slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

uint32_t process_id() { return static_cast<uint32_t>(::getpid()); }

LocalTime local_time() {
  // Seconds and microseconds come from one reading, so the milliseconds belong to the same second
  // as the other fields.
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  struct tm tmv;
  time_t secs = tv.tv_sec;
  ::localtime_r(&secs, &tmv);
  // struct tm counts years from 1900 and months from 0, so both are shifted here; the weekday
  // keeps its own count, with 0 for Sunday. 987654 microseconds become 987 ms.
  return LocalTime{tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_wday, tmv.tm_mday, tmv.tm_hour,
                   tmv.tm_min,         tmv.tm_sec,     static_cast<int>(tv.tv_usec / 1000)};
}

int64_t utc_seconds() { return static_cast<int64_t>(::time(nullptr)); }

// The steady clock never runs backwards and ignores changes to the wall clock, so the result suits
// measuring intervals, not telling dates.
uint64_t tick_count_ms() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {
double boot_clock_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The moment the process began on the boot clock: field 22 of /proc/self/stat, in clock ticks
// since the machine started. The command name (field 2) may hold blanks and parentheses, so the
// fields are counted from its last ")". Negative when it cannot be read.
double process_start_ms() {
  std::ifstream in("/proc/self/stat");
  // The extra parentheses keep the compiler from reading this line as a function declaration. The
  // text is read to its end because /proc files do not report a useful size.
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  const long ticks = ::sysconf(_SC_CLK_TCK);
  if (close == std::string::npos || ticks <= 0) return -1;
  // This is the blank before field 3. Each of the 19 turns below moves to the next blank, so the
  // loop ends on the one before field 22.
  size_t at = close + 1;
  // After ")" come field 3 (the state) and on; the start is field 22.
  for (int field = 3; field < 22; ++field) {
    at = stat.find(' ', at + 1);
    if (at == std::string::npos) return -1;
  }
  char* end = nullptr;
  const unsigned long long start = std::strtoull(stat.c_str() + at + 1, &end, 10);
  // strtoull leaves end at its starting point when it finds no digits, which tells a missing
  // number from a real 0.
  if (end == stat.c_str() + at + 1) return -1;
  // With 100 ticks a second, a start of 12345 ticks becomes 123450 ms.
  return double(start) * 1000.0 / double(ticks);
}
}  // namespace

double process_age_ms() {
  // The start is worked out once. If the kernel's figure cannot be read, the moment of this first
  // call stands in for it, and ages then count from there.
  static const double start = [] {
    const double from_kernel = process_start_ms();
    return from_kernel >= 0 ? from_kernel : boot_clock_ms();
  }();
  const double age = boot_clock_ms() - start;
  // The kernel's start is rounded to whole ticks while the clock is finer; a difference that is
  // not positive is reported as 0.
  return age > 0 ? age : 0;
}

void sleep_ms(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The boot clock also counts time spent suspended. A result of 0 means the clock could not be
// read.
uint64_t system_uptime_ms() {
  struct timespec ts;
  if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return 0;
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

namespace {

// The value of "Name:   123 kB" in a /proc text, in kB; false when the field is missing or its
// value is no number that fits.
bool kilobyte_field(std::string_view text, std::string_view name, uint64_t& value) {
  size_t at = 0;
  for (;;) {
    at = text.find(name, at);
    if (at == std::string_view::npos) return false;
    // A hit counts only as a whole field name: at the start of a line and followed at once by a
    // colon. Looking for "MemTotal" thus passes over the same letters inside a longer name.
    if ((at == 0 || text[at - 1] == '\n') && at + name.size() < text.size() && text[at + name.size()] == ':') break;
    at += name.size();
  }
  size_t i = at + name.size() + 1;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The bound leaves room for another digit and for the callers' later multiplication by 1024,
    // so neither step can wrap around 64 bits.
    if (value > (UINT64_MAX / 1024 - 9) / 10) return false;
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  return true;
}

}  // namespace

bool parse_meminfo(std::string_view text, uint64_t& total, uint64_t& available) {
  uint64_t total_kb = 0, available_kb = 0;
  // Both fields must be present and consistent before either output is written, so the caller's
  // values stay as they were on failure.
  if (!kilobyte_field(text, "MemTotal", total_kb) || !kilobyte_field(text, "MemAvailable", available_kb) ||
      available_kb > total_kb)
    return false;
  total = total_kb * 1024;
  available = available_kb * 1024;
  return true;
}

bool memory_status(MemoryStatus& status) {
  status = MemoryStatus{};
  std::ifstream meminfo("/proc/meminfo");
  const std::string text((std::istreambuf_iterator<char>(meminfo)), std::istreambuf_iterator<char>());
  if (!parse_meminfo(text, status.physical_total, status.physical_available)) return false;
  struct rlimit limit;
  // Without a finite address-space limit the total is 2^47 bytes, or 128 TiB; a finite RLIMIT_AS
  // replaces it below.
  status.virtual_total = uint64_t(1) << 47;
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    status.virtual_total = static_cast<uint64_t>(limit.rlim_cur);
  std::ifstream self("/proc/self/status");
  const std::string own((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());
  uint64_t in_use_kb = 0;
  // A missing VmSize counts as nothing in use. The subtraction below is guarded because the values
  // are unsigned: use at or above the total gives 0, not a huge number.
  const uint64_t in_use = kilobyte_field(own, "VmSize", in_use_kb) ? in_use_kb * 1024 : 0;
  status.virtual_available = in_use < status.virtual_total ? status.virtual_total - in_use : 0;
  return true;
}

namespace {
// Fixed English names keep the date text independent of the process locale.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

std::string date_text_dd_mon_yyyy(const LocalTime& t) {
  char buf[32];
  // A month outside 1 to 12 falls back to the first entry, which keeps the table index in range.
  int m = (t.month >= 1 && t.month <= 12) ? t.month - 1 : 0;
  std::snprintf(buf, sizeof buf, "%02d-%s-%04d", t.day, kMonths[m], t.year);
  return buf;
}

std::string time_text_h_mm_ampm(const LocalTime& t) {
  char buf[32];
  // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
  int h = t.hour % 12;
  if (h == 0) h = 12;
  std::snprintf(buf, sizeof buf, "%d:%02d %s", h, t.minute, t.hour < 12 ? "AM" : "PM");
  return buf;
}

std::string time_text_hh_mm_ss(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

std::string timestamp_text(const LocalTime& t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

std::string env_var(const char* name) {
  const char* v = name ? std::getenv(name) : nullptr;
  return v ? std::string(v) : std::string();
}

std::string user_name() {
  if (const char* u = std::getenv("USER"); u && *u) return u;
  struct passwd pw, *res = nullptr;
  char buf[1024];
  // getpwuid_r returns 0 with a null res when the user has no entry, so both are checked. The name
  // lies in buf and is copied into the returned string before buf goes away.
  if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &res) == 0 && res) return res->pw_name;
  return "user";
}

std::vector<std::string> command_line_words() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  size_t start = 0;
  while (start < raw.size()) {
    // Each argument ends in a NUL. Two in a row mark an empty argument, which is kept: "a", NUL,
    // NUL, "b", NUL gives "a", "" and "b".
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    words.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string os_name() {
  struct utsname u;
  return ::uname(&u) == 0 ? std::string(u.sysname) : std::string();
}

std::string os_version() {
  struct utsname u;
  if (::uname(&u) != 0) return std::string();
  int major = 0, minor = 0;
  // Only the two leading numbers are kept, so a release such as "6.8.0-generic" gives "6.8"; a
  // release that does not begin that way gives an empty string.
  if (std::sscanf(u.release, "%d.%d", &major, &minor) != 2) return std::string();
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string boot_id() {
  std::string id;
  if (FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
    char buf[64];
    if (std::fgets(buf, sizeof buf, f) != nullptr) id = buf;
    std::fclose(f);
  }
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

namespace {

// The words of a program's command line as posix_spawn takes them, ended by a null pointer.
struct Targument_vector {
  explicit Targument_vector(const std::vector<std::string>& args) : words(args) {
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> words;
  std::vector<char*> pointers;
};

}  // namespace

bool start_program(const std::vector<std::string>& args, uint32_t* err) {
  auto fail = [err](uint32_t code) { return detail::fail(code, err); };
  if (args.empty() || args[0].empty()) return fail(ERR_FILE_NOT_FOUND);
  // Built before the fork, so the child does not have to allocate memory for the words.
  Targument_vector argv(args);
  // An intermediate child starts the program and ends at once, so the started program is
  // adopted by init and never waits as a zombie for this process.
  pid_t child = ::fork();
  if (child < 0) return fail(win32_error_from_errno(errno));
  if (child == 0) {
    pid_t pid = 0;
    // A spawn error travels back as the child's exit status: ENOENT, 2 on Linux, leaves as status
    // 2 and is translated by the parent. _exit skips the exit handlers and buffered output copied
    // from the parent.
    int rc = ::posix_spawnp(&pid, argv.pointers[0], nullptr, nullptr, argv.pointers.data(), environ);
    ::_exit(rc == 0 ? 0 : (rc & 0xFF));
  }
  int status = 0;
  // A signal can interrupt the wait; trying again is what collects the intermediate child.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) return fail(ERR_GEN_FAILURE);
  if (int rc = WEXITSTATUS(status); rc != 0) return fail(win32_error_from_errno(rc));
  return detail::ok(err);
}

// Success means the program was started and the wait is over; its own exit status is not passed
// on.
bool run_program_and_wait(const std::vector<std::string>& args, uint32_t* err) {
  auto fail = [err](uint32_t code) { return detail::fail(code, err); };
  if (args.empty() || args[0].empty()) return fail(ERR_FILE_NOT_FOUND);
  Targument_vector argv(args);
  pid_t pid = 0;
  if (int rc = ::posix_spawnp(&pid, argv.pointers[0], nullptr, nullptr, argv.pointers.data(), environ); rc != 0)
    return fail(win32_error_from_errno(rc));
  for (;;) {
    int status = 0;
    // WNOHANG returns at once while the program runs, so this thread can handle its messages
    // between checks about every 10 ms. Errors other than EINTR end the loop, since waiting again
    // would not help.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    process_messages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return detail::ok(err);
}

}  // namespace platform
