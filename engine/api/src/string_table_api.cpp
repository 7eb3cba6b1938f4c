/*
 * Guards a string table behind an interface that tolerates a missing table and null texts. Changes
 * are then ignored, lookups answer as for an empty table, and the wrapper destroys the table on
 * its own end if it was told that it owns it.
 */
#include "engine_api/string_table_api.h"

Tstring_table_api::Tstring_table_api(Tstrtable_base* table, bool owned_, bool sorted)
    : string_table(table), owned(owned_) {
  if (string_table) string_table->set_sorted(sorted);
}

Tstring_table_api::~Tstring_table_api() {
  if (owned && string_table) string_table->DestroySelf();
  string_table = nullptr;
}

void Tstring_table_api::add(const char* text) {
  if (string_table && text) string_table->add(text);
}

const char* Tstring_table_api::address(uint32_t index) {
  // The index is tested first, so a bad one gives null instead of reaching the table.
  return string_table && string_table->has_index(index) ? string_table->address(index) : nullptr;
}

bool Tstring_table_api::has_index(uint32_t index) {
  return string_table && string_table->has_index(index);
}

bool Tstring_table_api::includes(const char* text) {
  return string_table && text && string_table->includes(text);
}

uint32_t Tstring_table_api::index(const char* text) {
  // 0xFFFFFFFF stands for no index.
  return string_table && text ? string_table->index(text) : 0xFFFFFFFFu;
}

bool Tstring_table_api::is_empty() { return !string_table || string_table->is_empty(); }

uint32_t Tstring_table_api::last_index() {
  return string_table ? string_table->last_index() : 0xFFFFFFFFu;
}

void Tstring_table_api::sort() {
  if (string_table) string_table->sort();
}
