#pragma once
// A reference work that the manager opened, as the face compiled text reaches its work through
// (text_work.h): the encoder, the decoder and the offset converter read and write the work's
// records, string tables, common values and verse ranges through its handle, and define topic
// names through the work's topic interface.
#include <cstdint>

#include "engine_kvcomp/text_work.h"
#include "engine_store/reference_work.h"

class Ttopic_interface_api_base;

class Twork_text final : public Ttext_work {
 public:
  // The handle is copied; the topic interface is borrowed and must outlive this object. Without
  // one, topic names cannot be defined and define_topic answers 0xFFFFFFFF, which the encoder
  // refuses as an index its range cannot hold.
  explicit Twork_text(const Treference_work& work, Ttopic_interface_api_base* topics = nullptr)
      : work_(work), topics_(topics) {}

  Tstrtable_base* string_table(Tsection_id section) override;
  bool read(Tsection_id section, uint32_t key, Tblob_base* blob) override;
  bool write(Tsection_id section, uint32_t key, Tblob_base* blob) override;
  void optimize(Tnumeric_array_base& codes) override;
  void deoptimize(Tnumeric_array_base& codes) override;
  Tverse_range_array_base* verse_range_array() override;
  uint32_t define_topic(const char* name) override;

  const Treference_work& work() const { return work_; }

 private:
  Treference_work work_;
  Ttopic_interface_api_base* topics_;
};
