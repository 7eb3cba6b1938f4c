/*
 * Keeps one process-wide pointer through which callers reach the installed works. While no
 * implementation is registered, installed_works() hands out a built-in object that has no data, so
 * callers get a usable reference without a null check.
 */
#include "engine_refs/installed_works.h"

#include "engine_api/exceptions.h"

namespace {

// No work is installed: only the unqualified id is accepted.
class Tno_works final : public Tinstalled_works {
 public:
  bool is_reference_work_valid(uint32_t id) override { return id == UNQUALIFIED_REFERENCE_WORK; }
  // Throws for the unqualified id too, although is_reference_work_valid accepts it.
  std::string short_name(uint32_t) override { throw Xout_of_bounds("Invalid id."); }
  bool has_data(uint32_t, uint32_t, uint32_t) override { return false; }
  bool read(uint32_t, uint32_t, uint32_t, void*, uint32_t) override { return false; }
  Tstrtable_base* string_table(uint32_t, uint32_t) override { return nullptr; }
  Tverse_range_base* key_to_verse_range(uint32_t, uint32_t) override { return nullptr; }
  bool outline_title(uint32_t, uint32_t, std::string&) override { return false; }
  bool topic_name(uint32_t, uint32_t, std::string&) override { return false; }
};

Tno_works no_works;
Tinstalled_works* registered = nullptr;

}  // namespace

Tinstalled_works& installed_works() { return registered ? *registered : no_works; }

// The pointer is not owned: the object must outlive its registration. Null brings the built-in
// object back.
void set_installed_works(Tinstalled_works* works) { registered = works; }
