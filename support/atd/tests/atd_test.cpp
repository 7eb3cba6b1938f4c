// The topic-name database as the cache and the topic database use it, loaded by its DLL name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atd/topic_database.h"
#include "platform/loader.h"

namespace {

// Checks a topic-name database reached only through two functions looked up in a loaded library.
// Before each test the fixture creates a fresh database and adds six names, whose ids 0 to 5
// follow the order of adding, and the expected numbers in the tests rest on that order. Lookups
// ignore ASCII case, while walks and prefix searches follow name order, not id order.
class TopicNames : public ::testing::Test {
 protected:
  void SetUp() override {
    library = platform::load_library("atd.dll");
    ASSERT_NE(library, nullptr) << platform::last_loader_message();
    create = platform::get_proc<TCreate_Topic_DB>(library, "Create_DB");
    destroy = platform::get_proc<TDelete_Topic_DB>(library, "Delete_DB");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    db = create();
    ASSERT_NE(db, nullptr);
    for (const char* name : {"Moses", "AARON", "Abraham", "abram", "Zion", "Ab"}) db->New_Topic(name);
  }
  // Runs even when an assertion in SetUp stopped it early, hence the null checks. The database
  // goes first because the code of destroy lives in the library.
  void TearDown() override {
    if (db) destroy(db);
    if (library) platform::free_library(library);
  }
  // A negative id, the "not found" answer of Find_Wildcard, gives an empty list.
  std::vector<std::string> walk_from(int32_t id) {
    std::vector<std::string> out;
    for (TTopic_Record* r = id < 0 ? nullptr : db->Fast_Get_ID(uint32_t(id)); r; r = db->Next(r))
      out.push_back(r->Get_Name());
    return out;
  }
  platform::LibraryHandle library = nullptr;
  TCreate_Topic_DB create = nullptr;
  TDelete_Topic_DB destroy = nullptr;
  TTopic_Database* db = nullptr;
};

TEST_F(TopicNames, IdsAndLookups) {
  EXPECT_EQ(6u, db->Count());
  const struct {
    const char* name;
    uint32_t new_id;
    int32_t found;
  } cases[] = {
      {"moses", 0, 0},   {"Aaron", 1, 1},     {"ABRAHAM", 2, 2},
      {"Abram", 3, 3},   {"Isaac", 6, 6},     {"ISAAC", 6, 6},
  };
  // Order matters: "Isaac" is new and takes id 6, then "ISAAC" must get the same 6, so the count
  // rises only to 7.
  for (const auto& c : cases) {
    EXPECT_EQ(c.new_id, db->New_Topic(c.name)) << c.name;
    EXPECT_EQ(c.found, db->Find(c.name)) << c.name;
  }
  EXPECT_EQ(7u, db->Count());
  EXPECT_EQ(-1, db->Find("Jacob"));
  EXPECT_EQ(0xFFFFFFFFu, db->New_Topic(""));
  EXPECT_EQ(0xFFFFFFFFu, db->New_Topic(nullptr));
  EXPECT_EQ(-1, db->Find(""));
  // A name keeps the case it was first given with.
  EXPECT_STREQ("AARON", db->Fast_Get_ID(1)->Get_Name());
  EXPECT_STREQ("Isaac", db->Fast_Get_ID(6)->Get_Name());
  // Ids in use are 0 to 6, so a null here also shows that the refused empty and null names added
  // no record.
  EXPECT_EQ(nullptr, db->Fast_Get_ID(7));
}

TEST_F(TopicNames, NameOrder) {
  const struct {
    const char* prefix;
    int32_t id;
  } cases[] = {{"A", 1}, {"ab", 5}, {"ABR", 2}, {"abram", 3}, {"Z", 4}, {"Q", -1}, {"Zz", -1}, {"", 1}};
  // The answer is the first match in name order: "ab" gives Ab (5), ahead of Abraham (2). "Q"
  // gives -1 although Zion sorts after it.
  for (const auto& c : cases) EXPECT_EQ(c.id, db->Find_Wildcard(c.prefix)) << c.prefix;
  // The prefix only picks the start; the walk runs on past it to the last name.
  EXPECT_EQ((std::vector<std::string>{"Ab", "Abraham", "abram", "Moses", "Zion"}),
            walk_from(db->Find_Wildcard("ab")));
  EXPECT_EQ(nullptr, db->Next(nullptr));
  Tnumeric_array_base* ids = _create_uintarray(0, 16);
  // No topic has id 99, and Sort must keep it and place it last.
  for (uint32_t id : {0u, 99u, 4u, 1u, 3u, 2u, 5u}) *ids += id;
  db->Sort(ids);
  std::vector<uint32_t> sorted;
  for (uint32_t i = 0; i < ids->count(); ++i) sorted.push_back((*ids)[i]);
  EXPECT_EQ((std::vector<uint32_t>{1, 5, 2, 3, 0, 4, 99}), sorted);
  ids->DestroySelf();
}

// Bytes above 0x7F sort after every ASCII letter (unsigned), and only a-z fold.
TEST_F(TopicNames, HighBytesSortUnsigned) {
  const uint32_t etienne = db->New_Topic("\xC9tienne");
  const uint32_t lower = db->New_Topic("\xE9tienne");
  EXPECT_NE(etienne, lower);
  EXPECT_EQ(int32_t(lower), db->Find("\xE9TIENNE"));
  EXPECT_EQ((std::vector<std::string>{"Zion", "\xC9tienne", "\xE9tienne"}), walk_from(db->Find_Wildcard("Z")));
  EXPECT_EQ(int32_t(etienne), db->Find_Wildcard("\xC9"));
}

// A record handed out stays where it is while thousands of names are added after it.
TEST_F(TopicNames, ManyNames) {
  const TTopic_Record* aaron = db->Fast_Get_ID(1);
  // The fixture holds ids 0 to 5, so T0 gets 6 and T12345 gets 12351.
  for (uint32_t i = 0; i < 20000; ++i) EXPECT_EQ(6 + i, db->New_Topic(("T" + std::to_string(i)).c_str()));
  EXPECT_EQ(20006u, db->Count());
  EXPECT_EQ(6 + 12345, db->Find("t12345"));
  EXPECT_EQ(aaron, db->Fast_Get_ID(1));
  EXPECT_STREQ("AARON", aaron->Get_Name());
  EXPECT_EQ(1, db->Find("aaron"));
}

// Names added after a walk in name order take their places in the next walk and prefix search.
TEST_F(TopicNames, NamesAddedAfterAWalkJoinTheOrder) {
  EXPECT_EQ((std::vector<std::string>{"Moses", "Zion"}), walk_from(db->Find_Wildcard("M")));
  const uint32_t naomi = db->New_Topic("Naomi");
  const uint32_t mary = db->New_Topic("mary");
  // The later name "mary" now starts the walk, since "ma" sorts before "mo".
  EXPECT_EQ((std::vector<std::string>{"mary", "Moses", "Naomi", "Zion"}), walk_from(db->Find_Wildcard("M")));
  EXPECT_EQ(int32_t(naomi), db->Find_Wildcard("N"));
  EXPECT_EQ(int32_t(mary), db->Find_Wildcard("MA"));
  EXPECT_EQ((std::vector<std::string>{"Naomi", "Zion"}), walk_from(int32_t(naomi)));
}

}  // namespace
