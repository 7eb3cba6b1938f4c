// The categories and their entry lists: look-ups by name, work, template, kind, command number
// and path, copying, and the command numbers a category takes.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/program_globals.h"
#include "foundation/data_kinds.h"

namespace {

using namespace foundation;
using app_core::TCategory;
using app_core::TCategory_Entry_List;
using app_core::TCategory_List;

// Numbers from 100 up to a limit, and the templates marked as used.
class Tsupply final : public app_core::TCategory_Command_Supply {
 public:
  // The limit itself is not handed out, and -1 says that the numbers have run out. Lowering the
  // limit lets a test cause that at a chosen point.
  int32_t Next() override { return next < limit ? next++ : -1; }
  void Mark_Template_Used(int32_t template_index) override { used.insert(template_index); }
  int32_t next = 100, limit = 1000;
  std::set<int32_t> used;
};

class Categories : public ::testing::Test {
 protected:
  // The supply is registered first because the categories draw their command numbers as they are
  // added. The bookshelf of the first category ends up with work 4 at index 0, the folder at 1 and
  // work 5 at 2. Work 9 lies in the folder and work 11 in the folder below that.
  Categories() {
    app_core::Set_Category_Command_Supply(&supply);
    bibles = list.Get_Item(list.Add_Category(true, "&Bibles...", DK_Bible));
    notes = list.Get_Item(list.Add_Category(true, "Commentaries", DK_Commentary_Verse));
    bibles->Bookshelf->Add_Entry(4, DK_Bible, 7, 0, "King James");
    TCategory_Entry_List* folder = bibles->Bookshelf->Add_Folder("&Older...");
    folder->Add_Entry(9, DK_Interlinear, 0, 0, "Interlinear");
    TCategory_Entry_List* deeper = folder->Add_Folder("Deeper");
    deeper->Add_Entry(11, DK_Bible, 0, 0, "Deep Bible");
    bibles->Bookshelf->Add_Entry(5, DK_Bible, 8, 0, "Other");
    notes->Bookshelf->Add_Entry(6, DK_Commentary, 3, 0, "Notes");
    notes->Cross_References->Add_Entry(6, DK_Commentary, 0, 0, "Notes");
  }
  ~Categories() override {
    list.Clear();
    // The registered pointer refers to a member of this fixture, so it is dropped before that
    // member is destroyed.
    app_core::Set_Category_Command_Supply(nullptr);
    app_core::Classic_UI = false;
  }
  // Declared before the list, so it is destroyed after it.
  Tsupply supply;
  TCategory_List list;
  TCategory* bibles = nullptr;
  TCategory* notes = nullptr;
};

TEST_F(Categories, LookUps) {
  struct Case {
    const char* what;
    // The look-ups run while the table is built, in the tabbed layout. Searches for a work go down
    // through nested folders but answer with the index on the top level, so work 11 gives 1. A
    // search for a template starts after the given index and wraps round: from 2 it reaches 0, and
    // from -1 it begins at the first entry.
    int32_t found, expected;
  } cases[] = {
      // Case, "&", "..." and the part after "\" are ignored.
      {"Find_Name bibles\\x", list.Find_Name("bIBLES\\Older"), 0},
      {"Find_Name B&ibles...", list.Find_Name("B&ibles..."), 0},
      {"Find_Name Bible", list.Find_Name("Bible"), -1},
      {"Find_Name empty", list.Find_Name(""), -1},
      // Kind 0 finds a work under any kind; a folder holding the work answers for it.
      {"Index_Of_Work 4 any", bibles->Bookshelf->Index_Of_Work(4, 0), 0},
      {"Index_Of_Work 9 any", bibles->Bookshelf->Index_Of_Work(9, 0), 1},
      {"Index_Of_Work 11 bible", bibles->Bookshelf->Index_Of_Work(11, DK_Bible), 1},
      {"Index_Of_Work 9 bible", bibles->Bookshelf->Index_Of_Work(9, DK_Bible), -1},
      {"Index_Of_Work 6 verse", notes->Bookshelf->Index_Of_Work(6, DK_Commentary_Verse), 0},
      {"Find_Caption older", bibles->Bookshelf->Find_Caption("OLDER"), 1},
      {"Find_Folder other", bibles->Bookshelf->Find_Folder("Other"), -1},
      {"Find_Folder older", bibles->Bookshelf->Find_Folder("older..."), 1},
      // From the only match itself: none; the search wraps to entries before the start.
      {"Find_Template_From 0 7", bibles->Bookshelf->Find_Template_From(0, 7), -1},
      {"Find_Template_From 2 7", bibles->Bookshelf->Find_Template_From(2, 7), 0},
      {"Find_Template_From -1 8", bibles->Bookshelf->Find_Template_From(-1, 8), 2},
      {"Find_Kind bible", list.Find_Kind(DK_Bible), 0},
      {"Find_Kind chapter notes", list.Find_Kind(DK_Commentary), 1},
      {"Find_Kind book notes", list.Find_Kind(DK_Commentary_Book), -1},
      {"Find_Kind treasury tabbed", list.Find_Kind(DK_Treasury), 0},
      {"Find_Bookshelf_Command", list.Find_Bookshelf_Command(notes->Bookshelf->Command), 1},
      {"Find_Pathmarker_Command", list.Find_Pathmarker_Command(bibles->Pathmarkers->Command), 0},
      {"Find_Cross_Reference_Command", list.Find_Cross_Reference_Command(bibles->Pathmarkers->Command), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
  app_core::Classic_UI = true;
  // In tabs the Bibles category answers for the treasury kind as well; in the classic layout no
  // category does.
  EXPECT_EQ(list.Find_Kind(DK_Treasury), -1);
}

TEST_F(Categories, PathsNameEntryListsOfTheirKind) {
  // The first part of a path names the category and the later ones its folders, compared without
  // regard to case, "&" or "...".
  TCategory_Entry_List* deeper = list.Find_Path("BIBLES\\Older\\deeper", app_core::LIST_BOOKSHELF);
  ASSERT_NE(deeper, nullptr);
  EXPECT_EQ(deeper->Get_Item(0)->Caption, "Deep Bible");
  EXPECT_EQ(list.Find_Path("Commentaries", app_core::LIST_CROSS_REFERENCES), notes->Cross_References);
  EXPECT_EQ(list.Find_Path("Commentaries", app_core::LIST_PATHMARKERS), notes->Pathmarkers);
  // Each of these fails for its own reason: an unknown folder, an unknown category, a list kind
  // below and one above the valid ones, and a name that belongs to a work and not to a folder.
  for (const auto& [path, kind] : std::vector<std::pair<const char*, int32_t>>{
           {"Bibles\\Nowhere", 1}, {"Maps", 1}, {"Bibles", 0}, {"Bibles", 4}, {"Bibles\\King James", 1}})
    EXPECT_EQ(list.Find_Path(path, kind), nullptr) << path << " " << kind;
}

TEST_F(Categories, CopiesTakeTheBookshelfOnly) {
  TCategory_List copy;
  copy.Copy_From(list);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Get_Item(0)->Caption, "&Bibles...");
  EXPECT_EQ(copy.Get_Item(1)->Kind, DK_Commentary_Verse);
  // The copy takes over the command number and draws no new one, so a command finds the same
  // category in both lists. The lists that are not copied stay empty, and the pathmarkers keep -1
  // for no command.
  EXPECT_EQ(copy.Get_Item(1)->Bookshelf->Command, notes->Bookshelf->Command);
  EXPECT_EQ(copy.Get_Item(0)->Bookshelf->Count(), 3);
  EXPECT_EQ(copy.Get_Item(0)->Bookshelf->Get_Item(2)->Template, 8);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(copy.Get_Item(i)->Cross_References->Count(), 0);
    EXPECT_EQ(copy.Get_Item(i)->Pathmarkers->Count(), 0);
    EXPECT_EQ(copy.Get_Item(i)->Pathmarkers->Command, -1);
  }
  copy.Clear();
}

TEST_F(Categories, CommandNumbersAndUsedTemplates) {
  // Each category takes one number per list and one more that it does not keep.
  EXPECT_EQ(bibles->Bookshelf->Command, 100);
  EXPECT_EQ(bibles->Pathmarkers->Command, 101);
  EXPECT_EQ(bibles->Cross_References->Command, 102);
  // The first category used 100 to 102 and drew 103 without keeping it, so the second starts at
  // 104.
  EXPECT_EQ(notes->Bookshelf->Command, 104);
  // These are the templates the fixture gave its entries; the entries with template 0 mark
  // nothing.
  EXPECT_EQ(supply.used, (std::set<int32_t>{3, 7, 8}));
  // Two numbers are left where a category needs four, so adding one raises.
  supply.limit = supply.next + 2;
  EXPECT_THROW(list.Add_Category(true, "Maps", DK_Map), std::runtime_error);
  app_core::Set_Category_Command_Supply(nullptr);
  // Having no supply at all raises the same exception as one that has run out.
  EXPECT_THROW(app_core::Next_Category_Command(), std::runtime_error);
  EXPECT_EQ(app_core::Standard_Category_Name(12), "CROSS-REFERENCE TOOLS");
  EXPECT_EQ(app_core::Standard_Category_Name(11), "");
}

}  // namespace
