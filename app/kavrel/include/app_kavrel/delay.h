#pragma once
// Waiting a number of whole seconds, as the start does before it tries the single-instance lock
// again. The wait follows the seconds field of the time of day: a step of at most 59 seconds
// ends when the field reads the start's field plus the step (modulo 60). It sleeps between
// readings instead of spinning, and handles no window messages meanwhile.
#include <cstdint>

namespace kavrel {

// The clock the wait reads and sleeps by; tests hand in their own.
class TDelay_Clock {
 public:
  virtual ~TDelay_Clock() = default;
  // The seconds field (0 .. 59) of the time of day.
  virtual int32_t Seconds_Field() = 0;
  // Sleeps about that many milliseconds.
  virtual void Sleep(int32_t milliseconds) = 0;
};

// The system's clock.
TDelay_Clock& System_Delay_Clock();

// Waits seconds whole seconds (nothing for 0 or less).
void Delay(int32_t seconds, TDelay_Clock& clock = System_Delay_Clock());

}  // namespace kavrel
