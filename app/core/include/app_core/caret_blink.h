#pragma once
// The caret's blinking: one program-wide phase (on or off) that a timer inverts, telling every
// program editor. The timer runs on the message loop; each tick stops it, inverts the phase,
// tells the editors and starts it again for the length of the new phase ("Blink\On Period" or
// "Blink\Off Period" of the preferences, in milliseconds).
#include <cstdint>

namespace app_core {

// A program editor as the blink timer sees it.
class TCaret_Phase_Receiver {
 public:
  virtual ~TCaret_Phase_Receiver();
  virtual void Set_Caret_Phase(bool on) = 0;
};

// The program editors join when they are made and leave when they are destroyed.
void Add_Caret_Phase_Receiver(TCaret_Phase_Receiver* receiver);
void Remove_Caret_Phase_Receiver(TCaret_Phase_Receiver* receiver);

bool Caret_Phase();
// One tick of the timer (what the timer runs when it fires).
void Caret_Blink_Tick();
// Starts the timer with the on period when none runs.
void Start_Caret_Blink();
void Stop_Caret_Blink();
bool Caret_Blink_Running();
// The period the running timer was started with (milliseconds; periods below 10 ms count as
// 10 ms, as the system's timers take them); 0 when none runs.
int32_t Caret_Blink_Interval();

}  // namespace app_core
