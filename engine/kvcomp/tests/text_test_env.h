#pragma once
// The set-up of the compiled-text tests, made once per test program: a temporary LARKMOOR_ROOT
// (for the engine's logs), the section tables, the test canon in memory (its John 3 and
// Genesis 1-2 have their real verses), and the frozen shared words of the build's kavrel.dat.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "kvutil/shared.h"
#include "kvutil/uintconv.h"
#include "testsupport/database_text_work.h"

namespace text_test {

Ishared* shared_words();
Tuint_converter_base* converter();
// A new path inside the temporary root.
std::string temp_path(const std::string& name);
// A new, empty work file at a new temporary path (fails the test when it cannot be made).
std::unique_ptr<Tdatabase_text_work> new_work(const std::string& name);
std::unique_ptr<Tdatabase_text_work> reopen(const std::string& name);
// A work whose records live in memory (an empty record stays an empty record, which a record
// database does not keep) and which counts its reads; its tables are another work's.
class Tmemory_records final : public Ttext_work {
 public:
  explicit Tmemory_records(Ttext_work& tables) : tables_(tables) {}
  Tstrtable_base* string_table(Tsection_id s) override { return tables_.string_table(s); }
  bool read(Tsection_id s, uint32_t k, Tblob_base* b) override;
  bool write(Tsection_id s, uint32_t k, Tblob_base* b) override;
  void optimize(Tnumeric_array_base& c) override { tables_.optimize(c); }
  void deoptimize(Tnumeric_array_base& c) override { tables_.deoptimize(c); }
  Tverse_range_array_base* verse_range_array() override { return tables_.verse_range_array(); }
  uint32_t define_topic(const char* n) override { return tables_.define_topic(n); }

  std::map<std::pair<uint32_t, uint32_t>, std::string> records;
  int reads = 0;

 private:
  Ttext_work& tables_;
};

// The (range, index) pairs of codes.
std::string ranges_of(const Tnumeric_array_base& codes);
// The bytes of a blob as hex, two digits a byte, separated by blanks.
std::string hex(const Tblob_base& blob);

}  // namespace text_test
