#pragma once
// The interlinear view: one Bible verse as a row of segments, each pairing a group of words of
// the Hebrew (Old Testament) or Greek (New Testament) source text with the translation words they
// stand for, with the words' transliteration, parsings and two lists of Strong's numbers (the
// regular and the alternate). Any line of any segment is rendered on demand through the caller's
// render interface.
//
// The works:
//   interlinear work   the word mapping, one record per verse key in section 15
//                      (SECTION_INTERLINEAR); general-data item 10: 8 bytes, two u32 entries of
//                      its section 30 (SECTION_REFERENCE_WORKS) naming the source and the target
//                      work; item 50 (optional): 4 bytes, the entry naming the parsings work
//   source, target, transliterated and parsings works: section 1, one word per word
//   Strong's and alternate Strong's works: section 8 (SECTION_ENGLISHMANS), one Strong's code
//   per source word
// A work that is not installed leaves its lists empty.
//
// Word mapping record: kvutil variable-length codes to the end of the record (no common values).
// The values form phrases: a count c (0 to 50), then references, each value v of 51 or more
// naming word v - 51. Stored (forward): c source words taken in order, the references target
// words. Reversed: c target words, the references source words.
//
// Render tags (type, value, offset, work; work 0xFFFFFFFE): the offsets tell a hot spot's row and
// segment i: TAG_WORDS i for the source, 1024 + i the target, 1048576 + i the transliteration;
// TAG_PARSINGS 1073741824 + i the parsings; TAG_STRONGS_NUM (the number's key) verse key * 65536
// + i * 128 + j * 2 + flag for entry j of the Strong's (flag 1) or alternate (flag 0) line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_refs/bible_keys.h"
#include "engine_render/renderst.h"
#include "engine_render/text_type.h"
#include "engine_store/reference_work.h"

// Operations on word mappings: a flat mapping is the values as stored; a structured mapping has
// one array per phrase, its count first, then its references as one-based word numbers.
class Tinterlinear_mapping_interface {
 public:
  using Tflat = std::vector<uint32_t>;
  using Tstructured = std::vector<std::vector<uint32_t>>;

  // Splits a flat mapping into phrases; the highest word number referenced.
  static uint32_t reformat(const Tflat& flat, Tstructured& structured);
  static void reformat(const Tstructured& structured, Tflat& flat);
  // Swaps the roles of source and target words.
  static void reverse(Tflat& flat);
  static void reverse(Tstructured& structured, uint32_t target_count);
  // The one-based source numbers of each phrase: c numbers, or one for a phrase of count 0.
  static Tstructured build_source_index(const Tstructured& mapping);
  // The first phrase whose references include the target number.
  static bool find(uint32_t target, const Tstructured& mapping, uint32_t& phrase);
};

class Tinterlinear_interface {
 public:
  static constexpr uint32_t TARGET_OFFSET = 1024;
  static constexpr uint32_t TRANSLITERATED_OFFSET = 0x100000;
  static constexpr uint32_t PARSINGS_OFFSET = 0x40000000;
  static constexpr uint32_t NO_STRONGS = 0xFFFFFFFFu;

  struct Tsegment {
    std::vector<uint32_t> alternate_strongs;
    std::vector<std::string> transliterated;
    std::vector<std::string> source;
    std::vector<std::string> target;
    std::vector<std::string> parsings;
    std::vector<uint32_t> strongs;
  };

  // Work ids, 0xFFFFFFFF for none. Raises Xinvalid_data "Invalid size" when item 10 of the
  // interlinear work is not 8 bytes or a present item 50 not 4.
  Tinterlinear_interface(uint32_t interlinear, uint32_t transliterated, uint32_t strongs,
                         uint32_t alternate_strongs, uint32_t parsings);

  // Builds the segments of the verse; false for an invalid verse. A verse without a mapping
  // has no segments.
  bool set_verse(const Tbible_verse& verse);
  uint32_t segment_count() const { return uint32_t(_segment.size()); }
  const Tsegment& segment(uint32_t index) const { return _segment.at(index); }

  bool reverse_mapping() const { return _reverse_mapping; }
  bool reverse_source() const { return _reverse_source; }
  bool reverse_target() const { return _reverse_target; }
  bool reverse_parsings() const { return _reverse_parsings; }
  bool show_9999_numbers() const { return _show_9999_numbers; }
  void set_reverse_mapping(bool flag) { _reverse_mapping = flag; }
  void set_reverse_source(bool flag) { _reverse_source = flag; }
  void set_reverse_target(bool flag) { _reverse_target = flag; }
  void set_reverse_parsings(bool flag) { _reverse_parsings = flag; }
  void set_show_9999_numbers(bool flag) { _show_9999_numbers = flag; }
  const Treference_work& interlinear() const { return _interlinear; }
  const Treference_work& source() const { return _source; }
  const Treference_work& target() const { return _target; }
  const Treference_work& parsings() const { return _parsings; }
  const Tbible_verse& verse() const { return _verse; }

  // The interface that the render operations draw into (borrowed).
  void set_render_interface(Trender_interface_api* ri) { _stream.set_interface(ri); }
  // One line of segment i each; an index beyond the segments raises Xout_of_bounds.
  void render_source(uint32_t i);
  void render_target(uint32_t i);
  void render_transliterated(uint32_t i);
  void render_parsings(uint32_t i);
  void render_strongs(uint32_t i);
  void render_alternate_strongs(uint32_t i);

  // The Strong's numbers (their plain texts, one blank apart) behind a code offset in the target
  // work's verse; false when the verse has no mapping or the offset lies past its words.
  bool kjv_to_strongs(uint32_t verse_key, uint32_t offset, std::string& result);

  // Keeps only the values of the STRONGS range, as offsets within it.
  static void strongs_filter(std::vector<uint32_t>& values);
  // Two or more words become one string: each word, last to first, after one blank.
  static void reverse(std::vector<std::string>& words);

 private:
  void locate_reference_works();
  // The record's codes (false when there is none): as stored, or with common values expanded.
  static bool read_compressed(const Treference_work& work, uint32_t section, uint32_t key,
                              std::vector<uint32_t>& values);
  static bool read(const Treference_work& work, uint32_t section, uint32_t key,
                   std::vector<uint32_t>& values);
  // The words of the verse in section 1 of the work (none for a work that is not installed).
  std::vector<std::string> words_of(const Treference_work& work) const;
  std::vector<uint32_t> strongs_of(const Treference_work& work) const;
  bool is_9999_number(uint32_t number) const;

  const Tsegment& checked_segment(uint32_t i) const;
  void render(const std::string& text, uint32_t style, bool word);
  void render(const std::vector<std::string>& list, uint32_t style);
  void render(char character);
  void render_numbers(uint32_t i, const std::vector<uint32_t>& shown,
                      const std::vector<uint32_t>& other, uint32_t flag);
  void add_tag(Ttag_type type, uint32_t value, uint32_t offset);
  // Sends what the line gathered and starts the stream afresh.
  void end_line();
  // The tag, the words in the internal style, the end of the line.
  void render_line(Ttag_type type, uint32_t offset, const std::vector<std::string>& words,
                   uint32_t style);

  Treference_work _alternate_strongs;
  Treference_work _interlinear;
  bool _reverse_mapping = false;
  bool _reverse_source = false;
  bool _reverse_target = false;
  bool _reverse_parsings = false;
  std::vector<Tsegment> _segment;
  bool _show_9999_numbers = false;
  Treference_work _source;
  Trender_stream _stream;
  Treference_work _strongs;
  Treference_work _target;
  Treference_work _parsings;
  Ttext_type _text_type;
  Treference_work _transliterated;
  Tbible_verse _verse;
};
