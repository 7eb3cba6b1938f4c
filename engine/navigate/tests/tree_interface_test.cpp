// The tree interface over a work held in memory: the stored records of created nodes, walks in
// both directions, paths, and damaged records that must not lead a walk round in a circle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_navigate/tree_interface.h"
#include "engine_store/general_data.h"
#include "engine_store/record_values.h"
#include "navigate_fixture.h"
#include "section_ids/section_ids.h"

namespace {

using navigate_test::Installed_work;
using V = std::vector<uint32_t>;

class TreeTest : public ::testing::Test {
 protected:
  TreeTest()
      : tree(&w.handle, SECTION_OUTLINE_NODES, SECTION_OUTLINE_TITLES, GD_OUTLINE_TITLES) {}

  V node(uint32_t id) { return w.codes(SECTION_OUTLINE_NODES, id); }
  V titles() { return w.codes(SECTION_GENERAL_DATA, GD_OUTLINE_TITLES); }
  uint32_t title_index(const char* text) {
    return w.work->string_table(SECTION_OUTLINE_TITLES)->index(text);
  }
  std::string path(uint32_t id) {
    char* text = nullptr;
    if (!tree.get_path(id, text)) return "<none>";
    std::unique_ptr<char[]> owned(text);
    return text;
  }
  std::string title(uint32_t id) {
    char* text = nullptr;
    if (!tree.get_title(id, text)) return "<none>";
    std::unique_ptr<char[]> owned(text);
    return text;
  }
  V array_of(bool (Ttree_interface::*get)(uint32_t, Tnumeric_array_base&), uint32_t id,
             bool& answer) {
    Tscoped_array a;
    answer = (tree.*get)(id, *a.get());
    return a.values();
  }

  Tengine_test_environment env;
  Installed_work w;
  Ttree_interface tree;
};

TEST_F(TreeTest, CreatedNodesAreStoredRecordByRecord) {
  EXPECT_TRUE(tree.is_empty());
  EXPECT_EQ(tree.first(), NO_KEY);
  EXPECT_EQ(tree.last(), NO_KEY);

  EXPECT_EQ(tree.create_main("A"), 1u);
  EXPECT_EQ(node(0), (V{1, 0}));
  EXPECT_EQ(node(1), (V{0}));
  EXPECT_EQ(titles(), (V{NO_KEY, title_index("A")}));

  EXPECT_EQ(tree.create_main("B"), 2u);
  EXPECT_EQ(node(0), (V{1, 2, 0}));

  EXPECT_EQ(tree.create_child(1, "x"), 3u);
  EXPECT_EQ(node(3), (V{1}));
  EXPECT_EQ(node(1), (V{3, 0}));
  EXPECT_EQ(path(3), "\\A\\x");
  uint32_t level = 0;
  ASSERT_TRUE(tree.get_level(3, level));
  EXPECT_EQ(level, 2u);
  EXPECT_EQ(tree.create_child(77, "orphan"), NO_KEY);

  // A title already in the table is reused.
  const uint32_t strings = w.work->string_table(SECTION_OUTLINE_TITLES)->count();
  EXPECT_EQ(tree.create_child(2, "x"), 4u);
  EXPECT_EQ(w.work->string_table(SECTION_OUTLINE_TITLES)->count(), strings);
  EXPECT_EQ(titles()[4], titles()[3]);

  // The relations.
  bool answer = false;
  EXPECT_EQ(array_of(&Ttree_interface::get_children, 0, answer), (V{1, 2}));
  EXPECT_TRUE(answer);
  EXPECT_EQ(array_of(&Ttree_interface::get_children, 3, answer), V{});
  EXPECT_FALSE(answer);
  EXPECT_EQ(array_of(&Ttree_interface::get_siblings, 2, answer), (V{1, 2}));
  EXPECT_EQ(tree.children_count(0), 2u);
  EXPECT_EQ(tree.children_count(99), 0u);
  uint32_t parent = 99;
  EXPECT_TRUE(tree.get_parent(4, parent));
  EXPECT_EQ(parent, 2u);
  EXPECT_TRUE(tree.is_valid(4));
  EXPECT_FALSE(tree.is_valid(5));
  EXPECT_EQ(tree.reference_work_id(), w.id);
}

TEST_F(TreeTest, WalksVisitEveryNodeInPreOrderBothWays) {
  // 0 ─ 1 A ─ 3 A1 ─ 5 A1a
  //   │       └ 4 A2
  //   └ 2 B ─ 6 B1 ─ 7 B1a ─ 8 B1a-i
  tree.create_main("A");
  tree.create_main("B");
  tree.create_child(1, "A1");
  tree.create_child(1, "A2");
  tree.create_child(3, "A1a");
  tree.create_child(2, "B1");
  tree.create_child(6, "B1a");
  tree.create_child(7, "B1a-i");

  V forward;
  for (uint32_t id = 0; tree.get_next(id, id);) forward.push_back(id);
  EXPECT_EQ(forward, (V{1, 3, 5, 4, 2, 6, 7, 8}));
  EXPECT_EQ(tree.last(), 8u);
  EXPECT_EQ(tree.first(), 1u);

  // Stepping back retraces the same nodes, ending at the root.
  V backward;
  for (uint32_t id = tree.last(); tree.get_prior(id, id);) backward.push_back(id);
  EXPECT_EQ(backward, (V{7, 6, 2, 4, 5, 3, 1, 0}));
  uint32_t prior = 99;
  EXPECT_FALSE(tree.get_prior(0, prior));

  // Index paths, both ways.
  Tscoped_array index_path;
  ASSERT_TRUE(tree.get_path(8, *index_path.get()));
  EXPECT_EQ(index_path.values(), (V{1, 0, 0, 0}));
  uint32_t id = 0;
  ASSERT_TRUE(tree.get_id(*index_path.get(), id));
  EXPECT_EQ(id, 8u);
  index_path.assign({0, 2});  // A has two children
  EXPECT_FALSE(tree.get_id(*index_path.get(), id));
  index_path.assign({});
  EXPECT_TRUE(tree.get_id(*index_path.get(), id));
  EXPECT_EQ(id, 0u);
}

TEST_F(TreeTest, PathsFindAndForceNodes) {
  const uint32_t a = tree.create_main("A");
  uint32_t id = 0;
  // Any delimiter names the same path.
  const struct {
    const char* path;
    bool found;
  } cases[] = {{"\\A", true}, {"|A", true}, {"\\A\\B", false}, {"\\a", false}};
  for (const auto& c : cases) EXPECT_EQ(tree.get_id(c.path, id), c.found) << c.path;

  const uint32_t count = tree.children_count(a);
  const uint32_t c = tree.force_id("\\A\\B\\C");
  EXPECT_EQ(path(c), "\\A\\B\\C");
  EXPECT_EQ(tree.children_count(a), count + 1);
  EXPECT_EQ(tree.force_id("\\A\\B\\C"), c);
  EXPECT_EQ(tree.force_id("/A/B/C"), c);
  EXPECT_EQ(tree.children_count(a), count + 1);
  EXPECT_EQ(tree.force_id(""), 0u);

  // A node without a title has no path, nor has anything below it.
  const uint32_t untitled = tree.create_child(a, "");
  const uint32_t below = tree.create_child(untitled, "under");
  EXPECT_EQ(title(untitled), "<none>");
  EXPECT_EQ(path(untitled), "<none>");
  EXPECT_EQ(path(below), "<none>");
  EXPECT_EQ(path(0), "<none>");

  const char* text = "|A|B";
  EXPECT_TRUE(Ttree_interface::convert_delimiter(text));
  std::unique_ptr<char[]> owned(const_cast<char*>(text));
  EXPECT_EQ(std::string(text), "\x05" "A\x05" "B");
  const char* normal = "\x05" "A";
  EXPECT_FALSE(Ttree_interface::convert_delimiter(normal));
}

TEST_F(TreeTest, DamagedRecordsAreRefusedNotFollowed) {
  tree.create_main("A");
  tree.create_child(1, "A1");
  tree.create_child(2, "A1a");
  // Node 3 lists its own grandparent as its child: a circle 1 -> 2 -> 3 -> 1.
  w.put_codes(SECTION_OUTLINE_NODES, 3, {1, 2});
  uint32_t id = 0;
  V visited;
  for (id = 0; tree.get_next(id, id) && visited.size() < 20;) visited.push_back(id);
  EXPECT_EQ(visited, (V{1, 2, 3}));

  // The root names a parent whose record lists the root among its children: the root is nobody's
  // child, so the walk does not step back into it and round again.
  w.put_codes(SECTION_OUTLINE_NODES, 3, {2});
  w.put_codes(SECTION_OUTLINE_NODES, 2, {0, 3, 1});
  w.put_codes(SECTION_OUTLINE_NODES, 0, {1, 2});
  visited.clear();
  for (id = 0; tree.get_next(id, id) && visited.size() < 20;) visited.push_back(id);
  EXPECT_EQ(visited, (V{1, 2, 3}));
  w.put_codes(SECTION_OUTLINE_NODES, 0, {1, 0});

  // Node 1 names node 3 as its parent: no node of the circle leads to the root any more.
  w.put_codes(SECTION_OUTLINE_NODES, 1, {2, 3});
  uint32_t level = 0;
  EXPECT_FALSE(tree.get_level(2, level));
  EXPECT_FALSE(tree.get_next(2, id));
  EXPECT_FALSE(tree.get_prior(2, id));
  EXPECT_EQ(path(2), "<none>");
  Tscoped_array index_path;
  EXPECT_FALSE(tree.get_path(2, *index_path.get()));
  EXPECT_EQ(tree.last(), NO_KEY);  // the root's only child belongs elsewhere

  // Records whose children repeat or name the node or its parent read as missing; so does an
  // empty or cut record.
  const struct {
    uint32_t key;
    std::string bytes;
  } damaged[] = {
      {5, encode_codes({6, 6, 0})}, {5, encode_codes({5, 0})}, {5, encode_codes({1, 1})},
      {5, std::string("\xff\x01", 2)}, {5, std::string()},
  };
  for (const auto& d : damaged) {
    w.work->put(SECTION_OUTLINE_NODES, d.key, d.bytes);
    EXPECT_EQ(tree.children_count(d.key), 0u);
    EXPECT_FALSE(tree.get_parent(d.key, id));
  }

  // A damaged root is not replaced by an empty one.
  const std::string root = w.work->get(SECTION_OUTLINE_NODES, 0);
  w.put_codes(SECTION_OUTLINE_NODES, 0, {1, 1, 0});
  EXPECT_EQ(tree.create_main("B"), NO_KEY);
  EXPECT_EQ(node(0), (V{1, 1, 0}));
  w.work->put(SECTION_OUTLINE_NODES, 0, root);

  // A nodes section that ends at the last possible key takes no further node.
  w.put_codes(SECTION_OUTLINE_NODES, 0xFFFFFFFDu, {0});
  EXPECT_EQ(tree.create_main("late"), NO_KEY);
}

}  // namespace
