#include "probe_client.h"

#include <cstdio>
#include <string>

#include "engine_api/exceptions.h"
#include "engine_api/string_table_api.h"
#include "engine_store/reference_work.h"
#include "kvpdm/pdm.h"
#include "platform/byte_order.h"
#include "platform/paths.h"
#include "rwapi/manager_api.h"
#include "rwapi/reference_work_api.h"
#include "section_ids/section_ids.h"

namespace {

// The stored record of a text type that sets only its font and is based on nothing: the
// character style (its length, nine unset attributes around the font's set byte, name and NUL)
// followed by the based-on name "" (its length 1 and one NUL).
std::string font_type_record(const std::string& font) {
  std::string style;
  style.push_back(0);  // background
  style.push_back(0);  // bold
  style.push_back(1);  // font
  style += font;
  style.push_back(0);
  style.append(7, '\0');  // foreground, italic, size, script, strike-through, underline, flags
  std::string record;
  platform::append_le32(record, uint32_t(style.size() + 4));
  record += style;
  platform::append_le32(record, 1);
  record.push_back(0);
  return record;
}

// What a message of the kind says, in front of its fields.
const char* kind_text(uint32_t severity) {
  switch (severity) {
    case 5: return "cannot load";
    case 6: return "cannot make";
    case 7: return "cannot open";
    case 8: return "needs a newer engine";
    case 9:
    case 10: return "title installed already";
    default: return "note";
  }
}

}  // namespace

void Tprobe_logger::Log_Message(const char* text, uint32_t severity, bool*) {
  if (!keeping_ && !passing_) return;
  std::string line = text ? text : "";
  // The kinds whose first field names a file.
  const size_t bar = line.find('|');
  if (bar != std::string::npos && (severity == 1 || severity == 6 || severity == 7 || severity == 9 || severity == 10))
    line = platform::resolve_path(line.substr(0, bar)) + line.substr(bar);
  for (size_t at = line.find('|'); at != std::string::npos; at = line.find('|', at + 2)) line.replace(at, 1, ": ");
  const std::string entry = "engine_probe: " + std::string(kind_text(severity)) + ": " + line + "\n";
  if (keeping_)
    kept_ += entry;
  else
    std::fputs(entry.c_str(), stderr);
}

void Tprobe_logger::finish(bool succeeded) {
  keeping_ = false;
  if (succeeded) std::fputs(kept_.c_str(), stderr);
  kept_.clear();
}

Tprobe_client::~Tprobe_client() {
  if (library_) platform::free_library(library_);
}

bool Tprobe_client::start(std::string& error, bool installed_works) {
  library_ = platform::load_library("kavrel.dll");
  if (!library_) {
    error = "the engine library cannot be loaded: " + platform::last_loader_message();
    return false;
  }
  auto entry = platform::get_proc<Tcreator* (*)()>(library_, "creator");
  creator_ = entry ? entry() : nullptr;
  if (!creator_) {
    error = "the engine library has no creator";
    return false;
  }
  logger_.start();
  const TUEC started = creator_->initialize(!installed_works, &logger_);
  logger_.finish(started.Code == 0);
  if (started.Code != 0) {
    // A start that found a fault names it in the engine error state.
    const std::string fault = take_error();
    if (!fault.empty()) {
      error = std::string(installed_works ? "the engine cannot start over the installed works: "
                                          : "the engine cannot start: ") +
              fault;
      return false;
    }
    error = "the installation's kavrel.dat cannot be read (error " +
            std::to_string(int32_t(started.Facility)) + "," + std::to_string(int32_t(started.Code)) +
            "); run vldr_setup";
    return false;
  }
  // The manager raises an engine exception when the settings work can be neither made nor opened
  // (another process may hold it open for writing): as from every api object, the exception
  // reaches this call, its text left in the engine error state.
  bool made = true;
  try {
    creator_->get_reference_work_manager_global()->api_init_settings();
  } catch (...) {
    made = false;
  }
  const std::string settings = take_error();
  if (!made || !settings.empty()) {
    error = "the settings work cannot be made or opened: " + (settings.empty() ? std::string("no reason given") : settings);
    return false;
  }
  try {
    define_font_types();
  } catch (...) {
    error = "the settings work cannot be written: " + take_error();
    return false;
  }
  return true;
}

void Tprobe_client::define_font_types() const {
  Treference_work_api_base* settings = creator_->reference_work(0xFFFFFFFFu);
  if (!settings) return;
  if (Tstring_table_api_base* names = settings->api_string_table(SECTION_TEXT_TYPE_NAMES)) {
    for (auto [name, font] : {std::pair{"GREEK", "VLDR Greek"}, std::pair{"HEBREW", "VLDR Hebrew"}}) {
      if (names->includes(name)) continue;
      names->add(name);
      const std::string record = font_type_record(font);
      settings->api_write(SECTION_TEXT_TYPES, names->index(name), record.data(),
                          uint32_t(record.size()));
    }
    names->api_destroy();
    settings->api_flush_string_tables();
  }
  settings->api_destroy();
}

uint32_t Tprobe_client::install(const std::string& file) const {
  return creator_->get_reference_work_manager_global()->api_install_reference_work(file.c_str());
}

std::string Tprobe_client::take_error() const {
  Tdll_exception_api* state = creator_->dll_exception();
  if (!state) return std::string();
  std::string message = state->exception_type() == -1 ? "" : state->error_message();
  state->clear();
  state->api_destroy();
  const size_t line = message.find_last_of('\n');
  return line == std::string::npos ? message : message.substr(line + 1);
}
