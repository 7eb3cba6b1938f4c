#pragma once
// The text builder: plain text assembled from words and punctuation with the spacing rules of
// compiled text. A blank after a word is not written at once but owed; what comes next decides
// whether it is written:
//   word        the owed blank, the word, then a blank owed
//   prefix      the owed blank, the character, nothing owed      (opening marks)
//   suffix      the character, then a blank owed; an owed blank is dropped   (closing marks)
//   infix       the character, nothing owed; an owed blank is dropped
//   standalone  the owed blank, the character, then a blank owed
// Character 0 stands for no character: infix 0 only drops an owed blank, prefix 0 only writes it.
// The text always ends in one zero byte, which size does not count.
#include <cstdint>

#include "engine_api/tapi.h"
#include "kvutil/blob.h"
#include "kvutil/uec.h"
#include "kvutil/words.h"
#include "platform/export.h"

class ENGINE_INTERFACE Ttext_builder_base {
 public:
  virtual void add_infix(char c) = 0;
  virtual void add_prefix(char c) = 0;
  virtual void add_standalone(char c) = 0;
  virtual void add_suffix(char c) = 0;
  // Writes the owed blank, if any.
  virtual void add_pending_space() = 0;
  // The case mode applied to the next add_text.
  virtual void set_word_mode(Tword_mode mode) = 0;
  virtual TUEC add_text(const char* text) = 0;
  // The owed blank, then the bytes (in the word mode set before, which then goes back to AS_IS);
  // nothing owed after.
  virtual TUEC add_text(const char* text, uint32_t length) = 0;
  virtual TUEC add_word(const char* text) = 0;
  // add_text, then a blank owed.
  virtual TUEC add_word(const char* text, uint32_t length) = 0;
  // The empty text.
  virtual TUEC clear() = 0;
  // clear, mode AS_IS, nothing owed.
  virtual void reset() = 0;
  virtual uint32_t size() const = 0;
  // A copy of the text in one buffer kept for the engine's life, valid until the next call.
  virtual const char* to_pchar() const = 0;
  virtual void DestroySelf() = 0;

  // The text itself.
  virtual operator char*() = 0;

 protected:
  Ttext_builder_base() = default;
  ~Ttext_builder_base() = default;
};

class Ttext_builder final : public Ttext_builder_base {
 public:
  Ttext_builder();
  ~Ttext_builder();
  Ttext_builder(const Ttext_builder&) = delete;
  Ttext_builder& operator=(const Ttext_builder&) = delete;

  void add_infix(char c) override;
  void add_prefix(char c) override;
  void add_standalone(char c) override;
  void add_suffix(char c) override;
  void add_pending_space() override { add_prefix(0); }
  void set_word_mode(Tword_mode mode) override { current_mode = mode; }
  TUEC add_text(const char* text) override;
  TUEC add_text(const char* text, uint32_t length) override;
  TUEC add_word(const char* text) override;
  TUEC add_word(const char* text, uint32_t length) override;
  TUEC clear() override;
  void reset() override;
  uint32_t size() const override { return buffer->size() - 1; }
  const char* to_pchar() const override;
  void DestroySelf() override { delete this; }
  operator char*() override { return reinterpret_cast<char*>(buffer->get_buffer()); }

  bool space_is_pending() const { return space_pending; }
  TUEC error() const { return last_error; }

 private:
  // Grows the text by n bytes and answers where they start (the old terminator); the new last
  // byte is the terminator again. The growth's pair is kept in last_error.
  uint32_t next_index(uint32_t n);
  void add_character(char c);

  Tblob_base* buffer;
  Tword_mode current_mode = AS_IS;
  bool space_pending = false;
  TUEC last_error{FACILITY_BLOB, 0};
  Tword_base* word;
};

// A new builder owned by the caller, released through DestroySelf; null when it cannot be made.
VELDARO_EXPORT Ttext_builder_base* create_textbldr();
