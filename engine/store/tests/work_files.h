#pragma once
// Work files for the store's tests: dynamic works made through the manager, static works built
// from them, and the Strong's Greek entries of Debian's SWORD module as a source of real entries.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine_store/reference_work.h"
#include "testsupport/engine_env.h"

// Creates (when missing) and installs a dynamic work at the path; its handle.
Treference_work install_dynamic(const std::string& path, bool batch = false);
// Installs any work file; the handle (no work when it was refused).
Treference_work install_file(const std::string& path);
// Marks the work optimized (item 16), its last change.
void mark_optimized(const Treference_work& work);
// Builds NAME.KSR from NAME.KDR (the manager's works are closed first and after); whether it
// succeeded, with the status display's lines.
bool build(const std::string& name_without_extension, Trecording_status& status);

// Creates the dynamic work at the path (any extension the manager knows) with the names given;
// the path the manager answered ("" when it refused).
std::string create_named(const std::string& path, const std::string& full, const std::string& brief);
// Builds BASE.KSR, a static work with the names given, a general-text record, a paragraph-type
// name and one verse range (Gen 1:1-3), from a dynamic work that is removed afterwards. The
// manager's works are closed.
bool make_static_work(const std::string& base, const std::string& full, const std::string& brief);

// (name, text) of the Strong's Greek entries exported at build time; empty when the export is
// missing.
const std::vector<std::pair<std::string, std::string>>& strongs_greek_entries();
