/*
 * Flips one shared caret phase on a timer and passes it to the registered receivers.
 * Start_Caret_Blink arms a single-shot timer; each tick turns the phase, tells the receivers and
 * arms the timer again with the period of the new phase, so on and off can last differently.
 * Receivers are held as plain pointers, so one must be removed before it is destroyed.
 */
#include "app_core/caret_blink.h"

#include <QTimer>
#include <algorithm>
#include <vector>

#include "app_core/preferences.h"

namespace app_core {

TCaret_Phase_Receiver::~TCaret_Phase_Receiver() = default;

namespace {

// In milliseconds; a period of 0 would make the timer fire without pause.
constexpr int32_t SHORTEST_PERIOD = 10;

struct TBlink_State {
  std::vector<TCaret_Phase_Receiver*> receivers;
  bool phase = false;
  QTimer* timer = nullptr;
  int32_t interval = 0;
};

TBlink_State& state() {
  static TBlink_State blink;
  return blink;
}

void start_timer(int32_t period) {
  TBlink_State& blink = state();
  if (!blink.timer) {
    blink.timer = new QTimer;
    blink.timer->setSingleShot(true);
    QObject::connect(blink.timer, &QTimer::timeout, [] { Caret_Blink_Tick(); });
  }
  blink.interval = std::max(period, SHORTEST_PERIOD);
  blink.timer->start(blink.interval);
}

}  // namespace

void Add_Caret_Phase_Receiver(TCaret_Phase_Receiver* receiver) {
  if (receiver) state().receivers.push_back(receiver);
}

// Drops every copy, since adding does not check for duplicates.
void Remove_Caret_Phase_Receiver(TCaret_Phase_Receiver* receiver) {
  auto& receivers = state().receivers;
  receivers.erase(std::remove(receivers.begin(), receivers.end(), receiver), receivers.end());
}

bool Caret_Phase() { return state().phase; }

void Caret_Blink_Tick() {
  TBlink_State& blink = state();
  Stop_Caret_Blink();
  blink.phase = !blink.phase;
  // A receiver may leave while another is told: each is told while it is still there.
  const std::vector<TCaret_Phase_Receiver*> receivers = blink.receivers;
  for (TCaret_Phase_Receiver* receiver : receivers)
    if (std::find(blink.receivers.begin(), blink.receivers.end(), receiver) != blink.receivers.end())
      receiver->Set_Caret_Phase(blink.phase);
  const TPreferences& preferences = Preferences();
  start_timer(blink.phase ? preferences.Blink_On_Period : preferences.Blink_Off_Period);
}

// Does nothing while the timer runs, so repeated calls cannot prolong the current phase.
void Start_Caret_Blink() {
  if (!Caret_Blink_Running()) start_timer(Preferences().Blink_On_Period);
}

// The phase is left as it is, and the next tick flips it from there.
void Stop_Caret_Blink() {
  TBlink_State& blink = state();
  if (blink.timer) blink.timer->stop();
  blink.interval = 0;
}

bool Caret_Blink_Running() {
  const TBlink_State& blink = state();
  return blink.timer && blink.timer->isActive();
}

int32_t Caret_Blink_Interval() { return Caret_Blink_Running() ? state().interval : 0; }

}  // namespace app_core
