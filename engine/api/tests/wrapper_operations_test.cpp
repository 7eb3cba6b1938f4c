// The api wrappers' own operations, over fixture works: a search parsed and run through the
// search-engine wrapper, a record rendered through the work's api face, the crossings of lists, types, topics,
// questions, pictures and install information.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_api/list_api.h"
#include "engine_api/reference_service_api.h"
#include "engine_api/search_engine_api.h"
#include "engine_api/topic_list_api.h"
#include "engine_api/type_api.h"
#include "engine_api/work_service_api.h"
#include "engine_refs/bible_info.h"
#include "engine_store/cache.h"
#include "engine_store/commentary_manager.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "kvutil/words.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"
#include "testsupport/recording_render_interface.h"
#include "testsupport/renderer_fixture.h"

namespace {

uint32_t verse(const char* text) { return BibleInfo.verse(text); }

// The codes of the words as a compiler stores them: a word of the shared words by its shared code,
// any other as a local word of the work.
std::vector<uint32_t> compiled_words(Tfixture_works& works, uint32_t id, const std::string& text) {
  std::vector<uint32_t> codes;
  std::istringstream in(text);
  for (std::string text; in >> text;) {
    Tword_base* word = _create_word_charptr(text.c_str());
    bool exact = false;
    const uint32_t shared = SharedWords->index(word, exact);
    word->DestroySelf();
    codes.push_back(SharedWords->has_index(shared) ? Tfixture_works::code(SHARED_WORDS, shared)
                                                            : works.words(id, text)[0]);
  }
  return codes;
}

class Wrappers : public ::testing::Test {
 protected:
  Wrappers() {
    kjv = works.add("KJV.KDR", "King James Version", "KJV");
    works.put_codes(kjv, SECTION_BIBLE_TEXT, verse("John 3:16"),
                    works.words(kjv, "For God so loved the world"));
  }
  Tengine_test_environment env;
  Tfixture_works works;
  uint32_t kjv = NO_REFERENCE_WORK;
};

TEST_F(Wrappers, SearchesParseAndRun) {
  works.put_codes(kjv, SECTION_BIBLE_TEXT, verse("John 3:17"),
                  compiled_words(works, kjv, "For God sent not his Son into the world to condemn the world"));
  Tsearch_engine_api search(kjv, SECTION_BIBLE_TEXT, 0, 0xFFFFFFFFu);
  struct Case {
    const char* query;
    bool valid;
    const char* error;
    uint32_t start, stop;  // in the query as rewritten for the parser
  };
  const Case cases[] = {
      {"love and peace", true, "", 0, 0},
      {"\"the world\" | loved", true, "", 0, 0},
      {"love peace", false, "Expected operator", 15, 16},
      {"", false, "Expected '(' or string", 0, 0},
      {"(love", true, "Expected ')'", 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(search.parse(c.query, false), c.valid);
    EXPECT_STREQ(search.error(), c.error);
    if (*c.error) {
      uint32_t start = 0, stop = 0;
      search.get_error_position(start, stop);
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(stop, c.stop);
    }
  }
  // A search runs over the work's text and appends its hits to the list the hits wrapper holds:
  // the verse, and the word's position in its record.
  Tsection_hits_api hits(kjv, SECTION_BIBLE_TEXT);
  EXPECT_TRUE(search.search("condemn", false, &hits, 10));
  ASSERT_EQ(hits.count(), 1u);
  std::unique_ptr<Tsection_hit_base> hit(hits.get_hit(0));
  EXPECT_EQ(hit->key(), verse("John 3:17"));
  EXPECT_EQ(hit->section(), SECTION_BIBLE_TEXT);
  EXPECT_EQ(hit->reference_work(), kjv);
  EXPECT_EQ(hit->first(), 10u);
  EXPECT_EQ(hit->last(), 10u);
  // Appended: both places of the phrase and the word, in John 3:17 (John 3:16 holds its words
  // as local words only, which the shared words of the query are not).
  EXPECT_TRUE(search.search("\"the world\" and Son", false, &hits, 10));
  EXPECT_EQ(hits.count(), 4u);
  // A shared word the text does not use finds nothing; a word no table holds and an invalid
  // query fail; none of them touches the list, and neither does a search without a hits wrapper.
  EXPECT_TRUE(search.search("peace", false, &hits, 10));
  EXPECT_FALSE(search.search("qxzvw", false, &hits, 10));
  EXPECT_FALSE(search.search("love peace", false, &hits, 10));
  EXPECT_STREQ(search.error(), "Expected operator");
  EXPECT_FALSE(search.search("condemn", false, nullptr, 10));
  EXPECT_EQ(hits.count(), 4u);
  // Case-sensitive: "son" is not "Son".
  Tsection_hits_api exact(kjv, SECTION_BIBLE_TEXT);
  search.search("son", true, &exact, 10);
  EXPECT_TRUE(exact.is_empty());
  EXPECT_TRUE(search.search("Son", true, &exact, 10));
  EXPECT_EQ(exact.count(), 1u);
  // The maximum stops the search after the record that reached it: both "the" of John 3:17.
  Tsection_hits_api first(kjv, SECTION_BIBLE_TEXT);
  EXPECT_TRUE(search.search("the", false, &first, 1));
  EXPECT_EQ(first.count(), 2u);
  search.set_options(3);
  EXPECT_EQ(Tsearch_engine_api::options(), 3u);
  search.set_options(0);
}

// A record renders through the work's api face and ends with render_complete, sent once as the
// last call, so that a client may lay out what it received; a record that cannot be read
// renders nothing and completes nothing.
TEST_F(Wrappers, RecordRendersThroughTheWorksApiFace) {
  Treference_work handle(kjv);
  Treference_work_api_base* work = &handle;
  Trecording_render_interface ri;
  work->api_render(SECTION_BIBLE_TEXT, verse("John 3:16"), &ri, false);
  EXPECT_NE(ri.lines().find("\"op\":\"set_style\""), std::string::npos) << ri.lines();
  EXPECT_NE(ri.lines().find("For God so loved the world"), std::string::npos) << ri.lines();
  const std::string complete = "{\"op\":\"render_complete\"}\n";
  ASSERT_GE(ri.lines().size(), complete.size());
  EXPECT_EQ(ri.lines().substr(ri.lines().size() - complete.size()), complete) << ri.lines();
  EXPECT_EQ(ri.lines().find("render_complete"), ri.lines().rfind("render_complete"));
  ri.clear();
  work->api_render(SECTION_BIBLE_TEXT, verse("John 3:17"), &ri, false);
  EXPECT_EQ(ri.lines(), "");
}

TEST_F(Wrappers, BibleReferenceLists) {
  Tbible_reference_list_api a, b;
  EXPECT_EQ(a.count(), 0u);
  EXPECT_EQ(a.get_first_key(0), 0xFFFFFFFFu);
  EXPECT_STREQ(a.get_as_string(0), "");
  a.add(verse("John 3:16"));
  a.add(verse("Gen 1:1"));
  EXPECT_EQ(a.count(), 2u);
  EXPECT_EQ(a.get_first_key(0), verse("John 3:16"));
  EXPECT_EQ(a.get_last_key(0), verse("John 3:16"));
  EXPECT_EQ(a.get_last_key(2), 0xFFFFFFFFu);
  const std::string whole = a.get_as_string(STYLE_DEFAULT);
  const std::string first = BibleInfo.verse_as_string(STYLE_DEFAULT, verse("John 3:16"));
  EXPECT_EQ(a.get_index_at_offset(0), 0u);
  EXPECT_EQ(a.get_index_at_offset(uint32_t(first.size()) + 2), 1u);
  EXPECT_EQ(a.get_index_at_offset(uint32_t(whole.size()) + 5), 2u);
  // A text stays in its wrapper's result buffer until that wrapper's next text; another
  // wrapper's text does not touch it.
  b.add(verse("Ps 23:1"));
  const char* from_b = b.get_as_string(0);
  const std::string b_text = from_b;
  EXPECT_NE(std::string(a.get_as_string(1)), b_text);
  EXPECT_STREQ(from_b, b_text.c_str());
}

TEST_F(Wrappers, SectionHitsAndCrossReferences) {
  Tsection_hits_api hits;
  EXPECT_TRUE(hits.is_empty());
  Tsection_hit hit(kjv, SECTION_BIBLE_TEXT, verse("John 3:16"), 1, 3);
  hits.append(&hit);
  EXPECT_EQ(hits.count(), 1u);
  EXPECT_EQ(hits.get_reference_work(), kjv);
  Tsection_hit_base* copy = hits.get_hit(0);
  EXPECT_EQ(copy->first(), 1u);
  EXPECT_EQ(copy->last(), 3u);
  delete copy;
  // Combining another engine list appends its hits.
  Csection_hits other(kjv, SECTION_BIBLE_TEXT);
  other.append(Tsection_hit(kjv, SECTION_BIBLE_TEXT, verse("John 3:17"), 0, 0));
  hits.combine(&other);
  EXPECT_EQ(hits.count(), 2u);
  hits.clear();
  EXPECT_FALSE(hits.has_data());

  Tcross_reference_api cross;
  std::unique_ptr<Tsection_hits_api> none(cross.get_bible_hits(nullptr, kjv, SECTION_BIBLE_TEXT));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->is_empty());
  EXPECT_FALSE(cross.is_bible_available(nullptr, nullptr, nullptr));
  // A Bible-keyed place speaks of its own verse.
  const Ttag tag{TAG_VERSES, 0, 0, TAG_NO_WORK};
  std::unique_ptr<Tbible_reference_list_api> context(
      cross.get_bible_context(kjv, SECTION_BIBLE_TEXT, verse("John 3:16"), tag, 0));
  ASSERT_EQ(context->count(), 1u);
  EXPECT_EQ(context->get_first_key(0), verse("John 3:16"));
}

TEST_F(Wrappers, CommentaryManagerListsCrossAsArrays) {
  Tuint_array_api_base* ids = _create_ua_api(0, 4);
  ids->append(kjv);
  ids->append(0xFFFFFFF0u);  // no such work
  CommentaryManagerApi.set_rw_search_list(ids, Tcommentary_manager::NO_FIRST_WORK);
  Tuint_array_api_base* back = _create_ua_api(0, 4);
  CommentaryManagerApi.get_rw_search_list(back);
  EXPECT_EQ(numbers_of(back), (std::vector<uint32_t>{kjv, 0xFFFFFFF0u}));
  // The participating works are the open ones among those given.
  CommentaryManagerApi.set_participation_list(ids);
  CommentaryManagerApi.get_participation_list(back);
  EXPECT_EQ(numbers_of(back), (std::vector<uint32_t>{kjv}));
  Tgeneric_reference_list notes;
  CommentaryManagerApi.get_verse_range_note_list(kjv, "John 3:16", &notes);
  EXPECT_EQ(notes.count(), 0u);
  bool found = true;
  EXPECT_EQ(CommentaryManagerApi.find_nearest_key(kjv, "John 3:16", &found), 0xFFFFFFFFu);
  EXPECT_FALSE(found);
  // The utility library's array objects end through their destructor.
  delete ids;
  delete back;
}

TEST_F(Wrappers, TextTypeColoursFlagsAndChanges) {
  renderer_fixture::Trenderer_fixture::text_type(works.work(kjv), "Heading", [](Ttext_type& t) {
    const bool bold = true;
    t.set_bold(&bold);
    Tcolor_base* colour = _create_color_default();
    t.set_background(colour->Tcolor_Window());
    colour->DestroySelf();
  });
  Ttext_type_api type(kjv, "Heading", false);
  EXPECT_TRUE(type.get_bold());
  EXPECT_TRUE(type.bold_set());
  EXPECT_FALSE(type.italic_set());
  // The system window colour reads as automatic; a colour of its own as its value.
  EXPECT_EQ(type.get_background(), Ttext_type_api::AUTOMATIC_COLOUR);
  type.set_background(0x0000FF);
  EXPECT_EQ(type.get_background(), 0x0000FFu);
  EXPECT_TRUE(type.set_flag(31, true));
  EXPECT_EQ(type.flags() & 0x80000000u, 0x80000000u);
  const uint32_t word = type.flags();
  EXPECT_FALSE(type.set_flag(32, true));
  EXPECT_EQ(type.flags(), word);
  type.toggle_flag(3);
  type.toggle_flag(3);
  EXPECT_EQ(type.flags(), word);
  // A change goes to the type cache: a new wrapper over the same type reads it back.
  Ttext_type_api again(kjv, "Heading", false);
  EXPECT_EQ(again.get_background(), 0x0000FFu);
  type.bold_reset();
  Ttext_type_api third(kjv, "Heading", false);
  EXPECT_FALSE(third.bold_set());
  TextTypeManager.update(false);
}

TEST_F(Wrappers, ParagraphTypeTabSetsAreCopies) {
  renderer_fixture::Trenderer_fixture::paragraph_type(works.work(kjv), "Heading",
                                                      [](Tparagraph_type& p) {
                                                        const auto centre = ALIGN_Center;
                                                        p.set_alignment(&centre);
                                                      });
  Tparagraph_type_api type(kjv, "Heading", false);
  EXPECT_STREQ(type.name(), "Heading");
  EXPECT_EQ(type.get_alignment(), uint32_t(ALIGN_Center));
  EXPECT_TRUE(type.alignment_set());
  EXPECT_FALSE(type.tabs_set());
  // A tab set taken out is a copy: changing or ending it leaves the type as it was until it is
  // passed back.
  Ttab_set_api* tabs = type.get_tab_set();
  tabs->set_count(3);
  Ttab_set_api* second = type.get_tab_set();
  EXPECT_EQ(second->get_count(), 0u);
  second->api_destroy();
  EXPECT_FALSE(type.tabs_set());
  type.set_tab_set(tabs);
  tabs->api_destroy();
  EXPECT_TRUE(type.tabs_set());
  Ttab_set_api* back = type.get_tab_set();
  EXPECT_EQ(back->get_count(), 3u);
  EXPECT_EQ(back->get_tab(2).type, TAB_LEFT);
  back->api_destroy();
  // The change reached the type cache: another wrapper over the type sees it; a reset too.
  EXPECT_TRUE(Tparagraph_type_api(kjv, "Heading", false).tabs_set());
  type.reset_alignment();
  EXPECT_FALSE(Tparagraph_type_api(kjv, "Heading", false).alignment_set());
  ParagraphTypeManager.update(false);
}

TEST_F(Wrappers, TopicListsAnswerLikeStringTables) {
  Ttopic_database_base* database = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
  ASSERT_NE(database, nullptr);
  database->initialize();
  Treference_work work(kjv);
  Ttopic_interface_base* topics = _create_topicint(&work, UintConverter, database);
  for (const char* name : {"Faith", "Hope"}) topics->api_define(const_cast<char*>(name));
  topics->DestroySelf();
  database->install(&work);
  // Before the engine's start-up there is no topic database to list from.
  Tdll_exception::clear();
  EXPECT_THROW(Ttopic_list_api none(nullptr), Xinvalid_operation);
  Tdll_exception::clear();
  {
    Ttopic_list_api empty(database);
    EXPECT_TRUE(empty.is_empty());
    EXPECT_EQ(empty.index("Faith"), Ttopic_list_api::NO_TOPIC);
    Ttopic_list_api a(database, kjv, false), b(database, kjv, false);
    ASSERT_EQ(a.last_index(), 1u);
    EXPECT_TRUE(a.has_index(1));
    EXPECT_FALSE(a.has_index(2));
    EXPECT_STREQ(a.address(a.index("Hope")), "Hope");
    // Letter case counts.
    EXPECT_EQ(a.index("hope"), Ttopic_list_api::NO_TOPIC);
    // The name operations share one buffer per operation across wrappers.
    const char* first = a.topic_string(a.id("Faith"));
    b.topic_string(b.id("Hope"));
    EXPECT_STREQ(first, "Hope");
  }
  database->DestroySelf();
}

TEST_F(Wrappers, QuestionsPicturesInstallAndTestSuite) {
  works.add_names(kjv, SECTION_QUESTION_TEXT, {"Who?", "Why?"});
  Tqa_interface_api qa(kjv, 1);
  EXPECT_STREQ(qa.caption(), "Why?");
  EXPECT_TRUE(qa.is_writable());
  EXPECT_STREQ(qa.get_text(), "");

  works.work(kjv)->put(3, 7, "GIF89a-bytes");
  Tex_image_api picture(kjv, 7);
  EXPECT_EQ(picture.get_length(), 12u);
  EXPECT_EQ(std::string(static_cast<const char*>(picture.get_data_buff()), 12), "GIF89a-bytes");

  Tinstall_interface_api install(kjv);
  ASSERT_TRUE(install.valid());
  const uint32_t key = install.new_startup("Tools", "Bible");
  char buffer[Tinstall_interface_api::INSTALL_TEXT_SIZE];
  EXPECT_TRUE(install.window_type(key, buffer));
  EXPECT_STREQ(buffer, "Bible");
  // A setter acts on the key the interface stands at only.
  EXPECT_FALSE(install.set_menu_item_text(key + 1, "Other"));
  EXPECT_TRUE(install.set_menu_item_text(key, "&Read"));
  EXPECT_TRUE(install.menu_item_text(key, buffer));
  EXPECT_STREQ(buffer, "&Read");
  EXPECT_EQ(install.glyph_count(key), 1u);

  Ttest_suite_api suite;
  EXPECT_TRUE(suite.run_test_suite());
}

}  // namespace
