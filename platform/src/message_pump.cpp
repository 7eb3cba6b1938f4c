/*
 * Runs a replaceable handler each time process_messages is called; without a handler the call does
 * nothing.
 */
#include "platform/message_pump.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<MessagePumpHandler> g_handler{nullptr};
}  // namespace

void process_messages() {
  // Loading once keeps the tested pointer and the called one the same.
  if (MessagePumpHandler handler = g_handler.load()) handler();
}

MessagePumpHandler set_message_pump_handler(MessagePumpHandler handler) { return g_handler.exchange(handler); }

}  // namespace platform
