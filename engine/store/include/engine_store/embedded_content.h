#pragma once
// Embedded content: passages of a text record marked, between a content-begin and a
// content-end control, as being about certain Bible verses. The compiler reports each mark
// (its record, its token offset and the codes of its Bible references); pairing a begin with the
// first later mark of the same codes makes a content range. In Bible text (section 1) and
// outline text (22) a passage may run over several records of the section; elsewhere it begins
// and ends in one record.
//
// Stored in the work:
//   general data item 35   the range table, 20 bytes per range in the order made, little-endian:
//                            +0 first key  +4 first offset  +8 last key  +12 last offset
//                            +16 section
//   section 47, key k      the Bible reference codes of range k, as compiled-text codes with
//                          common values replaced (the work's optimize)
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/bible_reference_list.h"
#include "engine_api/logger.h"
#include "engine_kvcomp/embedded_content.h"
#include "engine_refs/section_hits.h"
#include "kvutil/numarray.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"
#include "rwapi/reference_work_api.h"

struct Tcontent_range {
  struct Tkey_offset {
    uint32_t key = 0;
    uint32_t offset = 0;
    bool operator<(const Tkey_offset& o) const {
      return key < o.key || (key == o.key && offset < o.offset);
    }
    bool operator<=(const Tkey_offset& o) const { return !(o < *this); }
  };
  static constexpr uint32_t STORED_SIZE = 20;

  Tkey_offset first, last;
  uint32_t section = 0;

  bool includes(uint32_t s, uint32_t key, uint32_t offset) const {
    const Tkey_offset at{key, offset};
    return s == section && first <= at && at <= last;
  }
};

class Tembedded_content final : public Tembedded_content_base {
 public:
  struct Tentry {
    bool active = true;
    std::vector<uint32_t> data;
    bool end = false;
    uint32_t key = 0;
    uint32_t offset = 0;
    uint32_t section = 0;
  };

  // Reads the work's range table.
  Tembedded_content(Treference_work_api_base* work, Tuint_converter_base* converter,
                    TLogger* logger);
  // Pairs the marks still pending and writes the table.
  ~Tembedded_content();
  Tembedded_content(const Tembedded_content&) = delete;
  Tembedded_content& operator=(const Tembedded_content&) = delete;

  void add(uint32_t offset, const Tnumeric_array_base* data, bool end) override;
  // Adds the Bible references of every range that holds the place; nothing for another work.
  void get_bible_context(Tbible_reference_list_base* list, uint32_t work_id, Tsection_id section,
                         uint32_t key, uint32_t offset) override;
  void reload(Treference_work_api_base* work) override;
  // One hit (1, 1) per key of each range of the section whose context contains a query range;
  // at most max_hits (no limit when negative); the number added.
  int search(Tbible_reference_list_base* references, Tsection_id section,
             Tsection_hits_base* hits, int max_hits) override;
  void set(Treference_work_api_base* work) override;
  void start(Tsection_id section, uint32_t key) override;
  void DestroySelf() override { delete this; }
  void set_uintconverter(Tuint_converter_base* converter) override { _UintConverter = converter; }
  void set_referencework(Treference_work_api_base* work) override { _reference_work = work; }

  const std::vector<Tcontent_range>& ranges() const { return _range; }
  // Pairs the pending marks into ranges, reporting those left unpaired.
  void resolve() { _resolve(); }

 private:
  void _read();
  void _write();
  void _resolve();
  void _add(const Tentry& begin, const Tentry& end);
  // The verse ranges (first, last verse key) that range k is about.
  std::vector<std::pair<uint32_t, uint32_t>> _context(uint32_t k);
  // The mark's record as a generic reference's text.
  std::string place(const Tentry& mark) const;
  void report(const char* missing, const char* reported, const Tentry& mark);

  bool _abort_process = false;
  std::vector<Tentry> _data;
  bool _dirty = false;
  uint32_t _key = 0;
  TLogger* _logger;
  std::vector<Tcontent_range> _range;
  Treference_work_api_base* _reference_work;
  uint32_t _section = 0;
  Tuint_converter_base* _UintConverter;
};

VELDARO_EXPORT Tembedded_content_base* create_embedded_content(
    const Treference_work_api_base* work, Tuint_converter_base* converter, TLogger* logger);
VELDARO_EXPORT Tembedded_content_base* create_embedded_content_default();
