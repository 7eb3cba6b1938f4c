#include "engine_store/presearch.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "engine_api/exceptions.h"
#include "engine_refs/sections.h"
#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/static_reference_work.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

std::string canonical(const std::string& name) { return platform::resolve_path(name); }

// Removes the work file and the journal its array keeps beside it.
void remove_work_file(const std::string& work_file) {
  platform::delete_file(work_file);
  platform::delete_file(work_file + "-journal");
}

}  // namespace

presearch::presearch(const char* file, Tstatus_display* status_display) : status(status_display) {
  set_file_names(file ? file : "");
  piece_writer.enter(std::filesystem::path(work_file).parent_path().string());
  if (!install_reference_work()) return;
  const std::string output = canonical(output_file);
  status->message(("Starting creation of: " + output).c_str(), 0);
  bool written = true;
  try {
    database = new Tpresearch_database(work_file.c_str(), true);
    // The index names the work it is built from: a reader refuses it beside any other.
    auto* work = dynamic_cast<Tstatic_reference_work*>(rw.r());
    if (work) database->set_work_identity(work->identity());
    if (!work || !database->is_available()) {
      written = false;
    } else {
      for (uint32_t s = 0; written && s < SECTION_COUNT; ++s) {
        if (!is_text_section(s) || !rw.has_section(s)) continue;
        status->set_major_section(Tsection(s).as_string());
        reset();
        analyze_section(s);
        sort_values();
        written = write_common(s) && write_index(s);
      }
    }
    // Closing writes the marker 0 and the file through to the disk.
    if (database->close().Code != 0) written = false;
  } catch (...) {
    delete database;
    database = nullptr;
    remove_work_file(work_file);
    throw;
  }
  delete database;
  database = nullptr;
  if (!written) {
    status->error(("Unable to write " + output + ".").c_str());
    remove_work_file(work_file);
    return;
  }
  if (!rename_work_file()) return;
  status->message(("Finished creation of: " + output).c_str(), 0);
  _succeeded = true;
}

presearch::~presearch() {
  delete database;
  if (ReferenceWorkManager) ReferenceWorkManager->close_all_reference_works();
}

void presearch::set_file_names(const std::string& name) {
  output_file = canonical(with_extension(name, ".KIX"));
  source_file = canonical(with_extension(name, ".KSR"));
  // Beside the source, never in the current folder: the index belongs with its work.
  work_file = output_file + ".TMP";
}

bool presearch::install_reference_work() {
  Treference_work_manager& manager = *ReferenceWorkManager;
  manager.close_all_reference_works();
  if (!platform::file_exists(source_file)) {
    status->error((source_file + " not found.").c_str());
    return false;
  }
  manager.install(source_file.c_str(), &rw, true, nullptr, nullptr, 0);
  // A work that stays registered whatever is closed (a settings work in memory) is no reason to
  // refuse: the handle says whether the source opened.
  if (rw.is_valid() && rw.is_static()) return true;
  if (rw.is_valid())
    status->error((source_file + " is not a static reference work.").c_str());
  else
    status->error(("Unable to open: " + source_file).c_str());
  manager.close_all_reference_works();
  return false;
}

void presearch::reset() {
  cached_count = CACHED_COUNT;
  cached_frequencies.assign(cached_count, 0);
  cached_keys.assign(cached_count, {});
  keys.clear();
  values.clear();
}

void presearch::analyze_section(uint32_t s) {
  status->set_minor_section("Analyzing section.");
  // The keys in numeric order up to the greatest key (the last key in the work's key order is
  // not the greatest for the verse-range commentary).
  const uint32_t last = rw.last_physical_key(s);
  if (last == NO_KEY) {
    status->reset();
    return;
  }
  status->set_total(last + 1);
  Tscoped_blob blob;
  for (uint32_t k = 0;; ++k) {
    if (rw.read(s, k, blob.get()) && blob.size() > 0) {
      std::vector<uint32_t> codes = decode_codes(blob.get());
      std::sort(codes.begin(), codes.end());
      // Runs of one code from the greatest down: a cached code counts its run and lists the key
      // once; every occurrence of an uncached code is one (key, code) pair.
      while (!codes.empty()) {
        const uint32_t v = codes.back();
        size_t n = 1;
        if (v < cached_count) {
          while (n < codes.size() && codes[codes.size() - 1 - n] == v) ++n;
          cached_frequencies[v] += uint32_t(n);
          cached_keys[v].push_back(k);
        } else {
          keys.push_back(k);
          values.push_back(v);
        }
        codes.resize(codes.size() - n);
      }
    }
    status->increment(1);
    if (k == last) break;
  }
  status->reset();
}

void presearch::sort_values() {
  status->set_minor_section("Sorting index.");
  status->set_total(1);
  std::vector<uint32_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](uint32_t a, uint32_t b) { return values[a] < values[b]; });
  std::vector<uint32_t> sorted_keys(order.size()), sorted_values(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    sorted_keys[i] = keys[order[i]];
    sorted_values[i] = values[order[i]];
  }
  keys.swap(sorted_keys);
  values.swap(sorted_values);
  status->reset();
}

bool presearch::write_record(uint32_t s, uint32_t value, uint32_t count, std::vector<uint32_t>& list) {
  Tscoped_array array(uint32_t(std::max<size_t>(list.size(), 16)));
  array.assign(list);
  return database->set_presearch(s, value, count, array.get()).Code == 0;
}

bool presearch::write_common(uint32_t s) {
  status->set_minor_section("Writing cached index.");
  status->set_total(cached_count);
  for (uint32_t v = 0; v < cached_count; ++v) {
    if (cached_frequencies[v] != 0 && !write_record(s, v, cached_frequencies[v], cached_keys[v]))
      return false;
    status->increment(1);
  }
  status->reset();
  return true;
}

bool presearch::write_index(uint32_t s) {
  status->set_minor_section("Writing uncached index.");
  status->set_total(uint32_t(values.size()));
  std::vector<uint32_t> list;
  for (size_t i = 0; i < values.size();) {
    size_t end = i;
    list.clear();
    while (end < values.size() && values[end] == values[i]) {
      // Equal keys of one run lie together after the stable sort, since keys were visited in
      // ascending order.
      if (list.empty() || list.back() != keys[end]) list.push_back(keys[end]);
      ++end;
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    if (!write_record(s, values[i], uint32_t(end - i), list)) return false;
    i = end;
    status->set_current(uint32_t(i));
  }
  status->reset();
  return true;
}

bool presearch::rename_work_file() {
  // The finished file reaches the disk before it takes the index's name.
  if (!platform::sync_file(work_file) || !platform::replace_file(work_file, output_file)) {
    status->error(("Unable to write " + output_file + ".").c_str());
    remove_work_file(work_file);
    return false;
  }
  platform::delete_file(work_file + "-journal");
  platform::sync_folder_of(output_file);
  return true;
}
