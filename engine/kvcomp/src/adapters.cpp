// The compiler adapters and their entry-point pointers.
#include "engine_kvcomp/adapters.h"

namespace {

// The handle of a separately loaded compiler library; never set.
void* kvcomp_handle = nullptr;

Tcommon_converter_base* (*lpcomconv)(Tnumeric_array_base*) = nullptr;
Toffset_converter_base* (*lpoffsetconv)(uint32_t, Tsection_id, uint32_t, Ttext_work*,
                                        Tuint_converter_base*) = nullptr;
void (*lptextcompinit)() = nullptr;
Ttext_compiler_base* (*lptextcomp)(Treference_work_api_base*, Tuint_converter_base*,
                                   Ttopic_database_base*, Tvalid_location_base*,
                                   Tvalid_location_base*, Tvalid_location_base*, Ishared*,
                                   TLogger*) = nullptr;
Trw_type_counter_base* (*lprwtypec)() = nullptr;
Tcompressor_base* (*lpcompress)() = nullptr;
Tdecoder_base* (*lpdecode)(Ttext_work*, Ishared*, Tuint_converter_base*) = nullptr;
Tencoder_base* (*lpencode)(Ttext_work*, Tuint_converter_base*, Ishared*) = nullptr;
Tvalid_location_base* (*lpvalidloc)() = nullptr;
Ttext_builder_base* (*lptextbldr)() = nullptr;

void load_kvcomp_functions() {
  lpcomconv = create_comnconv;
  lpoffsetconv = create_offsetconv;
  lptextcompinit = textcomp_initialize;
  lptextcomp = create_textcomp;
  lprwtypec = create_rwtypecounter;
  lpcompress = create_compressor_default;
  lpdecode = create_decoder;
  lpencode = create_encoder;
  lpvalidloc = create_validlocation;
  lptextbldr = create_textbldr;
}

}  // namespace

void load_kvcomp_dll() {
  (void)kvcomp_handle;
  load_kvcomp_functions();
}

Tcommon_converter_base* comconv(Tnumeric_array_base* values) {
  load_kvcomp_dll();
  return lpcomconv(values);
}

Toffset_converter_base* offsetconv(uint32_t reference_work, Tsection_id section, uint32_t key,
                                   Ttext_work* work, Tuint_converter_base* converter) {
  load_kvcomp_dll();
  return lpoffsetconv(reference_work, section, key, work, converter);
}

void textcompinit() {
  load_kvcomp_dll();
  lptextcompinit();
}

Ttext_compiler_base* textcomp(Treference_work_api_base* rw, Tuint_converter_base* converter,
                              Ttopic_database_base* topic_database, Tvalid_location_base* map,
                              Tvalid_location_base* photo, Tvalid_location_base* timeline,
                              Ishared* shared_words, TLogger* logger) {
  load_kvcomp_dll();
  return lptextcomp(rw, converter, topic_database, map, photo, timeline, shared_words, logger);
}

Trw_type_counter_base* rwtypec() {
  load_kvcomp_dll();
  return lprwtypec();
}

Tcompressor_base* compress() {
  load_kvcomp_dll();
  return lpcompress();
}

Tdecoder_base* decode(Ttext_work* work, Ishared* shared_words, Tuint_converter_base* converter) {
  load_kvcomp_dll();
  return lpdecode(work, shared_words, converter);
}

Tencoder_base* encode(Ttext_work* work, Tuint_converter_base* converter, Ishared* shared_words) {
  load_kvcomp_dll();
  return lpencode(work, converter, shared_words);
}

Tvalid_location_base* validloc() {
  load_kvcomp_dll();
  return lpvalidloc();
}

Ttext_builder_base* textbldr() {
  load_kvcomp_dll();
  return lptextbldr();
}
