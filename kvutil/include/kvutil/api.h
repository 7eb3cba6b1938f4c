#pragma once
// Visibility of the library's interfaces. Every object leaves kvutil as a pointer to an abstract
// interface whose virtual operations keep a fixed order; these classes carry default visibility so
// that their type information is the same in every library that uses them.
#include "platform/export.h"

#define KVUTIL_INTERFACE __attribute__((visibility("default")))
