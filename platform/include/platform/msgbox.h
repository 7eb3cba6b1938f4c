#pragma once
// The message box that libraries call for debug checks and error boxes. Without a window
// system the text goes to standard error and a configured answer comes back at once; a
// program with windows installs a handler that shows a real box.
#include <cstdint>
#include "platform/export.h"

namespace platform {

// Button sets and flags, with the Windows values.
enum : uint32_t {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
};
// Answers, with the Windows values.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

using MessageBoxHandler = int (*)(const char* text, const char* caption, uint32_t flags);

// Shows the box through the installed handler or headless. Headless, the answer is the one set
// by set_headless_answer, else by the environment variable VELDARO_MSGBOX_ANSWER ("ok",
// "cancel", "abort", "retry", "ignore", "yes", "no" or "default"), else the box's default button;
// an answer that the box does not offer falls back to the default button.
PLATFORM_API int message_box(const char* text, const char* caption, uint32_t flags);
// Installs a handler (nullptr restores the headless one); returns the previous handler.
PLATFORM_API MessageBoxHandler set_message_box_handler(MessageBoxHandler handler);
// 0 clears the setting.
PLATFORM_API void set_headless_answer(int answer);
// The answer the headless box gives for these flags.
PLATFORM_API int headless_answer(uint32_t flags);

}  // namespace platform
