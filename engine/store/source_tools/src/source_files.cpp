/*
 * Carries a source text from disk through a line-by-line rewrite and back. open_files loads the
 * whole source, hands its bytes to a line reader and opens the work file; the caller then loops
 * over has_line, next_line and write_line. rename_files ends the run: it writes out what is still
 * buffered, saves the loaded bytes as the backup and moves the work file over the source, which
 * keeps its old content until that last step. Failures go to the status display and come back as
 * false.
 */
#include "engine_source_tools/source_files.h"

#include "engine_api/logger.h"
#include "kvutil/charstr.h"
#include "platform/paths.h"

namespace {

// The name with its extension (from the last "." of its last part) replaced by ext.
std::string with_extension(std::string_view name, const char* ext) {
  // A dot counts only behind the last separator: "john.ktx" becomes "john.OLD", while
  // "C:\a.b\john" has its dot in a folder name and just gets ".OLD" appended.
  const size_t part = name.find_last_of("\\/:");
  const size_t dot = name.rfind('.');
  const bool has_ext = dot != std::string_view::npos && (part == std::string_view::npos || dot > part);
  return std::string(name.substr(0, has_ext ? dot : name.size())) + ext;
}

// Work-file output is written in pieces of about this size.
constexpr size_t WRITE_PIECE = 64 * 1024;

}  // namespace

Tsource_files::Tsource_files(std::string_view file_name)
    : backup_file_name_(with_extension(file_name, ".OLD")),
      source_file_name_(with_extension(file_name, ".KTX")),
      work_file_name_(with_extension(file_name, ".TMP")) {}

Tsource_files::~Tsource_files() { release_source(); }

std::string Tsource_files::canonical(const std::string& name) { return platform::full_path(name); }

void Tsource_files::release_source() {
  // The reader was created over source_text_, so it goes before those bytes are dropped.
  if (text_) text_->DestroySelf();
  text_ = nullptr;
  source_text_.clear();
  source_text_.shrink_to_fit();
}

bool Tsource_files::open_files(Tstatus_display& status) {
  // An empty file is refused like an unreadable one, and the size limit keeps the cast to uint32_t
  // below from cutting the length.
  if (!platform::read_whole_file(source_file_name_, source_text_) || source_text_.empty() ||
      source_text_.size() > UINT32_MAX) {
    status.error(("Unable to open " + canonical(source_file_name_) + ".").c_str());
    release_source();
    return false;
  }
  text_ = _create_pchar_void(source_text_.data(), static_cast<uint32_t>(source_text_.size()));
  if (!text_ || !work_file_.open(work_file_name_, platform::ACCESS_WRITE, platform::SHARE_NONE,
                                 platform::CREATE_ALWAYS)) {
    status.error(("Unable to create " + canonical(work_file_name_) + ".").c_str());
    release_source();
    return false;
  }
  return true;
}

uint32_t Tsource_files::line_count() const { return text_ ? text_->line_count() : 0; }

bool Tsource_files::has_line() const { return text_ && text_->has_data(); }

// Call only after has_line() returned true, since text_ is used here without a test. The bytes are
// copied into result before the temporary line object is destroyed.
std::string Tsource_files::next_line() {
  Tpchar_base* line = _create_pchar_default();
  text_->read_line(*line);
  std::string result(reinterpret_cast<const char*>(line->get_first_valid()), line->size());
  line->DestroySelf();
  return result;
}

void Tsource_files::write_line(std::string_view line) {
  buffer_.append(line);
  buffer_ += '\n';
  if (buffer_.size() >= WRITE_PIECE) flush_buffer();
}

void Tsource_files::flush_buffer() {
  // After one failed write the later pieces are discarded; rename_files reports the failure, as
  // write_line returns nothing.
  if (!buffer_.empty() && !write_failed_ && !work_file_.write(buffer_.data(), buffer_.size()))
    write_failed_ = true;
  buffer_.clear();
}

bool Tsource_files::rename_files(Tstatus_display& status) {
  flush_buffer();
  if (write_failed_ || !work_file_.flush()) write_failed_ = true;
  // The work file was opened without sharing, so it is closed before replace_file moves it.
  work_file_.close();
  if (write_failed_) {
    status.error(("Unable to create " + canonical(work_file_name_) + ".").c_str());
    release_source();
    return false;
  }
  // The old text is kept whole under the backup name before the source's name moves on.
  const bool kept = platform::write_whole_file(backup_file_name_, source_text_);
  // Only now may the text go, because the backup is written from source_text_.
  release_source();
  if (!kept) {
    status.error(("Unable to create " + canonical(backup_file_name_) + ".").c_str());
    return false;
  }
  if (!platform::replace_file(work_file_name_, source_file_name_)) {
    status.error(("Unable to replace " + canonical(source_file_name_) + ".").c_str());
    return false;
  }
  return true;
}
