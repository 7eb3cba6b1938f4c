// The scoped symbol table: definitions per scope, letter case and the 16 significant
// characters, wildcard lookups along the tree's path, scopes and the cursor, the owner's notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_display/symbol_table.h"

namespace {

using namespace display;

TSymbol_Values With(int32_t first) { return {first, 0, 0, 0, 0}; }

TEST(SymbolTable, DefineAndLookupByTheTablesRules) {
  struct Tcase {
    bool case_sensitive;
    std::vector<std::string> defined;
    std::string second;       // defined after them
    int32_t second_code;
    std::string looked_up;
    int32_t lookup_code;
    int32_t value;            // value 1 of the match (index in defined, or 99 for second)
  } cases[] = {
      {false, {"name"}, "NAME", 3, "Name", 0, 0},
      {true, {"name"}, "NAME", 0, "NAME", 0, 99},
      {true, {"name"}, "Other", 0, "nAme", 4, -1},
      // 20 characters are stored and found by their first 16.
      {false, {"ABCDEFGHIJKLMNOPQRST"}, "abcdefghijklmnopXYZ", 3, "ABCDEFGHIJKLMNOPzz", 0, 0},
      // One letter and "*" finds a name on the walk's path.
      {false, {"MIDDLE", "ALPHA", "XRAY"}, "ZULU", 0, "x*", 0, 2},
      {false, {"MIDDLE", "ALPHA"}, "BRAVO", 0, "?LPHA", 0, 1},
      {false, {"MIDDLE"}, "ALPHA", 0, "Q*", 4, -1},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.second + " / " + c.looked_up);
    TSymbol_Table table;
    table.Case_Sensitive = c.case_sensitive;
    for (size_t i = 0; i < c.defined.size(); ++i)
      ASSERT_EQ(table.Define(c.defined[i], With(static_cast<int32_t>(i))), 0);
    EXPECT_EQ(table.Define(c.second, With(99)), c.second_code);
    TSymbol_Values values = With(-1);
    // Start from no cursor on the match, so the tree walk is what finds it.
    table.Define("#", With(-7));
    EXPECT_EQ(table.Lookup(c.looked_up, values), c.lookup_code);
    EXPECT_EQ(values[0], c.value);
  }
  EXPECT_EQ(Symbol_Error_Text(3), "?Multiply defined symbol");
  EXPECT_EQ(Symbol_Error_Text(4), "?Undefined reference");
  EXPECT_EQ(Symbol_Error_Text(17), "?Unknown symbol error");
}

TEST(SymbolTable, ScopesCursorUpdateAndTheOwner) {
  struct Towner : TSymbol_Owner {
    std::vector<std::string> freed;
    void Symbol_Freed(const TSymbol& symbol) override { freed.push_back(symbol.Name); }
  } owner;
  TSymbol_Table table(&owner);
  TSymbol_Values values{};
  // A lookup without a scope opens the first one and finds nothing.
  EXPECT_EQ(table.Lookup("A", values), 4);
  EXPECT_EQ(table.Scope_Count(), 1u);
  ASSERT_EQ(table.Define("OUTER", With(1)), 0);
  ASSERT_EQ(table.Define("SHARED", With(2)), 0);
  table.Push_Scope();
  ASSERT_EQ(table.Define("SHARED", With(3)), 0);  // a new scope may hold the name again
  ASSERT_EQ(table.Define("INNER", With(4)), 0);
  ASSERT_EQ(table.Define("DEEP", With(5)), 0);
  EXPECT_EQ(table.Lookup("shared", values), 0);
  EXPECT_EQ(values[0], 3);
  EXPECT_EQ(table.Lookup("OUTER", values), 0);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(table.Update("INNER", {7, 8, 9, 10, 11}), 0);
  EXPECT_EQ(table.Lookup("INNER", values), 0);
  EXPECT_EQ(values, (TSymbol_Values{7, 8, 9, 10, 11}));
  EXPECT_EQ(table.Update("NONE", With(0)), 4);
  // Next walks the cursor's scope in name order: after INNER comes SHARED, then the end.
  EXPECT_EQ(table.Next(values), 0);
  EXPECT_EQ(values[0], 3);
  EXPECT_EQ(table.Next(values), 5);
  ASSERT_NE(table.Cursor(), nullptr);
  table.Pop_Scope();
  EXPECT_EQ(table.Cursor(), nullptr);
  EXPECT_EQ(owner.freed, (std::vector<std::string>{"DEEP", "INNER", "SHARED"}));
  EXPECT_EQ(table.Lookup("SHARED", values), 0);
  EXPECT_EQ(values[0], 2);
  EXPECT_EQ(table.Lookup("INNER", values), 4);
  table.Pop_All();
  EXPECT_EQ(table.Scope_Count(), 0u);
  EXPECT_EQ(owner.freed.size(), 5u);
}

}  // namespace
