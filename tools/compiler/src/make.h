#pragma once
// The make by file age: each step of the way from a source to a dynamic, static or indexed work
// runs only when its target is older than its input.
#include <string>

#include "commands.h"

namespace compiler {

// Whether the target of the file (its name without extension, with the target kind's extension)
// is older than its input (with the input kind's extension). Names are matched without regard to
// case. A missing file counts as older than any file: a missing target is made from an existing
// input, a missing input starts nothing, and equal times start nothing.
bool Needs_Rebuild(const std::string& file, TFile_Kind input, TFile_Kind target);

}  // namespace compiler
