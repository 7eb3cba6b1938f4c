#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/outline.h"

using namespace foundation;

namespace {

std::vector<std::string> names(TOutline_List& level, TOutline_Node* node = nullptr) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < level.Count(node); ++i) out.push_back(level.Get(node, i)->Name);
  return out;
}

// A subclass's own kinds of node and level, counted as they are made and freed.
int live_nodes = 0;
struct Counted_Node : TOutline_Node {
  Counted_Node() { ++live_nodes; }
  ~Counted_Node() override { --live_nodes; }
  TOutline_List* New_Level() override;
};
struct Counted_List : TOutline_List {
  TOutline_Node* New_Node() override {
    auto* node = new Counted_Node();
    node->Create();
    return node;
  }
};
TOutline_List* Counted_Node::New_Level() { return new Counted_List(); }

}  // namespace

TEST(Outline, FindPathWalksDownTheLevels) {
  TOutline_List tree;
  TOutline_Node* a = tree.Add(nullptr, "A");
  TOutline_Node* b = tree.Add(a, "B");
  a->Add("\"C\\D\"");
  tree.Add(b, "Genesis");
  EXPECT_EQ(b->Parent, a->Level);
  EXPECT_EQ(tree.Find_Path(nullptr, "A\\B", "\\", false), b);
  EXPECT_EQ(tree.Find_Path(nullptr, "a\\b\\GENESIS", "\\", false)->Name, "Genesis");
  EXPECT_EQ(tree.Find_Path(nullptr, "A\\C", "\\", false), nullptr);
  EXPECT_EQ(tree.Find_Path(nullptr, "X\\B", "\\", false), nullptr);
  EXPECT_EQ(tree.Find_Path(nullptr, "A", "\\", false), a);
  EXPECT_EQ(tree.Find_Path(a, "B", "\\", false), b);
  // The delimiter inside quotes does not cut.
  EXPECT_EQ(tree.Find_Path(nullptr, "A\\\"C\\D\"", "\\", false), a->Get(1));
  EXPECT_EQ(tree.Find_Path(nullptr, "A/B", "/", false), b);
}

TEST(Outline, FindIgnoresCaseAndTakesPatterns) {
  TOutline_List level;
  level.Add(nullptr, "Exodus");
  TOutline_Node* genesis = level.Add(nullptr, "Genesis");
  level.Add(nullptr, "Genesis Notes");
  struct Case {
    const char* name;
    bool wildcard;
    const char* found;  // nullptr: none
  } cases[] = {
      {"genesis", false, "Genesis"}, {"GENESIS", false, "Genesis"}, {"GEN*", false, nullptr},
      {"GEN*", true, "Genesis"},     {"gen?sis", true, "Genesis"},  {"*", true, "Exodus"},
      {"Levit*", true, nullptr},     {"", false, nullptr},
  };
  for (const Case& c : cases) {
    TOutline_Node* node = level.Find(c.name, c.wildcard);
    if (c.found) {
      ASSERT_NE(node, nullptr) << c.name;
      EXPECT_EQ(node->Name, c.found) << c.name;
    } else {
      EXPECT_EQ(node, nullptr) << c.name;
    }
  }
  EXPECT_EQ(level.Find_Path(nullptr, "GEN*", "\\", true), genesis);
}

TEST(Outline, InsertNextPreviousAndGet) {
  TOutline_List level;
  TOutline_Node* a = level.Add(nullptr, "A");
  TOutline_Node* b = level.Add(nullptr, "B");
  level.Insert(nullptr, 10, "end");   // past the end appends
  level.Insert(nullptr, 0, "first");
  level.Insert(nullptr, 2, "mid");
  level.Insert(nullptr, -5, "before");
  EXPECT_EQ(names(level), (std::vector<std::string>{"before", "first", "A", "mid", "B", "end"}));
  EXPECT_EQ(level.Next(nullptr)->Name, "before");
  EXPECT_EQ(level.Next(a)->Name, "mid");
  EXPECT_EQ(level.Previous(b)->Name, "mid");
  EXPECT_EQ(level.Previous(nullptr)->Name, "end");
  EXPECT_EQ(level.Next(level.Previous(nullptr)), nullptr);
  EXPECT_EQ(level.Previous(level.Next(nullptr)), nullptr);
  EXPECT_EQ(level.Get(nullptr, -1), nullptr);
  EXPECT_EQ(level.Get(nullptr, 6), nullptr);
  // A node of another level is answered by its own level.
  TOutline_Node* child = a->Add("c1");
  a->Add("c2");
  EXPECT_EQ(level.Next(child)->Name, "c2");
  EXPECT_EQ(level.Previous(child), nullptr);
  EXPECT_EQ(level.Count(a), 2);
  EXPECT_EQ(a->Insert(1, "c1.5")->Name, "c1.5");
  EXPECT_EQ(names(level, a), (std::vector<std::string>{"c1", "c1.5", "c2"}));
  // An empty level has no first or last node.
  TOutline_List empty;
  EXPECT_EQ(empty.Next(nullptr), nullptr);
  EXPECT_EQ(empty.Previous(nullptr), nullptr);
}

TEST(Outline, AdoptMovesNodesBetweenLevels) {
  TOutline_List left, right;
  TOutline_Node* x = left.Add(nullptr, "x");
  left.Add(nullptr, "y");
  right.Add(nullptr, "r");
  EXPECT_EQ(right.Adopt(nullptr, x), x);
  EXPECT_EQ(left.Count(nullptr), 1);
  EXPECT_EQ(names(right), (std::vector<std::string>{"r", "x"}));
  EXPECT_EQ(x->Parent, &right);
  // Add_Sibling of a node of another level adds to that level, not to the node's children.
  TOutline_Node* sibling = left.Add_Sibling(x, "x2");
  EXPECT_EQ(sibling->Parent, &right);
  EXPECT_EQ(names(right), (std::vector<std::string>{"r", "x", "x2"}));
  EXPECT_EQ(left.Add_Sibling(nullptr, "y2")->Parent, &left);
  // Adopt_All takes every node in order and empties the other level.
  left.Adopt_All(&right);
  EXPECT_EQ(names(left), (std::vector<std::string>{"y", "y2", "r", "x", "x2"}));
  EXPECT_EQ(right.Count(nullptr), 0);
  EXPECT_EQ(x->Parent, &left);
  // A node adopts into its child level.
  TOutline_Node* r = left.Get(nullptr, 2);
  r->Adopt(x);
  EXPECT_EQ(names(left, r), (std::vector<std::string>{"x"}));
  EXPECT_EQ(left.Count(nullptr), 4);
}

TEST(Outline, DeleteKeepsTheNodeAndClearFreesAll) {
  live_nodes = 0;
  {
    Counted_List tree;
    TOutline_Node* a = tree.Add(nullptr, "a");
    a->Add("a1")->Add("a1x");
    tree.Add(nullptr, "b");
    tree.Add(nullptr, "c");
    EXPECT_EQ(live_nodes, 5);
    // Delete takes the node out without freeing it; it no longer belongs to the level.
    TOutline_Node* b = tree.Get(nullptr, 1);
    tree.Delete(nullptr, 1);
    tree.Delete(nullptr, 7);  // outside: nothing
    EXPECT_EQ(names(tree), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(live_nodes, 5);
    EXPECT_EQ(b->Parent, nullptr);
    EXPECT_EQ(b->Name, "b");
    b->Done();
    delete b;
    EXPECT_EQ(live_nodes, 4);
    // A node's Done frees its children and takes it out of its level.
    a->Done();
    delete a;
    EXPECT_EQ(names(tree), (std::vector<std::string>{"c"}));
    EXPECT_EQ(live_nodes, 1);
    tree.Add(tree.Get(nullptr, 0), "c1");
    tree.Clear(nullptr);
    EXPECT_EQ(tree.Count(nullptr), 0);
    EXPECT_EQ(live_nodes, 0);
    tree.Add(nullptr, "left for the level's end");
  }
  EXPECT_EQ(live_nodes, 0);
}
