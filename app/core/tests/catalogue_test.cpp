// The catalogue's entries over the engine's own code in this process, with works held in memory:
// category keywords, participation, the kinds of commentary, insertion into the catalogue, the
// start-up records of the older start-up text and the keyword table, the option of automatic
// highlighting kept under its earlier name, and the engine accessor over hidden entries.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/bible_references.h"
#include "app_core/categories.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_relations.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "app_core/startup_records.h"
#include "app_core/work_text_renderer.h"
#include "engine_api/creator.h"
#include "engine_navigate/section_iterator_api.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "platform/ui/drawing.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"
#include "testsupport/memory_work.h"
#include "testsupport/renderer_fixture.h"
#include "engine_render/text_type.h"
#include "foundation_ui/shared_handles.h"
#include <QFont>

namespace {

using namespace foundation;
using app_core::TReference_Work_Info;

// One template per data kind at the kind's own number, "Commentary" at DK_Commentary.
class Tkind_templates final : public app_core::TScript_Class_Registry {
 public:
  // Echoing the kind lets a test compare a record's Script_Class directly with a DK_ constant, and
  // leaves 0 to mean that no template was found.
  int32_t Find_Script_Class(uint8_t kind) override { return kind; }
  int32_t Find_Script_Class_By_Name(const std::string& name) override { return name == "Commentary" ? DK_Commentary : 0; }
};

// A test adds works to the engine in memory, then makes catalogue entries over them. Catalogue
// indexes follow the order of adding, so the first entry a test adds is index 0; the tests rely on
// that when they pass bare numbers.
class Catalogue : public ::testing::Test {
 protected:
  // The engine is set first, then the global managers, then the registry of templates. The
  // destructor lets go of these three in the reverse order, so keep the two in step when something
  // is added here.
  Catalogue() {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Set_Script_Class_Registry(&templates);
  }
  // The two lists are reached through global accessors and hold entries over the engine's works,
  // so they are emptied while the managers and the engine are still there. The registry pointer
  // refers to a member of this fixture and has to be dropped before that member is destroyed.
  ~Catalogue() override {
    app_core::Category_List().Clear();
    app_core::Reference_Work_List().Clear();
    app_core::Set_Script_Class_Registry(nullptr);
    // The flag is global to the process. A test that stops at a failed ASSERT while the flag is on
    // would otherwise pass the classic layout on to the next test.
    app_core::Classic_UI = false;
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A work with a record in each section given; its catalogue entry, added to the catalogue.
  TReference_Work_Info* entry(const std::string& full, const std::string& brief, const std::vector<uint32_t>& sections) {
    const uint32_t id = works.add(brief + ".KDR", full, brief);
    // One byte under key 0 is enough for a section to count as present, which is what gives the
    // entry its kinds. The records are written before the entry is created, so they are there for
    // whatever Create reads.
    for (uint32_t section : sections) works.work(id)->put(section, 0, "x");
    TReference_Work_Info* e = TReference_Work_Info::Create(int32_t(id));
    // The list takes over the entry, and the returned pointer is only borrowed. Tests delete no
    // entry they have added, while entries kept out of the list are held in a unique_ptr or
    // deleted by hand.
    app_core::Reference_Work_List().Add(e);
    return e;
  }
  // Members are built in this order, before the constructor's body runs, and destroyed in reverse
  // after the destructor's body. The environment therefore exists before the works and outlives
  // them.
  Tengine_test_environment env;
  Tfixture_works works;
  Tkind_templates templates;
};

TEST_F(Catalogue, CategoryKeywordsMatchWholeKeywordsOnly) {
  TReference_Work_Info* e = entry("Road Atlas", "Atlas", {});
  // The list of keywords starts as a lone ";" and each keyword appends itself in capitals and a
  // closing ";". It grows here from ";" to ";ROADMAPS;" to ";ROADMAPS;MAPS;", so each keyword
  // stands between two separators.
  EXPECT_EQ(e->Categories(), ";");
  EXPECT_EQ(e->First_Category(), "");
  e->Add_Category("roadmaps");
  EXPECT_TRUE(e->In_Category("ROADMAPS"));
  // "ROADMAPS" contains "MAPS", so a plain search for the letters would wrongly say yes. The
  // answer turns to yes only after "Maps" is added as a keyword of its own.
  EXPECT_FALSE(e->In_Category("maps"));
  e->Add_Category("Maps");
  EXPECT_TRUE(e->In_Category("maps"));
  EXPECT_EQ(e->Categories(), ";ROADMAPS;MAPS;");
  // First means first added: in alphabetical order MAPS would come before ROADMAPS.
  EXPECT_EQ(e->First_Category(), "ROADMAPS");
}

TEST_F(Catalogue, CommentaryKindsShareOneParticipationByteAndChapterNotesAreCommentary) {
  TReference_Work_Info* chapters = entry("Chapter Notes", "Chapters", {SECTION_CHAPTER_COMMENTARY});
  TReference_Work_Info* bible = entry("A Bible", "Bible", {SECTION_BIBLE_TEXT});
  // A record in the chapter section answers for the general kind DK_Commentary as well as for its
  // own kind, but not for the sibling kind of verse notes.
  EXPECT_TRUE(chapters->Has_Kind(DK_Commentary));
  EXPECT_TRUE(chapters->Has_Kind(DK_Commentary_Chapter));
  EXPECT_FALSE(chapters->Has_Kind(DK_Commentary_Verse));
  EXPECT_FALSE(bible->Has_Kind(DK_Commentary));
  EXPECT_FALSE(bible->Has_Kind(DK_Unknown));

  // Not set yet: 255 in every byte of an English work.
  EXPECT_EQ(chapters->Participation_Byte(DK_Commentary_Verse), 255);
  // The general kind and its book, chapter and verse kinds share one byte, so switching off one of
  // them switches off the four. The Bible byte is a different one and still holds 255, which
  // counts as taking part.
  chapters->Set_Participation(DK_Commentary, false);
  for (uint8_t kind : {DK_Commentary, DK_Commentary_Book, DK_Commentary_Chapter, DK_Commentary_Verse})
    EXPECT_FALSE(chapters->Participates(kind)) << int(kind);
  EXPECT_TRUE(chapters->Participates(DK_Bible));
  // Setting through the verse kind and reading through the general kind shows the sharing from the
  // other side. The byte has now gone from 255 (not set) to 0 (off) to 1 (on).
  chapters->Set_Participation(DK_Commentary_Verse, true);
  EXPECT_EQ(chapters->Participation_Byte(DK_Commentary), 1);
  // The choice is the work's option, read by the next entry of the work.
  TReference_Work_Info* again = TReference_Work_Info::Create(chapters->Engine_Index());
  EXPECT_EQ(again->Participation_Byte(DK_Commentary_Book), 1);
  // This second entry was not added to the catalogue, so nothing else would release it.
  delete again;
}

TEST_F(Catalogue, AWorkInAnotherLanguageTakesPartInNothingUntilAsked) {
  const uint32_t id = works.add("GREEK.KDR", "Greek Text", "Greek");
  // Item 12 of the general data holds the language. The stored "greek" with its end mark is read
  // back as "GREEK", in capitals and without the mark.
  works.work(id)->put_text(SECTION_GENERAL_DATA, 12, "greek\x01");
  std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(id)));
  EXPECT_EQ(e->Language(), "GREEK");
  // Here the unset value is 0 where an English work has 255, so a work in another language starts
  // switched off.
  EXPECT_EQ(e->Participation_Byte(DK_Bible), 0);
  // Kinds without a display name keep 255.
  for (int kind = 0; kind < DATA_KIND_COUNT; ++kind) {
    // The commentary kinds are left out because they share one byte: a commentary kind without a
    // display name can still show the value set for one that has a name.
    if (Kind_Names(kind).empty() && !app_core::Kinds_Compatible(uint8_t(kind), DK_Commentary)) {
      EXPECT_EQ(e->Participation_Byte(uint8_t(kind)), 255) << kind;
    }
  }
}

TEST_F(Catalogue, InsertingAnEntryMovesEveryReferenceAtOrAfterIt) {
  // The three works land at catalogue indexes 0, 1 and 2, and the references below are written
  // with those numbers.
  for (const char* name : {"A", "B", "C"}) entry(std::string("Work ") + name, name, {SECTION_BIBLE_TEXT});
  app_core::TCategory_List& categories = app_core::Category_List();
  app_core::TCategory* category = categories.Get_Item(categories.Add_Category(false, "Bibles", DK_Bible));
  category->Bookshelf->Add_Entry(0, DK_Bible, 0, 0, "A");
  category->Bookshelf->Add_Entry(2, DK_Bible, 0, 0, "C");
  // The folder becomes bookshelf entry 2 and has a list of its own, so the update has to go down
  // into it. The folder entry names no work and carries -1, which must not be counted up.
  app_core::TCategory_Entry_List* folder = category->Bookshelf->Add_Folder("More");
  folder->Add_Entry(1, DK_Bible, 0, 0, "B");
  category->Cross_References->Add_Entry(1, DK_Treasury, 0, 0, "B");
  category->Pathmarkers->Add_Entry(0, DK_Bible, 0, 0, "A");
  // These kept indexes live outside the categories, with -1 for none. They have to move along with
  // the entries, or they would point at the wrong work after an insertion.
  app_core::Kept_Catalogue_Index(0) = 0;
  app_core::Kept_Catalogue_Index(1) = 2;
  app_core::Kept_Catalogue_Index(2) = -1;

  // The new entry has engine index -1, so it stands for no work of the engine; only its place
  // matters. Inserting at 0 is the widest case, since it pushes back each existing entry.
  app_core::Reference_Work_List().Insert(0, new TReference_Work_Info(-1));

  struct Case {
    const char* where;
    int32_t work;
  } cases[] = {
      {"bookshelf 0", category->Bookshelf->Get_Item(0)->Work},
      {"bookshelf 1", category->Bookshelf->Get_Item(1)->Work},
      {"folder entry", folder->Get_Item(0)->Work},
      {"folder itself", category->Bookshelf->Get_Item(2)->Work},
      {"cross reference", category->Cross_References->Get_Item(0)->Work},
      {"pathmarker", category->Pathmarkers->Get_Item(0)->Work},
      {"kept 0", app_core::Kept_Catalogue_Index(0)},
      {"kept 1", app_core::Kept_Catalogue_Index(1)},
      {"kept none", app_core::Kept_Catalogue_Index(2)},
  };
  // Each reference grows by one and -1 stays: 0 becomes 1, 1 becomes 2, 2 becomes 3. The values
  // match the cases by position, so a case added above needs its value at the same place here.
  const int32_t expected[] = {1, 3, 2, -1, 2, 1, 1, 3, -1};
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].work, expected[i]) << cases[i].where;
  // The entries themselves follow: index 1 is the work that was at 0.
  EXPECT_EQ(app_core::Reference_Work_List().Get_Item(1)->Short_Name(), "A");
  // Set back to none, so that no kept index refers to a catalogue that is emptied at the end of
  // the test.
  for (int i = 0; i < app_core::KEPT_CATALOGUE_INDEX_COUNT; ++i) app_core::Kept_Catalogue_Index(i) = -1;
}

TEST_F(Catalogue, HiddenEntriesKeepTheirEngineIds) {
  entry("Work A", "A", {});
  TReference_Work_Info* b = entry("Work B", "B", {});
  b->Set_Hidden(true);
  // Hiding takes the entry out of what is listed but not out of the catalogue. It keeps index 1,
  // and the look-ups from index to engine id and back still find it, so stored references stay
  // valid.
  EXPECT_FALSE(b->Is_Listed());
  EXPECT_EQ(app_core::Engine_Work_Id(1), b->Engine_Index());
  EXPECT_EQ(app_core::Catalogue_Index_Of_Engine_Id(b->Engine_Index()), 1);
  // The mark is the work's option: a new entry of the work is hidden too.
  std::unique_ptr<TReference_Work_Info> again(TReference_Work_Info::Create(b->Engine_Index()));
  EXPECT_TRUE(again->Hidden());
  // The mark is kept with the work and not with this one entry, so it is taken off again.
  b->Set_Hidden(false);
}

TEST_F(Catalogue, TheHighlightSwitchStoredUnderItsEarlierNameIsMovedOnce) {
  const uint32_t id = works.add("TOPICS.KDR", "Topics", "Topics");
  works.work(id)->put(SECTION_TOPIC_TEXT, 0, "x");
  std::unique_ptr<TReference_Work_Info> first(TReference_Work_Info::Create(int32_t(id)));
  // The option is worded as a negative. With neither name stored, highlighting is on.
  EXPECT_TRUE(first->Auto_Highlight());
  // True under the earlier name means that highlighting is off. Creating the second entry is what
  // carries the value over: afterwards the earlier name is gone and No_Autohighlight holds true.
  first->Write_Option_Boolean("No_ZereRuzod", true);
  std::unique_ptr<TReference_Work_Info> second(TReference_Work_Info::Create(int32_t(id)));
  EXPECT_FALSE(second->Auto_Highlight());
  EXPECT_FALSE(second->Option_Exists("No_ZereRuzod"));
  EXPECT_TRUE(second->Read_Option_Boolean("No_Autohighlight", false));
  // Switching highlighting on removes the option and does not store false, so the work returns to
  // the state of one that was never changed. The third entry then reads the default again.
  second->Set_Auto_Highlight(true);
  EXPECT_FALSE(second->Option_Exists("No_Autohighlight"));
  std::unique_ptr<TReference_Work_Info> third(TReference_Work_Info::Create(int32_t(id)));
  EXPECT_TRUE(third->Auto_Highlight());
}

TEST_F(Catalogue, RelatedWorksByLexiconFamilyAndByTheWorksOwnTable) {
  struct Case {
    const char* brief;
    std::vector<std::string> related;
  } cases[] = {
      {"Strong's", {"King James Version"}},
      {"Treasury", {"King James Version"}},
      {"StrongsGreek", {"King James Version"}},
      {"Thayer", {}},
      {"strongsgreek", {}},
  };
  // Names are compared with regard to case: "StrongsGreek" gives the King James Version and
  // "strongsgreek" gives nothing. The full and the short name are the same in each case, so it
  // makes no difference here which of them is looked at.
  for (const Case& c : cases) {
    std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(works.add("X.KDR", c.brief, c.brief))));
    EXPECT_EQ(e->Related_Works(), c.related) << c.brief;
  }
  // Item 10: indexes into the work's table of work names; entries after the first relate.
  const uint32_t id = works.add("I.KDR", "Interlinear", "Inter");
  works.add_names(id, SECTION_REFERENCE_WORKS, {"Source", "Target", "Other"});
  // The first number, 0, is passed over although it names "Source". After it, 1 gives "Target", 7
  // lies beyond the three names and is dropped, and 2 gives "Other".
  works.put_u32s(id, SECTION_GENERAL_DATA, 10, {0, 1, 7, 2});
  std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(id)));
  EXPECT_EQ(e->Related_Works(), (std::vector<std::string>{"Target", "Other"}));
}

TEST_F(Catalogue, RelatedAndAssociatedWorksAreFoundInTheCatalogue) {
  TReference_Work_Info* kjv = entry("King James Version", "KJV", {SECTION_BIBLE_TEXT});
  TReference_Work_Info* greek = entry("Greek Lexicon", "StrongsGreek", {SECTION_STRONGS_TEXT});
  TReference_Work_Info* hebrew = entry("Hebrew Lexicon", "StrongsHebrew", {SECTION_STRONGS_TEXT});
  // The relation runs one way. The Greek lexicon names the King James Version, which is at index
  // 0, but that work names nobody, so the question asked the other way round is answered with no.
  EXPECT_TRUE(greek->Is_Related_To(0));
  EXPECT_FALSE(kjv->Is_Related_To(1));
  // The search looks for works that name this one, in catalogue order, and so finds 1 before 2.
  EXPECT_EQ(kjv->Find_Related_Work(), 1);
  const std::vector<int32_t> first{1};
  // Indexes in either list are left out of the search. With 1 excluded the next match is 2,
  // whichever of the two parameters carries the list.
  EXPECT_EQ(kjv->Find_Related_Work(&first), 2);
  EXPECT_EQ(kjv->Find_Related_Work(nullptr, &first), 2);
  // A hidden work is not offered. With index 1 excluded and index 2 hidden, no match is left and
  // the answer is -1.
  hebrew->Set_Hidden(true);
  EXPECT_EQ(kjv->Find_Related_Work(&first), -1);
  hebrew->Set_Hidden(false);
  // No work names the Greek lexicon, so the search finds nothing, although the lexicon itself
  // names a work that is in the catalogue.
  EXPECT_EQ(greek->Find_Related_Work(), -1);

  // Item 29 names an associated work by its index in the work's table of work names.
  const uint32_t id = works.add("T.KDR", "Treasury Notes", "TNotes");
  works.add_names(id, SECTION_REFERENCE_WORKS, {"kjv", "Nowhere"});
  // Index 0 leads to the name "kjv", which is matched without regard to case to the short name
  // "KJV" at catalogue index 0. The entry stays the same while the item is changed below, so the
  // item is read on each call.
  works.put_u32s(id, SECTION_GENERAL_DATA, 29, {0});
  TReference_Work_Info* treasury = TReference_Work_Info::Create(int32_t(id));
  app_core::Reference_Work_List().Add(treasury);
  EXPECT_EQ(treasury->Associated_Work(), 0);
  // Three ways to end at -1 follow: index 1 names a work that is not in the catalogue, index 7
  // lies beyond the two names, and a single byte is too short to hold a 32-bit index.
  works.put_u32s(id, SECTION_GENERAL_DATA, 29, {1});
  EXPECT_EQ(treasury->Associated_Work(), -1);
  works.put_u32s(id, SECTION_GENERAL_DATA, 29, {7});
  EXPECT_EQ(treasury->Associated_Work(), -1);
  works.work(id)->put(SECTION_GENERAL_DATA, 29, "\x01");
  EXPECT_EQ(treasury->Associated_Work(), -1);
}

TEST_F(Catalogue, SectionIteratorsOnlyOverText) {
  // The work does have bitmaps, so the missing iterator for DK_Bitmap comes from the kind and not
  // from a lack of data.
  TReference_Work_Info* e = entry("Iterated", "Iter", {SECTION_BIBLE_TEXT, SECTION_BITMAPS});
  struct Case {
    uint8_t kind;
    bool iterator;
  } cases[] = {{DK_Bible, true}, {DK_Bitmap, false}, {DK_Map, false}, {DK_Unknown, false}};
  for (const Case& c : cases) {
    Tsection_iterator_api* iterator = e->Section_Iterator(c.kind);
    EXPECT_EQ(iterator != nullptr, c.iterator) << int(c.kind);
    // The iterator belongs to the caller and is an object of the engine, so it goes back through
    // this call and not through delete.
    if (iterator) app_core::Destroy_Engine_Object(iterator);
  }
  EXPECT_THROW(e->Set_Startup_Records(), std::logic_error);
}

// Key texts come from the renderer that the display layer registers; without one the call raises.
TEST_F(Catalogue, KeyTextsComeFromTheRegisteredRendererOnly) {
  // The answer repeats only the key. The work and the section that were asked for can be checked
  // only through the recorded calls.
  struct Trecording_renderer final : app_core::TWork_Text_Renderer {
    std::vector<std::tuple<int32_t, uint32_t, uint32_t>> asked;
    std::string Render_Text(int32_t work, uint32_t section, uint32_t key) override {
      asked.emplace_back(work, section, key);
      return "text of " + std::to_string(key);
    }
  } renderer;
  TReference_Work_Info* e = entry("Rendered", "Rend", {SECTION_BIBLE_TEXT});
  EXPECT_THROW(e->Render_Key_Text(DK_Bible, 0), app_core::ENo_Work_Text_Renderer);
  // Key 7 has no record, and the call still raises: the missing renderer is noticed before the
  // missing data.
  EXPECT_THROW(e->Render_Text(SECTION_BIBLE_TEXT, 7), app_core::ENo_Work_Text_Renderer);
  // The pointer refers to a local object, so it has to be taken back before the test ends.
  app_core::Set_Work_Text_Renderer(&renderer);
  EXPECT_EQ(e->Render_Key_Text(DK_Bible, 0), "text of 0");
  EXPECT_EQ(e->Render_Text(SECTION_BIBLE_TEXT, 0), "text of 0");
  // A key or a section without data is not rendered.
  EXPECT_EQ(e->Render_Key_Text(DK_Bible, 7), "");
  EXPECT_EQ(e->Render_Key_Text(DK_Map, 0), "");
  app_core::Set_Work_Text_Renderer(nullptr);
  const std::tuple<int32_t, uint32_t, uint32_t> expected(e->Engine_Index(), SECTION_BIBLE_TEXT, 0u);
  // Just two requests reach the renderer, and they are equal. Render_Key_Text turns DK_Bible into
  // its text section, and the work is named by its engine index. The calls for key 7 and for the
  // map kind were answered with an empty string before the renderer was asked.
  EXPECT_EQ(renderer.asked, (std::vector<std::tuple<int32_t, uint32_t, uint32_t>>{expected, expected}));
  EXPECT_THROW(e->Render_Key_Text(DK_Bible, 0), app_core::ENo_Work_Text_Renderer);
}

// Entries being edited are marked and unmarked by kind and key; the kind entries of item 54 are
// read with its first byte as their delimiter; song names come sorted without regard to case.
TEST_F(Catalogue, EditMarksKindEntriesAndSortedSongNames) {
  const uint32_t id = works.add("S.KDR", "Songs", "Songs");
  works.add_names(id, SECTION_SONG_NAMES, {"amazing grace", "Be Thou My Vision", "Abide with me", "be still"});
  TReference_Work_Info* e = TReference_Work_Info::Create(int32_t(id));
  app_core::Reference_Work_List().Add(e);
  e->Add_Kind_Mark(DK_Study_Note, 4);
  e->Add_Kind_Mark(DK_Study_Note, 5);
  e->Remove_Kind_Entry(DK_Study_Note, 4);
  // Kind and key must both match. Removing key 5 for the Bible leaves the study note with key 5
  // marked, while the removal of key 4 above took effect.
  e->Remove_Kind_Entry(DK_Bible, 5);
  EXPECT_FALSE(e->Has_Kind_Mark(DK_Study_Note, 4));
  EXPECT_TRUE(e->Has_Kind_Mark(DK_Study_Note, 5));
  // In plain byte order the capitals would come first and "amazing grace" would follow "Be Thou My
  // Vision". Without regard to case it falls between "Abide" and "be still".
  EXPECT_EQ(e->Sorted_Song_Names(),
            (std::vector<std::string>{"Abide with me", "amazing grace", "be still", "Be Thou My Vision"}));
  // The sorted names are a separate list. Song_Names keeps the order of the work, where a name's
  // position is its index.
  EXPECT_EQ(e->Song_Names()[0], "amazing grace");
  struct Case {
    std::string item;
    std::vector<std::string> entries;
  } cases[] = {
      {"", {}},
      {"\x01", {}},
      {"\x01one.mid\x01two.mid", {"one.mid", "two.mid"}},
      {"|a||b", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    // The empty case removes the item altogether, so a missing item is covered as well as one that
    // holds only its delimiter. In "|a||b" the first byte is the delimiter and the empty piece
    // between two delimiters is kept, which gives three entries.
    if (c.item.empty()) works.work(id)->delete_key(SECTION_GENERAL_DATA, 54);
    else works.work(id)->put(SECTION_GENERAL_DATA, 54, c.item);
    EXPECT_EQ(e->Kind_Entries(), c.entries) << c.item;
  }
}

// A book's font is the text style that item 49 names, read once; every call hands out a copy.
TEST_F(Catalogue, TheBooksFontIsItsTextStyle) {
  const uint32_t id = works.add("B.KDR", "Sermons", "Serm");
  // This record in the outline section makes the work a book, without which it would have no font
  // to ask for.
  works.work(id)->put(SECTION_OUTLINE_TEXT, 0, "x");
  // The style gets a font name, bold and a size. Italic is left unset and is expected to read as
  // off. The setters take addresses, so the values need to live only as long as the call.
  renderer_fixture::Trenderer_fixture::text_type(works.work(id), "SERMON", [](Ttext_type& t) {
    const bool on = true;
    const int32_t size = 14;
    t.set_font("Gentium");
    t.set_bold(&on);
    t.set_size(&size);
  });
  // Item 49 holds the name of the style with a closing zero byte. The name is what ties the item
  // to the style defined above.
  works.work(id)->put(SECTION_GENERAL_DATA, 49, std::string("SERMON") + '\0');
  TReference_Work_Info* e = TReference_Work_Info::Create(int32_t(id));
  app_core::Reference_Work_List().Add(e);
  std::unique_ptr<foundation::TXFont> font = e->Kind_Font(DK_Book);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Font().description().family().toStdString(), "Gentium");
  EXPECT_TRUE(font->Font().description().bold());
  EXPECT_FALSE(font->Font().description().italic());
  EXPECT_EQ(font->Font().description().pointSize(), 14);
  std::unique_ptr<foundation::TXFont> again = e->Kind_Font(DK_Book);
  ASSERT_NE(again, nullptr);
  // Each caller owns the font it gets and may release or change it without touching the one that
  // the entry keeps.
  EXPECT_NE(again.get(), font.get());
  // Read once: a changed item is not looked at again.
  works.work(id)->delete_key(SECTION_GENERAL_DATA, 49);
  EXPECT_NE(e->Kind_Font(DK_Book), nullptr);
  // Only books have a font; a kind the work lacks has none.
  EXPECT_EQ(e->Kind_Font(DK_Bible), nullptr);
  EXPECT_EQ(e->Kind_Font_Of(DK_Bible, SECTION_GENERAL_DATA, 49), nullptr);
}

TEST_F(Catalogue, DictionaryKeysOfEntriesAndOfMarkers) {
  const uint32_t id = works.add("D.KDR", "Dictionary", "Dict");
  works.add_names(id, SECTION_DICTIONARY_ENTRIES, {"Abba", "Zion"});
  works.add_names(id, SECTION_MARKER_NAMES, {"Zion", "Hill"});
  // Item 15 holds a section number, and the dictionary section makes the dictionary the main kind
  // of the work. The marker names count only because of this item.
  works.put_u32s(id, SECTION_GENERAL_DATA, 15, {SECTION_DICTIONARY_TEXT});
  TReference_Work_Info* e = TReference_Work_Info::Create(int32_t(id));
  app_core::Reference_Work_List().Add(e);
  struct Case {
    const char* text;
    int32_t key;
    bool marker;
  } cases[] = {{"Zion", 1, true}, {"Hill", -2, true}, {"Abba", 0, false}, {"Nothing", -1, false}};
  for (const Case& c : cases) {
    // The flag starts as the opposite of what is expected, so the check fails if the call leaves
    // it untouched.
    bool marker = !c.marker;
    // "Zion" is both an entry and a marker: the entry's key 1 is returned and the flag still says
    // marker. "Hill" is only a marker and gets the negative key -2, which stays apart from the -1
    // for nothing found.
    EXPECT_EQ(app_core::Key_Index_Of_Text(0, c.text, marker), c.key) << c.text;
    EXPECT_EQ(marker, c.marker) << c.text;
    EXPECT_EQ(e->Key_Of_Text(c.text, DK_Dictionary), c.key) << c.text;
    // Keys turn back into the text they came from, the marker key -2 included. Only -1 stands for
    // no text and is left out.
    if (c.key != -1) {
      EXPECT_EQ(e->Key_As_Text(DK_Dictionary, c.key), c.text) << c.text;
    }
  }
  // Markers count only in a work whose main kind is the dictionary.
  works.work(id)->put(SECTION_GENERAL_DATA, 15, "");
  bool marker = true;
  EXPECT_EQ(app_core::Key_Index_Of_Text(0, "Hill", marker), -1);
  EXPECT_FALSE(marker);
}

// The older start-up text: one record per item, fields by position.
TEST_F(Catalogue, StartupRecordsOfTheStartupText) {
  struct Case {
    const char* keyword;
    bool classic;
    const char* category;
    const char* group;
  } cases[] = {
      {"TREASURY", false, "Cross-reference Tools", "Group"},
      {"DICTIONARY", true, "Word Studies", "Group"},
      // Word studies of a work without commentary are Greek/Hebrew study tools in tabs.
      {"DICTIONARY", false, "GREEK/HEBREW STUDY TOOLS", ""},
      {"CONCORDANCE", false, "Concordances", "Group"},
      {"SERMONS", false, "GENERAL BOOKS", "SERMONS\\Group"},
      {"SERMONS", true, "Sermons", "Group"},
      {"Bible", false, "BIBLES", "Group"},
      {"NO SUCH", false, "", "Group"},
  };
  // The layout decides where a keyword leads. "SERMONS" keeps its own category in the classic
  // layout, but in tabs it goes under "GENERAL BOOKS" and its name moves in front of the group,
  // giving "SERMONS\Group". An unknown keyword leaves the category empty and keeps the group.
  for (const Case& c : cases) {
    const uint32_t id = works.add("S.KDR", "Startup Work", "Startup");
    works.work(id)->put(SECTION_BIBLE_TEXT, 0, "x");
    // Item 36 supplies the group, which is not a field of the record itself.
    works.work(id)->put_text(SECTION_GENERAL_DATA, 36, "Group");
    const std::string record = std::string("|BOOKSHELF|Menu|") + c.keyword + "|Glyph|On|Off|2";
    // The text brings its own delimiters: its first byte, "~", separates the records, and the
    // first byte of a record, "|", separates the fields. The second record has the same seven
    // fields, but its last one, the count, is "x".
    works.work(id)->put_text(SECTION_GENERAL_DATA, 24, "~" + record + "~|PATHMARKER|Second|TREASURY||||x");
    app_core::Classic_UI = c.classic;
    std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(id)));
    ASSERT_EQ(e->Startup_Record_Count(), 2) << c.keyword;
    app_core::TStartup_Record r;
    e->Startup_Record(0, r);
    EXPECT_EQ(r.Category, c.category) << c.keyword << " classic " << c.classic;
    EXPECT_EQ(r.Group, c.group) << c.keyword << " classic " << c.classic;
    EXPECT_EQ(r.Menu_Text, "Menu");
    EXPECT_EQ(r.Bitmap_Name, "Glyph");
    EXPECT_EQ(r.Enabled_Hint, "On");
    EXPECT_EQ(r.Disabled_Hint, "Off");
    EXPECT_EQ(r.Bitmap_Count, 2);
    EXPECT_EQ(r.Placement, 0);
    // The work holds Bible text, so the template is that of the Bible whatever the keyword says,
    // and the test registry returns the kind's own number.
    EXPECT_EQ(r.Script_Class, DK_Bible);
    // A record whose count is no number is skipped, not the work (a read-only work gets no
    // default record in its place).
    works.work(id)->set_read_only_flag(true);
    // The same variable still holds the first record, so the zero and the empty category show that
    // a skipped record clears what was there.
    e->Startup_Record(1, r);
    EXPECT_EQ(r.Script_Class, 0);
    EXPECT_EQ(r.Category, "");
  }
  app_core::Classic_UI = false;
}

TEST_F(Catalogue, AWritableWorkWithoutRecordsIsOfferedAsACommentary) {
  TReference_Work_Info* notes = entry("My Notes", "Mine", {SECTION_VERSE_RANGE_COMMENTARY});
  ASSERT_EQ(notes->Startup_Record_Count(), 0);
  app_core::TStartup_Record r;
  // Index 0 is asked for although the count is 0. A writable commentary answers with a record made
  // up from the work itself, with the full name as menu text.
  notes->Startup_Record(0, r);
  EXPECT_EQ(r.Category, "COMMENTARIES");
  EXPECT_EQ(r.Window_Type, 3);
  EXPECT_EQ(r.Script_Class, DK_Commentary);
  EXPECT_EQ(r.Menu_Text, "My Notes");
  // Not for a read-only work, nor for one with a category keyword.
  works.work(uint32_t(notes->Engine_Index()))->set_read_only_flag(true);
  notes->Startup_Record(0, r);
  EXPECT_EQ(r.Script_Class, 0);
  // Made writable again, so that the category keyword alone explains the empty record that
  // follows.
  works.work(uint32_t(notes->Engine_Index()))->set_read_only_flag(false);
  notes->Add_Category("Sermons");
  notes->Startup_Record(0, r);
  EXPECT_EQ(r.Script_Class, 0);
}

TEST_F(Catalogue, DamagedStartupTextsGiveEmptyRecords) {
  const uint32_t id = works.add("D.KDR", "Damaged", "Damaged");
  works.work(id)->put(SECTION_BIBLE_TEXT, 0, "x");
  // A writable work could be given a default record in place of a damaged one, which would hide
  // what is checked here.
  works.work(id)->set_read_only_flag(true);
  struct Case {
    std::string text;
    // The first byte is the delimiter and the rest is split at it: "xy" leaves one piece and
    // "~a~b" leaves two. Of 4000 bars, the first is the delimiter and the other 3999 part the rest
    // into 4000 empty records. Zero bytes alone and a single byte count as no text.
    int32_t count;
  } cases[] = {
      {"", 0},
      {std::string("\0\0\0", 3), 0},
      // One byte is no start-up text.
      {"x", 0},
      {"xy", 1},
      {"~a~b", 2},
      {"~|BOOKSHELF|Menu~|A|B", 2},
      {"~|BOOKSHELF|Menu|BIBLE|G|On|Off|many", 1},
      {std::string(4000, '|'), 4000},
  };
  for (const Case& c : cases) {
    works.work(id)->put(SECTION_GENERAL_DATA, 24, c.text);
    std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(id)));
    // The count bounds the loop below, so the test stops at a wrong one. The message shows the
    // length because the text may hold zero bytes or be very long.
    ASSERT_EQ(e->Startup_Record_Count(), c.count) << c.text.size();
    app_core::TStartup_Record r;
    for (int32_t i = 0; i < c.count; ++i) {
      e->Startup_Record(i, r);
      EXPECT_EQ(r.Script_Class, 0) << c.text.substr(0, 40) << " record " << i;
      EXPECT_EQ(r.Category, "") << c.text.substr(0, 40) << " record " << i;
    }
  }
}

// Items of general data read as tables: only whole entries count.
TEST_F(Catalogue, TablesOfGeneralDataReadOnlyWholeEntries) {
  const uint32_t id = works.add("T.KDR", "Tables", "Tables");
  Tmemory_reference_work& work = *works.work(id);
  // Item 51 is made of rows of three 32-bit numbers: a section, which is returned as its data
  // kind, and two values. The values are read as signed, so 0xFFFFFFFE comes back as -2. Six
  // numbers make two rows, and index 2 is already outside.
  works.put_u32s(id, SECTION_GENERAL_DATA, 51, {SECTION_BIBLE_TEXT, 7, 9, SECTION_MAP_DATA, 0xFFFFFFFEu, 3});
  // A row takes twelve bytes, so eleven hold no whole row and index 0 gets the same answer as an
  // index out of range: kind 0, then -1 and 0.
  work.put(SECTION_GENERAL_DATA, 52, std::string(11, '\x01'));
  works.put_u32s(id, SECTION_GENERAL_DATA, 42, {5, 6});
  // One byte short of a 32-bit number, so the look-up at 0 gives -1.
  work.put(SECTION_GENERAL_DATA, 43, std::string(3, '\x01'));
  works.put_u32s(id, SECTION_GENERAL_DATA, 44, {SECTION_BIBLE_TEXT, 12, SECTION_FOOTNOTE_TEXT, 13});
  // The record in this section is keyed by the number of the section it describes, which is why
  // Metric can be asked by kind.
  works.put_u32s(id, SECTION_METRICS, SECTION_BIBLE_TEXT, {40, 41});
  std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(id)));
  struct Range {
    int32_t item, index;
    uint8_t kind;
    int32_t value1, value2;
  } ranges[] = {
      {51, 0, DK_Bible, 7, 9},   {51, 1, DK_Map, -2, 3}, {51, 2, 0, -1, 0},
      {51, -1, 0, -1, 0},        {52, 0, 0, -1, 0},
  };
  for (const Range& r : ranges) {
    // 99 is not among the expected values, so an output that the call leaves unwritten makes the
    // check fail.
    uint8_t kind = 99;
    int32_t value1 = 99, value2 = 99;
    if (r.item == 51)
      e->Range_Entry_51(r.index, kind, value1, value2);
    else
      e->Range_Entry_52(r.index, kind, value1, value2);
    EXPECT_EQ(kind, r.kind) << r.item << " " << r.index;
    EXPECT_EQ(value1, r.value1) << r.item << " " << r.index;
    EXPECT_EQ(value2, r.value2) << r.item << " " << r.index;
  }
  EXPECT_EQ(e->Lookup_42(1), 6);
  EXPECT_EQ(e->Lookup_42(2), -1);
  EXPECT_EQ(e->Lookup_42(-1), -1);
  EXPECT_EQ(e->Lookup_43(0), -1);
  EXPECT_EQ(e->Metric(DK_Bible, 1), 41);
  EXPECT_EQ(e->Metric(DK_Bible, 2), -1);
  EXPECT_EQ(e->Metric(DK_Map, 0), -1);
  // Counted only for a work with footnotes; entries read all the same.
  EXPECT_EQ(e->Table_Entry_Count(), 0);
  // The same entry sees the new record at once: the count goes from 0 to the two pairs of item 44.
  work.put(SECTION_FOOTNOTE_TEXT, 0, "x");
  EXPECT_EQ(e->Table_Entry_Count(), 2);
  int32_t entry[4];
  // An entry is the engine id, the kind of the section and the value given twice. Pair 1, the
  // footnote section with 13, becomes id, DK_Footnote, 13, 13. Past the end the id stays and the
  // rest is 0.
  e->Get_Table_Entry(1, entry);
  EXPECT_EQ(std::vector<int32_t>(entry, entry + 4), (std::vector<int32_t>{int32_t(id), DK_Footnote, 13, 13}));
  e->Get_Table_Entry(2, entry);
  EXPECT_EQ(std::vector<int32_t>(entry, entry + 4), (std::vector<int32_t>{int32_t(id), 0, 0, 0}));
}

TEST_F(Catalogue, TheNearestVerseWithTextStaysInItsBook) {
  app_core::TBible_Info& bible = app_core::Bible_Info();
  const uint32_t id = works.add("B.KDR", "Gaps", "Gaps");
  for (const char* verse : {"John 3:16", "John 3:18", "Acts 1:1"})
    works.work(id)->put(SECTION_BIBLE_TEXT, bible.Parse_Reference(verse), "x");
  std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(id)));
  struct Case {
    const char* verse;
    bool found;
    const char* nearest;
  } cases[] = {
      {"John 3:16", true, "John 3:16"},
      {"John 3:17", true, "John 3:16"},
      {"John 3:20", true, "John 3:18"},
      // Nothing before it in its book: the next verse of the book.
      {"John 1:1", true, "John 3:16"},
      {"Acts 2:1", true, "Acts 1:1"},
      // Nothing in its book at all.
      {"Mark 1:1", false, "Mark 1:1"},
  };
  for (const Case& c : cases) {
    uint32_t key = bible.Parse_Reference(c.verse);
    // The key is passed in and changed. The search goes back through the book first and forward
    // only if that finds nothing: John 3:17 goes to 3:16 although 3:18 is as near, and John 1:1
    // goes forward to 3:16. On failure the key is left as it was.
    EXPECT_EQ(e->Find_Nearest_Verse(key), c.found) << c.verse;
    EXPECT_EQ(key, bible.Parse_Reference(c.nearest)) << c.verse;
    // This asks for less than its name suggests: a verse without text of its own still gets yes
    // when another verse of its book has text.
    EXPECT_EQ(e->Has_Verse_Data(DK_Bible, bible.Parse_Reference(c.verse)), c.found) << c.verse;
  }
  EXPECT_FALSE(e->Has_Verse_Data(DK_Dictionary, bible.Parse_Reference("John 3:16")));
}

TEST_F(Catalogue, HelpSymbolsGeneralTextAndTopicsOfAWork) {
  const uint32_t id = works.add("H.KDR", "Helpful", "Helpful");
  Tmemory_reference_work& work = *works.work(id);
  // A name of the form "@5" gives the help key, and its position gives the record. Help 5 is found
  // at position 1, where there is text. Help 1 is not found, although record 1 exists, because no
  // name says "@1".
  works.add_names(id, SECTION_HELP_NAMES, {"Intro", "@5"});
  work.put(SECTION_HELP_TEXT, 1, "x");
  works.add_names(id, SECTION_SYMBOL_NAMES, {"Cross", "Short"});
  work.put_text(SECTION_SYMBOLS, 0, "+");
  work.put(SECTION_SYMBOLS, 1, "!");
  std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(id)));
  EXPECT_TRUE(e->Has_Help(5));
  EXPECT_FALSE(e->Has_Help(1));
  EXPECT_EQ(e->Help_Names(), (std::vector<std::string>{"Intro", "@5"}));
  EXPECT_EQ(e->Symbol_Value("Cross"), "+");
  // A record shorter than two bytes holds no symbol.
  EXPECT_EQ(e->Symbol_Value("Short"), "");
  EXPECT_EQ(e->Symbol_Value("None"), "");
  EXPECT_EQ(e->Symbol_Text(0), "+");
  EXPECT_FALSE(e->Kind_Allowed(DK_Photo));
  EXPECT_TRUE(e->Kind_Allowed(DK_Map));

  // Topics are stored in capitals, so "grace" is found and named as "GRACE", and the returned
  // number is the index that the look-up by name gives.
  const uint32_t topic = e->Define_Topic("grace");
  EXPECT_EQ(e->Topic_Index("GRACE"), int32_t(topic));
  EXPECT_EQ(e->Topic_Name(topic), "GRACE");
  EXPECT_TRUE(e->Has_Topic("GRACE"));
  EXPECT_FALSE(e->Has_Topic("NO SUCH TOPIC"));
  EXPECT_FALSE(e->Topic_Name_Has_Text("NO SUCH TOPIC"));

  // A work without help names asks for the help key itself.
  const uint32_t plain = works.add("P.KDR", "Plain", "Plain");
  works.work(plain)->put(SECTION_HELP_TEXT, 2, "x");
  std::unique_ptr<TReference_Work_Info> p(TReference_Work_Info::Create(int32_t(plain)));
  EXPECT_TRUE(p->Has_Help(2));
  EXPECT_FALSE(p->Has_Help(3));
  EXPECT_EQ(p->Symbol_Text(0), "");
}

// A BMP file of 2 by 1 pixels, 24 bits each: blue, then green.
std::string two_pixel_bmp() {
  // Writes the n low bytes of a number, lowest first, as the BMP format wants them: 62 in four
  // bytes becomes 3E 00 00 00.
  auto le = [](uint32_t v, int n) {
    std::string b;
    for (int i = 0; i < n; ++i) b += char((v >> (8 * i)) & 0xFF);
    return b;
  };
  // Each pixel is stored as blue, green, red. Two pixels take six bytes, and a row is filled up to
  // a multiple of four, hence the two zeros at the end. The length is given because the text
  // contains zero bytes.
  const std::string pixels = std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8);
  // A file header of 14 bytes and an information header of 40 come before the 8 bytes of pixels,
  // so the file is 62 bytes long and the pixels start at 54.
  return "BM" + le(14 + 40 + 8, 4) + le(0, 4) + le(14 + 40, 4) + le(40, 4) + le(2, 4) + le(1, 4) + le(1, 2) +
         le(24, 2) + le(0, 4) + le(8, 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4) + pixels;
}

TEST_F(Catalogue, PicturesOfAWorkAndThePlaceholder) {
  const uint32_t id = works.add("P.KDR", "Pictures", "Pictures");
  works.add_names(id, SECTION_BITMAP_NAMES, {"Seal", "Broken"});
  works.work(id)->put(SECTION_BITMAPS, 0, two_pixel_bmp());
  works.work(id)->put(SECTION_BITMAPS, 1, "not a picture");
  std::unique_ptr<TReference_Work_Info> e(TReference_Work_Info::Create(int32_t(id)));
  struct Case {
    const char* name;
    int32_t width, height;
  } cases[] = {{"Seal", 2, 1}, {"Broken", 10, 10}};
  // "Broken" has a name and a record, but the record is no picture, so the placeholder of 10 by 10
  // is handed out in its place. Each bitmap belongs to the caller, who deletes it.
  for (const Case& c : cases) {
    platform::ui::GdiHandle bitmap = e->Reference_Work_Bitmap(c.name);
    ASSERT_NE(bitmap, nullptr) << c.name;
    EXPECT_EQ(platform::ui::bitmap_size(bitmap).cx, c.width) << c.name;
    EXPECT_EQ(platform::ui::bitmap_size(bitmap).cy, c.height) << c.name;
    platform::ui::delete_object(bitmap);
  }
  platform::ui::GdiHandle placeholder = e->Load_Bitmap(7);
  // The placeholder is 10 pixels wide and high, so 0 and 9 are its edges. Three points on the
  // edges share one colour, and the point inside has another.
  for (const auto& [x, y, colour] : std::vector<std::tuple<int, int, uint32_t>>{
           {0, 0, 0x0000FFu}, {9, 4, 0x0000FFu}, {4, 9, 0x0000FFu}, {5, 5, 0xFFFFFFu}})
    EXPECT_EQ(platform::ui::bitmap_pixel(placeholder, x, y), colour) << x << "," << y;
  platform::ui::delete_object(placeholder);
  // A name the work does not have gives null and no placeholder, so a caller can tell an unknown
  // name from a damaged picture.
  EXPECT_EQ(e->Reference_Work_Bitmap("Missing"), nullptr);
  EXPECT_TRUE(e->Has_Bitmap_Name("Seal"));
}

TEST(Keywords, CanonicalCategories) {
  struct Case {
    const char* keyword;
    const char* rewritten;
    const char* caption;
  } cases[] = {
      {"TREASURY", "CROSS-REFERENCE TOOLS", "Cross-reference Tools"},
      {"DICTIONARY", "WORD STUDIES", "Word Studies"},
      {"CONCORDANCE", "CONCORDANCE", "Concordances"},
      {"STRONGS", "GREEK/HEBREW STUDY TOOLS", "Greek/Hebrew Study Tools"},
      {"INTERLINEAR", "GREEK/HEBREW STUDY TOOLS", "Greek/Hebrew Study Tools"},
      {"COMMENTARY", "COMMENTARIES", "Commentaries"},
      {"BOOK", "BOOK", "General Books"},
      {"MAPS", "MAPS", "Maps"},
      {"MUSIC", "MUSIC", "Hymnals"},
      {"TIMELINES", "TIMELINES", "Timelines"},
      {"SERMONS", "SERMONS", "Sermons"},
      {"TOPICAL BIBLE", "TOPICAL BIBLE", "Topical Bibles"},
      {"BIBLE STUDIES", "BIBLE STUDIES", "Bible Studies"},
      {"treasury", "treasury", "(unchanged)"},
  };
  for (const Case& c : cases) {
    std::string keyword = c.keyword, caption = "(unchanged)";
    // Both arguments may be rewritten, independently of each other: "CONCORDANCE" keeps its
    // keyword but gets a caption. Keywords are compared with regard to case, so "treasury" leaves
    // both as they were.
    app_core::Canonical_Category(keyword, caption);
    EXPECT_EQ(keyword, c.rewritten) << c.keyword;
    EXPECT_EQ(caption, c.caption) << c.keyword;
  }
  const std::pair<int32_t, const char*> defaults[] = {{1, "BIBLES"}, {5, "DICTIONARIES AND ENCYCLOPEDIAS"},
                                                      {11, "GREEK/HEBREW STUDY TOOLS"}, {8, "MAPS"},
                                                      {14, "TIMELINES"}, {12, ""}, {0, ""}};
  for (const auto& [type, category] : defaults) EXPECT_EQ(app_core::Default_Category(type), category) << type;
}

TEST(Keywords, WindowKindsAndRecordTypes) {
  EXPECT_EQ(app_core::Window_Kind_Of_Name("strongs_enhanced"), 11);
  EXPECT_EQ(app_core::Window_Kind_Of_Name("CROSSREFERENCE"), 4);
  EXPECT_EQ(app_core::Window_Kind_Of_Name("Nothing"), 0);
  EXPECT_EQ(app_core::Startup_Record_Type_Of_Name("srt_pathmarker"), 2);
  EXPECT_EQ(app_core::Startup_Record_Type_Of_Name("SRT_BOOKSHELF"), app_core::SRT_MAX);
  // No registry of templates: a look-up raises; a kind without a data kind asks nobody.
  EXPECT_EQ(app_core::Script_Class_Of_Window_Kind(13), 0);
  // This test has no fixture and so registers no templates. Kind 1 has a data kind and needs the
  // registry, which raises; kind 13 is answered with 0 before the registry is needed.
  EXPECT_THROW(app_core::Script_Class_Of_Window_Kind(1), app_core::ENo_Script_Classes);
}

}  // namespace
