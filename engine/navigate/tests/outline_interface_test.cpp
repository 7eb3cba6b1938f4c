// The outline of a small book (an outline of Jonah) made through the compiler's face, then read
// through the client's api face: node records, tree paths, cross references that survive a
// rebuilt outline, and the logger's calls during a long refresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_navigate/outline_interface.h"
#include "engine_refs/generic_reference.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "kvutil/intset.h"
#include "navigate_fixture.h"
#include "section_ids/section_ids.h"

namespace {

using navigate_test::Installed_work;
using V = std::vector<uint32_t>;
constexpr uint32_t FIRST_XREF = 0;

// The book's outline in the order the compiler meets it, with the ids the nodes get.
const struct {
  const char* path;
  uint32_t id;
} BOOK[] = {
    {"\\Jonah", 1},
    {"\\Jonah\\I. The prophet runs (1:1-17)", 2},
    {"\\Jonah\\I. The prophet runs (1:1-17)\\A. The call (1:1-2)", 3},
    {"\\Jonah\\I. The prophet runs (1:1-17)\\B. The flight (1:3)", 4},
    {"\\Jonah\\I. The prophet runs (1:1-17)\\C. The storm (1:4-16)", 5},
    {"\\Jonah\\II. The prophet prays (2:1-10)", 6},
    {"\\Jonah\\III. The prophet preaches (3:1-10)", 7},
    {"\\Jonah\\III. The prophet preaches (3:1-10)\\A. Nineveh repents (3:5-9)", 8},
    {"\\Jonah\\IV. The prophet sulks (4:1-11)", 9},
};

class OutlineBook : public ::testing::Test {
 protected:
  void SetUp() override {
    Toutline_interface_base* compiler = _create_outlint(&w.handle);
    ASSERT_NE(compiler, nullptr);
    for (const auto& row : BOOK) EXPECT_EQ(compiler->force_id(row.path), row.id) << row.path;
    EXPECT_EQ(compiler->create_xref("\\Jonah\\II. The prophet prays (2:1-10)"), 0u);
    EXPECT_EQ(compiler->create_xref("|Jonah|IV. The prophet sulks (4:1-11)"), 1u);
    compiler->update_xrefs();
    compiler->DestroySelf();  // stores the cross-reference array
  }
  V node(uint32_t id) { return w.codes(SECTION_OUTLINE_NODES, id); }

  Tengine_test_environment env;
  Installed_work w;
};

TEST_F(OutlineBook, NodeRecordsAndPaths) {
  // Records: children, then the parent.
  const struct {
    uint32_t id;
    V record;
  } records[] = {{0, {1, 0}}, {1, {2, 6, 7, 9, 0}}, {2, {3, 4, 5, 1}}, {5, {2}}, {7, {8, 1}}};
  for (const auto& r : records) EXPECT_EQ(node(r.id), r.record) << r.id;

  Toutline_interface outline(&w.handle);
  Toutline_interface_api* api = &outline;
  for (const auto& row : BOOK) {
    const uint32_t size = api->api_path_size(row.id);
    ASSERT_EQ(size, std::string(row.path).size() + 1) << row.path;
    std::vector<char> buffer(size);
    ASSERT_TRUE(api->api_get_path(row.id, buffer.data()));
    EXPECT_STREQ(buffer.data(), row.path);
    uint32_t id = 0;
    ASSERT_TRUE(api->api_get_id(row.path, id));
    EXPECT_EQ(id, row.id);
  }
  EXPECT_EQ(api->api_path_size(0), 0u);
  EXPECT_EQ(api->api_title_size(4), std::string("B. The flight (1:3)").size() + 1);

  // The index path and the children through uint array api objects.
  Tuint_array_api_base* array = _create_ua_api(0, 8);
  ASSERT_TRUE(api->api_get_index_path(8, array));
  EXPECT_EQ(values_of(array->array()), (V{0, 2, 0}));
  array->reset();
  ASSERT_TRUE(api->api_get_children(1, array));
  EXPECT_EQ(values_of(array->array()), (V{2, 6, 7, 9}));
  array->api_destroy();

  // A walk over the api face visits the book in order.
  V walk;
  for (uint32_t id = 0; api->api_get_next(id, id);) walk.push_back(id);
  EXPECT_EQ(walk, (V{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(api->api_first(), 1u);
  EXPECT_EQ(api->api_last(), 9u);
  EXPECT_EQ(api->api_reference_work_id(), w.id);
}

TEST_F(OutlineBook, GenericReferencesNameTheirNodes) {
  auto text = [&](uint32_t node) {
    return Tgeneric_reference(w.id, SECTION_OUTLINE_TEXT, Tkey_offset(node, 0),
                              Tkey_offset(node, 0))
        .as_string(0, true, false);
  };
  EXPECT_EQ(text(6), "BOOK#II. The prophet prays (2:1-10)");
  EXPECT_EQ(text(0), "BOOK#[ERROR]");   // the root has no title
  EXPECT_EQ(text(10), "BOOK#[ERROR]");  // no such node
}

TEST_F(OutlineBook, TitlesThroughTheApi) {
  Toutline_interface outline(&w.handle);
  outline.set_title(3, "");  // leaves node 3 without a title
  char buffer[64] = "untouched";
  EXPECT_EQ(outline.api_title_size(3), 0u);
  EXPECT_FALSE(outline.api_get_title(3, buffer));
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_TRUE(outline.api_get_title(6, buffer));
  EXPECT_STREQ(buffer, "II. The prophet prays (2:1-10)");
}

TEST_F(OutlineBook, CrossReferences) {
  // What the compiler stored.
  EXPECT_EQ(w.codes(SECTION_GENERAL_DATA, GD_OUTLINE_XREFS), (V{6, 9}));
  Toutline_interface outline(&w.handle);
  uint32_t x = 99;
  const struct {
    const char* path;
    bool found;
    uint32_t id;
  } paths[] = {
      {"\\Jonah\\II. The prophet prays (2:1-10)", true, 0},
      {"/Jonah/II. The prophet prays (2:1-10)", true, 0},
      {"\x05Jonah\x05IV. The prophet sulks (4:1-11)", true, 1},
      {"\\Jonah", false, 0},
      {"", false, 0},
  };
  for (const auto& p : paths) {
    EXPECT_EQ(outline.get_xref_id(p.path, x), p.found) << p.path;
    if (p.found) {
      EXPECT_EQ(x, p.id) << p.path;
    }
  }
  EXPECT_EQ(outline.create_xref(""), NO_KEY);
  EXPECT_EQ(outline.create_xref("/Jonah/II. The prophet prays (2:1-10)"), 0u);
  EXPECT_EQ(w.work->string_table(SECTION_OUTLINE_XREFS)->count(), 2u);

  uint32_t node = 0;
  ASSERT_TRUE(outline.get_xref_id(1, node));
  EXPECT_EQ(node, 9u);
  EXPECT_FALSE(outline.get_xref_id(2, node));  // no such cross reference
  EXPECT_FALSE(outline.dirty());
}

TEST_F(OutlineBook, CrossReferencesFollowARebuiltOutline) {
  // The outline is rebuilt: the old nodes are gone and the chapters come back with new ids
  // (after node 20, which another part of the work keeps).
  for (uint32_t id = 0; id <= 9; ++id) w.work->delete_key(SECTION_OUTLINE_NODES, id);
  w.put_codes(SECTION_OUTLINE_NODES, 20, {0});
  {
    Toutline_interface outline(&w.handle);
    outline.force_id("\\Jonah\\IV. The prophet sulks (4:1-11)");
    const uint32_t prays = outline.force_id("\\Jonah\\II. The prophet prays (2:1-10)");
    EXPECT_EQ(prays, 23u);
    uint32_t node = 0;
    ASSERT_TRUE(outline.get_xref_id(FIRST_XREF, node));
    EXPECT_EQ(node, 23u);
    EXPECT_TRUE(outline.dirty());
    ASSERT_TRUE(outline.get_xref_id(1, node));
    EXPECT_EQ(node, 22u);
  }
  // Written back when the object ended.
  EXPECT_EQ(w.codes(SECTION_GENERAL_DATA, GD_OUTLINE_XREFS), (V{23, 22}));

  // A path that names no node any more answers false after one refresh.
  for (uint32_t id = 21; id <= 23; ++id) w.work->delete_key(SECTION_OUTLINE_NODES, id);
  Toutline_interface outline(&w.handle);
  uint32_t node = 0;
  EXPECT_FALSE(outline.get_xref_id(FIRST_XREF, node));
}

TEST_F(OutlineBook, ALongRefreshLetsTheLoggerRun) {
  Toutline_interface outline(&w.handle);
  for (int i = 0; i < 298; ++i)
    outline.create_xref(("\\Jonah\\Note " + std::to_string(i)).c_str());
  env.logger.terminate_checks = 0;
  outline.update_xrefs();
  // Before entries 0, 128 and 256 of 300.
  EXPECT_EQ(env.logger.terminate_checks, 3u);
  EXPECT_TRUE(outline.dirty());
}

TEST(OutlineStatic, AStaticWorkAnswersFromItsStoredArray) {
  Tengine_test_environment env;
  Installed_work w("C:\\Works\\Jonah.ksr", "JONAH");
  ASSERT_NE(w.id, NO_REFERENCE_WORK);
  ASSERT_TRUE(w.handle.is_static());
  {
    Ttree_interface tree(&w.handle, SECTION_OUTLINE_NODES, SECTION_OUTLINE_TITLES,
                         GD_OUTLINE_TITLES);
    EXPECT_EQ(tree.force_id("\\Jonah\\Call"), 2u);
  }
  w.work->string_table(SECTION_OUTLINE_XREFS)->add("\x05Jonah\x05" "Call");
  w.put_codes(SECTION_GENERAL_DATA, GD_OUTLINE_XREFS, {7});  // stale
  Toutline_interface outline(&w.handle);
  uint32_t node = 0;
  EXPECT_FALSE(outline.get_xref_id(FIRST_XREF, node));
  outline.update_xrefs();
  EXPECT_FALSE(outline.dirty());
  w.put_codes(SECTION_GENERAL_DATA, GD_OUTLINE_XREFS, {2});
  outline.read_xrefs();
  ASSERT_TRUE(outline.get_xref_id(FIRST_XREF, node));
  EXPECT_EQ(node, 2u);
}

}  // namespace
