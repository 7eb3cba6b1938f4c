#pragma once
// A reference work's api face seen as a work of compiled text, so that the text compiler stores
// its words through the encoder, exactly as every other writer of compiled text stores them.
#include "engine_kvcomp/text_work.h"
#include "rwapi/reference_work_api.h"

class Tapi_text_work final : public Ttext_work {
 public:
  explicit Tapi_text_work(Treference_work_api_base* work) : work_(work) {}

  Tstrtable_base* string_table(Tsection_id section) override {
    return work_->api_string_table_strtable(section);
  }
  bool read(Tsection_id section, uint32_t key, Tblob_base* blob) override {
    return work_->api_read(section, key, blob);
  }
  bool write(Tsection_id section, uint32_t key, Tblob_base* blob) override {
    return work_->api_write(section, key, blob);
  }
  void optimize(Tnumeric_array_base& codes) override { work_->api_optimize(&codes); }
  void deoptimize(Tnumeric_array_base& codes) override { work_->api_deoptimize(&codes); }
  Tverse_range_array_base* verse_range_array() override { return work_->api_verse_range_array(); }
  // The text compiler defines topics through its own topic interface; words never need this.
  uint32_t define_topic(const char*) override { return 0xFFFFFFFFu; }

 private:
  Treference_work_api_base* work_;
};
