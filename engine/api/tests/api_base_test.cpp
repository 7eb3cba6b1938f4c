/*
 * Checks the holder counting of Tapi objects, with a probe that counts its destructions, and the
 * ordering and text of Tversion.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine_api/tapi.h"

namespace {

// Counts destructions so that the tests can see when the object ends.
struct Probe : Tapi {
  explicit Probe(int* destroyed) : destroyed_(destroyed) {}
  ~Probe() override { ++*destroyed_; }
  int* destroyed_;
};

TEST(ApiBase, DetachOfANewObjectDestroysIt) {
  int destroyed = 0;
  (new Probe(&destroyed))->api_detach();
  EXPECT_EQ(destroyed, 1);
}

TEST(ApiBase, AttachedObjectSurvivesOneDetach) {
  int destroyed = 0;
  Probe* p = new Probe(&destroyed);
  p->api_attach();
  p->api_detach();
  EXPECT_EQ(destroyed, 0);
  // The count is back at 0 but the object lives: a detach destroys it only when the count is
  // already 0, as the next call shows.
  EXPECT_EQ(p->reference_count(), 0);
  p->api_detach();
  EXPECT_EQ(destroyed, 1);
}

TEST(ApiBase, DestroyEndsAnAttachedObjectAtOnce) {
  int destroyed = 0;
  Probe* p = new Probe(&destroyed);
  // With two holders a single detach would not be enough; api_destroy() ignores the count.
  p->api_attach();
  p->api_attach();
  p->api_destroy();
  EXPECT_EQ(destroyed, 1);
}

TEST(ApiBase, CopyStartsWithoutHolders) {
  int destroyed = 0;
  Probe a(&destroyed);
  a.api_attach();
  // The copy's count starts at 0 although a has a holder: holders belong to one object and are not
  // copied.
  Probe b(a);
  EXPECT_EQ(b.reference_count(), 0);
}

TEST(ApiBase, VersionOrderAndText) {
  EXPECT_LT(Tversion(4, 0, 0), Tversion(4, 1, 0));
  EXPECT_GT(Tversion(4, 0, 0), Tversion(3, 9, 9));
  EXPECT_LE(Tversion(4, 0, 0), Tversion(4, 0, 0));
  EXPECT_GE(Tversion(4, 0, 1), Tversion(4, 0, 0));
  EXPECT_STREQ(Tversion(10, 2, 255).as_string(), "10.2.255");
  EXPECT_STREQ(EngineVersion.as_string(), "4.0.0");
  // One shared buffer: a later call changes the earlier text.
  const char* first = Tversion(1, 2, 3).as_string();
  Tversion(7, 8, 9).as_string();
  EXPECT_STREQ(first, "7.8.9");
}

}  // namespace
