#pragma once
// Debug checks that stop with a message box and let the developer go on or abort with an engine
// exception, and the writers of the engine's two log files.
#include <cstdint>
#include <string>

// A failed check shows a box with OK and Cancel; Cancel raises Xlarkmoor with user_message.
void debug_assert(bool expression, const char* expr_as_string, const char* file_name, int line,
                  const char* user_message);
void debug_error(const char* file_name, int line, const char* user_message);
void debug_error_if(bool expression, const char* expr_as_string, const char* file_name, int line,
                    const char* user_message);
void debug_pause(const char* file_name, int line, const char* user_message);
void debug_todo(const char* file_name, int line, const char* user_message);
// Writes the place and the text to standard error; shows no box.
void debug_print(const char* file_name, int line, const char* user_message);

// The box text of a debug check, as shown (at most 1023 characters).
std::string debug_box_text(const char* file_name, int line, const char* expr_as_string,
                           const char* user_message);

// The current local time as the C library's ctime writes it: 24 characters and a line feed.
std::string ctime_text();

// Appends one record to c:\except.log: the time text, ": ", the text and a NUL byte. The date
// argument (the engine's build date) is not written. Failures are ignored.
void update_exception_file(const char* date, const char* text);
// Appends one record to c:\vldrinit.log: the date, " ", the time text, ": ", the text,
// " in File: ", the file, " at line ", the line, a line feed and a NUL byte. Failures are ignored.
void update_log_file(const char* date, const char* text, const char* file, int line);

// The engine's build date, passed to the log writers.
extern const char* const ENGINE_BUILD_DATE;
