// Codes of compiled text encoded and decoded per second over the whole KJV, as diatheke exports it
// from Debian's sword-text-kjv (every verse one record), with the frozen shared words of the
// build's kavrel.dat; and tagged lines compiled per second by the text compiler, each verse as a
// line with a paragraph tag, a text type around it and a Bible reference after it; and verses
// written per second into the Bible text of a work through create_keycomp_section, one key
// compiler per verse, as the converter of Bible text writes them. Without diatheke or the module
// the benchmarks say so and skip.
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
#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_refs/sections.h"
#include "platform/process.h"
#include "testsupport/database_text_work.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"
#include "testsupport/kavrel_data.h"
#include "testsupport/text_tokenizer.h"

namespace {

// Runs the command through the shell and gathers its standard output in blocks of up to 64 KB. The
// exit status is dropped, so a command that cannot start, one that fails silently and one that
// prints nothing all give an empty string; callers test for that alone.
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
  // Filled on the first call and kept for the rest of the process, so the export and the parsing
  // run once and references to the verses stay valid. Each benchmark calls kjv() before its loop,
  // which keeps this work out of the timing.
  static const std::vector<std::string> verses = [] {
    std::vector<std::string> v;
    const std::string modules = command_output("diatheke -b system -k modulelist 2>/dev/null");
    // Without diatheke the list is empty, the name falls back to KJV, the export below is empty
    // too, and the vector ends up with no verses.
    const std::string module = modules.find("engKJV2006eb") != std::string::npos ? "engKJV2006eb" : "KJV";
    const std::string text =
        command_output("diatheke -b " + module + " -f plain -k 'Gen 1:1-Rev 22:21' 2>/dev/null");
    // "Genesis 1:1: In the beginning" yields "In the beginning"; a line without the chapter:verse:
    // prefix is dropped.
    const std::regex verse("^.+ [0-9]+:[0-9]+: (.*)$");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // A last line without a newline runs to the end of the text; start then becomes size + 1 and
      // the loop ends.
      if (end == std::string::npos) end = text.size();
      std::smatch m;
      // A named string, because the match results point into it and are read after the match.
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
    // For a program at /b/bench/x this is /b/bench/../data/kavrel.dat.
    words = std::make_unique<Tkavrel_shared_words>(program.substr(0, program.rfind('/')) + "/../data/kavrel.dat");
    Tsection::initialize_tables();
    std::string error;
    const char* root = std::getenv("LARKMOOR_ROOT");
    // The error text is not read; ok() takes a null work as the failure.
    work = Tdatabase_text_work::create(std::string(root ? root : "/tmp") + "/bench-text.kdr", error);
  }
  // The verses come last, so diatheke is not run when the words or the work are missing.
  bool ok() const { return words->ok() && work && !kjv().empty(); }
  std::unique_ptr<Tkavrel_shared_words> words;
  std::unique_ptr<Tdatabase_text_work> work;
};

// Built at the first call, so a run filtered to the compiler benchmarks does not pay for it.
Tsetup& setup() {
  static Tsetup s;
  return s;
}

// One iteration encodes every verse. The codes add up over all iterations, and kIsRate divides the
// sum by the measured time.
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
      // Empties the encoder so that the next count covers one verse only.
      encoder.clear();
    }
  }
  state.counters["codes/s"] = benchmark::Counter(static_cast<double>(codes), benchmark::Counter::kIsRate);
  state.counters["verses"] = static_cast<double>(kjv().size());
}

// Encodes all verses before the timing starts, then decodes the same arrays in each iteration. The
// rate counts codes, not decoded items, so it compares directly between both preparation settings
// and with BM_EncodeKJV.
void decode_kjv(benchmark::State& state, bool preparation) {
  Tsetup& s = setup();
  if (!s.ok()) return state.SkipWithError("needs kavrel.dat, kvdb and diatheke with the KJV");
  std::vector<Tnumeric_array_base*> arrays;
  {
    Tencoder encoder(s.work.get(), s.words->converter(), s.words->shared());
    const Tword_characters english = Tword_characters::english();
    for (const std::string& verse : kjv()) {
      encode_text(encoder, verse, english);
      // A copy, since the encoder's own array is emptied for the next verse; the copies are
      // released at the end.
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
      // next() gives the first item and advance() the following ones; a verse that starts at END
      // adds no items.
      for (bool more = decoder.next() != Tdecoder_id::END; more; more = decoder.advance()) ++items;
    }
  }
  benchmark::DoNotOptimize(items);
  state.counters["codes/s"] = benchmark::Counter(static_cast<double>(codes), benchmark::Counter::kIsRate);
  for (Tnumeric_array_base* a : arrays) a->DestroySelf();
}

void BM_DecodeKJVItems(benchmark::State& state) { decode_kjv(state, false); }
void BM_DecodeKJVText(benchmark::State& state) { decode_kjv(state, true); }

void BM_CompileTaggedKJVLines(benchmark::State& state) {
  if (kjv().empty()) return state.SkipWithError("needs diatheke with the KJV");
  const std::string program = platform::program_path();
  ::setenv("VELDARO_BUILD_DIR", (program.substr(0, program.rfind('/')) + "/..").c_str(), 0);
  Tengine_test_environment env;
  textcomp_initialize();
  auto* work = new Tmemory_reference_work("bench.kdr");
  Treference_work handle(ReferenceWorkManager->load_cache(work, work->file_name()));
  Ttext_compiler compiler(&handle, UintConverter, nullptr, nullptr, nullptr, nullptr, SharedWords,
                          nullptr);
  compiler.set_key(SECTION_DICTIONARY_TEXT, 1, nullptr);
  // References within the test canon's chapters.
  const char* const references[] = {"Gen 1:1", "John 3:16-18", "Gen 2", "Gen 1:3; John 3:1-2"};
  std::vector<std::string> lines;
  // The lines are joined here so that the timed loop only compiles. References rotate by i % 4:
  // verse 5 gets "John 3:16-18".
  for (size_t i = 0; i < kjv().size(); ++i)
    lines.push_back("<PP><BTT:Verse>" + kjv()[i] + "<ETT> <BIBLE/VERSE_ONLY:" + references[i % 4] + ">");
  Tnumeric_array_base* codes = _create_uintarray(0, 256);
  uint64_t compiled = 0, failed = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      // The one array is reused, so each line must start with it empty.
      codes->reset();
      // Failures are counted over all iterations: a line that fails in both of the two runs adds
      // 2.
      if (compiler.compile_text(line, *codes).Code != 0) ++failed;
      ++compiled;
    }
  }
  codes->DestroySelf();
  state.counters["lines/s"] = benchmark::Counter(double(compiled), benchmark::Counter::kIsRate);
  state.counters["failed"] = double(failed);
}

void BM_KeyCompileKJVVerses(benchmark::State& state) {
  if (kjv().empty()) return state.SkipWithError("needs diatheke with the KJV");
  const std::string program = platform::program_path();
  ::setenv("VELDARO_BUILD_DIR", (program.substr(0, program.rfind('/')) + "/..").c_str(), 0);
  Tengine_test_environment env;
  textcomp_initialize();
  keycomp_initialize();
  const Tsection bible(SECTION_BIBLE_TEXT);
  uint64_t written = 0, failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration writes into a new work. The running total keeps the names apart: with 31,102
    // verses, bench-keys-0.kdr is followed by bench-keys-31102.kdr.
    auto* work = new Tmemory_reference_work("bench-keys-" + std::to_string(written) + ".kdr");
    Treference_work handle(ReferenceWorkManager->load_cache(work, work->file_name()));
    state.ResumeTiming();
    for (uint32_t v = 0; v < kjv().size(); ++v) {
      // The verse's index serves as its key. Creating and destroying the compiler are both timed.
      Tkey_compiler_base* compiler =
          create_keycomp_section(&handle, &bible, v, kjv()[v].c_str(), UintConverter, nullptr,
                                 nullptr, nullptr, nullptr, SharedWords, 0, nullptr);
      // A null compiler counts as a failure and is tested first, before its error is asked for.
      if (!compiler || compiler->get_last_error().Code != 0) ++failed;
      if (compiler) compiler->DestroySelf();
      ++written;
    }
    state.PauseTiming();
    // Takes the work out of the manager, untimed, so that works do not pile up between iterations.
    ReferenceWorkManager->uninstall(handle.id());
    state.ResumeTiming();
  }
  state.counters["verses/s"] = benchmark::Counter(double(written), benchmark::Counter::kIsRate);
  state.counters["failed"] = double(failed);
}

BENCHMARK(BM_EncodeKJV)->Unit(benchmark::kMillisecond);
// A fixed count stops the library from choosing its own number of passes over the whole Bible.
BENCHMARK(BM_CompileTaggedKJVLines)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_KeyCompileKJVVerses)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DecodeKJVItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeKJVText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
