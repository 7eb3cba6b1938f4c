// Text compiled into a key of a work in memory: each line opened by a paragraph-type code (in
// Bible text the first by control 0), the record replaced; an empty text or a line that does not
// compile leaves the record as it was. The reference-work manager's bad-key writer is this.
#include <gtest/gtest.h>

#include <string>

#include "engine_kvcomp/key_text.h"
#include "engine_store/record_values.h"
#include "engine_store/reference_work_manager.h"
#include "text_compiler_env.h"

namespace {

using namespace text_compiler_test;

TEST(KeyText, CompilesEachLineIntoTheKeysRecord) {
  Tcompiler_fixture f;
  EXPECT_EQ(&write_bad_key, bad_key_writer);
  const char* const note = "Possible corruption of this key in past.";
  // In Bible text the first line opens the verse with control 0, a later line with the default
  // paragraph type; in other text every line opens with the default paragraph type.
  const char* const BIBLE_TWO_LINES = "CONTROL 0 | lx:in | PARAMETER 1 | w:the | PARAMETER 2 | PARAGRAPH_TYPE 0 | w:beginning | PARAMETER 2";
  const struct {
    uint32_t section;
    const char* text;
    uint32_t code;
    const char* record;  // the key's record afterwards
  } cases[] = {
      {SECTION_DICTIONARY_TEXT, note, 0, "PARAGRAPH_TYPE 0 | "
       "w:possible | PARAMETER 1 | w:corruption | PARAMETER 2 | lx:of | lx:this | w:key | PARAMETER 2 | lx:in | w:past | PARAMETER 2 | INFIX 46"},
      {SECTION_BIBLE_TEXT, note, 0, "CONTROL 0 | "
       "w:possible | PARAMETER 1 | w:corruption | PARAMETER 2 | lx:of | lx:this | w:key | PARAMETER 2 | lx:in | w:past | PARAMETER 2 | INFIX 46"},
      {SECTION_DICTIONARY_TEXT, "In the\r\nbeginning", 0, "PARAGRAPH_TYPE 0 | "
       "lx:in | PARAMETER 1 | w:the | PARAMETER 2 | PARAGRAPH_TYPE 0 | w:beginning | PARAMETER 2"},
      {SECTION_BIBLE_TEXT, "In the\nbeginning", 0, BIBLE_TWO_LINES},
      // Nothing to compile, and a line that does not compile: the record stays.
      {SECTION_BIBLE_TEXT, "", 0, BIBLE_TWO_LINES},
      {SECTION_BIBLE_TEXT, "In\n<RECTANGLE:1,2,3>", 7, BIBLE_TWO_LINES},
  };
  for (const auto& c : cases) {
    const TUEC result = compile_key_text(*f.handle, c.section, 7, c.text);
    EXPECT_EQ(24u, result.Facility);
    EXPECT_EQ(c.code, result.Code) << c.text;
    Tscoped_blob blob;
    ASSERT_TRUE(f.work->read(c.section, 7, blob.get())) << c.text;
    Tscoped_array codes;
    assign_values(codes.get(), decode_codes(blob.get()));
    f.handle->deoptimize(codes.get());
    EXPECT_EQ(c.record, f.tokens(*codes.get())) << c.text;
  }
}

}  // namespace
