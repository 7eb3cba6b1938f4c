#pragma once
// Whether the folder that $LARKMOOR_ROOT names may be the root that the programs write below.
#include <string>

#include "platform/export.h"

namespace platform {

// Why a folder may not be the root: "" when it may. The file system's root, or a folder that
// exists and belongs to another user than `user`, is refused: every program writes its logs,
// registry and stores below the root.
PLATFORM_API std::string root_refusal(const std::string& root, unsigned user);
// larkmoor_root() checked for the running user: when it is refused, the reason is written to
// standard error and the answer is true (the program then ends with a non-zero status).
PLATFORM_API bool refuse_unsafe_root();

}  // namespace platform
