// The probe's walk over a record.
#include "record_walker.h"

#include <string>

#include "engine_api/style_api.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/strongs.h"

namespace {

// The stored priorities of text types lie above the engine's own (labels 1, answers 2).
constexpr uint32_t STORED_PRIORITY_BASE = 3;

// Gives "" for a missing table, an index outside it or a null entry, so callers need no checks of
// their own.
std::string table_text(Ttext_work& work, Tsection_id section, uint32_t index) {
  Tstrtable_base* table = work.string_table(section);
  const char* text = table && table->has_index(index) ? (*table)[index] : nullptr;
  return text ? text : "";
}

// Other names give a style with no font set. The walk still begins a text type with it, so that
// the matching end has something to close.
Tcharacter_style text_type_style(const std::string& name) {
  Tcharacter_style style;
  if (name == "HEBREW") style.set_font("VLDR Hebrew");
  if (name == "GREEK") style.set_font("VLDR Greek");
  return style;
}

void begin_paragraph(Trender_stream& stream, const std::string& name) {
  Tparagraph_style style;
  style.set_default();
  style.set_instance_name(name.c_str());
  const Tparagraph_style_api api(style);
  stream.begin_paragraph(&api);
}

}  // namespace

// next() looks at the current item without moving and advance() steps past it, so the same item
// can be examined more than once. The stream receives everything in record order.
void walk_record(Tdecoder& decoder, Tnumeric_array_base& codes, Ttext_work& work,
                 Trender_stream& stream) {
  decoder.set_text_preparation(false);
  decoder.set(codes);
  bool open = false;
  // Text needs a paragraph around it, so a record that does not start with a paragraph type gets a
  // "Normal" one. An empty record therefore yields one empty paragraph.
  if (decoder.next() != Tdecoder_id::PARAGRAPH_TYPE) {
    begin_paragraph(stream, "Normal");
    open = true;
  }
  bool more = decoder.next() != Tdecoder_id::END;
  while (more) {
    std::string word;
    switch (decoder.next()) {
      case Tdecoder_id::PARAGRAPH_TYPE:
        if (open) stream.end_paragraph();
        begin_paragraph(stream, table_text(work, SECTION_PARAGRAPH_TYPE_NAMES, decoder.index()));
        open = true;
        break;
      case Tdecoder_id::SHARED_WORD: word = decoder.shared_word(); break;
      case Tdecoder_id::LOCAL_WORD: word = decoder.local_word(); break;
      case Tdecoder_id::LOCAL_WORD_EX: word = decoder.local_word_ex(); break;
      case Tdecoder_id::INFIX: stream.add_infix(decoder.infix()); break;
      case Tdecoder_id::PREFIX: stream.add_prefix(decoder.prefix()); break;
      case Tdecoder_id::SUFFIX: stream.add_suffix(decoder.suffix()); break;
      case Tdecoder_id::STANDALONE: stream.add_standalone(decoder.standalone()); break;
      case Tdecoder_id::TEXT_TYPE:
        // The offset keeps stored types clear of the engine's own: stored priority 0 becomes 3.
        // The PRIORITY case must add the same offset, or it would end a different type.
        stream.begin_text_type(text_type_style(table_text(work, SECTION_TEXT_TYPE_NAMES, decoder.text_type())),
                               decoder.priority() + STORED_PRIORITY_BASE);
        break;
      case Tdecoder_id::PRIORITY: stream.end_text_type(decoder.priority() + STORED_PRIORITY_BASE); break;
      case Tdecoder_id::VERSE: {
        Tbible_verse_base* verse = decoder.verse();
        stream.add_word(BibleInfo.verse_as_string(STYLE_DEFAULT, verse->as_key()).c_str());
        verse->DestroySelf();
        break;
      }
      case Tdecoder_id::STRONGS:
        stream.add_word(Tstrongs_number(decoder.index()).text(0).c_str());
        break;
      default:
        break;
    }
    // The step comes before the word is added because the word's case mode is in the item after
    // it; word holds its own copy of the text meanwhile.
    more = decoder.advance();
    // Only the three word cases fill word; the other items have already gone to the stream or been
    // passed over.
    if (word.empty()) continue;
    // A word's case mode follows it.
    if (more && decoder.next() == Tdecoder_id::PARAMETER) {
      // The mode has to reach the stream before its word does. The second advance() uses up the
      // parameter, so the switch does not meet it.
      stream.set_word_mode(decoder.word_mode());
      more = decoder.advance();
    }
    stream.add_word(word.c_str());
  }
  if (open) stream.end_paragraph();
}
