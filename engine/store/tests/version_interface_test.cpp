// The version interface: items 33 and 34, raising the required version, the text form.
#include <gtest/gtest.h>

#include <string>

#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/version_interface.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

class VersionInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handle below is fixed at 0, so the work must be loaded as id 0 or the tests would reach
    // another work.
    work = new Tmemory_reference_work();
    ASSERT_EQ(0u, ReferenceWorkManager->load_cache(work, "v.kdr"));
  }
  std::string version_text(Tversion v) { return Tversion_interface::text(v); }
  Tengine_test_environment env;
  Tmemory_reference_work* work = nullptr;
  Treference_work handle{0};
};

TEST_F(VersionInterface, MissingItemsReadAsThreeZeroZero) {
  Tversion_interface_base* vi = _create_versionint(&handle);
  ASSERT_NE(vi, nullptr);
  EXPECT_TRUE(vi->engine_used() == Tversion(3, 0, 0));
  EXPECT_TRUE(vi->engine_required() == Tversion(3, 0, 0));
  vi->DestroySelf();
  // Destroying it on a writable work stamps item 34 with the engine's version only.
  EXPECT_EQ(std::string("\4\0\0", 3), work->get(SECTION_GENERAL_DATA, GD_ENGINE_USED));
  // The requirement was read as 3.0.0 above, but that default is not stored: the item stays
  // missing.
  EXPECT_EQ("", work->get(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED));
}

TEST_F(VersionInterface, RequirementsOnlyRise) {
  // An empty written value means that the stored bytes stay. With 3.2.0 stored, requires_31a
  // changes nothing; with 3.0.1 it writes 3.1.0. The length 3 keeps the zero bytes, at which a
  // plain literal would end.
  const struct {
    std::string stored;
    void (Tversion_interface_base::*raise)();
    std::string written;
  } cases[] = {
      {std::string("\3\2\0", 3), &Tversion_interface_base::requires_31a, ""},
      {std::string("\3\0\1", 3), &Tversion_interface_base::requires_31a, std::string("\3\1\0", 3)},
      {std::string("\3\2\1", 3), &Tversion_interface_base::requires_32c, std::string("\3\2\2", 3)},
      {"", &Tversion_interface_base::requires_30b, std::string("\3\0\1", 3)},
  };
  for (const auto& c : cases) {
    // The cases share one work, so the last case's record goes first; an empty stored value then
    // leaves the item missing.
    work->delete_key(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED);
    if (!c.stored.empty()) work->put(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, c.stored);
    Tversion_interface_base* vi = _create_versionint(&handle);
    (vi->*c.raise)();
    vi->DestroySelf();
    EXPECT_EQ(c.written.empty() ? c.stored : c.written,
              work->get(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED));
  }
}

// A key compiler makes an interface for every key: a work already stamped with the running
// engine's version, as those three bytes, is not written again.
TEST_F(VersionInterface, AStampThatHoldsIsNotWrittenAgain) {
  const std::string engine("\4\0\0", 3);
  const struct {
    std::string stored;
    bool written;
  } cases[] = {
      {"", true},
      {std::string("\3\2\0", 3), true},
      {engine, false},
      {engine + '\7', true},  // longer than a stamp: written as one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored.size() << " bytes");
    work->delete_key(SECTION_GENERAL_DATA, GD_ENGINE_USED);
    if (!c.stored.empty()) work->put(SECTION_GENERAL_DATA, GD_ENGINE_USED, c.stored);
    // Read once the stored value is in place, so that the difference covers only the interface's
    // own writes.
    const uint32_t before = work->changes();
    Tversion_interface_base* vi = _create_versionint(&handle);
    vi->DestroySelf();
    // The bytes end the same in every case, so only the change counter tells a skipped write from
    // a repeated one.
    EXPECT_EQ(engine, work->get(SECTION_GENERAL_DATA, GD_ENGINE_USED));
    EXPECT_EQ(c.written, work->changes() != before);
  }
}

// Both items are missing here, so on a writable work the raise and the stamp at destruction would
// each write; the flag must hold back both.
TEST_F(VersionInterface, ReadOnlyWorkIsNotWritten) {
  work->set_read_only_flag(true);
  Tversion_interface_base* vi = _create_versionint(&handle);
  vi->requires_32c();
  vi->DestroySelf();
  EXPECT_EQ(0u, work->changes());
}

// The third number becomes a letter counted from a: 0 gives a, and 3 gives d, so 10.12.3 reads
// 10.12d.
TEST_F(VersionInterface, Text) {
  const struct {
    Tversion version;
    const char* text;
  } cases[] = {{Tversion(4, 0, 0), "4.0a"},
               {Tversion(3, 2, 2), "3.2c"},
               {Tversion(10, 12, 3), "10.12d"},
               {Tversion(3, 0, 1), "3.0b"}};
  Tversion_interface_base* vi = _create_versionint(&handle);
  for (const auto& c : cases) EXPECT_STREQ(c.text, vi->as_string(c.version));
  vi->DestroySelf();
}

}  // namespace
