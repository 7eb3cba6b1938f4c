/*
 * Reports failed checks in a message box and appends time-stamped records to log files. The
 * assert, error, pause and to-do calls each apply their own condition, then go through one
 * function that builds the text, shows the box and throws on Cancel. debug_print writes to stderr
 * instead and shows no box. The two log writers format their record and share one append routine,
 * which makes a missing log folder first.
 */
#include "engine_api/debug.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "engine_api/exceptions.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

// The compiler fixes this date when it compiles this source, so a partial build that skips it
// keeps the earlier date.
const char* const ENGINE_BUILD_DATE = __DATE__;

namespace {

// A null pointer given to %s or to a std::string is undefined behaviour, so optional texts pass
// through here first.
const char* safe(const char* text) { return text ? text : ""; }

// Shows the box of a failed check; Cancel aborts with an engine exception.
void debug_error_msg(const char* file_name, int line, const char* expr_as_string,
                     const char* user_message, const char* box_title) {
  const std::string text = debug_box_text(file_name, line, expr_as_string, user_message);
  const int answer = platform::message_box(text.c_str(), box_title, platform::MB_OKCANCEL);
  // The exception's constructor also calls update_exception_file, so a Cancel leaves a record in
  // the exception log.
  if (answer == platform::IDCANCEL) throw Xlarkmoor(safe(user_message));
}

// Appends the bytes and one NUL to a log file, creating the file (and its folder) when missing.
// The record goes out in one append: processes that log at once never overwrite each other.
void append_record(const char* windows_path, const std::string& record) {
  // The folder search below looks for '/', so it has to work on the resolved path, not on the
  // backslash form passed in.
  const std::string path = platform::resolve_path(windows_path);
  const size_t slash = path.find_last_of('/');
  // The log's folder is made inside the installation folder, never the installation folder
  // itself: a missing one is a fault the engine reports, not one it hides.
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = path.substr(0, slash);
    if (!platform::directory_exists(folder) && platform::directory_exists(platform::larkmoor_root()))
      platform::create_directories(folder);
  }
  std::string bytes = record;
  bytes.push_back('\0');
  platform::write_log_file(path, bytes, platform::LOG_APPEND_OR_CREATE);
}

}  // namespace

// A null expression drops the Expression paragraph, while an empty one keeps it and prints "()".
// Text beyond 1023 characters is cut off, and snprintf still terminates the buffer.
std::string debug_box_text(const char* file_name, int line, const char* expr_as_string,
                           const char* user_message) {
  char buffer[1024];
  if (expr_as_string)
    std::snprintf(buffer, sizeof buffer, "File: %s, Line: %d\n\nExpression: (%s)\n\n%s\n",
                  safe(file_name), line, expr_as_string, safe(user_message));
  else
    std::snprintf(buffer, sizeof buffer, "File: %s, Line: %d\n\n%s\n", safe(file_name), line,
                  safe(user_message));
  return buffer;
}

// safe turns a missing expression into an empty one, so this box keeps its Expression paragraph.
void debug_assert(bool expression, const char* expr_as_string, const char* file_name, int line,
                  const char* user_message) {
  if (!expression)
    debug_error_msg(file_name, line, safe(expr_as_string), user_message, "ASSERT");
}

void debug_error(const char* file_name, int line, const char* user_message) {
  debug_error_msg(file_name, line, nullptr, user_message, "ERROR");
}

// The reverse of debug_assert: the box appears when the expression is true.
void debug_error_if(bool expression, const char* expr_as_string, const char* file_name, int line,
                    const char* user_message) {
  if (expression)
    debug_error_msg(file_name, line, safe(expr_as_string), user_message, "ERROR_IF");
}

// Goes through the same box as the errors, so Cancel here throws as well.
void debug_pause(const char* file_name, int line, const char* user_message) {
  if (!user_message || !*user_message) user_message = "Press Enter to continue.";
  debug_error_msg(file_name, line, nullptr, user_message, "PAUSE");
}

// Texts of seven characters or fewer, null included, are passed over in silence: "Fix it." shows
// nothing, "Fix this" shows the box.
void debug_todo(const char* file_name, int line, const char* user_message) {
  if (std::strlen(safe(user_message)) > 7)
    debug_error_msg(file_name, line, nullptr, user_message, "TODO");
}

void debug_print(const char* file_name, int line, const char* user_message) {
  std::fprintf(stderr, "File: %s, Line: %d\n\n%s\n\n", safe(file_name), line,
               safe(user_message));
}

std::string ctime_text() {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // localtime_r fills the caller's own struct, where localtime would share one static result
  // between threads.
  localtime_r(&now, &t);
  char buffer[64];
  // The width of 3 for the day also supplies the space after the month: day 5 gives "Jan  5" and
  // day 12 gives "Jan 12". The text ends in a line feed, as that of ctime does.
  std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[t.tm_wday % 7],
                months[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                1900 + t.tm_year);
  return buffer;
}

// ctime_text ends in a line feed, so the ": " and the text start on the line below the time.
void update_exception_file(const char* /*date*/, const char* text) {
  append_record("c:\\except.log", ctime_text() + ": " + safe(text));
}

void update_log_file(const char* date, const char* text, const char* file, int line) {
  append_record("c:\\vldrinit.log", std::string(safe(date)) + " " + ctime_text() + ": " +
                                        safe(text) + " in File: " + safe(file) + " at line " +
                                        std::to_string(line) + "\n");
}
