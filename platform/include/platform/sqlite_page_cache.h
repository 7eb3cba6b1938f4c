#pragma once
// How the project's stores set up SQLite before their first connection.
#include <sqlite3.h>

namespace platform {

// SQLite's page cache takes a page of memory as a connection first reads each page, instead of
// a block of twenty pages that every connection takes up front and keeps for its whole life: the
// stores a program keeps open (the registry, the configuration store) read a few pages each.
// Must run before SQLite's first use in the process; afterwards it changes nothing.
inline void Use_Small_Sqlite_Page_Cache() {
  static const int result = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
  (void)result;
}

}  // namespace platform
