// The editor's debug listing with the listings it opens: the translator's definitions and
// commands, the margin brush, the paint window and the object manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_display/display_window.h"
#include "app_display/editor_debug_iterator.h"
#include "app_display/key_translator_listing.h"
#include "app_display/toolkit_inspectors.h"
#include "editor_test_support.h"

using namespace display;
using editor_test::Show;
using editor_test::Translator_Of;

namespace {

// The child whose name starts with `prefix` and the lines of the tree below it.
std::vector<std::string> Tree_Under(TDebug_Iterator& listing, const std::string& prefix, int32_t depth) {
  for (int32_t i = 0; i < listing.Count(); ++i) {
    // The unique_ptr releases each child at the end of its pass. The child is used without a null
    // test, so the listing passed in must give an object for each index up to the match.
    std::unique_ptr<TDebug_Iterator, TRelease_Iterator> child(listing.Child(i));
    // rfind with position 0 can only match at the start of the name, and the first child that
    // matches wins.
    if (std::string(child->Name()).rfind(prefix, 0) != 0) continue;
    std::vector<std::string> lines{child->Name()};
    // Two spaces go on top of the indentation Listing_Tree gives, so "  Key count = 2" comes out
    // as "    Key count = 2".
    for (const std::string& line : Listing_Tree(*child, depth)) lines.push_back("  " + line);
    return lines;
  }
  // A missing child gives a line naming the prefix, so a failed comparison shows what was looked
  // for.
  return {"no " + prefix};
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace

TEST(EditorListing, OpensTheTranslatorAndTheEditorsParts) {
  display_test::App();
  // Declared before the listings, so it is destroyed after them.
  TEditor editor;
  Show(editor);
  std::unique_ptr<TDebug_Iterator, TRelease_Iterator> bare(new TEditor_Debug_Iterator(editor));
  EXPECT_EQ(Tree_Under(*bare, "_Translator", 2), std::vector<std::string>{"_Translator = nil"})
      << "no translator: a line that opens nothing";

  // Two sequences: Ctrl+K then b runs two commands, x runs one. The listing below shows the first
  // as "Ctrl+K..." with a key count of 2, and the commands as numbers in the order given here.
  editor.Set_Translator(Translator_Of({{{{'K', SHIFT_Ctrl}, {'b', 0}}, {COMMAND_Start_Selection, COMMAND_Extend_Selection}},
                                       {{{'x', 0}}, {COMMAND_Caret_Right}}}));
  std::unique_ptr<TDebug_Iterator, TRelease_Iterator> listing(new TEditor_Debug_Iterator(editor));
  std::vector<std::string> translator = Tree_Under(*listing, "_Translator", 4);
  ASSERT_FALSE(translator.empty());
  EXPECT_EQ(translator.front().rfind("_Translator = ", 0), 0u);
  // Only the start of the heading line is checked; with it removed, the rest can be compared
  // exactly.
  translator.erase(translator.begin());
  EXPECT_EQ(translator, (std::vector<std::string>{"  Sequence 0: Ctrl+K...", "    Key count = 2", "    Commands",
                                                  "      0: 56", "      1: 19", "  Sequence 1: x",
                                                  "    Key count = 1", "    Commands", "      0: 16"}));

  editor.Set_Text("ab");
  editor.Display().Set_Insertion_Point(TDisplay::Make_Position(0, 1));
  // The colour goes in at the insertion point, between "a" and "b", to give the object manager an
  // OT_Foreground to list. The listing already exists by now, so the last case passes only if that
  // part is read when it is opened.
  editor.Display().Add_Foreground(0x0000FF);
  struct Case {
    const char* part;
    const char* line;
  } cases[] = {
      {"Margin_Brush = ", "Color = White"},
      {"Margin_Brush = ", "Style = bsSolid"},
      {"Panel = ", "ClientWidth = 296"},
      {"Object_Manager", "OT_Foreground"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Has(Tree_Under(*listing, c.part, 1), c.line)) << c.part << " " << c.line;
}

// The editor's own fields come first, sorted, and the paint window's own lines after them, in
// the window listing's order.
TEST(EditorListing, ThePaintWindowsLinesFollowTheEditorsFields) {
  display_test::App();
  TEditor editor;
  Show(editor);
  std::unique_ptr<TDebug_Iterator, TRelease_Iterator> listing(new TEditor_Debug_Iterator(editor));
  std::unique_ptr<TDebug_Iterator, TRelease_Iterator> window(new TWinControl_Debug_Iterator(&editor.Panel()));
  const std::vector<std::string> names = Child_Names(*listing);
  const std::vector<std::string> window_names = Child_Names(*window);
  // Also the index of the first window line in the editor's listing, so it must change whenever
  // the editor's listing gains or loses a field of its own.
  const size_t EDITOR_FIELDS = 22;
  ASSERT_FALSE(window_names.empty());
  // Has to stop the test on a mismatch, since the ranges and child indexes below rely on this
  // size.
  ASSERT_EQ(names.size(), EDITOR_FIELDS + window_names.size());
  const std::vector<std::string> own(names.begin(), names.begin() + EDITOR_FIELDS);
  // Strings compare by character code, so a name starting with a capital sorts before one starting
  // with an underscore.
  EXPECT_TRUE(std::is_sorted(own.begin(), own.end())) << "the editor's fields are sorted";
  EXPECT_TRUE(Has(own, "_Caret_Enabled = ") && Has(own, "_User_Modified = ")) << "the editor's fields come first";
  EXPECT_EQ(std::vector<std::string>(names.begin() + EDITOR_FIELDS, names.end()), window_names);
  EXPECT_TRUE(Has(window_names, "ClientWidth = "));
  // A window line that opens a listing opens the same one from the editor's listing.
  for (size_t i = 0; i < window_names.size(); ++i) {
    std::unique_ptr<TDebug_Iterator, TRelease_Iterator> direct(window->Child(int32_t(i)));
    std::unique_ptr<TDebug_Iterator, TRelease_Iterator> through(listing->Child(int32_t(EDITOR_FIELDS + i)));
    ASSERT_TRUE(through);
    // Where the window's listing gives no child, the editor's must still give one, with an empty
    // tree.
    EXPECT_EQ(direct ? Listing_Tree(*direct, 2) : std::vector<std::string>(), Listing_Tree(*through, 2)) << window_names[i];
  }
}
