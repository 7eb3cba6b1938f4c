// The set-up of the compiled-text tests.
#include "text_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine_refs/sections.h"
#include "fixture_canon.h"
#include "platform/test_support.h"
#include "testsupport/kavrel_data.h"

namespace text_test {

namespace {

// Builds the state shared by the compiled-text tests once per program and gives them helpers over
// it. SetUp fills the root and the shared words, which the accessors below dereference unchecked,
// so they work only between SetUp and TearDown. Work files get their paths from the root, while
// in-memory records stand in where reads are counted.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    root = std::make_unique<platform::TempRoot>();
    Tsection::initialize_tables();
    fixture::ensure_canon();
    words = std::make_unique<Tkavrel_shared_words>();
    ASSERT_TRUE(words->ok()) << "kavrel.dat of the build cannot be read";
  }
  void TearDown() override {
    words.reset();
    root.reset();
  }
  std::unique_ptr<platform::TempRoot> root;
  std::unique_ptr<Tkavrel_shared_words> words;
};

// Registration happens during static initialization, before the tests run; the framework then owns
// the object and deletes it.
Environment* const environment =
    static_cast<Environment*>(::testing::AddGlobalTestEnvironment(new Environment));

}  // namespace

Ishared* shared_words() { return environment->words->shared(); }
Tuint_converter_base* converter() { return environment->words->converter(); }
std::string temp_path(const std::string& name) { return environment->root->native(name); }

std::unique_ptr<Tdatabase_text_work> new_work(const std::string& name) {
  std::string error;
  auto work = Tdatabase_text_work::create(temp_path(name), error);
  EXPECT_TRUE(work) << error;
  return work;
}

std::unique_ptr<Tdatabase_text_work> reopen(const std::string& name) {
  std::string error;
  auto work = Tdatabase_text_work::open(temp_path(name), false, error);
  EXPECT_TRUE(work) << error;
  return work;
}

// The count rises before the lookup, so a miss counts too; it returns false and leaves the blob as
// it was.
bool Tmemory_records::read(Tsection_id s, uint32_t k, Tblob_base* b) {
  ++reads;
  const auto it = records.find({s, k});
  if (it == records.end()) return false;
  b->reset();
  return b->append(it->second.data(), static_cast<uint32_t>(it->second.size())).Code == 0;
}

// Writing an existing key again replaces its whole record.
bool Tmemory_records::write(Tsection_id s, uint32_t k, Tblob_base* b) {
  records[{s, k}].assign(reinterpret_cast<const char*>(b->get_buffer()), b->size());
  return true;
}

// The cast is only for reading; codes decoding to (1,5) and (2,0) give "(1,5) (2,0)", and an empty
// array gives an empty string.
std::string ranges_of(const Tnumeric_array_base& codes) {
  auto& c = const_cast<Tnumeric_array_base&>(codes);
  std::string out;
  for (uint32_t i = 0; i < c.count(); ++i) {
    uint32_t range, index;
    converter()->decode(c[i], range, index);
    out += (i ? " " : "") + std::string("(") + std::to_string(range) + "," + std::to_string(index) + ")";
  }
  return out;
}

std::string hex(const Tblob_base& blob) { return platform::hex_bytes(blob.get_buffer(), blob.size()); }

}  // namespace text_test
