/*
 * Records engine errors in one static state, a type code and a growing message, which outlives the
 * exception objects. Constructing an exception is enough to record it: the base class adds the
 * text, Xlarkmoor also writes it to the exception log, and the derived classes then set their own
 * type. Callers read the state through the static accessors or the API wrappers. Messages
 * accumulate until clear empties them.
 */
#include "engine_api/exceptions.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine_api/debug.h"

namespace {

// The engine error state: one copy per loaded engine library. Loading the library clears it.
struct ErrorState {
  int32_t type = ENGINE_ERROR_NONE;
  char message[Tdll_exception::MESSAGE_SIZE] = {};
};

// A local static is built on first use, so an exception raised during another source's static
// initialization still finds the state ready.
ErrorState& state() {
  static ErrorState s;
  return s;
}

const char* safe(const char* text) { return text ? text : ""; }

}  // namespace

Tdll_exception::Tdll_exception(const char* text) {
  // The general type is set only when none is recorded, so a plain exception that follows a fatal
  // one leaves the fatal type in place.
  if (state().type == ENGINE_ERROR_NONE) state().type = ENGINE_ERROR_GENERAL;
  add(text);
}

Tdll_exception::Tdll_exception(const char* estr, const char* filename, int line) {
  estr = safe(estr);
  filename = safe(filename);
  // The 20 spare bytes cover "[", "]:", up to 11 characters for the line number and the
  // terminator, 15 in all.
  std::vector<char> scratch(std::strlen(estr) + std::strlen(filename) + 20);
  std::snprintf(scratch.data(), scratch.size(), "%s[%i]:%s", filename, line, estr);
  add(scratch.data());
}

void Tdll_exception::clear() {
  state().type = ENGINE_ERROR_NONE;
  std::memset(state().message, 0, sizeof state().message);
}

// Each text is preceded by a line feed, the first one too: adding "A" and then "B" stores
// "\nA\nB". A text that does not fit is dropped whole, and the earlier ones stay.
void Tdll_exception::add(const char* text) {
  text = safe(text);
  char* message = state().message;
  const size_t used = strnlen(message, MESSAGE_SIZE - 1);
  const size_t length = std::strlen(text);
  // The line feed, the text and the terminator must all fit.
  if (used + 1 + length + 1 > MESSAGE_SIZE) return;
  message[used] = '\n';
  std::memcpy(message + used + 1, text, length);
  message[used + 1 + length] = '\0';
}

void Tdll_exception::set_exception_type(int32_t et) { state().type = et; }

int32_t Tdll_exception::error_type() { return state().type; }

// Points into the live buffer, so a later add or clear changes what the caller sees.
const char* Tdll_exception::error_message() { return state().message; }

Xlarkmoor::Xlarkmoor(const char* text) : Tdll_exception(text) {
  update_exception_file(ENGINE_BUILD_DATE, safe(text));
}

Xlarkmoor::Xlarkmoor(const char* text, const char* filename, int line)
    : Tdll_exception(text, filename, line) {
  update_exception_file(ENGINE_BUILD_DATE, safe(text));
}

// The joined string is a temporary that ends with the base constructor call, which is long enough
// because add copies its bytes.
Xlarkmoor::Xlarkmoor(const char* name, const std::string& message, const char* location)
    : Tdll_exception((std::string(safe(name)) + ": " + message + "\n" + safe(location)).c_str()) {
  update_exception_file(ENGINE_BUILD_DATE, (std::string(safe(name)) + message).c_str());
}

// The type is set in the body, after the base constructors have run, and so replaces the general
// type they may have set.
Xfatal::Xfatal(const char* text) : Xlarkmoor(text) { set_exception_type(ENGINE_ERROR_FATAL); }

Xinvalid_data::Xinvalid_data(const char* text) : Xlarkmoor(text) {
  set_exception_type(ENGINE_ERROR_INVALID_DATA);
}

Xinvalid_operation::Xinvalid_operation(const char* text) : Xlarkmoor(text) {
  set_exception_type(ENGINE_ERROR_INVALID_OPERATION);
}

Xio::Xio(const char* text) : Xlarkmoor(text) { set_exception_type(ENGINE_ERROR_IO); }

Xout_of_bounds::Xout_of_bounds(const char* text) : Xlarkmoor(text) {
  set_exception_type(ENGINE_ERROR_OUT_OF_BOUNDS);
}

int32_t Tdll_exception_api::exception_type() { return Tdll_exception::error_type(); }

const char* Tdll_exception_api::error_message() { return Tdll_exception::error_message(); }

void Tdll_exception_api::clear() { Tdll_exception::clear(); }

void Tdll_exception_api::cause_exception() { Tdll_exception::cause_exception(); }
