// The places a work's embedded content names, over a work held in memory whose embedded-content
// texts come from a stand-in for the display's renderer of work texts (a text ends as the
// display's do, with a blank and a line end): each key read as the kind it most likely names,
// its key range, the list kept until a key of the work is deleted.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_core/bible_info.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_core/search_hit_list.h"
#include "app_core/work_text_renderer.h"
#include "engine_api/creator.h"
#include "foundation/data_kinds.h"
#include "section_ids/section_ids.h"
#include "testsupport/engine_env.h"
#include "testsupport/fixture_works.h"

namespace {

using namespace foundation;
using app_core::TReference_Work_Info;
using app_core::TRSK_Record;

// The texts of the keys of the embedded-content section, as the display would render them.
struct Tstand_in_renderer final : app_core::TWork_Text_Renderer {
  std::map<uint32_t, std::string> texts;
  uint32_t calls = 0;
  std::string Render_Text(int32_t, uint32_t section, uint32_t key) override {
    ++calls;
    return section == SECTION_EMBEDDED_CONTENT ? texts[key] : std::string();
  }
};

class Embedded_Content : public ::testing::Test {
 protected:
  Embedded_Content() {
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    app_core::Set_Work_Text_Renderer(&renderer);
  }
  ~Embedded_Content() override {
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  // A work whose embedded content has one key per text and whose topics are the names given; its
  // entry, the second of the catalogue.
  TReference_Work_Info* work_with(const std::vector<std::string>& texts, const std::vector<std::string>& topics) {
    app_core::Reference_Work_List().Add(TReference_Work_Info::Create(int32_t(works.add("A.KDR", "Another", "A"))));
    id = works.add("E.KDR", "Embedding Notes", "ENotes");
    for (uint32_t key = 0; key < texts.size(); ++key) {
      works.work(id)->put(SECTION_EMBEDDED_CONTENT, key, "codes");
      renderer.texts[key] = texts[key];
    }
    if (!topics.empty()) works.add_names(id, SECTION_TOPIC_NAMES, topics);
    TReference_Work_Info* e = TReference_Work_Info::Create(int32_t(id));
    app_core::Reference_Work_List().Add(e);
    return e;
  }
  static std::vector<TRSK_Record> records(const app_core::TRSK_List& list) {
    std::vector<TRSK_Record> out(size_t(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i) list.Get_Record(i, out[size_t(i)]);
    return out;
  }
  static uint32_t verse(const char* text) { return app_core::Bible_Info().Parse_Reference(text); }

  Tengine_test_environment env;
  Tfixture_works works;
  Tstand_in_renderer renderer;
  uint32_t id = 0;
};

TEST_F(Embedded_Content, EachKeyIsReadAsThePlaceItNames) {
  TReference_Work_Info* e = work_with(
      {"John 3:16 \r\n", "Jn 3:16-18\r\n", "Genesis 1:1-Exodus 2:3", "Grace \r\n", "Jn 3", "Nowhere at all", "john"},
      {"Faith", "Grace"});
  const app_core::TRSK_List* list = e->Embedded_Content_List();
  ASSERT_NE(list, nullptr);
  struct Case {
    uint8_t kind;
    uint32_t first, last;
  } cases[] = {
      {DK_Bible, verse("John 3:16"), verse("John 3:16")},
      // A verse range: the last verse of the whole text, its end naming no verse by itself; the
      // line end dropped.
      {DK_Bible, verse("John 3:16"), verse("John 3:18")},
      {DK_Bible, verse("Genesis 1:1"), verse("Exodus 2:3")},
      // A topic of the work, without the blank that follows the rendered name.
      {DK_Encyclopedia, 1, 1},
      // A chapter without "-": its first verse, and no more.
      {DK_Bible, verse("John 3:1"), verse("John 3:1")},
      {DK_Encyclopedia, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {DK_Bible, verse("John 1:1"), verse("John 1:1")},
  };
  const std::vector<TRSK_Record> got = records(*list);
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Work, 1) << i;
    EXPECT_EQ(int(got[i].Kind), int(cases[i].kind)) << i;
    EXPECT_EQ(got[i].Key, cases[i].first) << i;
    EXPECT_EQ(got[i].First, cases[i].last) << i;
  }
}

TEST_F(Embedded_Content, TheListIsKeptUntilAKeyIsDeleted) {
  TReference_Work_Info* e = work_with({"John 3:16", "Grace"}, {"Grace"});
  const app_core::TRSK_List* list = e->Embedded_Content_List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(renderer.calls, 2u);
  EXPECT_EQ(e->Embedded_Content_List(), list);
  EXPECT_EQ(renderer.calls, 2u);
  ASSERT_TRUE(e->Delete_Key(DK_Embedding, 1));
  const app_core::TRSK_List* again = e->Embedded_Content_List();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Count(), 1);
  EXPECT_EQ(renderer.calls, 3u);
}

TEST_F(Embedded_Content, AWorkWithoutEmbeddedContentHasNoList) {
  TReference_Work_Info* e = work_with({}, {});
  EXPECT_EQ(e->Embedded_Content_List(), nullptr);
  TReference_Work_Info empty(-1);
  EXPECT_EQ(empty.Embedded_Content_List(), nullptr);
  EXPECT_EQ(renderer.calls, 0u);
}

TEST_F(Embedded_Content, AKeyRangeOfEachKind) {
  TReference_Work_Info* e = work_with({}, {"Faith", "Grace", "Hope"});
  struct Case {
    const char* text;
    uint8_t kind;
    uint32_t first, last;
  } cases[] = {
      {"John 3:16", DK_Bible, verse("John 3:16"), verse("John 3:16")},
      {"John 3:16-John 3:20", DK_Bible, verse("John 3:16"), verse("John 3:20")},
      {"John 3:16-20", DK_Bible, verse("John 3:16"), verse("John 3:20")},
      // Only the first "-" divides the text.
      {"Faith-Hope-Grace", DK_Encyclopedia, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"Grace-Hope", DK_Encyclopedia, 0xFFFFFFFFu, 2},
      {"Hope", DK_Encyclopedia, 2, 2},
      // Only a Bible range falls back on the whole text's last verse.
      {"Faith-", DK_Encyclopedia, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"Nothing", DK_Bible, 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    TRSK_Record record;
    std::memset(&record, 0xAB, sizeof record);
    e->Parse_Key_Range(c.text, c.kind, record);
    EXPECT_EQ(record.Work, 1) << c.text;
    EXPECT_EQ(int(record.Kind), int(c.kind)) << c.text;
    EXPECT_EQ(record.Key, c.first) << c.text;
    EXPECT_EQ(record.First, c.last) << c.text;
    EXPECT_EQ(record.Reserved[0] | record.Reserved[1] | record.Reserved[2], 0) << c.text;
  }
}

}  // namespace
