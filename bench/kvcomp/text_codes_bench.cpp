// Codes of compiled text encoded and decoded per second over the whole KJV, as diatheke exports it
// from Debian's sword-text-kjv (every verse one record), with the frozen shared words of the
// build's kavrel.dat. Without diatheke or the module the benchmarks say so and skip.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "charsets/charsets.h"
#include "engine_kvcomp/decoder.h"
#include "engine_kvcomp/encoder.h"
#include "engine_refs/sections.h"
#include "platform/process.h"
#include "testsupport/database_text_work.h"
#include "testsupport/kavrel_data.h"
#include "testsupport/text_tokenizer.h"

namespace {

std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  ::pclose(p);
  return out;
}

// The verses of the KJV in Windows-1252.
const std::vector<std::string>& kjv() {
  static const std::vector<std::string> verses = [] {
    std::vector<std::string> v;
    const std::string modules = command_output("diatheke -b system -k modulelist 2>/dev/null");
    const std::string module = modules.find("engKJV2006eb") != std::string::npos ? "engKJV2006eb" : "KJV";
    const std::string text =
        command_output("diatheke -b " + module + " -f plain -k 'Gen 1:1-Rev 22:21' 2>/dev/null");
    const std::regex verse("^.+ [0-9]+:[0-9]+: (.*)$");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::smatch m;
      const std::string line = text.substr(start, end - start);
      if (std::regex_match(line, m, verse))
        v.push_back(charsets::from_utf8(charsets::Tcharset::windows_1252, m[1].str()).bytes);
      start = end + 1;
    }
    return v;
  }();
  return verses;
}

struct Tsetup {
  Tsetup() {
    const std::string program = platform::program_path();
    words = std::make_unique<Tkavrel_shared_words>(program.substr(0, program.rfind('/')) + "/../data/kavrel.dat");
    Tsection::initialize_tables();
    std::string error;
    const char* root = std::getenv("LARKMOOR_ROOT");
    work = Tdatabase_text_work::create(std::string(root ? root : "/tmp") + "/bench-text.kdr", error);
  }
  bool ok() const { return words->ok() && work && !kjv().empty(); }
  std::unique_ptr<Tkavrel_shared_words> words;
  std::unique_ptr<Tdatabase_text_work> work;
};

Tsetup& setup() {
  static Tsetup s;
  return s;
}

void BM_EncodeKJV(benchmark::State& state) {
  Tsetup& s = setup();
  if (!s.ok()) return state.SkipWithError("needs kavrel.dat, kvdb and diatheke with the KJV");
  Tencoder encoder(s.work.get(), s.words->converter(), s.words->shared());
  const Tword_characters english = Tword_characters::english();
  uint64_t codes = 0;
  for (auto _ : state) {
    for (const std::string& verse : kjv()) {
      encode_text(encoder, verse, english);
      codes += encoder.codes().count();
      encoder.clear();
    }
  }
  state.counters["codes/s"] = benchmark::Counter(static_cast<double>(codes), benchmark::Counter::kIsRate);
  state.counters["verses"] = static_cast<double>(kjv().size());
}

void decode_kjv(benchmark::State& state, bool preparation) {
  Tsetup& s = setup();
  if (!s.ok()) return state.SkipWithError("needs kavrel.dat, kvdb and diatheke with the KJV");
  std::vector<Tnumeric_array_base*> arrays;
  {
    Tencoder encoder(s.work.get(), s.words->converter(), s.words->shared());
    const Tword_characters english = Tword_characters::english();
    for (const std::string& verse : kjv()) {
      encode_text(encoder, verse, english);
      arrays.push_back(_copy_uintarray(&encoder.codes()));
      encoder.clear();
    }
  }
  Tdecoder decoder(s.work.get(), s.words->shared(), s.words->converter());
  decoder.set_text_preparation(preparation);
  uint64_t codes = 0, items = 0;
  for (auto _ : state) {
    for (Tnumeric_array_base* a : arrays) {
      decoder.set(*a);
      codes += a->count();
      for (bool more = decoder.next() != Tdecoder_id::END; more; more = decoder.advance()) ++items;
    }
  }
  benchmark::DoNotOptimize(items);
  state.counters["codes/s"] = benchmark::Counter(static_cast<double>(codes), benchmark::Counter::kIsRate);
  for (Tnumeric_array_base* a : arrays) a->DestroySelf();
}

void BM_DecodeKJVItems(benchmark::State& state) { decode_kjv(state, false); }
void BM_DecodeKJVText(benchmark::State& state) { decode_kjv(state, true); }

BENCHMARK(BM_EncodeKJV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeKJVItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeKJVText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
