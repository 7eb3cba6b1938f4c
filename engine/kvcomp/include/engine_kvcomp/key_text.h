#pragma once
// Text compiled into one key of a work: the lines of the text, each through the text compiler,
// make the key's new record, as the key compiler compiles the lines of a key of a text section.
// Every line is opened by a paragraph-type code (the text compiler's default paragraph type)
// unless it begins with one; in Bible text the first line is opened by control 0 instead, which
// starts a verse. Common values are replaced, the codes written as one record of variable-length
// codes, replacing the key's record; an empty text writes nothing.
//
// The reference-work manager writes "Possible corruption of this key in past." this way into each
// key that the conversion of an older work could not copy (its bad-key writer).
#include <cstdint>

#include "kvutil/uec.h"

class Treference_work;

// The result of the first line that did not compile (the record is not written then), else
// success (facility 24, code 0).
TUEC compile_key_text(const Treference_work& work, uint32_t section, uint32_t key,
                      const char* text);
// The bad-key writer: compile_key_text without its result.
void write_bad_key(const Treference_work& work, uint32_t section, uint32_t key, const char* text);
