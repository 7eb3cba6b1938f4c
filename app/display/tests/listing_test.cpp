// The debug listings: the base every listing derives from, the companion listings of the text
// model, and the dump of a paragraph's buffer. Addresses in the lines are masked ("ADDR") before
// they are compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app_display/debug_iterator.h"
#include "app_display/display.h"
#include "app_display/exception_report.h"
#include "app_display/paragraph_dump.h"
#include "app_display/text_model_listings.h"
#include "display_test_support.h"
#include "engine_api/style_api.h"
#include "platform/test_support.h"

using namespace display;

namespace {

using TOwned = std::unique_ptr<TDebug_Iterator, TRelease_Iterator>;

// Addresses ("$7F0A (1234)" and "1234 ($7F0A)") as "ADDR".
std::string Masked(const std::string& line) {
  // The static regex is compiled once for all calls. Hex digits match in upper case only, and a
  // number without a parenthesised partner, as in "Size = 301", is left alone.
  static const std::regex address(R"(\$[0-9A-F]+ \(\d+\)|\d+ \(\$[0-9A-F]+\))");
  return std::regex_replace(line, address, "ADDR");
}

// Order and number of lines stay as they were, so callers can still compare whole lists or pick a
// line by its index.
std::vector<std::string> Masked(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(Masked(line));
  return out;
}

// The child of a listing whose name begins with the text.
TOwned Child_Named(TDebug_Iterator& listing, const std::string& start) {
  // Child hands out a reference that the caller must release. TOwned does that for the children
  // passed over, at the end of their turn in the loop.
  for (int32_t i = 0; i < listing.Count(); ++i) {
    TOwned child(listing.Child(i));
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test. "Buffer" finds "Buffer = ..." but not "Cached_Buffer_Width = ...". The first match
    // wins.
    if (child && std::string(child->Name()).rfind(start, 0) == 0) return child;
  }
  ADD_FAILURE() << "no item " << start;
  return nullptr;
}

// A listing that keeps items in its sorted list, as the toolkit inspectors do.
class Tkeeping_listing : public TDebug_Iterator {
 public:
  using TDebug_Iterator::TDebug_Iterator;
  // A plain iterator answers 0 to Count, so the override is what makes the kept lines visible to
  // code that walks the children.
  int32_t Count() override { return Line_Count(); }
  // The item may be null for a line with no object behind it. Otherwise the list takes over the
  // reference the item was created with, and the caller must not release that one again.
  void Keep(const std::string& line, TDebug_Iterator* item) { Add_Line(line, item); }
};

}  // namespace

// A plain iterator answers the harmless defaults, but asking it for a child is an error. The
// outline does the same for an index outside its list, under its own message.
TEST(DebugIterator, TheBaseRefusesChildrenItDoesNotHave) {
  TOwned plain(new TDebug_Iterator("plain"));
  EXPECT_EQ(plain->Count(), 0);
  EXPECT_FALSE(plain->Expandable());
  EXPECT_EQ(plain->Image_Index(), 0);
  EXPECT_EQ(plain->Command(1, 2, 3), 0);
  // A try block is used instead of EXPECT_THROW because the message is compared too. ADD_FAILURE
  // is reached only when Child returns without throwing.
  try {
    plain->Child(0);
    ADD_FAILURE() << "a child of a plain iterator";
  } catch (const EDebug_Iterator& e) {
    EXPECT_STREQ(e.what(), "Call to TDebug_Iterator.Child");
  }
  TOwned outline(new TOutline_Iterator("names"));
  // TOwned holds a pointer to the base class, so the outline's Add_Child has to be reached through
  // a cast. The names go in as b, A, so the expected A, b cannot be the order of insertion.
  static_cast<TOutline_Iterator&>(*outline).Add_Child("b");
  static_cast<TOutline_Iterator&>(*outline).Add_Child("A");
  EXPECT_EQ(Child_Names(*outline), (std::vector<std::string>{"A", "b"})) << "sorted without regard to case";
  try {
    // The two names have the indices 0 and 1, which makes 2 the first index outside the list.
    outline->Child(2);
    ADD_FAILURE() << "a child past the outline's list";
  } catch (const EDebug_Iterator& e) {
    EXPECT_STREQ(e.what(), "Call to TOutline_Iterator.Get_Child");
  }
}

// Follows the references of one item. Its creation reference goes to the list, Child(0) adds one
// for the caller, list->Release() drops the list's and handed->Release() the last, which is when
// On_Destroy runs.
TEST(DebugIterator, KeptItemsOutliveEitherHolderAndDestructionIsAnnouncedOnce) {
  int destroyed = 0;
  // Raw pointers, not TOwned, because the test itself decides the moment of each release. A TOwned
  // on top would release a second time.
  auto* list = new Tkeeping_listing("list");
  auto* item = new TDebug_Iterator("Width = 3");
  item->On_Destroy = [&](TDebug_Iterator&) { ++destroyed; };
  list->Keep("Width = 3", item);
  list->Set_Data(42);
  EXPECT_EQ(list->Get_Data(), 42);
  EXPECT_NE(list->Serial_Number(), item->Serial_Number());

  // The caller's item stays while the list goes, and the list's while the caller lets go.
  TDebug_Iterator* handed = list->Child(0);
  // Child hands back the kept object itself and not a copy, which is why the destroy counter set
  // up above also watches the pointer in handed.
  ASSERT_EQ(handed, item);
  list->Release();
  EXPECT_EQ(destroyed, 0);
  EXPECT_STREQ(handed->Name(), "Width = 3");
  handed->Release();
  EXPECT_EQ(destroyed, 1);

  TOwned again(new Tkeeping_listing("list"));
  auto& keeping = static_cast<Tkeeping_listing&>(*again);
  keeping.Keep("Color = 5", nullptr);
  try {
    // Duplicates are found without regard to case: "COLOR = 5" collides with the kept "Color = 5".
    // The message quotes the line that was refused, not the one already there.
    keeping.Keep("COLOR = 5", new TDebug_Iterator);
    ADD_FAILURE() << "a duplicate line";
  } catch (const EDebug_Iterator& e) {
    EXPECT_STREQ(e.what(), "Duplicate text in sorted Outline iterator: COLOR = 5");
  }
  // The refused line left the list as it was, with its one entry.
  EXPECT_EQ(again->Count(), 1);
}

// Goes from a buffer without memory to one longer than the listing shows. The 3 bytes of "a<tab>b"
// and 297 x make 300, and the inserted tab code takes one more position, so Size is 301.
TEST(Listings, ABufferShowsItsFirst255BytesWithControlsAsDots) {
  display_test::App();
  TObject_Manager m;
  // Created with size 0, the buffer has no memory yet, which the listing shows as "nil" instead of
  // an address.
  TBuffer b(0, &m);
  {
    TOwned listing(new TBuffer_Debug_Iterator(b));
    EXPECT_EQ(Child_Names(*listing)[1], "Data = nil");
  }
  std::string text = "a\tb";
  text += std::string(297, 'x');
  b.Insert(0, int32_t(text.size()), reinterpret_cast<const uint8_t*>(text.data()));
  // The code goes between a and the tab character and moves that character from offset 1 to 2. The
  // data then begins a, code, tab, b, which accounts for the two dots in "a..b".
  b.Insert_Object(1, OT_Tab, 0);
  TOwned listing(new TBuffer_Debug_Iterator(b));
  const std::vector<std::string> names = Masked(Child_Names(*listing));
  // The tab code's 0 and the tab character both show as dots.
  const std::string shown = "a..b" + std::string(TBuffer_Debug_Iterator::SHOWN_BYTES - 4, 'x');
  EXPECT_EQ(names, (std::vector<std::string>{"Allocated = 1024", "Data = \"" + shown + "\"", "End_Of_Buffer = 301",
                                             "Object_Manager = ADDR", "_Object_Counts", "Size = 301",
                                             "Special_Codes = ADDR", "_On_Pointer_Change = nil", "_On_Change = nil",
                                             "_On_Delete = nil"}));
  EXPECT_EQ(Child_Names(*Child_Named(*listing, "_Object_Counts")), (std::vector<std::string>{"OT_Tab = 1"}));
  // The entry reads as position and object index: the code at offset 1 is 19, the index the object
  // manager gives to a bare OT_Tab.
  EXPECT_EQ(Child_Names(*Child_Named(*listing, "Special_Codes")), (std::vector<std::string>{"[ 1 ] = 19"}));
  try {
    // The ten items have the indices 0 to 9, so 10 is the first one refused. The message is the
    // base class's, although the listing is a derived one.
    listing->Child(10);
    ADD_FAILURE() << "an item past the buffer's ten";
  } catch (const EDebug_Iterator& e) {
    EXPECT_STREQ(e.what(), "Call to TDebug_Iterator.Child");
  }
}

// A stop is listed as index, position and type, so Ttab{TAB_RIGHT, 120} at 0 becomes "0: 120
// (TAB_RIGHT)".
TEST(Listings, TabSetsNameTheirUnitsAndStops) {
  display_test::App();
  Ttab_set_api tabs;
  tabs.insert(0, Ttab{TAB_RIGHT, 120});
  tabs.insert(1, Ttab{TAB_CENTER, 300});
  tabs.set_origin(TAB_WINDOW);
  struct Case {
    uint32_t units;
    // The 7 is no known unit. The listing must still describe such a set and prints a placeholder,
    // whereas TTab_Manager throws ETabMan for the same value when it computes a position.
    const char* line;
  } cases[] = {{TAB_PERCENTAGES, "Units = TAB_PERCENTAGES"}, {TAB_PIXELS, "Units = TAB_PIXELS"}, {7, "Units = (out of bounds)"}};
  for (const Case& c : cases) {
    tabs.set_units(c.units);
    TOwned listing(new TTab_Set_Debug_Iterator(tabs));
    EXPECT_EQ(Child_Names(*listing), (std::vector<std::string>{"Origin = TAB_WINDOW", "Tabs", c.line}));
    EXPECT_EQ(Child_Names(*Child_Named(*listing, "Tabs")),
              (std::vector<std::string>{"0: 120 (TAB_RIGHT)", "1: 300 (TAB_CENTER)"}));
  }
}

TEST(Listings, AParagraphListsItsFieldsAndItsRows) {
  display_test::App();
  foundation::TXFont* font = display_test::New_Font("DejaVu Serif", 12);
  // The test keeps its own hold on the font until after p.Clear(), so the font lives through the
  // whole test whatever the paragraph does with its reference.
  font->Attach();
  TObject_Manager m;
  TParagraph p(300, &m);
  // The font code takes offset 0 and the verse starts at offset 1. The row checks below subtract
  // this 1 again.
  p.Add_Special_Object(OT_Font, TObject_Data(font), 0);
  const std::string verse = display_test::John_3()[15];
  p.Insert_Text(reinterpret_cast<const uint8_t*>(verse.data()), int32_t(verse.size()), 1);

  TOwned listing(new TParagraph_Debug_Iterator(p));
  // Not laid out yet: no rows.
  EXPECT_EQ(Child_Named(*listing, "Rows")->Count(), 0);

  // Row_Count lays the paragraph out, so it has to come after the check for an empty "Rows". The
  // listing made before the layout is then asked again and shows the new state.
  const int32_t rows = p.Row_Count();
  ASSERT_GT(rows, 2);
  const std::vector<std::string> names = Masked(Child_Names(*listing));
  // These are beginnings of lines, in the listing's order. Labels that end in "= " leave out a
  // value that depends on the layout, the font or a counter.
  const std::vector<std::string> labels{
      "_Alignment = Default", "_Break_Long_Data = False", "Buffer = ADDR", "Cached_Data", "Cached_Full_Height = ",
      "Cached_Buffer_Width = ", "Current_Text_Direction = Left_To_Right",
      "_First_Line_Indent = Value: 0, Relative: False, Type: INDENT_None", "_Height = ", "_ID = 0 0 0 0 0 0 0 0 ",
      "Ignore_Indentation = False", "Ignore_Margins = False", "_Margins = 0,0,0,0", "Margin_Pixels = 0,0,0,0",
      "_Margin_Units = MARGIN_PIXELS", "_Reflow_Alignment = Default", "Rows", "Serial_Number = ", "Start_Of_Changes = ",
      "Tab Manager = ADDR", "_Text = \"\"", "_Text_Direction = 0", "_Visible_Line = ", "_Width = 300"};
  // ASSERT and not EXPECT, because the loop below indexes names with the positions of the 24
  // labels.
  ASSERT_EQ(names.size(), 24u);
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(names[i].substr(0, labels[i].size()), labels[i]) << i;
  EXPECT_EQ(names[17], "Serial_Number = " + std::to_string(p.Serial_Number()));
  EXPECT_EQ(Paragraph_Listing(p).size(), 24u) << "the exception report lists the same 24 lines";

  TOwned row_list = Child_Named(*listing, "Rows");
  ASSERT_EQ(row_list->Count(), rows);
  // Rows count from 1 and children from 0, so Child(0) is "Row 1" and belongs to p.Row(1).
  for (int32_t r = 1; r <= rows; ++r) {
    TOwned row(row_list->Child(r - 1));
    EXPECT_EQ(std::string(row->Name()), "Row " + std::to_string(r));
    const std::vector<std::string> items = Child_Names(*row);
    ASSERT_EQ(items.size(), 12u);
    // The row's text from its start to the end of the buffer (the font code lies before row 1).
    const int32_t start = p.Row(r)->Start_Offset;
    // A row that starts at buffer offset 40 shows the verse from index 39. The max keeps a start
    // of 0 from becoming -1, which as a size_t would make substr throw.
    const std::string from_start = verse.substr(size_t(std::max(start - 1, 0)));
    // The item runs on to the end of the buffer and not just to the end of its row. Row 1 is
    // expected to show nothing.
    EXPECT_EQ(items[8], "Start = " + (r == 1 ? std::string() : from_start)) << r;
    EXPECT_EQ(items[9], "Start_Offset = " + std::to_string(start));
    EXPECT_EQ(items[11], "Sub-lines");
  }
  EXPECT_EQ(Child_Names(*Child_Named(*listing, "Cached_Data")).size(), 5u);
  // The expected numbers are read from the tab manager itself, so the check holds for whatever
  // values the layout has set there.
  EXPECT_EQ(Masked(Child_Names(*Child_Named(*listing, "Tab Manager"))),
            (std::vector<std::string>{"_Inter_Margin_Width = " + std::to_string(p.Tab_Manager().Inter_Margin_Width),
                                      "_Left_Margin = " + std::to_string(p.Tab_Manager().Left_Margin),
                                      "_PPI = " + std::to_string(p.Tab_Manager().PPI), "_Tab_Set = ADDR",
                                      "_Width = " + std::to_string(p.Tab_Manager().Width)}));
  // Below a paragraph the buffer's items begin with "Contents", while TBuffer_Debug_Iterator in
  // the test above begins with "Allocated".
  EXPECT_EQ(Child_Names(*Child_Named(*listing, "Buffer"))[0], "Contents");
  p.Clear();
  font->Detach();
}

// A released entry keeps its line as OT_Unused, without value or count, so the entries after it
// keep their numbers. The listing numbers entries from 0, which is not the index Add_Object
// returns.
TEST(Listings, TheObjectManagerListsEveryEntry) {
  display_test::App();
  TObject_Manager m;
  foundation::TXFont* font = display_test::New_Font("DejaVu Serif", 12);
  const int32_t font_index = m.Add_Object(OT_Font, TObject_Data(font));
  m.Add_Object(OT_Foreground, 255);
  // The same type and value again makes no second entry but raises the count, hence the single
  // line with "count = 2".
  m.Add_Object(OT_Foreground, 255);
  TTag tag{TAG_KEYS, 7, 3, 0};
  m.Add_Object(OT_Tag, TObject_Data(&tag));
  m.Add_Object(OT_Embedding, TObject_Data(new TEmbedding_Object("logos", ET_GREEK)));
  m.Release_Object(font_index);
  TOwned listing(new TObject_Manager_Debug_Iterator(m));
  EXPECT_EQ(Masked(Child_Names(*listing)), (std::vector<std::string>{
                                                "0 OT_Unused @ ADDR",
                                                "1 OT_Foreground @ ADDR 255, count = 2",
                                                "2 OT_Tag @ ADDR TAG_KEYS, 7, 3, count = 1",
                                                "3 OT_Embedding @ ADDR ET_GREEK \"logos\" (TEmbedding_Object @ ADDR), count = 1",
                                            }));
}

TEST(Listings, TheDumpDescribesNestedDisplaysOneLevelDeeper) {
  // Under the temporary root a path on drive C leads into its folder "c", which must exist before
  // the dump can create its file there.
  platform::TempRoot root;
  std::filesystem::create_directories(root.native("c"));
  display_test::App();
  TObject_Manager m;
  TDisplay outer(&m);
  outer.Add_Paragraph(nullptr);
  outer.Add_Text("ab", 2);
  Ttag tag{TAG_KEYS, 9, 0, 0};
  outer.Add_Tag(tag);
  outer.Start_Block(DISPLAY_Fixed, 40, DISPLAY_Default, 0);
  outer.Add_Text("x", 1);
  outer.End_Block(false);
  Dump_Buffer(*outer.Paragraph(0), "C:\\BUFFER.TXT");
  std::ifstream in(root.native("c/BUFFER.TXT"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Guards the indexed lines below. The dump ends its lines with CR LF and getline removes only
  // the LF, so the expected strings still carry "\r".
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "   0 ($0)    0 ($0) 0 \"a\" (97)\r");
  // The tag's address changes from run to run, so the line is checked in two pieces, before and
  // after it.
  EXPECT_NE(lines[2].find("OT_Tag: TAG_KEYS ($"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("); TAG_KEYS, 9, 0, Code index: "), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("OT_Block, Code index: "), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find(", Default height: 0, Fixed width: 40"), std::string::npos) << lines[3];
  // The nested paragraph: the running line number, then 26 blanks more.
  EXPECT_EQ(lines[4].substr(0, 9 + 26), "   4 ($4)" + std::string(26, ' ')) << lines[4];
  EXPECT_NE(lines[4].find("\"x\" (120)"), std::string::npos) << lines[4];
  EXPECT_EQ(lines.back(), " - End of Paragraph -\r");

  // A link at the file's name is not written through.
  const std::string target = root.native("elsewhere.txt");
  // The temporary stream closes at the end of the statement, so "kept" is on disk before the dump
  // runs.
  std::ofstream(target) << "kept\n";
  // The file of the first dump has to go first, since create_symlink throws when the name is
  // already taken.
  std::filesystem::remove(root.native("c/BUFFER.TXT"));
  std::filesystem::create_symlink(target, root.native("c/BUFFER.TXT"));
  Dump_Buffer(*outer.Paragraph(0), "C:\\BUFFER.TXT");
  std::ifstream kept(target);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::string all((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "kept\n");
  // Nor is an exception report whose name is a dangling link.
  const std::string missing = root.native("missing.txt");
  // The link's target does not exist. Writing through the link would create it, so its absence at
  // the end is the proof.
  std::filesystem::create_symlink(missing, root.native("c/REPORT.ERR"));
  Set_Exception_File_Name("C:\\REPORT.ERR");
  Write_Exception_Report("TParagraph", "test", {"line"});
  // The report name stays set between calls, so it is put back before the temporary root
  // disappears.
  Set_Exception_File_Name("");
  EXPECT_FALSE(std::filesystem::exists(missing));
}
