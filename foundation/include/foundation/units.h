#pragma once
// Start and end of the foundation's units.
//
// The units start once, in this order, when the foundation library is loaded (before any
// library or program that links it starts), and end in the reverse order when it unloads:
//   1. the base tracer becomes the head of the tracer chain;
//   2. counted objects, error interface base, lists, debug interfaces, number words and text
//      helpers (nothing to start);
//   3. the application name and version holders (empty);
//   4. the error master (registers the DOS and Windows interfaces; traces with its own writer);
//   5. path helpers, wildcard matcher, the file layer (processor, disk device, recognizer,
//      factory) and the option parser;
//   6. the operating-system interface;
//   7. the date texts, then the start-up unit "Standard" (tracer, object ids, run-time
//      error interface);
//   8. the data-kind tables.
// Foundation_Stop runs the ends in the reverse order; Foundation_Start after a stop starts
// them again. Both are for the library's own load and unload, and for tests.
#include "foundation/export.h"

namespace foundation {

FOUNDATION_API void Foundation_Start();
FOUNDATION_API void Foundation_Stop();
FOUNDATION_API bool Foundation_Started();

}  // namespace foundation
