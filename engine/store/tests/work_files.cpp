/*
 * Creates work files through the global ReferenceWorkManager, installs them and turns dynamic
 * works into static ones, so the engine's globals must exist before these helpers run. A static
 * work passes through creation, installation, filling, the optimized mark, closing and the build,
 * in that order. The Strong's entries stand apart: they are read from a text export and need no
 * manager.
 */
#include "work_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine_store/build_static.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "platform/files.h"
#include "platform/paths.h"

Treference_work install_dynamic(const std::string& path, bool batch) {
  if (!platform::file_exists(path)) {
    // The file name serves as full and short name: "/works/Notes.KDR" gives "Notes.KDR". Without a
    // slash, npos + 1 wraps to 0 and the whole path is taken.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    EXPECT_STREQ(path.c_str(), ReferenceWorkManager->create_reference_work(
                                   path.c_str(), "An author", "(c) none", name.c_str(),
                                   name.c_str(), "Start here", 'L', 0));
  }
  Treference_work work;
  // The result is not passed on; callers test the handle with is_valid().
  ReferenceWorkManager->install(path.c_str(), &work, batch, nullptr, nullptr, 0);
  return work;
}

Treference_work install_file(const std::string& path) {
  Treference_work work;
  ReferenceWorkManager->install(path.c_str(), &work, false, nullptr, nullptr, 0);
  return work;
}

void mark_optimized(const Treference_work& work) {
  const uint8_t one = 1;
  work.write(SECTION_GENERAL_DATA, GD_OPTIMIZED, &one, 1);
}

bool build(const std::string& name, Trecording_status& status) {
  build_static builder(name.c_str(), &status);
  return builder.succeeded();
}

std::string create_named(const std::string& path, const std::string& full,
                         const std::string& brief) {
  return ReferenceWorkManager->create_reference_work(path.c_str(), "An author", "(c) none",
                                                     full.c_str(), brief.c_str(), "Start here",
                                                     'L', 0);
}

bool make_static_work(const std::string& base, const std::string& full, const std::string& brief) {
  const std::string dynamic = base + ".KDR";
  if (create_named(dynamic, full, brief).empty()) return false;
  {
    Treference_work work = install_file(dynamic);
    if (!work.is_valid()) return false;
    // 13 is the 12 characters and the terminating zero.
    work.write(SECTION_GENERAL_TEXT, 0, "General text", 13);
    work.string_table(SECTION_PARAGRAPH_TYPE_NAMES)->add("Body");
    work.api_add_verse_range("Gen 1:1-3");
    // The added name is flushed before the mark, which has to be the last change.
    work.flush_string_tables();
    mark_optimized(work);
    ReferenceWorkManager->close_all_reference_works();
  }
  Trecording_status status;
  const bool built = build(base, status);
  platform::delete_file(platform::resolve_path(dynamic));
  return built;
}

const std::vector<std::pair<std::string, std::string>>& strongs_greek_entries() {
  // Filled on the first call and kept, so the returned reference stays valid for later calls.
  static const std::vector<std::pair<std::string, std::string>> entries = [] {
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(build_folder() + "/data/strongs_greek.imp");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("$$$", 0) == 0) {
        // stoul drops leading zeros: "$$$00025" becomes "G25".
        out.emplace_back("G" + std::to_string(std::stoul(line.substr(3))), "");
      } else if (!out.empty()) {
        // The line break goes only between lines, so blank lines ahead of an entry's text vanish.
        if (!out.back().second.empty()) out.back().second += '\n';
        out.back().second += line;
      }
    }
    return out;
  }();
  return entries;
}
