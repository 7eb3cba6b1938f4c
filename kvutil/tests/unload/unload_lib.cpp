// A library that uses kvutil for the first time while it is being unloaded: its static object
// asks a string table for its text as its last act, as the engine's cache writes its topic names
// out when the engine is unloaded.
#include "kvutil/strtable.h"

namespace {

struct Last_Words {
  ~Last_Words() {
    Isorted_string_table* table = _create_sorttbl(0, 0);
    if (table == nullptr) return;
    table->add("Light");
    table->add("Darkness");
    table->as_string(',');
    table->DestroySelf();
  }
} last_words;

}  // namespace
