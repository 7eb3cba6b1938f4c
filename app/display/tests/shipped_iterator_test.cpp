// The iterators over the shipped works, in the test's own engine: copies of the KJV and the
// Scofield notes as the CTest fixture shipped_works installed them, each in the program's
// catalogue, with the Englishman's work and the Greek lexicon. The text section iterator walks the
// whole Bible both ways against the engine's own keys and renders, its counts agree with the
// engine's, the tags the engine renders resolve to what they name, and iterators made and freed
// leave the catalogue's use counts as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app_core/categories.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_info.h"
#include "app_core/reference_work_list.h"
#include "app_display/binary_section_iterator.h"
#include "app_display/buffer_render_interface.h"
#include "app_display/tag_targets.h"
#include "app_display/text_section_iterator.h"
#include "app_display/work_text_rendering.h"
#include "engine_api/creator.h"
#include "engine_navigate/attachment_manager.h"
#include "engine_navigate/section_iterator_api.h"
#include "engine_refs/bible_info.h"
#include "engine_store/reference_work.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "platform/paths.h"
#include "testsupport/engine_env.h"

namespace {

using namespace display;
using namespace foundation;

// The fixture's works folder, taken before a test's engine moves the root to a folder of its own.
const std::string shipped_works = platform::resolve_path("C:\\Larkmoor\\Works");

// Book numbers from 0 (Genesis) as the canon counts them.
uint32_t verse(uint32_t book, uint32_t chapter, uint32_t number) { return BibleInfo.verse(chapter, number, book); }

class ShippedIterators : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill_Kind_Nouns();
    app_core::Use_Engine(creator());
    app_core::Create_Global_Managers();
    Register_Work_Text_Renderer();
    for (const char* name : {"KJV", "Scofield", "KJV_englishmans", "StrongsGreek"}) {
      const int32_t id = env.install_copy(shipped_works + "/" + name + ".KSR");
      ASSERT_GE(id, 0) << name;
      ids.push_back(uint32_t(id));
      catalogue.push_back(app_core::Reference_Work_List().Add(app_core::TReference_Work_Info::Create(id)));
    }
  }
  void TearDown() override {
    app_core::Set_Work_Text_Renderer(nullptr);
    app_core::Reference_Work_List().Clear();
    app_core::Finalize_Globals();
    app_core::Use_Engine(nullptr);
  }
  app_core::TReference_Work_Info& entry(size_t n) { return *app_core::Reference_Work_List().Get_Item(catalogue[n]); }
  // The engine's own section iterator over a work's section, one key a paragraph.
  std::unique_ptr<Tsection_iterator_api, void (*)(Tsection_iterator_api*)> engine_iterator(size_t n, uint32_t section) {
    Tsection_iterator_api* made = creator()->section_iterator(ids[n], section);
    if (made) made->api_set_paragraph_key_synch(true);
    return {made, [](Tsection_iterator_api* i) {
              if (i) i->api_destroy();
            }};
  }

  Tengine_test_environment env{Tengine_test_environment::KAVREL_CANON};
  std::vector<uint32_t> ids;        // engine ids: KJV, Scofield, KJV_englishmans, StrongsGreek
  std::vector<int32_t> catalogue;   // their catalogue indexes
};

constexpr size_t KJV = 0, SCOFIELD = 1, ENGLISHMANS = 2, GREEK = 3;

// Forward over every verse and back again, each key once in the engine's order, each verse's
// render the same as the engine's own render of the key.
TEST_F(ShippedIterators, TheWholeBibleForwardAndBack) {
  app_core::TReference_Work_Info& kjv = entry(KJV);
  std::vector<uint32_t> expected;
  const uint32_t last = kjv.Last_Key(DK_Bible);
  for (uint32_t key = kjv.First_Key(DK_Bible); key <= last; key = kjv.Next_Key(DK_Bible, key)) {
    if (kjv.Has_Data(DK_Bible, key)) expected.push_back(key);
    if (key == last) break;
  }
  ASSERT_EQ(expected.size(), 31102u);

  TText_Section_Iterator iterator(catalogue[KJV], DK_Bible);
  iterator.Set_Paragraph_Key_Sync(true);
  iterator.Set_Key_Range(Tkey_range(expected.front(), expected.back()));
  std::vector<uint32_t> forward;
  size_t differing = 0;
  std::string first_difference;
  while (iterator.Move_To_Next()) {
    forward.push_back(iterator.Get_Key());
    TBuffer_Render_Interface shown;
    iterator.Render(&shown);
    shown.render_complete();
    const std::string text = shown.Get_Text();
    const std::string engine = kjv.Render_Key_Text(DK_Bible, iterator.Get_Key());
    if (text != engine && differing++ == 0)
      first_difference = std::to_string(iterator.Get_Key()) + ": \"" + text + "\" against \"" + engine + "\"";
  }
  EXPECT_EQ(forward, expected);
  EXPECT_EQ(differing, 0u) << first_difference;
  EXPECT_FALSE(iterator.Valid());

  iterator.Set_Key_Range(Tkey_range(expected.front(), expected.back()));
  std::vector<uint32_t> back;
  while (iterator.Move_To_Prior()) back.push_back(iterator.Get_Key());
  EXPECT_EQ(std::vector<uint32_t>(back.rbegin(), back.rend()), expected);
  EXPECT_EQ(std::set<uint32_t>(forward.begin(), forward.end()).size(), forward.size());
}

// Index and count at the ends of the Testaments, against the engine's own iterator and the canon.
TEST_F(ShippedIterators, IndexAndCountAgreeWithTheEngine) {
  TText_Section_Iterator iterator(catalogue[KJV], DK_Bible);
  iterator.Set_Paragraph_Key_Sync(true);
  auto engine = engine_iterator(KJV, SECTION_BIBLE_TEXT);
  ASSERT_TRUE(engine);
  struct Tcase {
    const char* name;
    uint32_t key;
    int32_t index;
  };
  const std::vector<Tcase> cases = {{"Gen 1:1", verse(0, 1, 1), 0},
                                    {"Mal 4:6", verse(38, 4, 6), 23144},
                                    {"Matt 1:1", verse(39, 1, 1), 23145},
                                    {"Rev 22:21", verse(65, 22, 21), 31101}};
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.name);
    iterator.Set_Key(c.key);
    engine->api_set_key(c.key);
    EXPECT_EQ(iterator.Get_Key(), c.key);
    EXPECT_EQ(iterator.Position_Index(), c.index);
    EXPECT_EQ(iterator.Position_Index(), int32_t(engine->api_position_index()));
    EXPECT_EQ(iterator.Position_Count(), 31102);
    EXPECT_EQ(iterator.Position_Count(), int32_t(engine->api_position_count()));
    EXPECT_EQ(iterator.Index_To_Position(c.index).key, c.key);
    EXPECT_EQ(iterator.Position_To_Index(iterator.Get_Position()), c.index);
    EXPECT_EQ(iterator.Scroll_Position(1), c.index * 100);
  }
  EXPECT_TRUE(iterator.Paragraph_Key_Sync_Supported());
  EXPECT_EQ(iterator.Get_Data_Kind(), DK_Bible);
}

// What the engine puts into a render interface with its tags: the tags, with the text that follows
// each.
class Ttag_recorder final : public TRender_Interface {
 public:
  void add_tag(Ttag tag) override { tags.push_back(tag); }
  TUEC add_text(char* bytes, uint32_t length) override {
    text.append(bytes, length);
    return {0, 0};
  }
  std::vector<Ttag> tags;
  std::string text;
};

// The tags the engine renders, resolved. John 3 in the KJV (its verses' keys and words) and in the
// Englishman's work (Strong's numbers, which lead to the Greek lexicon once a lexicon category
// lists it, to entries the lexicon has), and every Scofield note (cross references, which lead
// to the verses they name).
TEST_F(ShippedIterators, TagsResolveToWhatTheyName) {
  const int32_t lexicons = app_core::Category_List().Add_Category(false, "LEXICONS", DK_Lexicon);
  app_core::Category_List().Get_Item(lexicons)->Bookshelf->Add_Entry(catalogue[GREEK], DK_Lexicon, 0, 0, "Greek");
  struct Tsource {
    size_t work;
    uint8_t kind;
    bool john3;
  };
  std::map<uint32_t, size_t> seen;
  std::vector<int32_t> crucified;  // the verses of the note on faith in Christ crucified
  for (const Tsource& source : {Tsource{KJV, DK_Bible, true}, Tsource{ENGLISHMANS, DK_Englishmans, true},
                                Tsource{SCOFIELD, DK_Commentary_Verse, false}}) {
    TText_Section_Iterator iterator(catalogue[source.work], source.kind);
    if (source.john3) iterator.Set_Key_Range(Tkey_range(verse(42, 3, 1), verse(42, 3, 36)));
    else iterator.Restart();
    while (iterator.Move_To_Next()) {
      Ttag_recorder tags;
      iterator.Render(&tags);
      const bool note = tags.text.find("faith in Christ crucified") != std::string::npos;
      for (const Ttag& tag : tags.tags) {
        SCOPED_TRACE(std::to_string(source.work) + ": type " + std::to_string(tag.type) + " value " + std::to_string(tag.value));
        ++seen[tag.type];
        const TTag_Target target = Resolve_Tag(iterator, tag);
        EXPECT_EQ(target.Offset, 0);
        switch (tag.type) {
          case TAG_VERSES:
            EXPECT_EQ(target.Kind, DK_Bible);
            EXPECT_EQ(uint32_t(target.Key), tag.value >> 16);
            EXPECT_TRUE(entry(KJV).Has_Data(DK_Bible, uint32_t(target.Key)));
            if (note) crucified.push_back(target.Key);
            break;
          case TAG_STRONGS_NUM:
            EXPECT_EQ(target.Kind, DK_Lexicon);
            EXPECT_EQ(uint32_t(target.Key), tag.value);
            EXPECT_TRUE(entry(GREEK).Has_Data(DK_Lexicon, uint32_t(target.Key)));
            break;
          default:
            // Keys, words and the other types keep the tag's own work and value.
            EXPECT_EQ(target.Kind, DK_Unknown);
            EXPECT_EQ(uint32_t(target.Key), tag.value);
            EXPECT_EQ(uint32_t(target.Work), tag.reference_work_id);
            break;
        }
      }
    }
  }
  EXPECT_GT(seen[TAG_KEYS], 0u);
  EXPECT_GT(seen[TAG_STRONGS_NUM], 0u);
  EXPECT_GT(seen[TAG_VERSES], 0u);
  // "John 3:14,15; 1:12,13; Galatians 3:24" in the note on John 3:3.
  EXPECT_EQ(crucified, (std::vector<int32_t>{int32_t(verse(42, 3, 14)), int32_t(verse(42, 1, 12)), int32_t(verse(47, 3, 24))}));
}

// A verse-number list of priority 5 attached through the engine: kept at index 5 with five empty
// places below it, its numbers woven into the text until it is detached by its priority, and a
// priority it is not kept at detaches nothing.
TEST_F(ShippedIterators, AnAttachedListChangesTheTextUntilDetached) {
  TText_Section_Iterator iterator(catalogue[KJV], DK_Bible);
  iterator.Set_Paragraph_Key_Sync(true);
  const uint32_t john3_16 = verse(42, 3, 16);
  auto text_of_john3_16 = [&] {
    iterator.Set_Key_Range(Tkey_range(john3_16, john3_16));
    iterator.Set_Key(john3_16);
    TBuffer_Render_Interface text;
    text.Plain = true;
    iterator.Render(&text);
    text.render_complete();
    return text.Get_Text();
  };
  const std::string plain = text_of_john3_16();
  ASSERT_NE(plain.find("For God so loved the world"), std::string::npos) << plain;
  Tattachment_list_api* numbers = app_core::Get_Kavrel_Interface().Verse_Attachment_List(5);
  ASSERT_NE(numbers, nullptr);
  iterator.Attach_List(numbers);
  ASSERT_EQ(iterator.Attached_Lists().size(), 6u);
  EXPECT_EQ(std::count(iterator.Attached_Lists().begin(), iterator.Attached_Lists().end(), nullptr), 5);
  const std::string numbered = text_of_john3_16();
  EXPECT_NE(numbered, plain);
  EXPECT_NE(numbered.find("16"), std::string::npos) << numbered;
  EXPECT_TRUE(iterator.Detach_By_Priority(4));
  EXPECT_TRUE(iterator.Detach_By_Priority(12));
  EXPECT_EQ(text_of_john3_16(), numbered);
  EXPECT_TRUE(iterator.Detach_By_Priority(5));
  EXPECT_EQ(text_of_john3_16(), plain);
  app_core::Destroy_Engine_Object(numbers);
}

// A thousand iterators of each class made and freed leave every entry's use count where it was;
// a refused change of work keeps the binding and its use.
TEST_F(ShippedIterators, UseCountsComeBack) {
  std::vector<int32_t> before;
  for (int32_t i = 0; i < app_core::Reference_Work_List().Count(); ++i)
    before.push_back(app_core::Reference_Work_List().Get_Item(i)->Attach_Count());
  for (int round = 0; round < 1000; ++round) {
    TText_Section_Iterator text(catalogue[KJV], DK_Bible);
    TText_Section_Iterator notes(catalogue[SCOFIELD], DK_Commentary_Verse);
    TBinary_Section_Iterator binary(catalogue[KJV], DK_Bible);
    if (round == 0) {
      EXPECT_EQ(entry(KJV).Attach_Count(), before[size_t(catalogue[KJV])] + 2);
      EXPECT_THROW(text.Set_Reference_Work(catalogue[SCOFIELD]), EIterator);
      EXPECT_EQ(text.Get_Reference_Work(), catalogue[KJV]);
      EXPECT_EQ(entry(SCOFIELD).Attach_Count(), before[size_t(catalogue[SCOFIELD])] + 1);
    }
  }
  for (int32_t i = 0; i < app_core::Reference_Work_List().Count(); ++i)
    EXPECT_EQ(app_core::Reference_Work_List().Get_Item(i)->Attach_Count(), before[size_t(i)]) << i;
}

}  // namespace
