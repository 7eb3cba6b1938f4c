// Valid locations (the map, photo and timeline lists of a compile) and the work-type counter of a
// viewer's work set.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine_kvcomp/valid_location.h"
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"
#include "engine_store/engine_globals.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"

namespace {

struct Tlist_deleter {
  void operator()(Tvalid_location_base* l) const { l->DestroySelf(); }
};
using Tlist = std::unique_ptr<Tvalid_location_base, Tlist_deleter>;

std::string list_text(Tvalid_location_base& list) {
  const char* text = nullptr;
  list.get_list(&text, '=', '+');
  return text ? text : "(null)";
}

TEST(ValidLocation, ItemsAndTheirTopics) {
  Tlist list(create_validlocation());
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->is_empty());
  EXPECT_EQ("", list_text(*list));
  list->add_topic("Lost");  // an empty list takes no topic
  list->add_item("A");
  list->add_item("B");
  list->add_topic("Abraham");  // to the last item only
  EXPECT_TRUE(list->topic_exists("B", "ABRAHAM"));
  EXPECT_FALSE(list->topic_exists("A", "Abraham"));
  EXPECT_FALSE(list->topic_exists("C", "Abraham"));
  list->add_item("A");  // a second A: lookups by name use the first
  list->add_topic("A", "Sarah");
  EXPECT_TRUE(list->topic_exists("A", "Sarah"));
  list->add_topic("C", "Nobody");
  EXPECT_TRUE(list->item_exists("A"));
  EXPECT_FALSE(list->item_exists("a"));  // item names are exact
  // Each item's topics follow its name and delimiter, each topic after the topic delimiter.
  EXPECT_EQ("A=+SarahB=+AbrahamA=", list_text(*list));
  auto* concrete = static_cast<Tvalid_location*>(list.get());
  concrete->set_current_item("Map 1");
  EXPECT_STREQ("Map 1", concrete->get_current_item());
  list->reset();
  EXPECT_TRUE(list->is_empty());
  EXPECT_STREQ("", concrete->get_current_item());
  EXPECT_FALSE(list->item_exists("A"));
  // Three lists made one after another are independent.
  Tlist other(create_validlocation());
  other->add_item("X");
  EXPECT_TRUE(list->is_empty());
}

class RwTypeCounter : public ::testing::Test {
 protected:
  // A registered work holding one record in each section given.
  Treference_work* work(const std::vector<uint32_t>& sections) {
    auto* w = new Tmemory_reference_work("w" + std::to_string(handles.size()) + ".kdr");
    for (uint32_t s : sections) w->put(s, 1, "x");
    handles.push_back(std::make_unique<Treference_work>(ReferenceWorkManager->load_cache(w, w->file_name())));
    return handles.back().get();
  }
  Tengine_test_environment env;
  std::vector<std::unique_ptr<Treference_work>> handles;
};

TEST_F(RwTypeCounter, WarningsInTheirOrder) {
  Trw_type_counter_base* counter = create_rwtypecounter();
  ASSERT_NE(counter, nullptr);
  EXPECT_FALSE(counter->bible_in_list());
  for (int i = 0; i < 2; ++i) counter->add(work({SECTION_BIBLE_TEXT}));
  for (int i = 0; i < 2; ++i) counter->add(work({SECTION_TOPIC_TEXT}));
  counter->add(work({SECTION_TOPIC_TEXT, SECTION_OUTLINE_TEXT}));  // counts as both
  counter->add(work({SECTION_OUTLINE_TEXT}));
  char text[2000] = "";
  counter->sum(text);
  EXPECT_STREQ(
      "Your reference work set has 3 encyclopedias. There can only be one.\n"
      "Your reference work set has 2 bibles. There can only be one.\n"
      "Your reference work set has 2 books. There can only be one.\n",
      text);
  EXPECT_TRUE(counter->bible_in_list());
  counter->DestroySelf();

  // One work of every kind leaves the text as it was.
  Trw_type_counter_base* each = create_rwtypecounter();
  for (uint32_t s : {SECTION_TOPIC_TEXT, SECTION_VERSE_RANGE_COMMENTARY, SECTION_BIBLE_TEXT,
                     SECTION_MAP_DATA, SECTION_OUTLINE_TEXT, SECTION_TIMELINE_DATA,
                     SECTION_TREASURY, SECTION_STRONGS_TEXT, SECTION_INTERLINEAR,
                     SECTION_DICTIONARY_TEXT, SECTION_PHOTO_DATA})
    each->add(work({s}));
  char unchanged[2000] = "before";
  each->sum(unchanged);
  EXPECT_STREQ("before", unchanged);
  each->DestroySelf();
}

TEST_F(RwTypeCounter, ALineIsAddedOnlyWhileTheTextStaysBelow2000Characters) {
  Trw_type_counter_base* counter = create_rwtypecounter();
  for (int i = 0; i < 2; ++i) counter->add(work({SECTION_TOPIC_TEXT, SECTION_BIBLE_TEXT}));
  // At 1935 characters the encyclopedia line (68) would reach 2000 and is dropped; the later,
  // shorter Bible line (61) still fits.
  char text[2000];
  std::memset(text, 'x', 1935);
  text[1935] = '\0';
  counter->sum(text);
  EXPECT_STREQ("Your reference work set has 2 bibles. There can only be one.\n", text + 1935);
  counter->DestroySelf();
}

}  // namespace
