// The catalogue entries the program makes itself, over the engine's own code in this process with
// works held in memory as their sources and the program's settings over the engine's persistent
// data: names, flags, data and kind questions answered by the source works, the read-only lock,
// the refused operations, and options kept under "Non Kavrel RWs\<name>\<option>".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/option_store.h"
#include "app_core/persistent_data_manager.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/topic_list.h"
#include "app_display/fake_iterator.h"
#include "app_display/fake_reference_work.h"
#include "app_display/parsings_iterator.h"
#include "app_display/parsings_reference_work.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace display;
using namespace foundation;
using app_core::TReference_Work_Info;

// Each test gets a fresh engine environment, option store and catalogue holding one Bible and one
// lexicon. The constructor connects the global managers to this fixture's objects and the
// destructor disconnects them again. Tests hand bible_work and lexicon_work to a fake work as its
// sources, and look at what it saved through stored(), which reads the settings directly instead
// of asking the work.
class FakeWorks : public ::testing::Test {
 protected:
  FakeWorks() {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    settings = std::make_unique<app_core::TPersistent_Data_Manager>();
    // The store is handed over as a raw pointer while the fixture keeps ownership, so it has to be
    // withdrawn before settings is destroyed.
    app_core::Use_Option_Store(settings.get());
    // A Bible with text at key 7 and a lexicon, as source works.
    const uint32_t bible = works.add("Bible.KDR", "Source Bible", "SBible");
    // Key 7 is the only Bible text there is, so a question about key 8 must fail even though the
    // kind is present.
    works.work(bible)->put(SECTION_BIBLE_TEXT, 7, "verse");
    // Two numberings meet here: Create takes the engine's id for the work, while Add returns its
    // number in the catalogue. The catalogue number is what the tests pass to Set_Source_Work.
    bible_work = app_core::Reference_Work_List().Add(TReference_Work_Info::Create(int32_t(bible)));
    const uint32_t lexicon = works.add("Lexicon.KDR", "Source Lexicon", "SLex");
    works.work(lexicon)->put(SECTION_STRONGS_TEXT, 3, "word");
    lexicon_work = app_core::Reference_Work_List().Add(TReference_Work_Info::Create(int32_t(lexicon)));
  }
  // The order matters: the global option store is cleared before the object behind it goes, and
  // the catalogue is emptied before the globals are finalized. The engine is withdrawn last, and
  // the members works and env are destroyed only after this body.
  ~FakeWorks() override {
    app_core::Use_Option_Store(nullptr);
    settings.reset();
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // The value stored in the program's settings under the name, as text of its bytes; "-" when
  // there is none.
  std::string stored(const std::string& name) {
    // The result is the type number, a colon and the raw bytes, so the string option Gentium reads
    // as "2:Gentium". The bytes may include zeros, which is why some checks compare strings built
    // with a length.
    int32_t type = 0;
    std::string bytes;
    if (!app_core::Option_Store().Read_Value(app_core::APPLICATION_OPTIONS, -1, name, type, bytes)) return "-";
    return std::to_string(type) + ":" + bytes;
  }

  // Declared first so that it is constructed before the constructor body asks for the engine, and
  // destroyed after all the other members.
  Tengine_test_environment env;
  Tfixture_works works;
  std::unique_ptr<app_core::TPersistent_Data_Manager> settings;
  int32_t bible_work = -1;
  int32_t lexicon_work = -1;
};

// Every case runs on a new fake work, but all share the fixture's settings. An option written by
// one case is still there for the next, so cases that store options use work names of their own,
// such as X and P.
TEST_F(FakeWorks, AnswersFromItsFieldsAndSourcesAndKeepsOptionsInTheSettings) {
  struct Tcase {
    const char* what;
    std::function<void(TFake_Reference_Work&)> setup;
    std::function<void(TFake_Reference_Work&)> check;
  };
  const std::vector<Tcase> cases = {
      {"both sources -1: no data and no kind", [](TFake_Reference_Work&) {},
       [](TFake_Reference_Work& w) {
         EXPECT_EQ(w.Source_Work(0), -1);
         EXPECT_EQ(w.Source_Work(1), -1);
         EXPECT_FALSE(w.Has_Data(DK_Bible, 7));
         EXPECT_FALSE(w.Has_Kind(DK_Bible));
         EXPECT_FALSE(w.Has_Kind(DK_Lexicon));
       }},
      {"sources answer in turn",
       [this](TFake_Reference_Work& w) {
         w.Set_Source_Work(0, bible_work);
         w.Set_Source_Work(1, lexicon_work);
       },
       [](TFake_Reference_Work& w) {
         EXPECT_TRUE(w.Has_Data(DK_Bible, 7));
         EXPECT_FALSE(w.Has_Data(DK_Bible, 8));
         // Source 0 is the Bible and has no lexicon text, so this answer can only come from source
         // 1.
         EXPECT_TRUE(w.Has_Data(DK_Lexicon, 3));
         EXPECT_TRUE(w.Has_Kind(DK_Bible));
         EXPECT_TRUE(w.Has_Kind(DK_Lexicon));
         EXPECT_FALSE(w.Has_Kind(DK_Dictionary));
       }},
      {"a source no longer in the catalogue reads no other entry",
       [this](TFake_Reference_Work& w) {
         // The lexicon was the last work added, so the number after it names no entry. Together
         // with -7 this covers both ends of the catalogue's range.
         w.Set_Source_Work(0, lexicon_work + 1);
         w.Set_Source_Work(1, -7);
       },
       [](TFake_Reference_Work& w) {
         EXPECT_FALSE(w.Has_Data(DK_Bible, 7));
         EXPECT_FALSE(w.Has_Kind(DK_Bible));
       }},
      {"DK_Unknown is not had because a claimed kind is 0",
       [](TFake_Reference_Work& w) { w.Set_Claimed_Kind(0, DK_Interlinear); },
       [](TFake_Reference_Work& w) {
         // Slot 1 was never set and holds DK_Unknown, so simply comparing the asked kind with the
         // slots would wrongly find a match.
         EXPECT_EQ(w.Claimed_Kind(1), DK_Unknown);
         EXPECT_FALSE(w.Has_Kind(DK_Unknown));
         EXPECT_TRUE(w.Has_Kind(DK_Interlinear));
       }},
      {"read-only set false under the lock stores 1",
       [](TFake_Reference_Work& w) {
         w.Set_Read_Only_Lock(true);
         w.Set_Read_Only(false);
       },
       [](TFake_Reference_Work& w) {
         // The lock acts when the value is set: true is stored although false was passed. That is
         // why false is set once more after the lock is lifted.
         EXPECT_TRUE(w.Stored_Read_Only());
         EXPECT_TRUE(w.Is_Read_Only());
         w.Set_Read_Only_Lock(false);
         w.Set_Read_Only(false);
         EXPECT_FALSE(w.Is_Read_Only());
       }},
      {"a work with only a short name has it as full name",
       [](TFake_Reference_Work& w) { w.Set_Short_Name("Short"); },
       [](TFake_Reference_Work& w) {
         // The full name falls back to the name, and then to the short name. The short name stays
         // "Short" throughout, yet Engine_Short_Name gives "Named", so there the name goes before
         // the short name.
         EXPECT_EQ(w.Full_Name(), "Short");
         w.Set_Name("Named");
         EXPECT_EQ(w.Full_Name(), "Named");
         w.Set_Full_Name("Full");
         EXPECT_EQ(w.Full_Name(), "Full");
         EXPECT_EQ(w.Work_Name(), "Full");
         EXPECT_EQ(w.Engine_Short_Name(), "Named");
       }},
      {"an option of work X is stored under its folder and read back",
       [](TFake_Reference_Work& w) { w.Set_Name("X"); },
       [this](TFake_Reference_Work& w) {
         w.Write_Option_String("Font", "Gentium");
         EXPECT_EQ(stored("Non Kavrel RWs\\X\\Font"), "2:Gentium");
         EXPECT_EQ(w.Read_Option_String("Font", "none"), "Gentium");
         // 258 is 0x102, with two bytes that are not zero; a value cut to one byte would come back
         // as 2.
         w.Write_Option_Integer("Size", 258);
         EXPECT_EQ(w.Read_Option_Integer("Size", 0), 258);
         w.Write_Option_Boolean("Strong", true);
         EXPECT_TRUE(w.Read_Option_Boolean("Strong", false));
         // The length is given because the data begins with a zero byte; without it the string
         // would be empty.
         w.Write_Option_Binary("Layout", std::string("\0\1\2", 3));
         EXPECT_EQ(w.Read_Option_Binary("Layout"), std::string("\0\1\2", 3));
         // A value of another type, or none, gives the default.
         EXPECT_EQ(w.Read_Option_Integer("Font", -5), -5);
         EXPECT_EQ(w.Read_Option_Binary("Missing"), "");
         EXPECT_TRUE(w.Option_Exists("Size"));
         w.Delete_Option("Size");
         EXPECT_FALSE(w.Option_Exists("Size"));
         EXPECT_EQ(stored("Non Kavrel RWs\\X\\Size"), "-");
         // Hiding the work writes its own option, which naming the work again reads.
         w.Set_Hidden(true);
         // Only the type digit, the colon and the first byte are compared; any bytes after them
         // are left open.
         EXPECT_EQ(stored("Non Kavrel RWs\\X\\Hidden").substr(0, 3), "3:\1");
         // The second object shares nothing with the first but the settings. It is not hidden
         // until Set_Name tells it which folder to read.
         TFake_Reference_Work again;
         EXPECT_FALSE(again.Hidden());
         again.Set_Name("X");
         EXPECT_TRUE(again.Hidden());
       }},
      {"commentary kinds share one byte, other kinds keep theirs in the options",
       [](TFake_Reference_Work& w) {
         // The name comes first because it forms the folder under which the lexicon's
         // participation is stored.
         w.Set_Name("P");
         w.Set_Participation(DK_Commentary_Verse, true);
         w.Set_Participation(DK_Lexicon, false);
       },
       [this](TFake_Reference_Work& w) {
         // Only DK_Commentary_Verse was set, so these two ones show the shared byte.
         EXPECT_EQ(w.Participation_Byte(DK_Commentary), 1);
         EXPECT_EQ(w.Participation_Byte(DK_Commentary_Book), 1);
         EXPECT_EQ(w.Participation_Byte(DK_Lexicon), 0);
         // A stored zero differs from no value at all, which would read as "-".
         EXPECT_EQ(stored("Non Kavrel RWs\\P\\Participation\\" + Kind_Names(DK_Lexicon)).substr(0, 3),
                   std::string("3:\0", 3));
       }},
      {"no keys, key arithmetic by the first key, no text",
       [](TFake_Reference_Work& w) { w.Set_General_Text("About"); },
       [](TFake_Reference_Work& w) {
         EXPECT_EQ(w.First_Key(DK_Bible), 0xFFFFFFFFu);
         EXPECT_EQ(w.Prior_Key(DK_Bible, 5), 0xFFFFFFFFu);
         EXPECT_EQ(w.Key_Of_Text("John 3:16", DK_Bible), -1);
         // Index and key differ by the first key passed in: 10 + 4 = 14, and below 14 - 10 = 4.
         // The work needs no keys of its own for this.
         EXPECT_EQ(w.Index_To_Key(DK_Bible, 4, 10), 14u);
         EXPECT_EQ(w.Key_To_Index(DK_Bible, 14, 10), 4);
         EXPECT_EQ(w.Compare_Keys(DK_Bible, 3, 3), 0);
         EXPECT_LT(w.Compare_Keys(DK_Bible, 2, 3), 0);
         EXPECT_GT(w.Compare_Keys(DK_Bible, 4, 3), 0);
         EXPECT_EQ(w.Key_Count(DK_Bible, 0, 9), 0u);
         char buffer[4];
         EXPECT_FALSE(w.Read_Key(DK_Bible, 7, buffer, 4));
         EXPECT_TRUE(w.Kind_Allowed(DK_Photo));
         EXPECT_EQ(w.Reference_List(DK_Bible, 7, Ttag{TAG_VERSES, 0, 0, 0}), nullptr);
         EXPECT_EQ(w.Cross_References(nullptr, DK_Bible), nullptr);
         EXPECT_TRUE(w.Has_Engine_Object());
         EXPECT_EQ(w.Startup_Text(), "About");
         EXPECT_EQ(w.File_Name(), "");
         // The caller owns the new reference, and likewise the iterator below, so both go into a
         // unique_ptr.
         std::unique_ptr<app_core::TVLDR_Reference> reference(w.New_Reference(DK_Bible, 3, 5));
         EXPECT_EQ(reference->Get_First_Key(), 3u);
         EXPECT_EQ(reference->Get_Last_Key(), 5u);
         EXPECT_EQ(reference->Get_Data_Kind(), DK_Bible);
         std::unique_ptr<TFake_Iterator> iterator(w.Create_Iterator(DK_Interlinear));
         EXPECT_EQ(iterator->Get_Reference_Work(), -1);
       }},
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.what);
    TFake_Reference_Work work;
    c.setup(work);
    c.check(work);
  }
}

TEST_F(FakeWorks, RefusedOperationsRaiseAndChangeNothing) {
  TFake_Reference_Work work;
  // The calls go through the base type, as catalogue code would make them, so the overrides are
  // what gets tested.
  TReference_Work_Info& entry = work;
  const std::vector<std::pair<std::function<void()>, std::string>> refusals = {
      {[&] { entry.Define_Topic("Grace"); }, "Call to Add_Topic in fake reference work"},
      {[&] { entry.Add_Verse_Range("John 3:16"); }, "Call to Add_Verse_Range in fake reference work"},
      {[&] { entry.Compile_Key(DK_Bible, 1, "text"); }, "Call to TFake_Reference_Work.Compile"},
      {[&] { entry.Delete_Key(DK_Bible, 1); }, "Call to TFake_Reference_Work.Delete_Key"},
      {[&] { entry.Map_Scale(0); }, "Call to TFake_Reference_Work.Map_Scale"},
  };
  for (const auto& [call, message] : refusals) {
    try {
      call();
      // Reached only if the call returned normally. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "no refusal: " << message;
    } catch (const TFake_Work_Refusal& refusal) {
      EXPECT_EQ(std::string(refusal.what()), message);
    }
  }
}

// The parsings work: only the book kind, whose texts are all empty and whose key of any text is 0;
// its encyclopedia keys are the grammatical terms by number; no finding, no full window; other
// kinds answer as every work of the program's own (no keys).
TEST_F(FakeWorks, TheParsingsWorkAnswersBookAndTermQuestions) {
  TFake_Parsings_Reference_Work work;
  work.Set_Name("Larkmoor Parsings");
  // The source has Bible text, so the refusal of DK_Bible below shows that this work does not pass
  // kind questions on to its sources.
  work.Set_Source_Work(0, bible_work);
  EXPECT_TRUE(work.Has_Kind(DK_Book));
  EXPECT_FALSE(work.Has_Kind(DK_Bible));  // even though source 0 has it
  EXPECT_FALSE(work.Has_Kind(DK_Encyclopedia));
  EXPECT_FALSE(work.Can_Find());
  EXPECT_TRUE(work.Popup_Only());
  // Taken from the table of terms, so the checks of the last key and of the first key past it
  // follow the table if it grows.
  const int32_t count = int32_t(Parsing_Terms().size());
  struct Tcase {
    uint8_t kind;
    int32_t key;
    std::string text;
  } cases[] = {
      {DK_Encyclopedia, 31, "GENITIVE"}, {DK_Encyclopedia, 0, "ACCUSATIVE"}, {DK_Encyclopedia, count - 1, "VOCATIVE"},
      {DK_Encyclopedia, -1, ""},         {DK_Encyclopedia, count, ""},     {DK_Book, 0, ""},
      {DK_Book, 31, ""},                 {DK_Dictionary, 3, ""},
  };
  // The kind is cast because a uint8_t would be printed as a character.
  for (const Tcase& c : cases) EXPECT_EQ(work.Key_As_Text(c.kind, c.key), c.text) << int(c.kind) << " " << c.key;
  EXPECT_EQ(work.Key_Of_Text("anything", DK_Book), 0);
  EXPECT_EQ(work.Key_Of_Text("", DK_Book), 0);
  // Terms are looked up one way only: key 31 gives GENITIVE, but the text gives -1, no key. For
  // books 0 is a real answer.
  EXPECT_EQ(work.Key_Of_Text("GENITIVE", DK_Encyclopedia), -1);
}

}  // namespace
