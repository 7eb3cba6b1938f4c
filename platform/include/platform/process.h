#pragma once
// Facts about the running process and the clock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/export.h"

namespace platform {

// Full native path of the running program, and its folder (no trailing separator).
PLATFORM_API std::string program_path();
PLATFORM_API std::string program_dir();
// Test programs only: the path that program_path answers from now on instead of the running
// program's own (empty: the program's own again), so that what is found beside the program (its
// settings store in the parent of its folder, the libraries) is found beside that path.
PLATFORM_API void set_program_path(const std::string& path);
// The program's file name without folder ("kavrel").
PLATFORM_API std::string program_name();
PLATFORM_API uint32_t process_id();

// Local time in the fields of the Windows SYSTEMTIME.
struct LocalTime {
  int year, month, day_of_week, day, hour, minute, second, millisecond;
};
PLATFORM_API LocalTime local_time();
PLATFORM_API int64_t utc_seconds();
// Milliseconds since an arbitrary start, for measuring intervals (GetTickCount).
PLATFORM_API uint64_t tick_count_ms();
// Milliseconds since this process began (its fork, as the kernel keeps it, to the kernel's tick),
// on the monotonic clock that goes on through a suspend; without /proc, since the first call.
PLATFORM_API double process_age_ms();
PLATFORM_API void sleep_ms(uint32_t ms);
// Milliseconds since the machine started (suspended time included); 0 when it cannot be read.
PLATFORM_API uint64_t system_uptime_ms();

// The machine's memory and this process's address space, in bytes. Physical: the whole memory
// and the part that can be given to programs without swapping (MemTotal, MemAvailable of
// /proc/meminfo). Virtual: the address space this process may use (its RLIMIT_AS, else the user
// half of a 48-bit address space) and what of it is not in use yet.
struct MemoryStatus {
  uint64_t physical_total = 0, physical_available = 0;
  uint64_t virtual_total = 0, virtual_available = 0;
};
// False when /proc/meminfo gives no usable figures (the fields then stay 0).
PLATFORM_API bool memory_status(MemoryStatus& status);
// Reads MemTotal and MemAvailable (in kB) of a /proc/meminfo text into bytes. False when one is
// missing or not a number, or when the available memory exceeds the total.
PLATFORM_API bool parse_meminfo(std::string_view text, uint64_t& total, uint64_t& available);

// Text forms used in logs: "13-Dec-2026", "1:07 PM", "13:07:05", "2026-12-13 13:07:05".
PLATFORM_API std::string date_text_dd_mon_yyyy(const LocalTime& t);
PLATFORM_API std::string time_text_h_mm_ampm(const LocalTime& t);
PLATFORM_API std::string time_text_hh_mm_ss(const LocalTime& t);
PLATFORM_API std::string timestamp_text(const LocalTime& t);

// The value of an environment variable, or "" when unset.
PLATFORM_API std::string env_var(const char* name);
// The current user's login name.
PLATFORM_API std::string user_name();

// The words of the running program's command line, the program first.
PLATFORM_API std::vector<std::string> command_line_words();
// The operating system's name ("Linux") and its version as "major.minor".
PLATFORM_API std::string os_name();
PLATFORM_API std::string os_version();
// An identifier of the running system's start: it stays the same while the machine runs and
// changes when it starts again, so that a file's writer can tell a process that died from a
// machine that stopped (whose unflushed writes may be lost). "" when it cannot be read.
PLATFORM_API std::string boot_id();

// Starts a program on its own (it is never left waiting for this process to collect it).
// argv[0] is looked up along PATH when it has no folder. Returns false with a Windows error
// number when it cannot be started.
PLATFORM_API bool start_program(const std::vector<std::string>& argv, uint32_t* err = nullptr);
// Starts a program (argv[0] looked up along PATH when it has no folder) and waits until it has
// ended, processing the program's window messages meanwhile (message_pump.h). Returns false
// with a Windows error number when it cannot be started; its exit status is not looked at.
PLATFORM_API bool run_program_and_wait(const std::vector<std::string>& argv, uint32_t* err = nullptr);

}  // namespace platform
