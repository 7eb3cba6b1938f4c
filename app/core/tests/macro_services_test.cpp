// The core's services that macros and the automation object call: launching a program behind
// the dangerous-command question, macro texts handed to the registered runner, opening a work of
// the catalogue through the registered open-command host, and the text of a topic from the first
// encyclopedia that has it. Works are held in memory; texts come from a recording renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/kind_reference_texts.h"
#include "app_core/categories.h"
#include "app_core/engine_bridge.h"
#include "app_core/macro_text.h"
#include "app_core/message_boxes.h"
#include "app_core/open_reference_work.h"
#include "app_core/passage_texts.h"
#include "app_core/program_globals.h"
#include "app_core/program_launch.h"
#include "app_core/reference_texts.h"
#include "app_core/reference_work_list.h"
#include "app_core/work_text_renderer.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/startup.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace foundation;

// Stands in for the real message box. Each call is flattened into one string of caption, text and
// help context, with "|yes-no" added for a yes/no box, so a test can compare a whole call at once.
class Trecording_box final : public app_core::TMessage_Box_Face {
 public:
  // The arguments without names are ignored, and the bool reference keeps whatever the caller put
  // in it.
  int32_t Show_Message_Box(const std::string& caption, const std::string& text, int32_t help_context,
                           const std::string&, bool yes_no, int32_t, bool&, int32_t) override {
    asked.push_back(caption + "|" + text + "|" + std::to_string(help_context) + (yes_no ? "|yes-no" : ""));
    return answer;
  }
  std::vector<std::string> asked;
  // Starts as RESULT_YES, so a question lets the launch through unless a test sets another answer.
  int32_t answer = app_core::RESULT_YES;
};

// Notes what would have been started instead of starting it, so no program runs during the test.
// An empty parameter text shows as two bars side by side, as in "file||folder".
class Trecording_starter final : public app_core::TProgram_Starter {
 public:
  void Open(const std::string& file, const std::string& parameters, const std::string& folder) override {
    opened.push_back(file + "|" + parameters + "|" + folder);
  }
  std::vector<std::string> opened;
};

// The match is broad: photocopy.exe is flagged although nothing dangerous stands in it as a word
// of its own, and FORMAT, fdisk and DelTree are all found in their different letter cases. An
// empty line is not dangerous.
TEST(Launch, DangerousCommandsAreFoundAnywhereInTheLine) {
  struct Tcase {
    const char* line;
    bool dangerous;
  } cases[] = {
      {"notepad.exe", false},        {"FORMAT c:", true},         {"fdisk", true},
      {"DelTree /y", true},          {"mv a b", false},           {"remove.exe", true},
      {"photocopy.exe", true},       {"http://example.org", false}, {"", false},
  };
  for (const Tcase& c : cases) EXPECT_EQ(app_core::Is_Dangerous_Command(c.line), c.dangerous) << c.line;
}

// The first comma ends the file name and later ones stay in the parameters: "viewer,one two,three"
// starts viewer with "one two,three". The folder handed to the starter is the program's own
// directory in each case.
TEST(Launch, AskFirstWhenDangerousThenSplitAtTheFirstComma) {
  Trecording_box box;
  Trecording_starter starter;
  app_core::Set_Message_Box_Face(&box);
  app_core::Set_Program_Starter(&starter);
  const std::string folder = foundation::Program_Directory();
  // Longer than the 200 characters that reach the starter. The third case expects the remaining 50
  // to be dropped without a question, and the launch to go ahead.
  const std::string long_parameters(250, 'p');
  struct Tcase {
    std::string line;
    int32_t answer;
    bool asked;
    std::string opened;  // "" when nothing started
  } cases[] = {
      {"http://example.org/a", app_core::RESULT_YES, false, "http://example.org/a||" + folder},
      {"viewer,one two,three", app_core::RESULT_YES, false, "viewer|one two,three|" + folder},
      {"viewer," + long_parameters, app_core::RESULT_YES, false, "viewer|" + long_parameters.substr(0, 200) + "|" + folder},
      {"photocopy.exe,x", app_core::RESULT_NO, true, ""},
      {"photocopy.exe,x", app_core::RESULT_YES, true, "photocopy.exe|x|" + folder},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.line);
    // The box and the starter are shared by all the cases, so their records are emptied each time;
    // otherwise a call from an earlier case would be compared with this one.
    box.asked.clear();
    starter.opened.clear();
    box.answer = c.answer;
    // The result is true just when something was started. Answering No to the question gives false
    // and leaves the starter untouched.
    EXPECT_EQ(app_core::Launch_Program(c.line), !c.opened.empty());
    // The question quotes the whole line as it was given, before the split: for "photocopy.exe,x"
    // it names "photocopy.exe,x" and not just the file.
    if (c.asked)
      EXPECT_EQ(box.asked, std::vector<std::string>{"WARNING|Veldaro has detected a possible dangerous program "
                                                    "execution.\rAre you sure you want to run \"" +
                                                    c.line + "\"?|22000|yes-no"});
    else
      EXPECT_TRUE(box.asked.empty());
    // An empty expectation has to become an empty list; a list holding one empty string would not
    // equal a starter that was never called.
    EXPECT_EQ(starter.opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
  }
  // Both registrations point at locals of this test, so they are taken back before box and starter
  // go out of scope.
  app_core::Set_Program_Starter(nullptr);
  app_core::Set_Message_Box_Face(nullptr);
}

TEST(MacroText, RunsThroughTheRegisteredRunnerOnly) {
  // The runner echoes what it is given, so the returned text proves both that the arguments
  // arrived unchanged and that the answer came back to the caller.
  struct Trunner final : app_core::TMacro_Text_Runner {
    std::string Run_Text(const std::string& text, app_core::TMacro_Origin origin) override {
      return text + (origin == app_core::TMacro_Origin::Outside ? " from outside" : " own");
    }
    std::string Run_Open(const app_core::TOpen_Values& v) override {
      return v.Category + "|" + v.Work + "|" + v.Kind + "|" + v.Key + "|" + v.Modifier;
    }
  } runner;
  // These two checks have to stand before the registration, and they rely on no earlier test in
  // the process having left a runner behind. That is also why the runner is removed at the end.
  EXPECT_THROW(app_core::Execute_Macro_Text("VERSION", app_core::TMacro_Origin::Own), app_core::EMacro_Text_Runner_Missing);
  EXPECT_THROW(app_core::Execute_Open_Values({}), app_core::EMacro_Text_Runner_Missing);
  app_core::Set_Macro_Text_Runner(&runner);
  EXPECT_EQ(app_core::Execute_Macro_Text("VERSION", app_core::TMacro_Origin::Outside), "VERSION from outside");
  EXPECT_EQ(app_core::Execute_Macro_Text("VERSION", app_core::TMacro_Origin::Own), "VERSION own");
  // The quotes and the comma in the work's name come through intact because the five values travel
  // as separate fields, not as a line of macro text that would have to be parsed again.
  EXPECT_EQ(app_core::Execute_Open_Values({"GENERAL BOOKS", "A \"quoted\", work", "DK_BOOK", "\\Node", "EXISTING"}),
            "GENERAL BOOKS|A \"quoted\", work|DK_BOOK|\\Node|EXISTING");
  app_core::Set_Macro_Text_Runner(nullptr);
}

TEST(OpenReferenceWork, CommandNumbersByKindWindowAndInterface) {
  // The columns are a new window in the classic and in the tabbed interface, then the same window
  // in each. A kind that no command opens has -1 in all four.
  struct Tcase {
    uint8_t kind;
    int32_t new_classic, new_tabbed, same_classic, same_tabbed;
  } cases[] = {
      {DK_Bible, 507, 507, 1007, 507},
      {DK_Book, 21507, 22507, 22507, 22507},
      {DK_Commentary_Verse, 4507, 20007, 20007, 20007},
      {DK_Dictionary, 7507, 8007, 8007, 8007},
      {DK_Encyclopedia, 5507, 6007, 6007, 6007},
      {DK_Englishmans, 24007, 24007, 24007, 24007},
      {DK_Interlinear, 1507, 1507, 2007, 2007},
      {DK_Lexicon, 24507, 25007, 25007, 25007},
      {DK_Map_Legend, 12007, 12007, 12007, 12007},
      {DK_Photo, 2507, 2507, 2507, 2507},
      {DK_Song_Text, 27507, 28007, 28007, 28007},
      {DK_Timeline, 25507, 25507, 25507, 25507},
      {DK_Treasury, 8507, 8507, 8507, 8507},
      {DK_Footnote, -1, -1, -1, -1},
      {DK_Macro, -1, -1, -1, -1},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(int(c.kind));
    // The second argument asks for a new window and the third for the classic interface. For a
    // Bible only the same window in the classic interface differs, with 1007 against 507; for a
    // book it is the new classic window, with 21507 against 22507.
    EXPECT_EQ(app_core::Open_Command_Number(c.kind, true, true, false), c.new_classic);
    EXPECT_EQ(app_core::Open_Command_Number(c.kind, true, false, false), c.new_tabbed);
    EXPECT_EQ(app_core::Open_Command_Number(c.kind, false, true, false), c.same_classic);
    EXPECT_EQ(app_core::Open_Command_Number(c.kind, false, false, false), c.same_tabbed);
  }
  // The synthetic Strong's-by-verse work keeps its own template in the tabbed interface.
  EXPECT_EQ(app_core::Open_Command_Number(DK_Interlinear, false, false, true), 1507);
  // The last flag changes the number in the tabbed interface only: there it gives 1507 where an
  // ordinary interlinear gets 2007, while the classic interface gives 2007 either way.
  EXPECT_EQ(app_core::Open_Command_Number(DK_Interlinear, false, true, true), 2007);
}

// Records each request as one line and reports success every time, so a false result from
// Open_Reference_Work must have been decided before the host was reached.
class Trecording_open_host final : public app_core::TOpen_Command_Host {
 public:
  bool Run_Open_Command(int32_t number, const app_core::TOpen_Request& r) override {
    ran.push_back(std::to_string(number) + " work " + std::to_string(r.Work) + " category " +
                  std::to_string(r.Category) + " kind " + std::to_string(int(r.Kind)) + " key " +
                  std::to_string(r.Key) + " text " + r.Key_Text);
    return true;
  }
  std::vector<std::string> ran;
};

// The text names the section and key that were asked for, which lets the expectations show which
// article was fetched. The first argument is left out of the text.
class Trecording_renderer final : public app_core::TWork_Text_Renderer {
 public:
  std::string Render_Text(int32_t, uint32_t section, uint32_t key) override {
    return "article " + std::to_string(section) + "/" + std::to_string(key);
  }
};

// Works held in memory in the catalogue, with categories made by the test.
class CatalogueServices : public ::testing::Test {
 protected:
  // The engine is registered before the managers are created, and the destructor takes it out
  // last. The members below are built before this body runs and destroyed after the destructor's
  // body, so the works in memory outlive the catalogue entries made from them.
  CatalogueServices() {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Set_Work_Text_Renderer(&renderer);
  }
  ~CatalogueServices() override {
    // A test registers the host but leaves its removal to the fixture. The check that opening
    // throws without a host depends on this reset.
    app_core::Set_Open_Command_Host(nullptr);
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A catalogue entry of a new work with the topics (as topic names with an article each from
  // the first) and a record in each further section.
  int32_t entry(const std::string& full, const std::string& brief, const std::vector<std::string>& topics,
                const std::vector<uint32_t>& sections = {}) {
    // The short name also makes the file name: "FE" is stored as FE.KDR, so two works in one test
    // need different short names.
    const uint32_t id = works.add(brief + ".KDR", full, brief);
    if (!topics.empty()) {
      works.add_names(id, SECTION_TOPIC_NAMES, topics);
      // An article's key is the place of its topic in the list: with {"ADAM", "ABEL"} ADAM is 0
      // and ABEL is 1. The stored "x" never shows in a result, since the recording renderer makes
      // up the text.
      for (uint32_t k = 0; k < topics.size(); ++k) works.work(id)->put(uint32_t(Data_Kind_Section(DK_Encyclopedia)), k, "x");
    }
    for (uint32_t section : sections) works.work(id)->put(section, 0, "x");
    // Returns the index in the catalogue, not the engine's id. A test that needs the id again, to
    // add records to the work, gets it from Engine_Index().
    return app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(int32_t(id)));
  }
  // Makes a category of one kind and puts the works on its shelf in the order given. The works are
  // catalogue indexes, so entry() has to come first; each shelf entry takes its name from the
  // catalogue.
  int32_t category(const std::string& caption, uint8_t kind, const std::vector<int32_t>& shelf) {
    const int32_t index = app_core::Category_List().Add_Category(false, caption, kind);
    for (int32_t work : shelf)
      app_core::Category_List().Get_Item(index)->Bookshelf->Add_Entry(work, kind, 0, 0, app_core::Reference_Work_Name(work));
    return index;
  }
  Tengine_test_environment env;
  Tfixture_works works;
  Trecording_renderer renderer;
};

// ADAM is in both works, at key 0 in the first and key 1 in the second, so the 0 expected for it
// proves that the order on the shelf decides. NOAH is only in the second, which shows that the
// search goes on past a work without the topic.
TEST_F(CatalogueServices, TopicTextComesFromTheFirstEncyclopediaThatHasIt) {
  const int32_t first = entry("First Encyclopedia", "FE", {"ADAM", "ABEL"});
  const int32_t second = entry("Second Encyclopedia", "SE", {"NOAH", "ADAM"});
  // Gives the second work a notice of its own in record 2 of its general data. Its article then
  // ends with that notice, while the first work, which has no such record, gets "(from First
  // Encyclopedia)" instead.
  works.work(uint32_t(app_core::Reference_Work_List().Get_Item(second)->Engine_Index()))
      ->put(SECTION_GENERAL_DATA, 2, "Public domain.");
  category("DICTIONARIES AND ENCYCLOPEDIAS", DK_Encyclopedia, {first, second});
  const std::string section = std::to_string(Data_Kind_Section(DK_Encyclopedia));
  struct Tcase {
    const char* topic;
    std::string text;
  } cases[] = {
      {"ADAM", "ADAM\r\narticle " + section + "/0(from First Encyclopedia)\r\n"},
      {"ABEL", "ABEL\r\narticle " + section + "/1(from First Encyclopedia)\r\n"},
      {"NOAH", "NOAH\r\narticle " + section + "/0Public domain."},
      {"SETH", "SETH was not found!"},
      {"", " was not found!"},
  };
  // The topic is put in front of the message as it is, so an empty topic gives a text that begins
  // with a blank.
  for (const Tcase& c : cases) EXPECT_EQ(app_core::Get_Topic_Text(c.topic), c.text) << c.topic;
}

// The work is in the catalogue and has the topic, but it stands on no shelf. The search therefore
// goes by the categories and not by the catalogue itself.
TEST_F(CatalogueServices, TopicWithoutAnEncyclopediaCategoryIsNotFound) {
  entry("First Encyclopedia", "FE", {"ADAM"});
  EXPECT_EQ(app_core::Get_Topic_Text("ADAM"), "ADAM was not found!");
}

TEST_F(CatalogueServices, OpenReferenceWorkFillsTheRequestForTheKindsTemplate) {
  Trecording_open_host host;
  const int32_t bible = entry("Bible", "BB", {}, {SECTION_BIBLE_TEXT});
  const int32_t encyclopedia = entry("Encyclopedia", "EN", {"ADAM", "ABEL"});
  const int32_t bibles = category("BIBLES", DK_Bible, {bible});
  const int32_t encyclopedias = category("ENCYCLOPEDIAS", DK_Encyclopedia, {encyclopedia});
  // Has to run before the host is registered on the next line. The work and the kind are valid
  // here, so the missing host is the only reason to throw.
  EXPECT_THROW(app_core::Open_Reference_Work(bible, DK_Bible, 5), app_core::EOpen_Command_Host_Missing);
  app_core::Set_Open_Command_Host(&host);
  // Outside the catalogue nothing opens.
  EXPECT_FALSE(app_core::Open_Reference_Work(-1, DK_Bible, 5));
  // The count is the first index past the end, so together with -1 above both edges of the
  // catalogue are covered.
  EXPECT_FALSE(app_core::Open_Reference_Work(app_core::Reference_Work_Count(), DK_Bible, 5));
  EXPECT_TRUE(host.ran.empty());
  EXPECT_TRUE(app_core::Open_Reference_Work(bible, DK_Bible, 5));
  // An encyclopedia without a key opens at its first topic, with the key text given.
  EXPECT_TRUE(app_core::Open_Reference_Work(encyclopedia, DK_Encyclopedia, -1, true, "ADAM"));
  // The calls name no category, yet each request carries the one whose shelf holds the work. Kinds
  // 3 and 11 are the numbers of DK_Bible and DK_Encyclopedia.
  EXPECT_EQ(host.ran, (std::vector<std::string>{
                          "507 work " + std::to_string(bible) + " category " + std::to_string(bibles) + " kind 3 key 5 text ",
                          "6007 work " + std::to_string(encyclopedia) + " category " + std::to_string(encyclopedias) +
                              " kind 11 key 0 text ADAM"}));
  // The exception is caught by hand because its message is compared too, and the failure after the
  // call covers the case where nothing is thrown. The 20 in the message is the number of DK_Macro,
  // a kind for which Open_Command_Number gives -1.
  try {
    app_core::Open_Reference_Work(bible, DK_Macro, 0);
    ADD_FAILURE() << "an unsupported kind opened";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Bookmark reference to unsupported section: 20");
  }
}

TEST_F(CatalogueServices, ReferenceTextsParseByKind) {
  const int32_t encyclopedia = entry("Encyclopedia", "EN", {"ADAM", "ABEL"});
  const int32_t atlas = entry("Atlas", "AT", {});
  works.add_names(uint32_t(app_core::Reference_Work_List().Get_Item(atlas)->Engine_Index()), SECTION_MAP_NAMES,
                  {"Sea", "Jordan"});
  // The expected key is worked out here rather than written down. The assertion stops the test if
  // the verse is unknown, since -1 would then pass for a right answer below.
  const int32_t john = int32_t(app_core::Bible_Info().Parse_Reference("John 3:16"));
  ASSERT_GE(john, 0);
  // A work of -1 means none, and a key of -1 means that the text could not be read. A verse range
  // gives the key of its first verse, a map and its legend share the map names ("Jordan" is
  // second, so 1), and a work index outside the catalogue gives -1 instead of failing.
  struct Tcase {
    const char* text;
    int32_t work;
    uint8_t kind;
    int32_t key;
  } cases[] = {
      {"12", -1, DK_Book, -1},
      {"12", encyclopedia, DK_Book, 12},
      {"John 3:16", -1, DK_Bible, john},
      {"John 3:16-18", -1, DK_Commentary, john},
      // Without a work a verse commentary has no keys.
      {"John 3:16-18", -1, DK_Commentary_Verse, -1},
      {"John 3:16-18", encyclopedia, DK_Commentary_Verse, -1},
      {"Nowhere 3:16", -1, DK_Bible, -1},
      {"ABEL", encyclopedia, DK_Encyclopedia, 1},
      {"SETH", encyclopedia, DK_Encyclopedia, -1},
      {"ABEL", -1, DK_Encyclopedia, -1},
      {"Jordan", atlas, DK_Map, 1},
      {"Jordan", atlas, DK_Map_Legend, 1},
      {"\\Chapter One", atlas, DK_Book, -1},
      {"ABEL", 99, DK_Encyclopedia, -1},
      {"NT:99999", -1, DK_Lexicon, -1},
  };
  for (const Tcase& c : cases)
    EXPECT_EQ(app_core::Parse_Reference_For_Kind(c.text, c.work, c.kind), c.key) << c.text << " " << int(c.kind);
}

// Strong's numbers are the lexicon's keys as the engine reads them, over the real canon.
TEST(StrongsKeys, AStrongsNumberIsTheLexiconsKey) {
  Tengine_test_environment env(Tengine_test_environment::KAVREL_CANON);
  app_core::Use_Engine(creator());
  app_core::Create_Global_Managers();
  // The number is read without a work. The checks compare keys with each other and name no value:
  // the next number and the same number in the other testament must differ from NT:25, while a
  // number out of range and a plain word give -1.
  const int32_t nt25 = app_core::Parse_Reference_For_Kind("NT:25", -1, DK_Lexicon);
  EXPECT_GE(nt25, 0);
  EXPECT_EQ(app_core::Strongs_Number_Key("NT:25"), nt25);
  EXPECT_NE(app_core::Parse_Reference_For_Kind("NT:26", -1, DK_Lexicon), nt25);
  EXPECT_NE(app_core::Parse_Reference_For_Kind("OT:25", -1, DK_Lexicon), nt25);
  EXPECT_EQ(app_core::Parse_Reference_For_Kind("NT:99999", -1, DK_Lexicon), -1);
  EXPECT_EQ(app_core::Parse_Reference_For_Kind("grace", -1, DK_Lexicon), -1);
  app_core::Finalize_Globals();
  app_core::Use_Engine(nullptr);
}

}  // namespace
