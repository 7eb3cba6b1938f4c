#pragma once
// Broadcasts to the program's windows that the core asks for. The windows belong to the layers
// above the core: the main window's layer registers the broadcaster at start
// (Set_Program_Broadcaster). A broadcast with none registered raises, so that no notice is
// silently lost.
#include <cstdint>
#include <stdexcept>

namespace app_core {

class ENo_Broadcaster : public std::logic_error {
 public:
  ENo_Broadcaster() : std::logic_error("No program broadcaster has been set") {}
};

class TProgram_Broadcaster {
 public:
  virtual ~TProgram_Broadcaster() = default;
  // VLDR_Message_Reload_RSK: keys first to last of a work's data kind were compiled anew.
  virtual void Broadcast_Reload_RSK(uint32_t engine_work, uint8_t kind, uint32_t first, uint32_t last) = 0;
};

// The broadcaster (nullptr takes it back); it stays the caller's.
void Set_Program_Broadcaster(TProgram_Broadcaster* broadcaster);
// Raises ENo_Broadcaster without one.
void Broadcast_Reload_RSK(uint32_t engine_work, uint8_t kind, uint32_t first, uint32_t last);

}  // namespace app_core
