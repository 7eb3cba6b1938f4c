// Compiled text over a work that the manager opened: the encoder writes into the work's own
// string tables, verse-range array, topics and records, and the decoder and the offset converter
// read the record back through the same face.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine_kvcomp/api_text_work.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/decoder.h"
#include "engine_kvcomp/encoder.h"
#include "engine_kvcomp/offset_converter.h"
#include "engine_refs/bible_keys.h"
#include "engine_refs/sections.h"
#include "engine_store/cache.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "kvtopic/topics.h"
#include "testsupport/text_tokenizer.h"
#include "work_files.h"

namespace {

TEST(WorkText, EncodesIntoAndDecodesFromAManagedWork) {
  Tengine_test_environment env;
  ASSERT_NE(SharedWords, nullptr);
  Ttopic_database_base* database = _create_topicdb(Cache, ReferenceWorkManager, UintConverter);
  ASSERT_NE(database, nullptr);
  database->initialize();
  Treference_work work = install_dynamic(env.works() + "/Notes.KDR");
  ASSERT_TRUE(work.is_valid());
  Ttopic_interface_base* topics = _create_topicint(&work, UintConverter, database);
  Tapi_text_work text(&work, topics);
  const uint32_t key = Tbible_verse("Gen 1:1").as_key();

  Tencoder encoder(&text, UintConverter, SharedWords);
  encoder.add_paragraph();
  encode_text(encoder, "In the beginning Zerubbabelite", Tword_characters::english());
  encoder.add_verse_range("Gen 1:1-3");
  encoder.add_topic("FAITH");
  encoder.write(Tsection(SECTION_BIBLE_TEXT), key);

  // The new word went to the work's extended local words, the topic to its topic interface.
  Tstrtable_base* local = work.string_table(SECTION_LOCAL_WORDS_EX);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->count(), 2u);  // "in" is no shared word; the name is none either
  const uint32_t topic = topics->api_index(const_cast<char*>("FAITH"));

  Tdecoder decoder(&text, SharedWords, UintConverter);
  decoder.set_text_preparation(true);
  Tnumeric_array_base* codes = _create_uintarray(0, 16);
  Tblob_base* blob = _create_blob(0, 1024);
  ASSERT_TRUE(text.read(SECTION_BIBLE_TEXT, key, blob));
  read_code_array(blob, *codes);
  text.deoptimize(*codes);
  decoder.set(*codes);
  std::string items;
  for (bool more = decoder.next() != Tdecoder_id::END; more; more = decoder.advance()) {
    switch (decoder.next()) {
      case Tdecoder_id::PARAGRAPH_TYPE: items += "[paragraph]"; break;
      case Tdecoder_id::TEXT: items += decoder.text(); break;
      case Tdecoder_id::VERSE_RANGE: {
        std::unique_ptr<Tverse_range_base, void (*)(Tverse_range_base*)> range(
            decoder.verse_range(), [](Tverse_range_base* r) { r->DestroySelf(); });
        EXPECT_EQ(range->first()->as_key(), Tbible_verse("Gen 1:1").as_key());
        EXPECT_EQ(range->last()->as_key(), Tbible_verse("Gen 1:3").as_key());
        items += "[range]";
        break;
      }
      case Tdecoder_id::TOPIC:
        EXPECT_EQ(decoder.index(), topic);
        items += "[topic]";
        break;
      default: items += "[?]";
    }
  }
  EXPECT_EQ(items, "[paragraph]In the beginning Zerubbabelite[range][topic]");

  // Four words, the range and the topic count as words; the paragraph type does not.
  Toffset_converter offsets(&text, UintConverter);
  ASSERT_TRUE(offsets.set(work.id(), SECTION_BIBLE_TEXT, key));
  EXPECT_EQ(offsets.word_offset(1000), 5u);
  EXPECT_EQ(offsets.uint_offset(0), 1u);

  blob->DestroySelf();
  codes->DestroySelf();
  topics->DestroySelf();
  database->DestroySelf();
}

}  // namespace
