#pragma once
// The program's window messages, processed on request. Libraries without windows ask for it
// while they wait or work for long; a program with windows installs a handler that runs its
// toolkit's pending events. Without a handler there are no window messages and the request does
// nothing.
#include "platform/export.h"

namespace platform {

using MessagePumpHandler = void (*)();

// Processes the window messages that are waiting, through the installed handler.
PLATFORM_API void process_messages();
// Installs a handler (nullptr: none); returns the previous one.
PLATFORM_API MessagePumpHandler set_message_pump_handler(MessagePumpHandler handler);

}  // namespace platform
