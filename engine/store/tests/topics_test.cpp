// Topics across works: aliases and includes defined in three works, gathered by the topic
// database, and topic lists expanded, intersected and compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_store/cache.h"
#include "engine_store/deferred_topics.h"
#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"
#include "kvtopic/topics.h"
#include "work_files.h"

namespace {

class Topics : public ::testing::Test {
 protected:
  void SetUp() override {
    database = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
    ASSERT_NE(database, nullptr);
    database->initialize();
  }
  void TearDown() override {
    if (database) database->DestroySelf();
  }
  // A work whose topics and relations the compiler would define; its handle.
  Treference_work make_work(const std::string& name, const std::vector<std::string>& topics,
                            const std::vector<std::pair<std::string, std::string>>& aliases,
                            const std::vector<std::pair<std::string, std::string>>& includes,
                            const std::vector<std::string>& with_text) {
    Treference_work work = install_dynamic(env.works() + "/" + name);
    Ttopic_interface_base* ti = _create_topicint(&work, UintConverter, database);
    for (const std::string& topic : topics) ti->api_define(const_cast<char*>(topic.c_str()));
    for (const auto& [a, b] : aliases) ti->add_alias(ti->id(a.c_str()), ti->id(b.c_str()));
    for (const auto& [a, b] : includes) ti->add_include(ti->id(a.c_str()), ti->id(b.c_str()));
    for (const std::string& topic : with_text)
      work.write(SECTION_TOPIC_TEXT, ti->id(topic.c_str()), "text", 5);
    ti->DestroySelf();
    return work;
  }
  std::vector<std::string> names(Ttopic_list_base* list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list->count(); ++i) out.push_back(database->name((*list)[i]));
    return out;
  }
  uint32_t id(const char* name) { return database->id(name); }

  Tengine_test_environment env;
  Ttopic_database_base* database = nullptr;
};

TEST_F(Topics, ClosureAcrossThreeWorks) {
  Treference_work genesis = make_work("Genesis.KDR", {"ABRAHAM", "ABRAM", "ISAAC", "SARAH"},
                                      {{"ABRAHAM", "ABRAM"}}, {{"ABRAHAM", "ISAAC"}}, {"ABRAHAM"});
  Treference_work names_work = make_work("Names.KDR", {"ABRAM", "FATHER OF NATIONS", "LOT"},
                                         {{"ABRAM", "FATHER OF NATIONS"}}, {}, {"LOT"});
  Treference_work patriarchs = make_work("Patriarchs.KDR", {"ISAAC", "JACOB", "ESAU"}, {},
                                         {{"ISAAC", "JACOB"}, {"ISAAC", "ESAU"}}, {"JACOB"});
  for (Treference_work* work : {&genesis, &names_work, &patriarchs}) database->install(work);

  // The relation records of one work: every member of the group holds the whole group.
  Ttopic_interface_base* ti = _create_topicint(&genesis, UintConverter, database);
  Tnumeric_array_base* group = nullptr;
  ti->get_aliases(ti->id("ABRAM"), group);
  EXPECT_EQ(2u, group->count());
  group->DestroySelf();
  ti->DestroySelf();

  Ttopic_list_base* list = _create_topiclst_topicid(id("ABRAHAM"), database);
  list->add_aliases();
  EXPECT_EQ((std::vector<std::string>{"ABRAHAM", "ABRAM", "FATHER OF NATIONS"}), names(list));
  *list = id("ABRAHAM");
  list->add_includes();
  EXPECT_EQ((std::vector<std::string>{"ABRAHAM", "ISAAC", "JACOB", "ESAU"}), names(list));
  *list = id("ABRAM");
  list->add_aliases_and_includes();
  EXPECT_EQ((std::vector<std::string>{"ABRAM", "ABRAHAM", "FATHER OF NATIONS", "ISAAC", "JACOB",
                                      "ESAU"}),
            names(list));
  // Intersected with the topics of one work, in the list's order.
  list->intersect(&patriarchs);
  EXPECT_EQ((std::vector<std::string>{"ISAAC", "JACOB", "ESAU"}), names(list));
  Ttopic_list_base* with_text = _create_topiclst_rw(&patriarchs, database, true);
  list->intersect(with_text);
  EXPECT_EQ((std::vector<std::string>{"JACOB"}), names(list));
  Ttopic_list_base* empty = _create_topiclst(database, false);
  list->intersect(empty);
  EXPECT_EQ(0u, list->count());

  // Topic questions per work.
  Ttopic_base* topic = _create_topic_topicname("abram", database);
  EXPECT_TRUE(topic->is_in(&genesis));
  EXPECT_TRUE(topic->is_in(&names_work));
  EXPECT_FALSE(topic->is_in(&patriarchs));
  EXPECT_EQ(1u, topic->id(&genesis));
  EXPECT_EQ(0u, topic->id(&names_work));
  EXPECT_FALSE(topic->has_text(&genesis));
  EXPECT_FALSE(topic->is_seeded());
  Ttopic_base* copy = _copy_topic(&topic);
  copy->set("LOT");
  EXPECT_STREQ("ABRAM", topic->name());
  EXPECT_STREQ("LOT", copy->name());
  EXPECT_TRUE(copy->has_text(&names_work));
  copy->DestroySelf();
  topic->DestroySelf();
  Ttopic_base* none = _create_topic_default(database);
  EXPECT_FALSE(none->is_valid());
  none->DestroySelf();

  // Names found in a text, longest first.
  list->get_extracted("Abraham, the father of nations, and Lot; put Esau.");
  EXPECT_EQ((std::vector<std::string>{"ABRAHAM", "FATHER OF NATIONS", "LOT", "ESAU"}), names(list));
  for (Ttopic_list_base* l : {list, with_text, empty}) l->DestroySelf();
}

// The works the start names join the engine's topic database at its first question, in the order
// named, and not before: the questions answer as over the works installed at once. A work that
// leaves the manager's list before the first question (which ends or moves the ids the start
// named) still leaves the topics of every work the start named.
TEST_F(Topics, NamedWorksJoinAtTheFirstQuestion) {
  Ttopic_database_base* const engine_database = TopicDatabase;
  for (const bool close_first : {false, true}) {
    SCOPED_TRACE(close_first ? "a work closed first" : "asked at once");
    const std::string prefix = close_first ? "Closed" : "Asked";
    Treference_work genesis = make_work(prefix + "Genesis.KDR", {"ABRAHAM", "ABRAM", "ISAAC", "SARAH"},
                                        {{"ABRAHAM", "ABRAM"}}, {{"ABRAHAM", "ISAAC"}}, {"ABRAHAM"});
    Treference_work names_work = make_work(prefix + "Names.KDR", {"ABRAM", "FATHER OF NATIONS", "LOT"},
                                           {{"ABRAM", "FATHER OF NATIONS"}}, {}, {"LOT"});
    Treference_work patriarchs = make_work(prefix + "Patriarchs.KDR", {"ISAAC", "JACOB", "ESAU"}, {},
                                           {{"ISAAC", "JACOB"}, {"ISAAC", "ESAU"}}, {"JACOB"});
    Ttopic_database_base* inner = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
    ASSERT_NE(inner, nullptr);
    inner->initialize();
    auto* deferred = new Tdeferred_topic_database(inner);
    TopicDatabase = deferred;
    defer_topic_installs({genesis.id(), names_work.id(), patriarchs.id()});
    for (Treference_work* work : {&genesis, &names_work, &patriarchs}) EXPECT_FALSE(inner->has_topics(work));
    if (close_first) ReferenceWorkManager->uninstall(patriarchs.id());

    Ttopic_list_base* list = _create_topiclst_topicid(deferred->id("ABRAHAM"), deferred);
    list->add_aliases();
    std::vector<std::string> got;
    for (uint32_t i = 0; i < list->count(); ++i) got.push_back(deferred->name((*list)[i]));
    EXPECT_EQ((std::vector<std::string>{"ABRAHAM", "ABRAM", "FATHER OF NATIONS"}), got);
    *list = deferred->id("ABRAHAM");
    list->add_includes();
    got.clear();
    for (uint32_t i = 0; i < list->count(); ++i) got.push_back(deferred->name((*list)[i]));
    EXPECT_EQ((std::vector<std::string>{"ABRAHAM", "ISAAC", "JACOB", "ESAU"}), got);
    list->DestroySelf();
    if (!close_first) {
      for (Treference_work* work : {&genesis, &names_work, &patriarchs}) EXPECT_TRUE(inner->has_topics(work));
      EXPECT_TRUE(deferred->has_text(deferred->id("JACOB"), &patriarchs));
      EXPECT_FALSE(deferred->has_text(deferred->id("ISAAC"), &patriarchs));
    }
    TopicDatabase = engine_database;
    deferred->DestroySelf();
  }
}

TEST_F(Topics, ListOperations) {
  Ttopic_list_base* list = _create_topiclst(database, false);
  list->add(5, true);
  list->add(5, true);
  EXPECT_EQ(1u, list->count());
  list->add(5, false);
  EXPECT_EQ(2u, list->count());
  list->remove(9);
  EXPECT_EQ(2u, list->count());
  Ttopic_list_base* other = _copy_topiclst(list);
  EXPECT_TRUE(*list == other);
  *other = 5u;
  other->add(4, true);
  Ttopic_list_base* reversed = _create_topiclst_topicid(4, database);
  reversed->add(5, true);
  EXPECT_FALSE(*other == reversed);  // the same ids in another order
  EXPECT_TRUE(*other != reversed);
  for (Ttopic_list_base* l : {list, other, reversed}) l->DestroySelf();
  Ttopic_list_base* all = _create_topiclst(database, true);
  EXPECT_EQ(database->count(), all->count());
  all->DestroySelf();
}

TEST_F(Topics, DefiningAndRelations) {
  Treference_work work = install_dynamic(env.works() + "/Defs.KDR");
  Ttopic_interface_base* ti = _create_topicint(&work, UintConverter, database);
  char one[] = "One", two[] = "Two", three[] = "Three", four[] = "Four", five[] = "Five";
  for (char* name : {one, two, three, four, five}) ti->api_define(name);
  EXPECT_EQ(1u, ti->api_define(two));  // an existing name keeps its number
  EXPECT_EQ(5u, ti->api_count());
  ti->add_alias(1, 2);
  ti->add_alias(2, 3);
  for (uint32_t t : {1u, 2u, 3u}) {
    Tnumeric_array_base* group = nullptr;
    ti->get_aliases(t, group);
    std::vector<uint32_t> members;
    for (uint32_t i = 0; i < group->count(); ++i) members.push_back((*group)[i]);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), members) << t;
    group->DestroySelf();
  }
  ti->add_include(4, 0);
  Tnumeric_array_base* includes = nullptr;
  ti->get_includes(4, includes);
  ASSERT_EQ(1u, includes->count());
  EXPECT_EQ(0u, (*includes)[0]);
  ti->get_includes(0, includes);
  EXPECT_EQ(0u, includes->count());
  includes->DestroySelf();
  // Global ids of the work's topics, in local order.
  Tnumeric_array_base* ids = nullptr;
  ti->get_global_ids(ids);
  ASSERT_EQ(5u, ids->count());
  EXPECT_STREQ("Three", database->name((*ids)[2]));
  ids->DestroySelf();
  ti->DestroySelf();
}

}  // namespace
