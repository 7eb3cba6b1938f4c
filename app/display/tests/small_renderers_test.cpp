// The string-list, conversion and bitmap renderers, fed the calls the engine's renderer makes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app_display/small_renderers.h"
#include "app_display/string_list.h"
#include "foundation_ui/shared_handles.h"
#include "kvutil/intset.h"

namespace {

using display::TTag_Object;

// Drives three renderers by hand with text, tags, hot spots and bitmap indexes, then compares what
// they store or pass on. The string-list renderer is judged by the list it fills. The other two
// write to recording classes that turn incoming calls into strings, so one vector comparison
// checks calls, arguments and order together. Small subclasses override the protected lookups,
// which fixes topic targets, bitmap sizes and value names inside the tests. Text is taken by value
// here because add_text wants a mutable pointer.
void text(display::TRender_Interface& r, std::string t) { r.add_text(t.data(), uint32_t(t.size())); }
Ttag tag(Ttag_type type, uint32_t value = 0) { return Ttag{type, value, 0, 0}; }

TEST(StringListRenderer, LinesAndTheTaggedColumns) {
  display::TString_List list;
  display::TStringList_Renderer r(&list);
  r.begin_paragraph(nullptr);
  text(r, "a");
  r.add_tag(tag(TAG_TOPICS, 7));
  text(r, "b");
  r.add_tag(tag(TAG_WORDS));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), "ab");
  auto* object = static_cast<TTag_Object*>(list.Objects(0));
  ASSERT_NE(object, nullptr);
  // Columns count from 1 and End is inclusive: the tag arrives after "a", so the link covers just
  // the "b" in column 2.
  EXPECT_EQ(object->Start, 2);
  EXPECT_EQ(object->End, 2);
  EXPECT_EQ(object->Type, uint32_t(TAG_TOPICS));
  EXPECT_EQ(object->Value, 7u);
}

TEST(StringListRenderer, TheSecondTagOfALineTakesItsPlace) {
  display::TString_List list;
  int resolved = 0;
  // The resolver fills the target through its reference arguments. Making the key ten times the
  // tag's value ties the result to one tag: 2 gives 20, while the first link would give 10.
  display::TStringList_Renderer r(&list, [&](const Ttag& t, int32_t& work, uint8_t& kind, int32_t& key) {
    ++resolved;
    work = 3;
    kind = 11;
    key = int32_t(t.value) * 10;
    return true;
  });
  // Text before any paragraph makes the first line; a line end starts the next.
  text(r, "see ");
  r.add_tag(tag(TAG_TOPICS, 1));
  text(r, "one");
  r.add_tag(tag(TAG_WORDS));
  text(r, " and ");
  r.add_tag(tag(TAG_VERSES, 2));
  text(r, "two");
  r.add_tag(tag(TAG_WORDS));
  r.add_eol();
  text(r, "next");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(0), "see one and two");
  EXPECT_EQ(list.Strings(1), "next");
  EXPECT_EQ(list.Objects(1), nullptr);
  auto* object = static_cast<TTag_Object*>(list.Objects(0));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Type, uint32_t(TAG_VERSES));
  // In "see one and two" the word "two" fills columns 13 to 15; the replaced link "one" would have
  // given 5 to 7.
  EXPECT_EQ(object->Start, 13);
  EXPECT_EQ(object->End, 15);
  EXPECT_EQ(object->Target_Work, 3);
  EXPECT_EQ(object->Target_Kind, 11);
  EXPECT_EQ(object->Target_Key, 20);
  // Four tags were sent but two resolved: the first link is resolved even though it is replaced
  // later, and the closing TAG_WORDS tags ask for nothing.
  EXPECT_EQ(resolved, 2);
}

// Records what reaches it.
class Trecording final : public display::TRender_Interface {
 public:
  // The value is printed as signed so that a missing topic reads as -1 and not as 4294967295.
  void add_tag(Ttag t) override { calls.push_back("tag " + std::to_string(t.type) + " " + std::to_string(int32_t(t.value))); }
  TUEC add_text(char* t, uint32_t n) override {
    calls.push_back("text " + std::string(t, n));
    // Two different numbers, so an answer that is dropped or has its fields swapped on the way
    // back shows up.
    return {1, 2};
  }
  void begin_paragraph(const Tparagraph_style_api*) override { calls.push_back("paragraph"); }
  void set_scale(int32_t x, int32_t y) override { calls.push_back("scale " + std::to_string(x) + "," + std::to_string(y)); }
  void Soft_EOL() override { calls.push_back("soft eol"); }
  int32_t get_version() override { return 7; }
  std::vector<std::string> calls;
};

class Tknown_topics final : public display::TConversion_Renderer {
 public:
  using TConversion_Renderer::TConversion_Renderer;

 protected:
  int32_t Target_Topic(uint32_t topic) override { return topic == 5 ? 50 : -1; }
};

TEST(ConversionRenderer, PassesEverythingOnAndPointsTopicsIntoTheTarget) {
  Trecording target;
  Tknown_topics r(&target, 0, 1);
  r.begin_paragraph(nullptr);
  std::string t = "x";
  const TUEC answer = r.add_text(t.data(), 1);
  EXPECT_EQ(answer.Facility, 1u);
  EXPECT_EQ(answer.Code, 2u);
  r.add_tag(tag(TAG_TOPICS, 5));
  r.add_tag(tag(TAG_TOPICS, 6));
  // The same value 6 as the unknown topic before it: a verse tag keeps its value, so the tag's
  // type decides whether the lookup applies.
  r.add_tag(tag(TAG_VERSES, 6));
  r.set_scale(2, 3);
  r.Soft_EOL();
  // The recorder would answer 7, so 2 proves that the version is the renderer's own and is not
  // forwarded.
  EXPECT_EQ(r.get_version(), 2);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"paragraph", "text x", "tag 10 50", "tag 10 -1", "tag 11 6",
                                                    "scale 2,3", "soft eol"}));
}

TEST(ConversionRenderer, ATopicOfAWorkNotInTheCatalogueIsMissing) {
  Trecording target;
  display::TConversion_Renderer r(&target, 40, 41);
  r.add_tag(tag(TAG_TOPICS, 3));
  EXPECT_EQ(target.calls, std::vector<std::string>{"tag 10 -1"});
}

// Records what the renderer asks of the view.
class Trecording_view final : public display::TBMPView {
 public:
  // Only the presence of a picture is logged, since its address differs from run to run.
  void Set_Picture(foundation::TXBitmap* picture) override { calls.push_back(picture ? "picture" : "no picture"); }
  void Set_Scale(int32_t x, int32_t y) override { calls.push_back("scale " + std::to_string(x) + "," + std::to_string(y)); }
  void Add_Hot_Spot(const tagRECT& r, int32_t first, bool caret, const std::vector<std::string>& names) override {
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
    calls.push_back("hot spot " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
                    "," + std::to_string(r.bottom) + " " + std::to_string(first) + (caret ? " ^ " : " ") + joined);
  }
  void Refresh() override { calls.push_back("refresh"); }
  std::vector<std::string> calls;
};

// Bitmaps of known sizes and names of known values; the picked bitmap is remembered.
class Tsized_bitmaps final : public display::TBMP_Render_Interface {
 public:
  using TBMP_Render_Interface::TBMP_Render_Interface;
  std::map<int32_t, uint32_t> sizes;
  std::vector<int32_t> loaded;

 protected:
  // An index without an entry gets size 0, and operator[] adds it to the map.
  uint32_t Bitmap_Size(int32_t, int32_t index) override { return sizes[index]; }
  std::string Value_Name(int32_t, uint32_t value) override { return value == 1 ? "^Jerusalem" : "Place " + std::to_string(value); }
  foundation::TXBitmap* Load_Picked(int32_t, int32_t index) override {
    loaded.push_back(index);
    return new foundation::TXBitmap(nullptr);
  }
};

TEST(BitmapRenderer, PicksTheLargestOrTheSmallest) {
  for (const bool largest : {true, false}) {
    Trecording_view view;
    Tsized_bitmaps r(&view, largest);
    // The largest is neither the first nor the last index offered, so a renderer that merely kept
    // one of those would fail.
    r.sizes = {{0, 10}, {1, 30}, {2, 20}};
    for (int32_t i = 0; i < 3; ++i) r.add_bitmap_index(i, 4);
    EXPECT_EQ(r.Picked_Index(), largest ? 1 : 0);
    r.render_complete();
    EXPECT_EQ(r.loaded, std::vector<int32_t>{largest ? 1 : 0});
    EXPECT_EQ(view.calls, (std::vector<std::string>{"picture", "refresh"}));
    // The choice starts afresh for the next key.
    EXPECT_EQ(r.Picked_Index(), -1);
    // Size 1 is below the earlier 30, so in the largest-first pass a best size left over from the
    // previous key would reject index 5.
    r.sizes = {{5, 1}};
    r.add_bitmap_index(5, 4);
    EXPECT_EQ(r.Picked_Index(), 5);
  }
}

TEST(BitmapRenderer, HotSpotsAndScaleGoToTheView) {
  Trecording_view view;
  Tsized_bitmaps r(&view);
  r.set_scale(3, 4);
  Tuint_array_api_base* values = _create_ua_api(0, 4);
  values->append(1);
  values->append(2);
  const tagRECT rectangle{10, 20, 30, 40};
  r.add_hot_spot(&rectangle, values);
  // The array can be refilled at once because the view has already turned the first hot spot into
  // a string.
  values->reset();
  values->append(7);
  r.add_hot_spot(&rectangle, values);
  values->api_destroy();
  // A name starting with "^" sets the caret flag and keeps its own "^", hence the two in the first
  // spot. The number before it is the first value of the array.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"scale 3,4", "hot spot 10,20,30,40 1 ^ ^Jerusalem, Place 2",
                                                  "hot spot 10,20,30,40 7 Place 7"}));
  // No bitmap met: nothing is loaded.
  r.render_complete();
  EXPECT_TRUE(r.loaded.empty());
}

}  // namespace
