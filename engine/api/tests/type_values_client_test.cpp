// Paragraph types and text types as a client makes them: through the library's C-linkage
// factories, ended with DestroySelf.
#include <gtest/gtest.h>

#include <string>

#include "engine_api/paragraph_type_value.h"
#include "engine_api/text_type_value.h"
#include "kvutil/blob.h"
#include "platform/loader.h"
#include "test_root.h"

namespace {

// Loads the engine library for each test, looks up four factories by their exported names and
// works on the returned values through their interfaces. SetUp fills the factory pointers, and the
// tests use them to build values, merge, assign or store these, and read the results back. The
// objects have to be ended with DestroySelf before TearDown unloads the library, because the code
// that ends them lives in it.
class TypeValuesTest : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    library_ = platform::load_library("kavrel.dll");
    ASSERT_NE(library_, nullptr) << platform::last_loader_message();
    text_type_ = platform::get_proc<Ttext_type_base* (*)()>(library_, "_create_texttype_default");
    paragraph_type_ =
        platform::get_proc<Tparagraph_type_base* (*)()>(library_, "_create_paratype_default");
    paragraph_blob_ = platform::get_proc<Tparagraph_type_base* (*)(const Tblob_base*)>(
        library_, "_create_paratype_blob");
    text_blob_ =
        platform::get_proc<Ttext_type_base* (*)(const Tblob_base*)>(library_, "_create_texttype_blob");
    // The tests call these pointers unchecked. That holds because a fatal failure in SetUp makes
    // GoogleTest skip the test body.
    ASSERT_TRUE(text_type_ && paragraph_type_ && paragraph_blob_ && text_blob_);
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, so the handle may still be null here.
    if (library_) platform::free_library(library_);
    TempRootTest::TearDown();
  }

  // A text type with font "Arial" and size 12.
  Ttext_type_base* arial_12() {
    Ttext_type_base* type = text_type_();
    type->set_font("Arial");
    // The setter takes an address, and this local is gone once the function returns. The tests
    // still read 12 afterwards, so the type has to keep the number and not the pointer.
    const int32_t size = 12;
    type->set_size(&size);
    return type;
  }

  platform::LibraryHandle library_ = nullptr;
  Ttext_type_base* (*text_type_)() = nullptr;
  Tparagraph_type_base* (*paragraph_type_)() = nullptr;
  Tparagraph_type_base* (*paragraph_blob_)(const Tblob_base*) = nullptr;
  Ttext_type_base* (*text_blob_)(const Tblob_base*) = nullptr;
};

// Adding a style takes only what it sets; assigning takes everything, unset values included.
TEST_F(TypeValuesTest, TextTypesAddAndAssignStyles) {
  Ttext_type_base* bold = text_type_();
  const bool on = true;
  bold->set_bold(&on);
  struct Case {
    bool assign;
    // Whether "Arial" and 12 survive. The bold type sets neither, so += leaves them in place,
    // while = copies their unset state over them.
    bool font_set;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    Ttext_type_base* type = arial_12();
    // Both through the interface's table.
    Tcharacter_style_base& style = *type;
    if (c.assign)
      style = *bold;
    else
      style += *bold;
    // Starts as the opposite of the expected value, so a getter that returns true without writing
    // its result is caught too.
    bool is_bold = false;
    EXPECT_TRUE(type->get_bold(&is_bold)) << c.assign;
    EXPECT_TRUE(is_bold);
    const char* font = nullptr;
    EXPECT_EQ(type->get_font(&font), c.font_set) << c.assign;
    int32_t size = 0;
    EXPECT_EQ(type->get_size(&size), c.font_set) << c.assign;
    type->DestroySelf();
  }
  // set and set_over do nothing.
  Ttext_type_base* type = arial_12();
  type->set(*bold);
  type->set_over(*bold);
  bool is_bold = false;
  EXPECT_FALSE(type->get_bold(&is_bold));
  EXPECT_STREQ(type->font(), "Arial");
  type->DestroySelf();
  bold->DestroySelf();
}

// A stored type loads back the same; set leaves a paragraph type unchanged.
TEST_F(TypeValuesTest, ParagraphTypesStoreAndIgnoreSet) {
  Tparagraph_type_base* type = paragraph_type_();
  const Talignment centre = ALIGN_Center;
  type->set_alignment(&centre);
  type->set_based_on("Normal");
  Tparagraph_type_base* other = paragraph_type_();
  const uint32_t margin = 720;
  other->set_margin_left(&margin);
  // The only margin in play is the 720 in other, so finding a left margin on type afterwards would
  // mean that set had copied it.
  type->set(*other);
  uint32_t left = 0;
  EXPECT_FALSE(type->get_margin_left(&left));

  Tblob_base* blob = nullptr;
  EXPECT_EQ(type->store(&blob).Code, 0u);
  ASSERT_NE(blob, nullptr);
  Tparagraph_type_base* loaded = paragraph_blob_(blob);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->alignment(), ALIGN_Center);
  EXPECT_STREQ(loaded->based_on_name(), "Normal");
  // A margin that was never set has to come back from the blob as unset, not as a margin of zero.
  EXPECT_FALSE(loaded->get_margin_left(&left));
  // Adding another type takes its margin.
  static_cast<Tparagraph_style_base&>(*loaded) += *other;
  EXPECT_TRUE(loaded->get_margin_left(&left));
  EXPECT_EQ(left, margin);
  loaded->DestroySelf();
  blob->DestroySelf();
  other->DestroySelf();
  type->DestroySelf();

  Ttext_type_base* text = arial_12();
  Tblob_base* text_blob = nullptr;
  text->store(&text_blob);
  ASSERT_NE(text_blob, nullptr);
  Ttext_type_base* text_loaded = text_blob_(text_blob);
  ASSERT_NE(text_loaded, nullptr);
  EXPECT_STREQ(text_loaded->font(), "Arial");
  EXPECT_EQ(text_loaded->size(), 12);
  text_loaded->DestroySelf();
  text_blob->DestroySelf();
  text->DestroySelf();
}

}  // namespace
