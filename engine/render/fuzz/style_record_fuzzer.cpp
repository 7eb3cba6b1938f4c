// Arbitrary bytes as the stored records of styles, tab sets and paragraph and text types: each reader loads them from
// every starting point the input picks, and what it kept is stored again. Nothing may be read
// outside the blob.
#include <cstddef>
#include <cstdint>

#include "engine_render/charstyl.h"
#include "engine_render/paragraph_type.h"
#include "engine_render/parastyl.h"
#include "engine_render/tab_sets.h"
#include "engine_render/text_type.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the position to read from; the rest is the record.
  const uint32_t position = data[0] % 16;
  Tblob_base* blob = _create_blob(0, 1024);
  blob->append(data + 1, static_cast<uint32_t>(size - 1));
  Tblob_base* out = _create_blob(0, 1024);

  Tcharacter_style character;
  character.load(blob, position);
  character.store(&out);
  Tparagraph_style paragraph;
  paragraph.load(blob, position);
  paragraph.store(&out);
  Ttab_set tabs;
  tabs.load(blob, position);
  tabs.store(out, false);
  // The records of paragraph and text types: a style record, then the based-on name.
  Tparagraph_type paragraph_type;
  paragraph_type.load(blob, position);
  paragraph_type.store(out);
  Ttext_type text_type;
  text_type.load(blob, position);
  text_type.store(out);

  out->DestroySelf();
  blob->DestroySelf();
  return 0;
}
