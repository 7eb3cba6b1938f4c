/*
 * Answers whether enough free system resources remain to go on, telling the user when they run
 * short, and whether someone holds the reading plan's lock. The resource figure comes from a
 * replaceable function, which each check calls afresh.
 */
#include "app_core/system_checks.h"

#include "app_core/message_boxes.h"
#include "foundation/free_resources.h"
#include "foundation/message_table.h"
#include "platform/errors.h"
#include "platform/message_pump.h"
#include "platform/single_instance.h"

namespace app_core {

namespace {

std::optional<int32_t> system_figure() {
  if (!foundation::Resource_Percentages_Available()) return std::nullopt;
  return foundation::Free_System_Resources();
}

TFree_Resources_Source& source() {
  static TFree_Resources_Source figure = system_figure;
  return figure;
}

}  // namespace

void Set_Free_Resources_Source(TFree_Resources_Source figure) {
  // An empty function brings the system's own figure back.
  source() = figure ? std::move(figure) : TFree_Resources_Source(system_figure);
}

// A figure of 25 or more passes silently, 18 to 24 warns but passes, and 17 or less fails. An
// unknown figure passes.
bool Check_System_Resources() {
  const std::optional<int32_t> free = source()();
  if (!free) return true;
  if (*free >= 25) return true;
  if (*free >= 18) {
    Message_Box(foundation::Msg_Windows_System_Resources_Are_Low_486(), 5800);
    return true;
  }
  Message_Box(foundation::Msg_Windows_System_Resources_Are_Too_1263(), 5801);
  return false;
}

bool Is_Reading_Plan_Running() {
  platform::SingleInstanceLock lock;
  uint32_t error = 0;
  if (lock.acquire(READING_PLAN_LOCK_NAME, 0, &error)) return false;
  // Only a lock that someone holds counts; a lock file that cannot be made says nothing runs.
  if (error != platform::ERR_SHARING_VIOLATION) return false;
  platform::process_messages();
  // The second try decides, so a holder that has let go by now does not count as running.
  return !lock.acquire(READING_PLAN_LOCK_NAME, 500);
}

}  // namespace app_core
