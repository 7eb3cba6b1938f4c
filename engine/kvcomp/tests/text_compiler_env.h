#pragma once
// The text compiler's tests: a fresh work in memory, registered with the engine's manager and
// reached through its handle, a text compiler over it (with the engine's shared words and
// converter, three location lists, a recording logger and a recording embedded-content
// collector), and the codes of a line written as readable tokens: "w:word" for a shared word,
// "l:word" and "lx:word" for local words, "RANGE value" for every other code, joined by " | ".
#include <memory>
#include <string>
#include <vector>

#include "engine_kvcomp/text_compiler.h"
#include "engine_store/reference_work.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace text_compiler_test {

// Records what the compiler reports: "start section key" and "add offset [codes] begin|end".
class Trecording_content final : public Tembedded_content_base {
 public:
  explicit Trecording_content(std::vector<std::string>* lines) : lines_(lines) {}
  void add(uint32_t offset, const Tnumeric_array_base* data, bool end) override;
  void get_bible_context(Tbible_reference_list_base*, uint32_t, Tsection_id, uint32_t,
                         uint32_t) override {}
  void reload(Treference_work_api_base*) override {}
  int search(Tbible_reference_list_base*, Tsection_id, Tsection_hits_base*, int) override {
    return 0;
  }
  void set(Treference_work_api_base*) override {}
  void start(Tsection_id section, uint32_t key) override {
    lines_->push_back("start " + std::to_string(section) + " " + std::to_string(key));
  }
  void DestroySelf() override { delete this; }
  void set_uintconverter(Tuint_converter_base*) override {}
  void set_referencework(Treference_work_api_base*) override {}

 private:
  std::vector<std::string>* lines_;
};

// The codes as readable tokens, words read from the shared table and the given local tables.
std::string code_tokens(const Tnumeric_array_base& codes, Tstrtable_base* local_words,
                        Tstrtable_base* local_words_ex);

struct Tcompiled {
  std::string tokens;
  uint32_t code;
};

class Tcompiler_fixture {
 public:
  Tcompiler_fixture();
  ~Tcompiler_fixture();

  // A new compiler over a new, empty work (the previous ones are destroyed first).
  void fresh();
  // A new compiler over the same work.
  void fresh_compiler_only();
  Tcompiled compile(const std::string& line);
  std::string tokens(const Tnumeric_array_base& codes);
  // Destroys the compiler (it writes its items) and keeps the work.
  void destroy_compiler();

  Tengine_test_environment env;
  Tmemory_reference_work* work = nullptr;  // owned by the manager
  std::unique_ptr<Treference_work> handle;
  Ttext_compiler* compiler = nullptr;
  Tvalid_location_base* map = nullptr;
  Tvalid_location_base* photo = nullptr;
  Tvalid_location_base* timeline = nullptr;
  std::vector<std::string> content;

 private:
  int works_made_ = 0;
};

}  // namespace text_compiler_test
