#pragma once
// A reference work's api face seen as a work of compiled text: the encoder, the decoder and the
// offset converter read and write the work's records, string tables, common values and verse
// ranges through it, and define topic names through the work's topic interface when one is given.
// The text compiler stores its words through it, and so does every other writer of compiled text
// over a work that the manager opened.
#include <cstdint>
#include <string>

#include "engine_kvcomp/text_work.h"
#include "kvtopic/topics.h"
#include "rwapi/reference_work_api.h"

class Tapi_text_work final : public Ttext_work {
 public:
  // The work and the topic interface are borrowed and must outlive this object. Without a topic
  // interface, topic names cannot be defined and define_topic answers 0xFFFFFFFF, which the
  // encoder refuses as an index its range cannot hold.
  explicit Tapi_text_work(Treference_work_api_base* work, Ttopic_interface_api_base* topics = nullptr)
      : work_(work), topics_(topics) {}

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
  uint32_t define_topic(const char* name) override {
    if (!topics_) return 0xFFFFFFFFu;
    // The topic interface takes a writable text; it is given a copy.
    std::string copy(name ? name : "");
    return topics_->api_define(copy.data());
  }

 private:
  Treference_work_api_base* work_;
  Ttopic_interface_api_base* topics_;
};
