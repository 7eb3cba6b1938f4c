// The compiler adapters and their entry-point pointers.
#include "engine_kvcomp/adapters.h"

namespace {

// The handle of a separately loaded compiler library; never set.
void* kvcomp_handle = nullptr;

Toffset_converter_base* (*lpoffsetconv)(uint32_t, Tsection_id, uint32_t, Ttext_work*,
                                        Tuint_converter_base*) = nullptr;
Tdecoder_base* (*lpdecode)(Ttext_work*, Ishared*, Tuint_converter_base*) = nullptr;
Tencoder_base* (*lpencode)(Ttext_work*, Tuint_converter_base*, Ishared*) = nullptr;
Ttext_builder_base* (*lptextbldr)() = nullptr;

void load_kvcomp_functions() {
  lpoffsetconv = create_offsetconv;
  lpdecode = create_decoder;
  lpencode = create_encoder;
  lptextbldr = create_textbldr;
}

}  // namespace

void load_kvcomp_dll() {
  (void)kvcomp_handle;
  load_kvcomp_functions();
}

Ttext_builder_base* textbldr() {
  load_kvcomp_dll();
  return lptextbldr();
}

Tdecoder_base* decode(Ttext_work* work, Ishared* shared_words, Tuint_converter_base* converter) {
  load_kvcomp_dll();
  return lpdecode(work, shared_words, converter);
}

Tencoder_base* encode(Ttext_work* work, Tuint_converter_base* converter, Ishared* shared_words) {
  load_kvcomp_dll();
  return lpencode(work, converter, shared_words);
}

Toffset_converter_base* offsetconv(uint32_t reference_work, Tsection_id section, uint32_t key,
                                   Ttext_work* work, Tuint_converter_base* converter) {
  load_kvcomp_dll();
  return lpoffsetconv(reference_work, section, key, work, converter);
}
