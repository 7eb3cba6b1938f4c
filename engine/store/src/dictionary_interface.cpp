/*
 * Gives access to a work's dictionary entries: names come from the work's string table, and texts
 * are looked up in a separate section under the same entry number. A work without that table acts
 * as an empty dictionary.
 */
#include "engine_store/dictionary_interface.h"

#include <string>

#include "engine_api/exceptions.h"
#include "section_ids/section_ids.h"

Tdictionary_interface::Tdictionary_interface(Treference_work_api_base* work)
    : names(work->api_string_table_strtable(SECTION_DICTIONARY_ENTRIES)), rw(work) {}

// Fetches the table from the work again rather than copying the pointer.
Tdictionary_interface::Tdictionary_interface(const Tdictionary_interface& other)
    : Tdictionary_interface(other.rw) {}

uint32_t Tdictionary_interface::count() { return names ? names->count() : 0; }

uint32_t Tdictionary_interface::define(const char* name) {
  const uint32_t found = index(name);
  if (is_valid(found)) return found;
  if (!names || !name) return NO_KEY;
  // The count before adding is the new entry's index: with 5 names the next one gets 5.
  const uint32_t n = count();
  names->add(name);
  return n;
}

uint32_t Tdictionary_interface::define(Tpchar_base* name) {
  return define(name ? name->to_string() : nullptr);
}

bool Tdictionary_interface::has_text(uint32_t entry) {
  return rw->api_has_data(SECTION_DICTIONARY_TEXT, entry);
}

uint32_t Tdictionary_interface::index(const char* name) {
  return names && name ? names->index(name) : NO_KEY;
}

uint32_t Tdictionary_interface::index(Tpchar_base* name) {
  return index(name ? name->to_string() : nullptr);
}

bool Tdictionary_interface::is_valid(uint32_t entry) { return names && names->has_index(entry); }

const char* Tdictionary_interface::name(uint32_t entry) {
  // One buffer serves all dictionaries, so the returned pointer holds its text only until the next
  // call.
  static std::string buffer;
  buffer = is_valid(entry) ? (*names)[entry] : "";
  return buffer.c_str();
}

VELDARO_EXPORT Tdictionary_interface_base* _create_dictint(Treference_work_api_base* work) {
  return null_on_exception([work]() -> Tdictionary_interface_base* {
    if (!work) throw Xinvalid_operation("No reference work.");
    return new Tdictionary_interface(work);
  });
}
