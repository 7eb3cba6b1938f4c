/*
 * Answers message boxes, either through an installed handler or without any user interface. With
 * no handler, the text goes to stderr and the answer comes from a stored value, then an
 * environment variable, then the box's default button. The handler and the stored answer are
 * atomics, so they can be replaced while other threads ask.
 */
#include "platform/msgbox.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp1252.h"
#include "platform/paths.h"

namespace platform {

namespace {

std::atomic<MessageBoxHandler> g_handler{nullptr};
// 0 means no answer is set, and the environment is asked instead.
std::atomic<int> g_answer{0};

// The answers a box offers, in button order.
int buttons_of(uint32_t flags, int out[3]) {
  switch (flags & 0xF) {
    case MB_OKCANCEL: out[0] = IDOK; out[1] = IDCANCEL; return 2;
    case MB_ABORTRETRYIGNORE: out[0] = IDABORT; out[1] = IDRETRY; out[2] = IDIGNORE; return 3;
    case MB_YESNOCANCEL: out[0] = IDYES; out[1] = IDNO; out[2] = IDCANCEL; return 3;
    case MB_YESNO: out[0] = IDYES; out[1] = IDNO; return 2;
    case MB_RETRYCANCEL: out[0] = IDRETRY; out[1] = IDCANCEL; return 2;
    default: out[0] = IDOK; return 1;
  }
}

int answer_from_text(const std::string& t) {
  static const struct { const char* name; int id; } kNames[] = {
      {"ok", IDOK},         {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},
      {"ignore", IDIGNORE}, {"yes", IDYES},       {"no", IDNO}};
  for (const auto& n : kNames)
    if (ascii_iequals(t, n.name)) return n.id;
  return 0;
}

}  // namespace

int headless_answer(uint32_t flags) {
  int offered[3] = {IDOK, 0, 0};
  int count = buttons_of(flags, offered);
  int def_index = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  // A default button beyond the offered ones falls back to the first: an OK-only box with
  // MB_DEFBUTTON3 gives index 2, count 1, so IDOK.
  if (def_index >= count) def_index = 0;
  int wanted = g_answer.load();
  if (wanted == 0) {
    const char* env = std::getenv("VELDARO_MSGBOX_ANSWER");
    if (env) wanted = answer_from_text(env);
  }
  // A wanted answer counts only if this box offers it; IDCANCEL for an MB_YESNO box yields the
  // default button instead.
  for (int i = 0; i < count; ++i)
    if (offered[i] == wanted) return wanted;
  return offered[def_index];
}

int message_box(const char* text, const char* caption, uint32_t flags) {
  if (MessageBoxHandler h = g_handler.load()) return h(text ? text : "", caption ? caption : "", flags);
  int answer = headless_answer(flags);
  // The texts are stored text in the code page; the terminal takes UTF-8.
  std::fprintf(stderr, "[%s] %s\n", cp1252_to_utf8(caption ? caption : "").c_str(),
               cp1252_to_utf8(text ? text : "").c_str());
  std::fflush(stderr);
  return answer;
}

MessageBoxHandler set_message_box_handler(MessageBoxHandler handler) { return g_handler.exchange(handler); }

void set_headless_answer(int answer) { g_answer.store(answer); }

}  // namespace platform
