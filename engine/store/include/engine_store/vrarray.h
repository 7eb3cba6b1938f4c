#pragma once
// The verse-range array of a reference work: the distinct verse ranges its keys refer to, kept as
// general-data item 30 of the work.
#include "engine_refs/verse_range.h"
#include "platform/export.h"

class Tabstract_reference_work_base;

// A new, empty array for the work (not loaded, not changed), owned by the caller; the work must
// outlive it. Null when the engine raised an error.
VELDARO_EXPORT Tverse_range_array_base* _create_vrarray(Tabstract_reference_work_base* work);
