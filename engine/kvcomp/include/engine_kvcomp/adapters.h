#pragma once
// The compiler adapters: inside the engine no part calls a factory of the compiler library
// directly. Each adapter binds the entry points (always to the factories linked into the engine;
// a separately loaded compiler library is never used) and calls through the bound pointer, with
// the arguments and result of its entry point.
#include <cstdint>

#include "engine_kvcomp/comnconv.h"
#include "engine_kvcomp/compressor.h"
#include "engine_kvcomp/decoder.h"
#include "engine_kvcomp/encoder.h"
#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/offset_converter.h"
#include "engine_kvcomp/source_compiler.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_kvcomp/textbldr.h"
#include "engine_kvcomp/valid_location.h"

class Tbad_key_writer;

// Binds the entry points; it cannot fail and is repeated before every adapter call.
void load_kvcomp_dll();

Tkey_compiler_base* keycompsection(Treference_work_api_base* rw, const Tsection_api_base* section,
                                   uint32_t key, const char* text,
                                   Tuint_converter_base* converter,
                                   Ttopic_database_base* topic_database, Tvalid_location_base* map,
                                   Tvalid_location_base* photo, Tvalid_location_base* timeline,
                                   Ishared* shared_words, uint32_t size, TLogger* logger);
Tcommon_converter_base* comconv(Tnumeric_array_base* values);
Toffset_converter_base* offsetconv(uint32_t reference_work, Tsection_id section, uint32_t key,
                                   Ttext_work* work, Tuint_converter_base* converter);
void keycompinit();
Tkey_compiler_base* keycompuintconv(Treference_work_api_base* rw, Tuint_converter_base* converter,
                                    Ttopic_database_base* topic_database,
                                    Tvalid_location_base* map, Tvalid_location_base* photo,
                                    Tvalid_location_base* timeline, Ishared* shared_words,
                                    TLogger* logger);
void textcompinit();
Ttext_compiler_base* textcomp(Treference_work_api_base* rw, Tuint_converter_base* converter,
                              Ttopic_database_base* topic_database, Tvalid_location_base* map,
                              Tvalid_location_base* photo, Tvalid_location_base* timeline,
                              Ishared* shared_words, TLogger* logger);
// The whole compile of a source file runs in the call (source_compiler.h).
Tsource_compiler_base* srccomp(const char* file_name, Tstatus_display* status,
                               Treference_work* rw, Tuint_converter_base* converter,
                               Ttopic_database_base* topic_database, Tvalid_location_base* map,
                               Tvalid_location_base* photo, Tvalid_location_base* timeline,
                               Ishared* shared_words, Treference_work_manager* manager,
                               const char* source_path, TLogger* logger);
Trw_type_counter_base* rwtypec();
// A compressor at the default level.
Tcompressor_base* compress();
Tdecoder_base* decode(Ttext_work* work, Ishared* shared_words, Tuint_converter_base* converter);
Tencoder_base* encode(Ttext_work* work, Tuint_converter_base* converter, Ishared* shared_words);
Tvalid_location_base* validloc();
Ttext_builder_base* textbldr();

// The key compiler as the manager's install reaches it: a key that the conversion of an older
// work could not copy gets its text compiled into it.
Tbad_key_writer& bad_key_writer_link();
