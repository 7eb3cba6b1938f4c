#include "app_kavrel/delay.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace kavrel {

namespace {

class Tsystem_clock final : public TDelay_Clock {
 public:
  int32_t Seconds_Field() override {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // A leap second reads as 60: it belongs to the minute's last second.
    return parts.tm_sec > 59 ? 59 : parts.tm_sec;
  }
  void Sleep(int32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

// Short enough that a step ends within a twentieth of a second of its second.
constexpr int32_t kPoll_Ms = 50;

}  // namespace

TDelay_Clock& System_Delay_Clock() {
  static Tsystem_clock clock;
  return clock;
}

void Delay(int32_t seconds, TDelay_Clock& clock) {
  while (seconds > 0) {
    const int32_t step = seconds > 59 ? 59 : seconds;
    const int32_t until = (clock.Seconds_Field() + step) % 60;
    while (clock.Seconds_Field() != until) clock.Sleep(kPoll_Ms);
    seconds -= step;
  }
}

}  // namespace kavrel
