/*
 * Joins a question, taken from a string table of the reference work and then kept, with its
 * answer, which is read from and written to an archive companion on each call. The companion's
 * name is the work's file name with the archive extension.
 */
#include "engine_store/qa_interface.h"

#include <cstring>

#include "engine_store/engine_globals.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "platform/paths.h"

Tqa_interface::Tqa_interface(const Treference_work& work, uint32_t key)
    : _index(key),
      _reference_work(work),
      _jar(std::make_unique<Tkar_interface>(Tkar_interface::without_extension(work.file_name()) +
                                            Tkar_interface::archive_extension())) {}

const std::string& Tqa_interface::question() {
  // An empty string also means not loaded yet, so a failed lookup is tried again on the next call.
  if (_question.empty()) {
    Tstrtable_base* table = _reference_work.string_table(SECTION_QUESTION_TEXT);
    if (table && table->has_index(_index)) _question = (*table)[_index];
  }
  return _question;
}

std::string Tqa_interface::answer() {
  Tscoped_blob blob;
  return _jar->read(*this, blob.get()) ? blob.text() : std::string();
}

TUEC Tqa_interface::set_answer(const std::string& text) {
  Tscoped_blob blob;
  const TUEC sized = blob->resize(uint32_t(text.size() + 1));
  if (sized.Code != 0) return sized;
  // The terminating zero is stored too: "ab" takes 3 bytes.
  std::memcpy(blob->pointer(0), text.c_str(), text.size() + 1);
  if (_jar->write(*this, blob.get())) return TUEC{0, 0};
  // A companion that could not be made reports the manager's error; a refused write the
  // database's.
  if (!_jar->exists() && ReferenceWorkManager) {
    const TUEC error = ReferenceWorkManager->get_last_error();
    return error.Code != 0 ? error : TUEC{RWM_FACILITY, RWM_CREATE_FAILED};
  }
  return TUEC{FACILITY_KVDB_39, KVDB_ADD_FAILED};
}

// True unless SEPARATE_QA is defined as FALSE in any letter case; a missing section, table, name
// or value leaves it true.
bool Tqa_interface::separate_question_and_answer() {
  if (!_jar->has_section(SECTION_SYMBOL_NAMES)) return true;
  Tstrtable_base* names = _jar->string_table(SECTION_SYMBOL_NAMES);
  if (!names) return true;
  const uint32_t index = names->index("SEPARATE_QA");
  if (!names->has_index(index)) return true;
  const uint32_t size = _jar->data_size(SECTION_SYMBOLS, index);
  std::string value(size, '\0');
  if (size) _jar->read(SECTION_SYMBOLS, index, value.data(), size);
  // c_str() ends the value at its first zero, so a stored terminator does not spoil the
  // comparison.
  return platform::ascii_upper(value.c_str()) != "FALSE";
}
