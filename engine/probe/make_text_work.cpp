// make_text_work: writes a work file of compiled text from exported text, with the canon, Strong's
// numbers and shared words of the installation, so that the probe's tests have real works until
// the converter of Debian's modules makes them.
//
//   make_text_work WORK.KDR bible EXPORT      lines "Book C:V: text" (diatheke -f plain, with
//                                              Strong's numbers "word <G25>" when exported with
//                                              -o n), one record per verse in the Bible text
//   make_text_work WORK.KDR strongs NUMBER EXPORT
//                                              one entry of Strong's lexicon (H7725 or G25),
//                                              one paragraph per line of the export
//   make_text_work WORK.KDR static            the work made static as a program installs it:
//                                              optimized in place (the source kept as WORK.OLD),
//                                              built into WORK.KSR, and WORK.KIX, its presearch
//                                              index, built beside it
// Exit status 0, or 2 with one line on standard error.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine_kvcomp/encoder.h"
#include "engine_optimize/optimize.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_api/tapi.h"
#include "engine_store/build_static.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/memory_budget.h"
#include "engine_store/presearch.h"
#include "probe_engine.h"
#include "testsupport/database_text_work.h"
#include "testsupport/engine_env.h"
#include "testsupport/text_tokenizer.h"
#include "testsupport/verse_export.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "make_text_work: %s\n", message.c_str());
  return 2;
}

std::vector<std::string> lines_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first error a tool reported ("" when none).
std::string first_error(const Trecording_status& status) {
  for (const std::string& line : status.lines)
    if (line.rfind("error|", 0) == 0) return line.substr(6);
  return "";
}

int make_static(const std::string& file) {
  Tprobe_engine engine;
  std::string error;
  if (!engine.start(error)) return fail(error);
  // The tools run alone: no budget of the works open at a start limits what they map.
  release_memory_budget();
  const std::string base = file.substr(0, file.find_last_of('.'));
  {
    // A static work names itself and the engine it needs, as a work the manager creates does.
    Treference_work work = engine.install(file);
    if (!work.is_valid()) return fail("no work " + file);
    // A name the work was given stays; the file's path, which the manager gives a work that it
    // opens without one, becomes the file's base name.
    const std::string name = base.substr(base.find_last_of('/') + 1);
    for (uint32_t item : {GD_FULL_NAME, GD_SHORT_NAME}) {
      char current[1024] = "";
      const uint32_t size = work.data_size(SECTION_GENERAL_DATA, item);
      if (size > 0 && size < sizeof current) work.read(SECTION_GENERAL_DATA, item, current, size);
      current[sizeof current - 1] = 0;
      if (!*current || std::strpbrk(current, "/\\"))
        work.write(SECTION_GENERAL_DATA, item, name.c_str(), uint32_t(name.size() + 1));
    }
    const uint8_t required[3] = {EngineVersion.major, EngineVersion.minor, EngineVersion.build};
    if (work.data_size(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED) < 3)
      work.write(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, required, 3);
    ReferenceWorkManager->close_all_reference_works();
  }
  Trecording_status status;
  try {
    if (!optimize(base.c_str(), &status).succeeded())
      return fail("the optimizer failed on " + file + ": " + first_error(status));
    if (!build_static(base.c_str(), &status).succeeded())
      return fail("the static build failed on " + file + ": " + first_error(status));
    if (!presearch(base.c_str(), &status).succeeded())
      return fail("the presearch index failed on " + file + ": " + first_error(status));
  } catch (const std::exception& e) {
    return fail(std::string("the work cannot be made static: ") + e.what());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[1] == "static") return make_static(args[0]);
  const bool bible = args.size() == 3 && args[1] == "bible";
  const bool strongs = args.size() == 4 && args[1] == "strongs";
  if (!bible && !strongs)
    return fail("usage: make_text_work WORK.KDR bible EXPORT | make_text_work WORK.KDR strongs NUMBER EXPORT | "
                "make_text_work WORK.KDR static");
  Tprobe_engine engine;
  std::string error;
  if (!engine.start(error)) return fail(error);
  const std::vector<std::string> lines = lines_of(args.back());
  if (lines.empty()) return fail("nothing to read in " + args.back());
  auto work = Tdatabase_text_work::create(args[0], error);
  if (!work) return fail(error);
  // The common values a work made by the manager starts with, through which every compiler
  // stores its records.
  {
    Tnumeric_array_base* values = _create_uintarray(0, 256);
    PersistentDataManager->common_values2(values, engine.converter(), engine.shared_words());
    const std::vector<uint32_t> common(values->to_pUint(), values->to_pUint() + values->count());
    values->DestroySelf();
    if (!work->set_common_values(common)) return fail("the work's common values cannot be written");
  }
  Tencoder encoder(work.get(), engine.converter(), engine.shared_words());
  size_t unmapped = 0;
  if (bible) {
    std::vector<Texported_verse> verses;
    if (!read_verse_export(args.back(), verses, error)) return fail(error);
    for (const Texported_verse& v : verses) {
      unmapped += encode_tagged_text(encoder, v.text);
      encoder.write(Tsection(SECTION_BIBLE_TEXT), v.key);
    }
  } else {
    std::smatch m;
    if (!std::regex_match(args[2], m, std::regex("^([GH])0*([0-9]+)$"))) return fail("no Strong's number " + args[2]);
    Tstrongs_number number(std::string(m[1] == "H" ? "OT:" : "NT:") + m[2].str());
    if (!number.is_valid()) return fail("no Strong's number " + args[2]);
    unmapped += encode_utf8_paragraphs(encoder, lines);
    encoder.write(Tsection(SECTION_STRONGS_TEXT), number.as_key());
  }
  if (unmapped) std::fprintf(stderr, "make_text_work: %zu characters could not be written\n", unmapped);
  return work->flush() ? 0 : fail("the work cannot be written");
}
