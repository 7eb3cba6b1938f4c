#pragma once
// The paragraph-type and text-type managers as the store reaches them: a type that a work names
// and the settings work lacks is defined in the settings work as the work defines it; the
// managers write their changes and forget what they keep when a work closes, and forget every
// resolved type when a work's publisher view is switched.
#include "engine_store/engine_links.h"

Ttype_managers& type_managers_link();
