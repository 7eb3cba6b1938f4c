#pragma once
// The archive companion of a reference work: a writable database work beside the work's file,
// with the same base name and the archive extension (".KAR", or "." + the default database code +
// "A"), that keeps what the user adds to a work that cannot change, above all the answers typed
// for its questions. The companion is made and installed by the first write; reads, sizes and
// symbol lookups never make it.
//
// Sections of the companion:
//   46  answers, keyed by the question's key: the answer text with its zero
//   55  symbol names (string table);  56  symbol values, keyed by the name's index
#include <cstdint>
#include <string>

#include "engine_store/reference_work.h"
#include "kvutil/blob.h"

class Tqa_interface;

class Tkar_interface {
 public:
  // The companion of a file name: a name without extension gets the archive extension, one with
  // an extension keeps it; the path is made canonical.
  explicit Tkar_interface(const std::string& file_name);
  Tkar_interface(const Tkar_interface&) = delete;
  Tkar_interface& operator=(const Tkar_interface&) = delete;

  // The archive extension the manager uses now (".KAR" or "." + code + "A").
  static std::string archive_extension();
  // The file name without its extension.
  static std::string without_extension(const std::string& file_name);
  // The text after the last folder separator.
  static std::string file_and_extension(const std::string& path);

  // Makes and installs the companion when it does not exist; whether it exists afterwards.
  bool create_kar();
  bool exists() const { return _reference_work.id() != NO_REFERENCE_WORK; }

  // The answer of the question (section 46); false, with an empty blob, without a companion.
  bool read(const Tqa_interface& qa, Tblob_base* blob);
  bool write(const Tqa_interface& qa, Tblob_base* blob);
  bool write(uint32_t section, uint32_t key, const void* data, uint32_t size);
  // Adds the text to the companion's string table of the section, written at once.
  bool string_table_add(uint32_t section, const char* text);
  bool has_section(uint32_t section);
  // Null without a companion.
  Tstrtable_base* string_table(uint32_t section);
  uint32_t data_size(uint32_t section, uint32_t key);
  bool read(uint32_t section, uint32_t key, void* buffer, uint32_t size);

  const std::string& file_name() const { return _file_name; }
  const Treference_work& work() const { return _reference_work; }
  uint32_t last_key() const { return _id; }

 private:
  uint32_t _id = 0;
  Treference_work _reference_work;
  std::string _file_name;
};
