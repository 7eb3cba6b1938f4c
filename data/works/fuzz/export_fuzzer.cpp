// Feeds arbitrary bytes to the export reader and converts every entry it finds, as a Bible's verse
// text and as other text, and every osisRef and key it could meet: nothing may crash or read
// outside a buffer. Markup that cannot be read is refused with an error, as the converter does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "entry_converter.h"
#include "export_reader.h"
#include "references.h"
#include "word_counter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  works::Treference reference;
  works::read_reference(bytes.substr(0, 200), works::Tcanon::shipped(), reference);
  works::Treport report;
  works::Tconverter_options options;
  options.latin1 = size > 0 && (data[0] & 1);
  options.module_name = "Mod";
  options.short_name = "M";
  works::Tentry_converter converter(options, report);
  try {
    works::Texport_reader reader(bytes);
    works::Tentry entry;
    for (int n = 0; n < 64 && reader.next(entry); ++n) {
      works::Tmodule_key key;
      works::read_module_key(entry.key, works::Tcanon::shipped(), key);
      try {
        const works::Tconverted verse = converter.convert(entry.text, true);
        works::word_spans(verse.lines);
        converter.convert(entry.text, false);
      } catch (const works::Tmarkup_error&) {
      }
    }
  } catch (const works::Texport_error&) {
  }
  return 0;
}
