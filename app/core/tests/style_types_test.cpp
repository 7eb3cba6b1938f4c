// Copying text and paragraph types between works, font-size schemes, the names of types through
// the alias lists, style tags in source text and the selection lists of works, books and type
// names, over the engine's own code in this process with works held in memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/message_boxes.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/selection_lists.h"
#include "app_core/style_templates.h"
#include "app_core/style_types.h"
#include "engine_api/creator.h"
#include "engine_api/type_api.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "foundation/data_kinds.h"
#include "foundation/startup.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"
#include "testsupport/memory_work.h"
#include "testsupport/renderer_fixture.h"

namespace {

using app_core::TReference_Work_Info;

QApplication& App() {
  static int argc = 1;
  static char name[] = "app_core_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

void add_text_type(Tmemory_reference_work* work, const char* name, const std::function<void(Ttext_type&)>& fill) {
  Ttext_type type;
  fill(type);
  Tblob_base* blob = _create_blob(0, 64);
  type.store(blob);
  Tstrtable_base* names = work->string_table(SECTION_TEXT_TYPE_NAMES);
  names->add(name);
  work->put(SECTION_TEXT_TYPES, names->index(name),
            std::string(reinterpret_cast<const char*>(blob->get_buffer()), blob->size()));
  blob->DestroySelf();
}

void size_of(Ttext_type& t, int32_t size) { t.set_size(&size); }

// A text type as the engine reads it back: "size bold italic based-on".
std::string text_type_of(uint32_t work, const char* name) {
  Ttext_type_api type(work, name, false);
  return std::to_string(type.point_size_set() ? type.get_point_size() : 0) + (type.get_bold() ? " bold" : "") +
         (type.get_italic() ? " italic" : "") + (type.get_based_on() && *type.get_based_on() ? std::string(" on ") + type.get_based_on() : "");
}

class Trecorded_boxes final : public app_core::TMessage_Box_Face {
 public:
  int32_t Show_Message_Box(const std::string&, const std::string& text, int32_t help, const std::string&, bool,
                           int32_t kind, bool&, int32_t) override {
    shown.push_back(text + "|" + std::to_string(help));
    return kind;
  }
  std::vector<std::string> shown;
};

class StyleTypes : public ::testing::Test {
 protected:
  StyleTypes() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    previous_box = app_core::Set_Message_Box_Face(&boxes);
    app_core::Forget_Style_Template_Works();
  }
  ~StyleTypes() override {
    app_core::Forget_Style_Template_Works();
    app_core::Set_Message_Box_Face(previous_box);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A work in memory with its catalogue entry at the engine's index.
  uint32_t Work(const std::string& full, const std::string& brief, bool bible = false) {
    const uint32_t id = works.add(brief + ".KDR", full, brief);
    if (bible) works.work(id)->put(uint32_t(foundation::Data_Kind_Section(foundation::DK_Bible)), 1, "x");
    app_core::Reference_Work_List().Add(TReference_Work_Info::Create(int32_t(id)));
    return id;
  }
  TReference_Work_Info& Entry(uint32_t id) { return *app_core::Reference_Work_List().Get_Item(int32_t(id)); }
  // A template with two text types and one paragraph type, and a target that already has one of
  // each, defined otherwise.
  void Template_And_Target(const std::string& template_name) {
    source = Work(template_name, template_name);
    add_text_type(works.work(source), "Normal", [](Ttext_type& t) { size_of(t, 12); const bool b = true; t.set_bold(&b); t.set_based_on("Base"); });
    add_text_type(works.work(source), "Key", [](Ttext_type& t) { size_of(t, 16); const bool i = true; t.set_italic(&i); });
    renderer_fixture::Trenderer_fixture::paragraph_type(works.work(source), "Body", [](Tparagraph_type& p) {
      const uint32_t margin = 30;
      p.set_margin_left(&margin);
      const Talignment centre = ALIGN_Center;
      p.set_alignment(&centre);
    });
    target = Work("Target Work", "Target");
    add_text_type(works.work(target), "Normal", [](Ttext_type& t) { size_of(t, 8); const bool i = true; t.set_italic(&i); });
    renderer_fixture::Trenderer_fixture::paragraph_type(works.work(target), "Body", [](Tparagraph_type& p) {
      const uint32_t margin = 5;
      p.set_margin_left(&margin);
    });
  }
  Tengine_test_environment env;
  Tfixture_works works;
  Trecorded_boxes boxes;
  app_core::TMessage_Box_Face* previous_box = nullptr;
  uint32_t source = 0, target = 0;
};

// Without force a type the target had keeps its own attributes but for the point size and the
// based-on name; a type it lacked is made with all of the source's; with force the source's set
// attributes are assigned over the target's. A paragraph type it had takes the margins but keeps
// its alignment unless forced.
TEST_F(StyleTypes, CopyingTypesIntoAWorkThatHasSome) {
  Template_And_Target("Source Work");
  struct Tcase {
    bool force;
    std::string normal, key;
    uint32_t margin, alignment;
  } cases[] = {
      {false, "12 italic on Base", "16 italic", 30, ALIGN_Default},
      {true, "12 bold italic on Base", "16 italic", 30, ALIGN_Center},
  };
  for (const Tcase& c : cases) {
    EXPECT_TRUE(app_core::Copy_Text_Types(Entry(source), Entry(target), c.force));
    EXPECT_TRUE(app_core::Copy_Paragraph_Types(Entry(source), Entry(target), c.force));
    EXPECT_EQ(text_type_of(target, "Normal"), c.normal) << c.force;
    EXPECT_EQ(text_type_of(target, "Key"), c.key) << c.force;
    Tparagraph_type_api body(target, "Body", false);
    EXPECT_EQ(body.get_margin_left(), c.margin) << c.force;
    EXPECT_EQ(body.get_alignment(), c.alignment) << c.force;
  }
  // A work without text types takes part in no copy.
  const uint32_t empty = Work("Empty Work", "Empty");
  EXPECT_FALSE(app_core::Copy_Text_Types(Entry(source), Entry(empty), false));
  EXPECT_FALSE(app_core::Copy_Text_Types(Entry(empty), Entry(target), false));
}

// The schemes "Small" and "Large" find their templates by the names "VELdrin Small" and "VELdrin
// Large", "default" in any letter case is the template "VELdrin"; a scheme without a template copies
// nothing. A template whose paragraph types are missing (damaged) is reported once as a corrupt
// file and answers false: the target keeps the text types copied before the failure and its own
// paragraph types.
TEST_F(StyleTypes, FontSizeSchemesCopyTheirTemplate) {
  Template_And_Target("VELdrin");
  // A scheme's template: "Normal" of the size (based on "Base"), the paragraph type "Body" with
  // the left margin; without paragraph types when damaged.
  const auto scheme_template = [&](const std::string& full, const std::string& brief, int32_t size, uint32_t margin,
                                   bool paragraphs) {
    const uint32_t id = Work(full, brief);
    add_text_type(works.work(id), "Normal", [size](Ttext_type& t) { size_of(t, size); t.set_based_on("Base"); });
    if (paragraphs)
      renderer_fixture::Trenderer_fixture::paragraph_type(works.work(id), "Body", [margin](Tparagraph_type& p) {
        p.set_margin_left(&margin);
      });
    return id;
  };
  const uint32_t small = scheme_template("VELdrin Small", "VSmall", 10, 25, true);
  const uint32_t large = scheme_template("VELdrin Large", "VLarge", 15, 38, true);
  scheme_template("Damaged", "Damaged", 9, 0, false);
  struct Tcase {
    const char* scheme;
    bool applied;
    std::string normal;
    uint32_t margin;
    size_t messages;
  } cases[] = {
      {"Missing", false, "8 italic", 5, 0},
      {"Small", true, "10 italic on Base", 25, 0},
      {"Large", true, "15 italic on Base", 38, 0},
      {"default", true, "12 italic on Base", 30, 0},
      {"Small", true, "10 italic on Base", 25, 0},
      {"DEFAULT", true, "12 italic on Base", 30, 0},
      {"Missing", false, "12 italic on Base", 30, 0},
      {"Damaged", false, "9 italic on Base", 30, 1},
  };
  for (const Tcase& c : cases) {
    boxes.shown.clear();
    EXPECT_EQ(app_core::Apply_Font_Size_Scheme(c.scheme, Entry(target), false), c.applied) << c.scheme;
    EXPECT_EQ(text_type_of(target, "Normal"), c.normal) << c.scheme;
    EXPECT_EQ(Tparagraph_type_api(target, "Body", false).get_margin_left(), c.margin) << c.scheme;
    ASSERT_EQ(boxes.shown.size(), c.messages) << c.scheme;
  }
  EXPECT_EQ(boxes.shown[0], "WARNING: Your Damaged file is corrupt.  Cannot perform requested operation.|29009");
  EXPECT_EQ(app_core::Style_Template_Work("VELdrin"), int32_t(source));
  EXPECT_EQ(app_core::Style_Template_Work("Small"), int32_t(small));
  EXPECT_EQ(app_core::Style_Template_Work("Large"), int32_t(large));
}

// A scheme applies only when its template exists and the template and the target both name text
// and paragraph types; otherwise the copy would fail and report the template as corrupt.
TEST_F(StyleTypes, AFontSizeSchemeAppliesOnlyBetweenWorksWithTypes) {
  Template_And_Target("VELdrin");
  const uint32_t text_only = Work("Text Only", "TextOnly");
  add_text_type(works.work(text_only), "Normal", [](Ttext_type& t) { size_of(t, 10); });
  const uint32_t bare = Work("Bare Work", "Bare");
  struct Tcase {
    const char* scheme;
    uint32_t target;
    bool applicable;
  } cases[] = {
      {"Default", target, true}, {"default", target, true}, {"Missing", target, false},
      {"Default", text_only, false}, {"Default", bare, false}, {"TextOnly", target, false},
  };
  for (const Tcase& c : cases)
    EXPECT_EQ(app_core::Font_Size_Scheme_Applicable(c.scheme, Entry(c.target)), c.applicable) << c.scheme << " " << c.target;
  EXPECT_TRUE(boxes.shown.empty());
}

class AliasLists : public ::testing::Test {
 protected:
  AliasLists() {
    foundation::TT_Alias_Keys = {"Bold Text", "Key"};
    foundation::TT_Alias_Values = {"Heavy", "Word"};
    foundation::PT_Alias_Keys = {"Body", "TTitle"};
    foundation::PT_Alias_Values = {"Running Text", "Heading"};
  }
  ~AliasLists() override {
    foundation::TT_Alias_Keys.clear();
    foundation::TT_Alias_Values.clear();
    foundation::PT_Alias_Keys.clear();
    foundation::PT_Alias_Values.clear();
  }
};

TEST_F(AliasLists, StyleTagsAreTranslatedByTheirFirstKeyword) {
  struct Tcase {
    const char* name;
    bool to_display;
    std::string text, expected;
  } cases[] = {
      {"a PARAGRAPH tag uses the paragraph lists, blanks after the colon go", true, "a<PARAGRAPH:  Body>b",
       "a<PARAGRAPH:Running Text>b"},
      {"each tag of the text", true, "<PP:Body>x<TT:Bold Text>y<BEGIN_TEXT_TYPE:Key>",
       "<PP:Running Text>x<TT:Heavy>y<BEGIN_TEXT_TYPE:Word>"},
      {"a tag without a colon is passed over", true, "<PARAGRAPH><PP:Body>", "<PARAGRAPH><PP:Running Text>"},
      {"TT in the type name makes it a text-type tag", true, "<PARAGRAPH_TYPE:TTitle>", "<PARAGRAPH_TYPE:TTitle>"},
      {"back to internal names", false, "<PP:Running Text><BTT:Heavy>", "<PP:Body><BTT:Bold Text>"},
      {"an unknown name stays", true, "<PP:Verse>", "<PP:Verse>"},
      {"no closing bracket ends the scan", true, "<PP:Body", "<PP:Body"},
      {"other tags stay", true, "<BIBLE:John 3:16>", "<BIBLE:John 3:16>"},
  };
  for (const Tcase& c : cases) {
    std::string text = c.text;
    app_core::Translate_Style_Tags(c.to_display, text);
    EXPECT_EQ(text, c.expected) << c.name;
  }
  EXPECT_EQ(app_core::Text_Type_Display_Name("Unmapped"), "Unmapped");
  EXPECT_EQ(app_core::Paragraph_Type_Internal_Name("Heading"), "TTitle");
  // A display list shorter than its key list gives the name itself.
  foundation::TT_Alias_Values.pop_back();
  EXPECT_EQ(app_core::Text_Type_Display_Name("Key"), "Key");
  // With both lists empty nothing changes.
  foundation::TT_Alias_Keys.clear();
  foundation::PT_Alias_Keys.clear();
  std::string text = "<PP:Body><TT:Bold Text>";
  app_core::Translate_Style_Tags(true, text);
  EXPECT_EQ(text, "<PP:Body><TT:Bold Text>");
}

// Works lacking the kind or excluded from lists are never listed; a selected work is found by the
// text its item would have.
TEST_F(StyleTypes, SelectionListsOfWorks) {
  App();
  const uint32_t bible = Work("King James Version", "KJV", true);
  const uint32_t dictionary = Work("Easton Dictionary", "Easton");
  const uint32_t hidden = Work("Larkmoor Temporary", "LM Temp", true);
  Entry(hidden).Set_Excluded(true);
  const auto items = [](auto& control) {
    std::vector<std::string> texts;
    for (int i = 0; i < control.count(); ++i) {
      if constexpr (std::is_same_v<std::decay_t<decltype(control)>, QComboBox>) texts.push_back(control.itemText(i).toStdString());
      else texts.push_back(control.item(i)->text().toStdString());
    }
    return texts;
  };
  QComboBox all, bibles, books;
  app_core::Fill_Work_List_Control(0, all, false, int32_t(dictionary));
  EXPECT_EQ(items(all), (std::vector<std::string>{"KJV", "Easton"}));
  EXPECT_EQ(all.currentIndex(), 1);
  app_core::Fill_Work_List_Control(foundation::DK_Bible, bibles, true, -1);
  EXPECT_EQ(items(bibles), (std::vector<std::string>{"King James Version"}));
  EXPECT_EQ(bibles.currentIndex(), -1);
  QListWidget columns;
  app_core::Fill_Work_List_Control(0, columns, true, int32_t(bible), true);
  EXPECT_EQ(items(columns), (std::vector<std::string>{"King James Version\tKJV", "Easton Dictionary\tEaston"}));
  EXPECT_EQ(columns.currentRow(), 0);
  books.addItem("old");
  app_core::Fill_Book_Combo_Box(-1, books, 5, 4);
  EXPECT_EQ(books.count(), 0);
  // A category that holds a work twice (once in a folder) lists it once.
  const int32_t category = app_core::Category_List().Add_Category(false, "BIBLES", foundation::DK_Bible);
  app_core::TCategory_Entry_List* shelf = app_core::Category_List().Get_Item(category)->Bookshelf;
  shelf->Add_Entry(int32_t(bible), foundation::DK_Bible, 0, 0, "KJV");
  shelf->Add_Folder("More")->Add_Entry(int32_t(bible), foundation::DK_Bible, 0, 0, "KJV");
  shelf->Add_Entry(int32_t(hidden), foundation::DK_Bible, 0, 0, "LM Temp");
  QComboBox shelf_box;
  app_core::Fill_Category_Combo_Box(category, shelf_box, true, foundation::DK_Bible, -1);
  EXPECT_EQ(items(shelf_box), (std::vector<std::string>{"King James Version"}));
  EXPECT_EQ(shelf_box.currentIndex(), 0);
}

}  // namespace
