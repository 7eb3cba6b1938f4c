// The compiler adapters and their entry-point pointers.
#include "engine_kvcomp/adapters.h"

#include <cstring>

#include "engine_store/engine_globals.h"
#include "engine_store/engine_links.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"

namespace {

// The handle of a separately loaded compiler library; never set.
void* kvcomp_handle = nullptr;

// These pointers stay null until load_kvcomp_functions fills them, so an adapter has to run the
// load before it calls through one. Each pointer type must match its entry point exactly,
// parameter order included, or the assignment there does not compile.
Tkey_compiler_base* (*lpkeycompsection)(Treference_work_api_base*, const Tsection_api_base*,
                                        uint32_t, const char*, Tuint_converter_base*,
                                        Ttopic_database_base*, Tvalid_location_base*,
                                        Tvalid_location_base*, Tvalid_location_base*, Ishared*,
                                        uint32_t, TLogger*) = nullptr;
Tcommon_converter_base* (*lpcomconv)(Tnumeric_array_base*) = nullptr;
Toffset_converter_base* (*lpoffsetconv)(uint32_t, Tsection_id, uint32_t, Ttext_work*,
                                        Tuint_converter_base*) = nullptr;
void (*lpkeycompinit)() = nullptr;
Tkey_compiler_base* (*lpkeycompuintconv)(Treference_work_api_base*, Tuint_converter_base*,
                                         Ttopic_database_base*, Tvalid_location_base*,
                                         Tvalid_location_base*, Tvalid_location_base*, Ishared*,
                                         TLogger*) = nullptr;
void (*lptextcompinit)() = nullptr;
Ttext_compiler_base* (*lptextcomp)(Treference_work_api_base*, Tuint_converter_base*,
                                   Ttopic_database_base*, Tvalid_location_base*,
                                   Tvalid_location_base*, Tvalid_location_base*, Ishared*,
                                   TLogger*) = nullptr;
// Unlike the key and text compilers, this one takes the concrete Treference_work and the manager,
// not the Treference_work_api_base interface.
Tsource_compiler_base* (*lpsrccomp)(const char*, Tstatus_display*, Treference_work*,
                                    Tuint_converter_base*, Ttopic_database_base*,
                                    Tvalid_location_base*, Tvalid_location_base*,
                                    Tvalid_location_base*, Ishared*, Treference_work_manager*,
                                    const char*, TLogger*) = nullptr;
Trw_type_counter_base* (*lprwtypec)() = nullptr;
Tcompressor_base* (*lpcompress)() = nullptr;
Tdecoder_base* (*lpdecode)(Ttext_work*, Ishared*, Tuint_converter_base*) = nullptr;
// The last two parameters stand in the opposite order to lpdecode: here the converter comes before
// the shared words.
Tencoder_base* (*lpencode)(Ttext_work*, Tuint_converter_base*, Ishared*) = nullptr;
Tvalid_location_base* (*lpvalidloc)() = nullptr;
Ttext_builder_base* (*lptextbldr)() = nullptr;

// Sets all the pointers in one go, so no adapter can find its own still null after a load. A new
// entry point needs its pointer above and an assignment here; without the assignment its adapter
// would call through null.
void load_kvcomp_functions() {
  lpkeycompsection = create_keycomp_section;
  lpcomconv = create_comnconv;
  lpoffsetconv = create_offsetconv;
  lpkeycompinit = keycomp_initialize;
  lpkeycompuintconv = create_keycomp_uintconv;
  lptextcompinit = textcomp_initialize;
  lptextcomp = create_textcomp;
  lpsrccomp = create_sourcecompiler;
  lprwtypec = create_rwtypecounter;
  lpcompress = create_compressor_default;
  lpdecode = create_decoder;
  lpencode = create_encoder;
  lpvalidloc = create_validlocation;
  lptextbldr = create_textbldr;
}

}  // namespace

// Opens no library: the entry points are linked in directly and kvcomp_handle stays null. The cast
// to void only marks the handle as used.
void load_kvcomp_dll() {
  (void)kvcomp_handle;
  // No flag records an earlier load. Repeating it is harmless because it stores the same addresses
  // again, which lets every adapter call it first without depending on start-up order.
  load_kvcomp_functions();
}

// Passes its arguments on unchanged, as the other adapters do. The size is the length of the text
// without its terminator, as the bad-key writer below computes it: "abc" goes with 3. That writer
// also passes null for the topic database, the three location lists and the logger.
Tkey_compiler_base* keycompsection(Treference_work_api_base* rw, const Tsection_api_base* section,
                                   uint32_t key, const char* text,
                                   Tuint_converter_base* converter,
                                   Ttopic_database_base* topic_database, Tvalid_location_base* map,
                                   Tvalid_location_base* photo, Tvalid_location_base* timeline,
                                   Ishared* shared_words, uint32_t size, TLogger* logger) {
  load_kvcomp_dll();
  return lpkeycompsection(rw, section, key, text, converter, topic_database, map, photo, timeline,
                          shared_words, size, logger);
}

Tcommon_converter_base* comconv(Tnumeric_array_base* values) {
  load_kvcomp_dll();
  return lpcomconv(values);
}

// The work arrives twice, as a number and as the Ttext_work face, and both are handed on without a
// check that they belong together.
Toffset_converter_base* offsetconv(uint32_t reference_work, Tsection_id section, uint32_t key,
                                   Ttext_work* work, Tuint_converter_base* converter) {
  load_kvcomp_dll();
  return lpoffsetconv(reference_work, section, key, work, converter);
}

// Runs the key compiler's initialization only when a caller asks for it; the adapters that create
// key compilers do not call this one.
void keycompinit() {
  load_kvcomp_dll();
  lpkeycompinit();
}

// Takes no section, key, text or size, in contrast to keycompsection, so the compiler it returns
// is not yet tied to one record by this call.
Tkey_compiler_base* keycompuintconv(Treference_work_api_base* rw, Tuint_converter_base* converter,
                                    Ttopic_database_base* topic_database,
                                    Tvalid_location_base* map, Tvalid_location_base* photo,
                                    Tvalid_location_base* timeline, Ishared* shared_words,
                                    TLogger* logger) {
  load_kvcomp_dll();
  return lpkeycompuintconv(rw, converter, topic_database, map, photo, timeline, shared_words,
                           logger);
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

// The file name and the source path are separate arguments at opposite ends of the list; both are
// plain character pointers, so the compiler would not notice a swap.
Tsource_compiler_base* srccomp(const char* file_name, Tstatus_display* status,
                               Treference_work* rw, Tuint_converter_base* converter,
                               Ttopic_database_base* topic_database, Tvalid_location_base* map,
                               Tvalid_location_base* photo, Tvalid_location_base* timeline,
                               Ishared* shared_words, Treference_work_manager* manager,
                               const char* source_path, TLogger* logger) {
  load_kvcomp_dll();
  return lpsrccomp(file_name, status, rw, converter, topic_database, map, photo, timeline,
                   shared_words, manager, source_path, logger);
}

// The counter's interface has a protected destructor, so the result is released through
// DestroySelf and not with delete.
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

// Mind the order when changing between this and decode: the converter is second here and third
// there.
Tencoder_base* encode(Ttext_work* work, Tuint_converter_base* converter, Ishared* shared_words) {
  load_kvcomp_dll();
  return lpencode(work, converter, shared_words);
}

Tvalid_location_base* validloc() {
  load_kvcomp_dll();
  return lpvalidloc();
}

// The null that create_textbldr gives when no builder can be made reaches the caller as it is, so
// the result needs a check before use.
Ttext_builder_base* textbldr() {
  load_kvcomp_dll();
  return lptextbldr();
}

// --- The manager's install -----------------------------------------------------------------

namespace {

// A key that the conversion of an older work could not copy gets the manager's text, compiled
// through the key-compile adapter with the engine's converter and shared words and no logger.
class Tkey_compiler_bad_key_writer final : public Tbad_key_writer {
 public:
  // Needs a non-null, zero-terminated text, since its length is measured with strlen. Nothing is
  // returned, so the manager does not learn from this call whether the compile succeeded.
  void write(const Treference_work& work, uint32_t section, uint32_t key,
             const char* text) override {
    // The work comes in as const but the adapter wants a pointer it may write through, hence a
    // local copy. It and the section object are locals whose addresses go to the compiler, so the
    // compiler must not outlive this function.
    Treference_work handle(work);
    const Tsection section_object(section);
    // No method is called on the compiler between its creation and its release, so the compile has
    // to happen within those two steps. The converter and the shared words are read from the
    // engine globals at each call.
    Tkey_compiler_base* compiler =
        keycompsection(&handle, &section_object, key, text, UintConverter, nullptr, nullptr,
                       nullptr, nullptr, SharedWords, uint32_t(std::strlen(text)), nullptr);
    // Released here, while the handle and the section object it was given still exist.
    if (compiler) compiler->DestroySelf();
  }
};

}  // namespace

// The static is built on the first call and shared by all later ones, so it does not depend on the
// order in which source files initialize their globals. Callers get a reference and must not
// delete it.
Tbad_key_writer& bad_key_writer_link() {
  static Tkey_compiler_bad_key_writer link;
  return link;
}
