#pragma once
// The boundary of the creator's operations: every operation runs inside `guarded`, so that no
// C++ exception leaves the engine library. An engine exception has recorded itself in the engine
// error state when it was made; any other exception is recorded there as a general error. The
// operation then answers the failure value it names.
#include <exception>
#include <new>
#include <string>

#include "engine_api/exceptions.h"
#include "kvutil/uec.h"

namespace creator_detail {

// The pair an operation that returns a pair answers for an exception.
constexpr TUEC EXCEPTION_PAIR{0xFFFFFFFFu, 0xFFFFFFFFu};

inline void record_foreign(const char* what) {
  // A plain entry sets the type to general when none is recorded yet.
  const Tdll_exception entry(what);
  (void)entry;
}

template <typename R, typename F>
R guarded(R failed, F f) noexcept {
  try {
    return f();
  } catch (const Xlarkmoor&) {
    return failed;
  } catch (const std::bad_alloc&) {
    record_foreign("Out of memory.");
    return failed;
  } catch (const std::exception& e) {
    record_foreign(e.what());
    return failed;
  } catch (...) {
    record_foreign("Unknown exception.");
    return failed;
  }
}

template <typename F>
void guarded_void(F f) noexcept {
  guarded(0, [&] {
    f();
    return 0;
  });
}

// Raises the engine error of a part of the engine that this build does not hold.
[[noreturn]] inline void not_available(const char* what) {
  throw Xinvalid_operation(std::string(what) + " is not available in this engine.");
}

}  // namespace creator_detail
