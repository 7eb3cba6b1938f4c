/*
 * Passes a work's text operations on to the reference work it holds, handing the code arrays over
 * by address, and sends topic definitions to a topic interface that may be absent.
 */
#include "engine_store/work_text.h"

#include <string>

#include "kvtopic/topics.h"

Tstrtable_base* Twork_text::string_table(Tsection_id section) {
  return work_.string_table(section);
}

bool Twork_text::read(Tsection_id section, uint32_t key, Tblob_base* blob) {
  return work_.read(section, key, blob);
}

bool Twork_text::write(Tsection_id section, uint32_t key, Tblob_base* blob) {
  return work_.write(section, key, blob);
}

void Twork_text::optimize(Tnumeric_array_base& codes) { work_.optimize(&codes); }

void Twork_text::deoptimize(Tnumeric_array_base& codes) { work_.deoptimize(&codes); }

Tverse_range_array_base* Twork_text::verse_range_array() { return work_.verse_range_array(); }

uint32_t Twork_text::define_topic(const char* name) {
  // With no topic interface the answer is 0xFFFFFFFF, whatever the name.
  if (!topics_) return 0xFFFFFFFFu;
  // The topic interface takes a writable text; it is given a copy.
  std::string copy(name ? name : "");
  return topics_->api_define(copy.data());
}
