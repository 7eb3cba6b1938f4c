#pragma once
// What the parts of display_probe share: the failure line and the search of the program's
// catalogue of installed works.
#include <cstdint>
#include <string>

// Prints "display_probe: MESSAGE" on the error stream; the probe's failure status, 2.
int fail(const std::string& message);

// The catalogue index of the work whose short, work or full name is NAME; -1 when none is.
int32_t find_work(const std::string& name);
