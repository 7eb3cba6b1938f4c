/*
 * Writes source files into a folder of the test environment, compiles them there and opens the
 * finished work again to read back its renders, records and sections. A test writes its sources
 * first, compiles, and only then reads; the name without extension ties the .KTX source to the
 * .KDR work. Each reader closes the manager's works before it opens its own, so it does not meet a
 * work left open earlier. The location lists and the recorded status and logger lines are shared
 * by all compiles of one fixture.
 */
#include "source_compiler_env.h"

#include <filesystem>
#include <fstream>

#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/text_compiler.h"
#include "engine_refs/sections.h"
#include "engine_refs/strongs.h"
#include "engine_render/renderer.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/settings_work.h"

namespace source_compiler_test {

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. An empty search text would match at every position and is left out.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = 0; !from.empty() && (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

}  // namespace

Tsource_fixture::Tsource_fixture() {
  textcomp_initialize();
  keycomp_initialize();
  if (!Tstrongs_number::is_initialized()) Tstrongs_number::initialize(PersistentDataManager);
  map = create_validlocation();
  photo = create_validlocation();
  timeline = create_validlocation();
  folder = env.path("src");
  std::filesystem::create_directories(folder);
  // The class-wide reference lists of the text compiler start empty, whatever ran before.
  Ttext_compiler* text = static_cast<Ttext_compiler*>(
      create_textcomp(nullptr, UintConverter, nullptr, map, photo, timeline, SharedWords, nullptr));
  // What the calls put into the table and the message is thrown away; they are made for their
  // effect on the lists.
  if (text) {
    Iunsorted_string_table* out = _create_unsrttbl(false, true);
    char* message = nullptr;
    text->verify_embedded_commentaries(&message);
    text->verify_embedded_topics(&message);
    text->get_unqualified_bitmaps(out);
    text->get_unqualified_locations(out);
    text->get_unqualified_photos(out);
    text->get_topics(out, true);
    text->get_topics(out, false);
    out->DestroySelf();
    text->DestroySelf();
  }
}

Tsource_fixture::~Tsource_fixture() {
  ReferenceWorkManager->close_all_reference_works();
  for (Tvalid_location_base* list : {map, photo, timeline}) list->DestroySelf();
}

// Binary mode keeps line ends and NUL bytes as the test gives them. The temporary stream closes at
// the end of the statement, so the file is complete before a compile reads it.
void Tsource_fixture::write(const std::string& name, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
  std::ofstream(path(name), std::ios::binary) << text;
}

std::string Tsource_fixture::path(const std::string& name) const { return folder + "/" + name; }

// The constructor does the whole compile; afterwards only its result is fetched. A name such as
// "sub/w" still has the top folder as its source folder.
TUEC Tsource_fixture::compile(const std::string& name, Tsource_compile_options options) {
  Treference_work work;
  Tsource_compiler compiler(path(name + ".KTX").c_str(), &status, &work, UintConverter, nullptr, map, photo,
                            timeline, SharedWords, ReferenceWorkManager, (folder + "/").c_str(),
                            &env.logger, options);
  return compiler.get_last_error();
}

// Status lines come first and logger lines after them, not in order of time. Lines of earlier
// compiles stay until a test clears them.
std::string Tsource_fixture::log() const {
  std::string text;
  for (const std::string& line : status.lines) text += line + "\n";
  for (const std::string& line : env.logger.lines) text += "log|" + line + "\n";
  replace_all(text, folder + "/", "<src>/");
  return text;
}

std::string Tsource_fixture::render(const std::string& name) {
  ReferenceWorkManager->close_all_reference_works();
  install_memory_settings_work();
  Treference_work work;
  ReferenceWorkManager->install(path(name + ".KDR").c_str(), &work, false, nullptr, nullptr, 0);
  std::string out;
  // A text of its own tells a failed opening from a work without text keys, which gives "".
  if (!work.is_valid()) return "work not opened\n";
  Tsection names;
  for (uint32_t section = 0; section < SECTION_COUNT; ++section) {
    if (!names.is_text(section) || !work.api_has_section(section)) continue;
    for (uint32_t key = work.api_first_key(section); key != NO_KEY && key != PAST_LAST_KEY;
         key = work.api_next_key(section, key)) {
      Trecording_render_interface ri;
      work.api_render(section, key, &ri, false);
      out += "# " + std::string(names.as_string(section)) + " " + std::to_string(key) + "\n" + ri.lines();
      // Ends the section at its last key without asking for the one after it.
      if (key == work.api_last_key(section)) break;
    }
  }
  ReferenceWorkManager->close_all_reference_works();
  return out;
}

std::string Tsource_fixture::record(const std::string& name, uint32_t section, uint32_t key) {
  ReferenceWorkManager->close_all_reference_works();
  Treference_work work;
  ReferenceWorkManager->install(path(name + ".KDR").c_str(), &work, false, nullptr, nullptr, 0);
  std::string bytes;
  if (work.is_valid()) {
    Tblob_base* blob = _create_blob(0, 64);
    // The length comes from the blob, so NUL bytes inside a record are kept.
    if (work.api_read(section, key, blob))
      bytes.assign(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
    blob->DestroySelf();
  }
  // The manager was given the address of a local work, so it is closed before that object goes out
  // of scope.
  ReferenceWorkManager->close_all_reference_works();
  return bytes;
}

bool Tsource_fixture::has_section(const std::string& name, uint32_t section) {
  ReferenceWorkManager->close_all_reference_works();
  Treference_work work;
  ReferenceWorkManager->install(path(name + ".KDR").c_str(), &work, false, nullptr, nullptr, 0);
  // Asked while the work is still open; a work that did not open counts as not having the section.
  const bool has = work.is_valid() && work.api_has_section(section);
  ReferenceWorkManager->close_all_reference_works();
  return has;
}

}  // namespace source_compiler_test
