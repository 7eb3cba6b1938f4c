// Arbitrary bytes as a stored record of compiled text: read into a code array, expanded with
// common values, walked by the decoder in both modes (every accessor of every item) and loaded by
// the offset converter. Nothing may be read outside the record or the tables.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine_kvcomp/comnconv.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/decoder.h"
#include "engine_kvcomp/offset_converter.h"
#include "kvutil/hashtable.h"
#include "platform/byte_order.h"
#include "platform/msgbox.h"

namespace {

// A blob-array image of NUL-terminated strings, the stored form of a static string table.
std::string table_image(const std::vector<std::string>& words) {
  // For "and", "the", "unto" the data is 13 bytes with the NULs, and ends holds 4, 8 and 13: each
  // offset points just past its string's NUL.
  std::string data;
  std::vector<uint32_t> ends;
  for (const std::string& w : words) {
    data += w;
    data += '\0';
    ends.push_back(static_cast<uint32_t>(data.size()));
  }
  std::string image;
  // The leading number is one more than the word count, here 4. Three offsets and the 13 text
  // bytes follow, giving an image of 29 bytes.
  platform::append_le32(image, static_cast<uint32_t>(words.size() + 1));
  for (uint32_t e : ends) platform::append_le32(image, e);
  return image + data;
}

// A work held in memory that answers a read of any section and key with the current input, while
// its string tables and common values stay small and fixed.
class Tfuzz_work final : public Ttext_work {
 public:
  Tfuzz_work() {
    for (uint32_t s = 0; s < SECTION_COUNT; ++s) {
      tables_[s] = _create_dystrtbl(1);
      tables_[s]->add("alpha");
      tables_[s]->add("Beta");
    }
    Tnumeric_array_base* values = _create_uintarray(0, 16);
    // A small value, one that needs more than 16 bits, and the largest 32-bit value.
    for (uint32_t v : {7u, 300000u, 0xFFFFFFFFu}) values->append(v);
    common_ = new Tcommon_converter(values);
    values->DestroySelf();
  }
  ~Tfuzz_work() override {
    for (auto* t : tables_) t->DestroySelf();
    common_->DestroySelf();
  }
  // An id at or past SECTION_COUNT gets null instead of an access beyond the end of tables_.
  Tstrtable_base* string_table(Tsection_id s) override { return s < SECTION_COUNT ? tables_[s] : nullptr; }
  bool read(Tsection_id, uint32_t, Tblob_base* blob) override {
    // append adds to what the blob already holds, so without the reset a reused blob would carry
    // the previous record in front of this one.
    blob->reset();
    return blob->append(record.data(), static_cast<uint32_t>(record.size())).Code == 0;
  }
  bool write(Tsection_id, uint32_t, Tblob_base*) override { return true; }
  void optimize(Tnumeric_array_base& c) override { common_->optimize(&c); }
  void deoptimize(Tnumeric_array_base& c) override { common_->deoptimize(&c); }
  Tverse_range_array_base* verse_range_array() override { return nullptr; }
  uint32_t define_topic(const char*) override { return 0; }
  std::string record;

 private:
  Idynamic_reference_string_table* tables_[SECTION_COUNT];
  Tcommon_converter* common_;
};

// Members are initialized in declaration order, and each of the first three feeds the next: shared
// is built from the bytes of image, and converter from the count of shared. Reordering them would
// use a member before it exists.
struct Fixture {
  Fixture()
      : image(table_image({"and", "the", "unto"})),
        shared(_create_shared_sized(image.data(), static_cast<uint32_t>(image.size()))),
        converter(_create_uintconv(shared->count())) {
    // Answers each message box at once with OK, so that no dialog can halt a run.
    platform::set_message_box_handler([](const char*, const char*, uint32_t) { return int(platform::IDOK); });
  }
  std::string image;
  Ishared* shared;
  Tuint_converter_base* converter;
  Tfuzz_work work;
};

// next() reports the kind of the current item without consuming it, which is why the loop can ask
// again in the switch; advance() moves on and returns false at the end.
size_t walk(Tdecoder& d) {
  size_t sum = 0;
  for (bool more = d.next() != Tdecoder_id::END; more; more = d.advance()) {
    switch (d.next()) {
      case Tdecoder_id::TEXT:
      // Copying into a std::string reads each character up to the NUL, so a text that runs past
      // its storage is actually touched.
      case Tdecoder_id::CHARACTERS: sum += std::string(d.text()).size(); break;
      case Tdecoder_id::SHARED_WORD: sum += std::string(d.shared_word()).size(); break;
      case Tdecoder_id::LOCAL_WORD: sum += std::string(d.local_word()).size(); break;
      case Tdecoder_id::LOCAL_WORD_EX: sum += std::string(d.local_word_ex()).size(); break;
      case Tdecoder_id::BITMAP: sum += std::string(d.bitmap_name()).size(); break;
      case Tdecoder_id::RECTANGLE: sum += const_cast<Tnumeric_array_base&>(d.topics()).count(); break;
      default: sum += d.index() + d.position(); break;
    }
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first call and kept for the whole process; each run replaces only the record.
  static Fixture f;
  f.work.record.assign(reinterpret_cast<const char*>(data), size);
  Tblob_base* blob = _create_blob(0, 1024);
  Tnumeric_array_base* codes = _create_uintarray(0, 16);
  f.work.read(SECTION_BIBLE_TEXT, 0, blob);
  read_code_array(blob, *codes);
  // Common values are expanded before the decoder sees the codes, since it is handed the array
  // itself and not the stored form.
  f.work.deoptimize(*codes);
  Tdecoder decoder(&f.work, f.shared, f.converter);
  // Volatile, so that the compiler cannot drop the reads whose results are otherwise unused.
  volatile size_t sink = 0;
  for (bool preparation : {false, true}) {
    decoder.set_text_preparation(preparation);
    // The first walk leaves the decoder at its end, so the codes are set again for the second
    // mode.
    decoder.set(*codes);
    sink = sink + walk(decoder);
  }
  Toffset_converter offsets(&f.work, f.converter);
  // Offsets are asked for only when the converter has accepted the record.
  if (offsets.set(0, SECTION_BIBLE_TEXT, 0)) sink = sink + offsets.uint_offset(3) + offsets.word_offset(5);
  codes->DestroySelf();
  blob->DestroySelf();
  return 0;
}
