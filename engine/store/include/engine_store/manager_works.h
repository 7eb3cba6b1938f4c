#pragma once
// The installed works as the reference values see them, answered by the reference-work manager
// and the works it holds. The engine's global objects register it while the manager exists.
// Outline titles and topic names are not answered yet: the outline and topic interfaces over a
// work are not part of the store.
#include "engine_refs/installed_works.h"

Tinstalled_works& manager_works();
