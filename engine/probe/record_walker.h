#pragma once
// Walks the code array of one record into a render stream, item by item, until the engine's
// renderer takes over: paragraphs, words with their case modes, punctuation, text types (the
// language types "GREEK" and "HEBREW" in the fonts of their layouts), and references and Strong's
// numbers as their text. Every other item is passed over.
#include <cstdint>

#include "engine_kvcomp/decoder.h"
#include "engine_kvcomp/text_work.h"
#include "engine_render/renderst.h"

void walk_record(Tdecoder& decoder, Tnumeric_array_base& codes, Ttext_work& work,
                 Trender_stream& stream);
