// Arbitrary bytes as lines of compiler source text: each line (split at line feeds) goes through
// the text compiler and its hand-over of embedded content, over a work in memory with the build's
// shared words. The first byte picks the tag delimiters, so that tags with other begin and end
// characters are reached too. No line may read outside itself or leave the compiler unusable.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine_kvcomp/text_compiler.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "fuzz_engine.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

class Tfuzz_state {
 public:
  Tfuzz_state() {
    env.reset(start_engine_for_fuzzing("text_compiler_fuzzer"));
    textcomp_initialize();
    renew();
  }
  // A new work and compiler, so that the name tables do not grow without end.
  void renew() {
    if (compiler) compiler->DestroySelf();
    auto* work = new Tmemory_reference_work("fuzz" + std::to_string(works++) + ".kdr");
    handle = std::make_unique<Treference_work>(ReferenceWorkManager->load_cache(work, work->file_name()));
    compiler = new Ttext_compiler(handle.get(), UintConverter, nullptr, nullptr, nullptr, nullptr,
                                  SharedWords, nullptr);
    compiler->set_key(SECTION_DICTIONARY_TEXT, 1, nullptr);
  }

  std::unique_ptr<Tengine_test_environment> env;
  std::unique_ptr<Treference_work> handle;
  Ttext_compiler* compiler = nullptr;
  uint32_t works = 0;
  uint32_t runs = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Tfuzz_state* state = new Tfuzz_state();
  if (++state->runs % 256 == 0) state->renew();
  if (size == 0) return 0;
  Ttext_compiler& compiler = *state->compiler;
  if (data[0] & 1)
    compiler.set_delimiters(char(data[0] | 0x20), char((data[0] >> 1) | 0x20));
  else
    compiler.set_delimiters('<', '>');
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  Tnumeric_array_base* codes = _create_uintarray(0, 64);
  uint32_t key_codes = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    codes->reset();
    if (compiler.compile_text(line, *codes).Code == 0) {
      compiler.finish(key_codes, &codes, SECTION_DICTIONARY_TEXT, 1);
      key_codes += codes->count();
    }
  }
  codes->DestroySelf();
  char* message = nullptr;
  compiler.verify_embedded_commentaries(&message);
  compiler.verify_embedded_topics(&message);
  return 0;
}
