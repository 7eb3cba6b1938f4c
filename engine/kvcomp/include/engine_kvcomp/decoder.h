#pragma once
// The decoder: reads a code array of compiled text (compiled_text.h) item by item. Each advance
// consumes one item (one code, or a code with the codes that belong to it) and classifies it;
// accessors then give the item's value in usable form. In text-preparation mode a run of words
// and punctuation is one TEXT item, assembled by a text builder with the spacing rules of
// textbldr.h.
//
// Two points where the decoder goes beyond a plain reading of the codes, so that what it hands
// out is the text that was stored:
// - In text-preparation mode a word's case mode (the PARAMETER code after a word) is applied to
//   the word inside the TEXT item; it is not left as a PARAMETER item after the text, which a
//   caller could not apply, not knowing where the word began.
// - Codes that are no item (COMMON codes left in the array, unknown ranges, controls above 7) are
//   skipped on the way to the next item, so that no item is reported twice.
// A new array (set) starts with a fresh text builder: nothing owed from the previous array.
#include <cstdint>
#include <string>

#include "engine_api/tapi.h"
#include "engine_kvcomp/text_work.h"
#include "engine_kvcomp/textbldr.h"
#include "engine_refs/bible_keys.h"
#include "engine_refs/verse_range.h"
#include "kvutil/numarray.h"
#include "kvutil/shared.h"
#include "kvutil/uintconv.h"
#include "platform/export.h"

// Item kinds (values 18 and 27 are not produced).
enum class Tdecoder_id : uint32_t {
  ADDITIONAL = 0,
  BITMAP = 1,
  BOOK = 2,
  CHAPTER = 3,
  CHARACTERS = 4,
  EMBEDDING_TYPE = 5,
  END = 6,
  GENERAL = 7,
  HELP = 8,
  RECTANGLE = 9,
  INFIX = 10,
  KEY = 11,
  LOCAL_WORD = 12,
  MARK = 13,
  NOP = 14,
  OUTLINE = 15,
  PARAGRAPH_TYPE = 16,
  PARAMETER = 17,
  PHRASE = 19,
  PREFIX = 20,
  PRIORITY = 21,
  REFERENCE_WORK = 22,
  SCALE = 23,
  SHARED_WORD = 24,
  STANDALONE = 25,
  STRONGS = 26,
  SUFFIX = 28,
  TEXT = 29,
  TEXT_TYPE = 30,
  TOPIC = 31,
  VERSE = 32,
  VERSE_FORMAT = 33,
  VERSE_RANGE = 34,
  LOCAL_WORD_EX = 35,
  PAGE = 36,
  MACRO = 37,
  SCRIPT = 38,
  LINK = 39,
};

struct Tphrase {
  uint32_t index;
  uint32_t count;
};
struct Tscale {
  uint32_t x;
  uint32_t y;
};
struct Trectangle {
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
};

class ENGINE_INTERFACE Tdecoder_base {
 public:
  // Points at the array (which must outlive its reading) and reads its first item.
  virtual void set(Tnumeric_array_base& codes) = 0;
  virtual void set_text_preparation(bool flag) = 0;
  // Reads the next item; false (kind END) when none is left.
  virtual bool advance() = 0;
  virtual uint32_t bitmap() const = 0;
  virtual const char* bitmap_name() = 0;
  // New values, owned by the caller.
  virtual Tbible_book_base* book() const = 0;
  virtual bool text_preparation() const = 0;
  virtual Tbible_chapter_base* chapter() const = 0;
  virtual uint32_t embedding_type() const = 0;
  virtual char infix() const = 0;
  virtual const char* local_word() = 0;
  virtual const char* local_word_ex() = 0;
  virtual uint32_t macro() const = 0;
  virtual Tdecoder_id next() const = 0;
  virtual uint32_t page() const = 0;
  virtual Tphrase phrase() const = 0;
  virtual char prefix() const = 0;
  virtual Tscale scale() const = 0;
  virtual uint32_t script() const = 0;
  virtual const char* shared_word() = 0;
  virtual char standalone() const = 0;
  virtual char suffix() const = 0;
  virtual Tbible_verse_base* verse() const = 0;
  virtual Tverse_range_base* verse_range() = 0;
  virtual Tword_mode word_mode() const = 0;
  virtual void DestroySelf() = 0;
  virtual ~Tdecoder_base() = default;
  virtual uint32_t link() const = 0;
  // After a TEXT or CHARACTERS item: the assembled text, valid until the next advance.
  virtual const char* text() = 0;
  // After a TEXT_TYPE item: the index of its name in the work's text type names (section 33)
  // or, for an internal style, the style number; after a PRIORITY item or a TEXT_TYPE item: the
  // priority.
  virtual uint32_t text_type() const = 0;
  virtual uint32_t priority() const = 0;
  // Position in the code array of the current item's first code.
  virtual uint32_t position() const = 0;
  // The current item's index in its range, for the kinds without an accessor of their own
  // (PARAGRAPH_TYPE, TOPIC, HELP, STRONGS, OUTLINE, VERSE_FORMAT, REFERENCE_WORK, KEY and the
  // control items, whose index is the control number).
  virtual uint32_t index() const = 0;

 protected:
  Tdecoder_base() = default;
};

class Tdecoder final : public Tdecoder_base {
 public:
  // The position in the code array; a new iterator has no array and range INVALID.
  class Titerator {
   public:
    void set(Tnumeric_array_base& codes, Tuint_converter_base* converter);
    bool valid_position() const { return _first_valid < _first_invalid; }
    // Moves to the next code and decodes it when there is one.
    void advance(Tuint_converter_base* converter);
    uint32_t range() const { return _range; }
    uint32_t index() const { return _index; }
    uint32_t position() const { return _first_valid; }

   private:
    void decode(Tuint_converter_base* converter);

    const uint32_t* _codes = nullptr;
    uint32_t _first_invalid = 0;
    uint32_t _first_valid = 0;
    uint32_t _index = 0;
    uint32_t _range = INVALID;
  };

  // The work, shared words and converter are borrowed and must outlive the decoder.
  Tdecoder(Ttext_work* reference_work, Ishared* shared_words, Tuint_converter_base* converter);
  ~Tdecoder() override;
  Tdecoder(const Tdecoder&) = delete;
  Tdecoder& operator=(const Tdecoder&) = delete;

  void set(Tnumeric_array_base& codes) override;
  void set_text_preparation(bool flag) override { _text_preparation = flag; }
  bool advance() override;
  uint32_t bitmap() const override { return checked(Tdecoder_id::BITMAP, "_type == Tdecoder_id::BITMAP"); }
  const char* bitmap_name() override;
  Tbible_book_base* book() const override;
  bool text_preparation() const override { return _text_preparation; }
  Tbible_chapter_base* chapter() const override;
  uint32_t embedding_type() const override {
    return checked(Tdecoder_id::EMBEDDING_TYPE, "_type == Tdecoder_id::EMBEDDING_TYPE");
  }
  char infix() const override { return character(Tdecoder_id::INFIX, "_type == Tdecoder_id::INFIX"); }
  const char* local_word() override;
  const char* local_word_ex() override;
  uint32_t macro() const override { return checked(Tdecoder_id::MACRO, "_type == Tdecoder_id::MACRO"); }
  Tdecoder_id next() const override { return _type; }
  uint32_t page() const override { return checked(Tdecoder_id::PAGE, "_type == Tdecoder_id::PAGE"); }
  Tphrase phrase() const override;
  char prefix() const override { return character(Tdecoder_id::PREFIX, "_type == Tdecoder_id::PREFIX"); }
  Tscale scale() const override;
  uint32_t script() const override { return checked(Tdecoder_id::SCRIPT, "_type == Tdecoder_id::SCRIPT"); }
  const char* shared_word() override;
  char standalone() const override {
    return character(Tdecoder_id::STANDALONE, "_type == Tdecoder_id::STANDALONE");
  }
  char suffix() const override { return character(Tdecoder_id::SUFFIX, "_type == Tdecoder_id::SUFFIX"); }
  Tbible_verse_base* verse() const override;
  Tverse_range_base* verse_range() override;
  Tword_mode word_mode() const override { return static_cast<Tword_mode>(_index); }
  void DestroySelf() override { delete this; }
  uint32_t link() const override { return checked(Tdecoder_id::LINK, "_type == Tdecoder_id::LINK"); }
  const char* text() override;
  uint32_t text_type() const override {
    return checked(Tdecoder_id::TEXT_TYPE, "_type == Tdecoder_id::TEXT_TYPE");
  }
  uint32_t priority() const override { return _type == Tdecoder_id::PRIORITY ? _index : _priority; }
  uint32_t position() const override { return _position; }
  uint32_t index() const override { return _index; }

  // The parameters and topics of the last rectangle item.
  const Trectangle& rectangle() const { return _rectangle; }
  const Tnumeric_array_base& topics() const { return *_topics; }

 private:
  // Reads one item at a valid position; false when the code was no item (and was skipped).
  bool read_item();
  void one_item(Tdecoder_id kind);
  // The index of the current code when it is of range r (a debug check otherwise, and the
  // current code is taken all the same), then moves past it; 0 at the end of the array.
  uint32_t read_range(uint32_t r);
  bool decode_control();
  void decode_text();
  // Adds the word or affix at the current position to the text builder; false when the code
  // is neither.
  bool add_text_code();
  const char* word_text(uint32_t range, uint32_t index);
  uint32_t checked(Tdecoder_id kind, const char* expression) const;
  char character(Tdecoder_id kind, const char* expression) const {
    return static_cast<char>(checked(kind, expression) & 0xFF);
  }
  const char* table_text(Tsection_id section, Tdecoder_id kind, const char* expression,
                         std::string& buffer);

  Titerator _iterator;
  Ttext_work* _reference_work;
  Ttext_builder _text_builder;
  bool _text_preparation = false;
  Tverse_range_array_base* _verse_range_array;
  uint32_t _index = 0;
  uint32_t _position = 0;
  Tphrase _phrase{0, 0};
  uint32_t _priority = 0;
  Trectangle _rectangle{0, 0, 0, 0};
  Tscale _scale{0, 0};
  Tnumeric_array_base* _topics;
  Tdecoder_id _type = Tdecoder_id::ADDITIONAL;
  Ishared* SharedWords;
  Tuint_converter_base* UintConverter;
  std::string _bitmap_text, _local_text, _local_ex_text, _shared_text;
};

// A new decoder of the work, owned by the caller and released through DestroySelf; null (with
// the engine error state filled) when it cannot be made.
VELDARO_EXPORT Tdecoder_base* create_decoder(Ttext_work* reference_work, Ishared* shared_words,
                                             Tuint_converter_base* converter);
