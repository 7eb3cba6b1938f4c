#pragma once
// The compiler program's binding to the engine library (kavrel.dll, libkavrel.so here), loaded
// when a command first needs it and unloaded when the main form goes.
//
// The start, in this order: the Reference Work Path of the configuration store must not be empty
// (message 1541); cache.dat of its first folder is deleted, unless the flag
// "\Software\Larkmoor\Kavrel\Clean" is set, which is deleted instead; the library is loaded
// from the program's folder or its ../lib (message 1 with the loader's text); its export
// `creator` must give the engine object (message 2); the engine starts standalone with the
// binding's logger (message 1 around 1550, 1551 or 1552 when it refuses); then the first word of
// the argument text, when it names an existing file, is installed as a reference work (an empty
// file: message 1553). A start is tried once: after a failure every request raises the same
// error again and nothing calls into the library.
#include <stdexcept>

#include "engine_api/creator.h"

namespace compiler {

// An engine that cannot be had.
class EApi : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The engine object; starts the engine on the first call. EApi when it cannot be had.
Tcreator& Get_Engine();
// Unloads the library; a later Get_Engine starts anew.
void Unload_Engine();

}  // namespace compiler
