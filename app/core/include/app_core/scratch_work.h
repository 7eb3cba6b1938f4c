#pragma once
// The scratch work: a hidden dynamic work, full name "Larkmoor Temporary" (file "LMTemp", short
// name "LM Temp", author "Larkmoor"), into which the program compiles small texts to test them
// before they go into a work the user keeps. Found in the catalogue or made once per
// installation, excluded from every list of works.
#include <cstdint>

namespace app_core {

// The scratch work's catalogue index: the cached one when known, else the work of that full name,
// else a new dynamic work made by the engine's reference-work manager, installed and entered in
// the catalogue at the engine's index. -1 when it can neither be found nor made (the answer is
// kept for the run, -1 as well). Its catalogue entry is marked excluded.
int32_t Scratch_Reference_Work();
// Forgets the cached index (a catalogue load or a test that starts again).
void Forget_Scratch_Reference_Work();

}  // namespace app_core
