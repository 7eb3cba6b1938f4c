// The text compiler: its life cycle, the per-line loop over words, punctuation and blanks, the
// encoding of words, the appending of codes and the hand-over of embedded content.
#include "engine_kvcomp/text_compiler.h"

#include <bit>
#include <cstring>
#include <functional>
#include <memory>

#include "engine_kvcomp/api_text_work.h"
#include "engine_api/exceptions.h"
#include "engine_kvcomp/compiled_text.h"
#include "engine_kvcomp/encoder.h"
#include "engine_refs/sections.h"
#include "engine_store/embedded_content.h"
#include "engine_store/version_interface.h"
#include "kvtopic/topics.h"
#include "platform/byte_order.h"
#include "text_compiler_state.h"

namespace {

// General-data items that hold the lists of file names. read_file_names loads them and the
// destructor writes them back.
constexpr uint32_t kSongFileNamesItem = 54;
constexpr uint32_t kMediaFileNamesItem = 53;

// Fills set s of the word-character table for the codes from..to (inclusive).
void mark(bool (&sets)[7][256], int s, unsigned from, unsigned to) {
  // The counter is wider than a byte because some ranges end at 0xFF, which an 8-bit counter could
  // not pass.
  for (unsigned c = from; c <= to; ++c) sets[s][c] = true;
}

// Returns the item's bytes as they are, NULs included. A missing item, a failed read and an empty
// item all give an empty string, so callers cannot tell them apart.
std::string read_general_item(Treference_work_api_base* rw, uint32_t item) {
  Tblob_base* blob = _create_blob(0, 1024);
  if (!blob) return {};
  std::string bytes;
  if (rw->api_read(SECTION_GENERAL_DATA, item, blob) && blob->size() > 0 && blob->get_buffer())
    bytes.assign(reinterpret_cast<const char*>(blob->get_buffer()), blob->size());
  blob->DestroySelf();
  return bytes;
}

// The fixed refusal texts of a key used twice, by section.
const char* repeated_key_message(Tsection_id section) {
  switch (section) {
    case SECTION_BIBLE_TEXT: return "Bible Text has been used previously";
    case SECTION_BOOK_COMMENTARY: return "Book Commentary has been used previously";
    case SECTION_CHAPTER_COMMENTARY: return "Chapter Commentary has been used previously";
    case SECTION_DICTIONARY_TEXT: return "Dictionary Text has been used previously";
    case SECTION_ENGLISHMANS: return "Englishmans has been used previously";
    case SECTION_HELP_TEXT: return "Help Text has been used previously";
    case SECTION_MAP_DATA: return "Map data has been used previously";
    case SECTION_MAP_TEXT: return "Map text has been used previously";
    case SECTION_OUTLINE_TEXT: return "Outline text has been used previously";
    case SECTION_PHOTO_DATA: return "Photo data has been used previously";
    case SECTION_PHOTO_TEXT: return "Photo text has been used previously";
    case SECTION_STRONGS_TEXT: return "Strongs Text has been used previously";
    case SECTION_TOPIC_TEXT: return "Topic text has been used previously";
    case SECTION_TREASURY: return "Treasury has been used previously";
    case SECTION_VERSE_RANGE_COMMENTARY: return "Verse range Commentary has been used previously";
    case SECTION_TIMELINE_DATA: return "Timeline has been used previously";
    case SECTION_FOOTNOTE_TEXT: return "Footnote Texthas been used previously";
    case SECTION_SONG_TEXT: return "Song Text has been used previously";
    // For the other sections set_key builds a message from the section's name and the key.
    default: return nullptr;
  }
}

}  // namespace

// The compiler takes over the embedded collector and destroys it in release_parts, even when this
// constructor throws. The work, the converter and the shared words are not released here; the work
// must outlive the compiler, as the destructor still writes to it.
Ttext_compiler::Ttext_compiler(Treference_work_api_base* rw_, Tuint_converter_base* converter,
                               Ttopic_database_base* topic_database, Tvalid_location_base* map,
                               Tvalid_location_base* photo, Tvalid_location_base* timeline,
                               Ishared* shared_words, TLogger* logger_,
                               Tembedded_content_base* embedded)
    : embedded_content(embedded),
      rw(rw_),
      logger(logger_),
      UintConverter(converter),
      TopicDatabase(topic_database),
      mapdef(map),
      photodef(photo),
      timelinedef(timeline),
      SharedWords(shared_words) {
  if (!rw || !UintConverter || !SharedWords) {
    release_parts();
    throw Xinvalid_operation("A text compiler needs a work, a converter and the shared words");
  }
  text_compiler_class();  // the class-wide tables exist before the first tag
  // A handle that names no open work raises part-way (its verse ranges, its tables): what was
  // made before is ended, as the destructor does not run.
  try {
    make_parts();
  } catch (...) {
    release_parts();
    throw;
  }
}

void Ttext_compiler::make_parts() {
  // Without a collector of its own the compiler reports to the work's embedded content, which
  // pairs the marks and writes the ranges into the work.
  if (!embedded_content) embedded_content = create_embedded_content(rw, UintConverter, logger);
  topics = _create_topicint(rw, UintConverter, TopicDatabase);
  verse_range_array = rw->api_verse_range_array();
  version = _create_versionint(rw);
  // Position t in this list belongs to table t of the T_ constants, so both must keep the same
  // order. A section left out here would not fail to compile: the tail of the array would be
  // filled with zeros.
  static constexpr Tsection_id table_sections[T_TABLE_COUNT] = {
      SECTION_ADDITIONAL_NAMES, SECTION_BITMAP_NAMES, SECTION_BITMAP_FILE_NAMES,
      SECTION_ERROR_TEXT, SECTION_FOOTNOTE_SET_NAMES, SECTION_GENEALOGY_NAMES,
      SECTION_HELP_NAMES, SECTION_HTML_NAMES, SECTION_LOCAL_WORDS, SECTION_LOCAL_WORDS_EX,
      SECTION_LAUNCH_PROGRAM_NAMES, SECTION_LOCATIONS, SECTION_MACRO_NAMES, SECTION_MAP_NAMES,
      SECTION_MARKER_NAMES, SECTION_MEDIA_NAMES, SECTION_PAGES, SECTION_PARAGRAPH_TYPE_NAMES,
      SECTION_PHOTO_NAMES, SECTION_QUESTION_TEXT, SECTION_REFERENCE_WORKS, SECTION_SCRIPT_NAMES,
      SECTION_SONG_NAMES, SECTION_SYMBOL_NAMES, SECTION_TEXT_TYPE_NAMES, SECTION_TIMELINE_NAMES,
      SECTION_TARGET_NAMES};
  for (uint32_t t = 0; t < T_TABLE_COUNT; ++t)
    tables[t] = rw->api_string_table_strtable(table_sections[t]);
  word_work = new Tapi_text_work(rw);
  try {
    // A failing encoder does not stop the construction. through_encoder tests for the null pointer
    // and refuses each word instead.
    word_encoder = new Tencoder(word_work, UintConverter, SharedWords);
  } catch (...) {
    word_encoder = nullptr;
  }
  set_default_paragraph_type("Normal");
  set_word_characters();
}

Ttext_compiler::~Ttext_compiler() {
  write_general_words();
  // A key compiler makes one text compiler per key: names lists that no line added to are not
  // written again, nor are the general-data tables of the key (write_general_words).
  auto write_names = [this](uint32_t item, const std::string& names, size_t read) {
    // Lengths are compared, not contents. That is enough as long as names are only added; a change
    // that keeps the length would not be written.
    if (names.size() != read) rw->api_write(SECTION_GENERAL_DATA, item, names.data(), uint32_t(names.size()));
  };
  write_names(kSongFileNamesItem, song_file_names, song_names_read);
  write_names(kMediaFileNamesItem, media_file_names, media_names_read);
  release_parts();
}

// Runs from the destructor and from both failure paths of the constructor, so a part that was not
// made yet must be null. The pointers are cleared afterwards so that a second call does nothing.
void Ttext_compiler::release_parts() {
  if (version) version->DestroySelf();
  if (topics) topics->DestroySelf();
  if (embedded_content) embedded_content->DestroySelf();
  // The encoder was built on word_work and therefore goes first.
  delete word_encoder;
  delete word_work;
  version = nullptr;
  topics = nullptr;
  embedded_content = nullptr;
  word_encoder = nullptr;
  word_work = nullptr;
}

void Ttext_compiler::read_file_names() {
  if (file_names_read) return;
  // Set before the reads, so they happen once even when they bring nothing. The lengths noted
  // below are what the destructor compares with.
  file_names_read = true;
  song_file_names = read_general_item(rw, kSongFileNamesItem);
  media_file_names = read_general_item(rw, kMediaFileNamesItem);
  song_names_read = song_file_names.size();
  media_names_read = media_file_names.size();
}

Tversion Ttext_compiler::engine_required() {
  return version ? version->engine_required() : Tversion();
}

void Ttext_compiler::set_engine_required(const Tversion* v) {
  if (version && v) version->requires_version(*v);
}

void Ttext_compiler::log(const std::string& message) {
  // Without a logger the message is dropped. The logger gets the address of abort_process and so
  // can change it.
  if (logger) logger->Log_Message(message.c_str(), 2, &abort_process);
}

// A warning leaves last_error alone. The list is emptied at the start of the next line, so a
// caller has to collect it before compiling again.
void Ttext_compiler::warn(const std::string& message) {
  log(message);
  warnings.push_back(message);
}

// An empty message sets the error without logging it.
void Ttext_compiler::fail(uint32_t code, const std::string& message) {
  last_error = {FACILITY_TEXT_COMPILER, code};
  if (!message.empty()) log(message);
}

// Adds one code to the line's array. Callers must stop on false: going on to another append that
// works would replace the error. With a count of 256 the values 0 to 255 are accepted.
bool Ttext_compiler::append(uint32_t range, uint32_t value) {
  // A value that its range cannot hold would read back as a code of a later range: it is refused
  // and nothing is appended.
  if (value >= UintConverter->count(range)) {
    fail(TC_INVALID_VALUE, "Invalid value encountered in append");
    return false;
  }
  encoded_text->append(UintConverter->encoded(range, value));
  succeed();
  return true;
}

void Ttext_compiler::set_key(Tsection_id new_section, uint32_t new_key, char* message_text) {
  // The tables of the key that ends are written once, now.
  write_general_words();
  // A key may be entered only while it has no data in its section. On refusal the section, key and
  // paragraph number stay those of the previous key.
  if (!rw->api_has_data(new_section, new_key)) {
    section = new_section;
    key = new_key;
    paragraph = 0;
    succeed();
    return;
  }
  std::string message;
  if (const char* fixed = repeated_key_message(new_section)) {
    message = fixed;
  } else {
    message = std::string(Tsection(new_section).as_string()) + " " + std::to_string(new_key) +
              " used repeatedly";
  }
  // The caller's text follows the reason after a colon, as in "Photo text has been used
  // previously: ...".
  if (message_text && *message_text) message += std::string(": ") + message_text;
  fail(TC_STRONGS_OR_KEY, message);
}

// Moves to a key as set_key does, but without asking whether it already has data, so a key can be
// entered again. The tables of the previous key are written first here too.
void Ttext_compiler::place(Tsection_id new_section, uint32_t new_key) {
  write_general_words();
  section = new_section;
  key = new_key;
  paragraph = 0;
  succeed();
}

void Ttext_compiler::set_word_characters() {
  // mark only adds characters, so everything must be cleared first; otherwise characters from an
  // earlier caller's set would remain.
  std::memset(_is_alpha, 0, sizeof _is_alpha);
  mark(_is_alpha, 0, 0x30, 0x39);
  mark(_is_alpha, 0, 0x41, 0x5A);
  mark(_is_alpha, 0, 0x61, 0x7A);
  for (unsigned c : {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F}) _is_alpha[0][c] = true;
  mark(_is_alpha, 0, 0xC0, 0xD6);
  mark(_is_alpha, 0, 0xD8, 0xF6);
  mark(_is_alpha, 0, 0xF8, 0xFF);

  for (unsigned c : {0x21, 0x2F, 0x3A, 0x5C, 0x5E}) _is_alpha[1][c] = true;
  mark(_is_alpha, 1, 0x23, 0x2B);
  mark(_is_alpha, 1, 0x3C, 0x3E);
  mark(_is_alpha, 1, 0x40, 0x5A);
  mark(_is_alpha, 1, 0x60, 0x7E);
  mark(_is_alpha, 1, 0x80, 0x81);
  mark(_is_alpha, 1, 0x83, 0x88);

  for (unsigned c : {0x21, 0x2F, 0x8A, 0xA8, 0xF0, 0xFD}) _is_alpha[2][c] = true;
  mark(_is_alpha, 2, 0x23, 0x2B);
  mark(_is_alpha, 2, 0x3A, 0x3D);
  mark(_is_alpha, 2, 0x3F, 0x5E);
  mark(_is_alpha, 2, 0x60, 0x7E);
  mark(_is_alpha, 2, 0xEB, 0xEE);

  mark(_is_alpha, 3, 0x41, 0x5A);
  mark(_is_alpha, 3, 0x61, 0x7A);
  mark(_is_alpha, 3, 0xA2, 0xA3);
  mark(_is_alpha, 3, 0xA5, 0xAF);
  mark(_is_alpha, 3, 0xB2, 0xB5);
  mark(_is_alpha, 3, 0xB8, 0xBE);
  mark(_is_alpha, 3, 0xC0, 0xFF);
  // Sets 4 to 6 are plain copies, so set 3 has to be complete at this point. A later change to set
  // 3 must come before this line to reach them.
  for (int s = 4; s <= 6; ++s) std::memcpy(_is_alpha[s], _is_alpha[3], sizeof _is_alpha[3]);
}

// Replaces set 0 alone with the caller's characters; sets 1 to 6 keep their contents. A null or
// empty list brings back all the built-in sets.
void Ttext_compiler::set_word_characters(Tpchar_base* characters) {
  if (!characters || characters->is_empty()) {
    set_word_characters();
    return;
  }
  std::memset(_is_alpha[0], 0, sizeof _is_alpha[0]);
  const unsigned char* p = characters->get_first_valid();
  // The blank is kept out even if the caller lists it: process_word would take it into words, and
  // process_spaces would no longer see it.
  for (uint32_t i = 0, n = characters->size(); p && i < n; ++i)
    if (p[i] != ' ') _is_alpha[0][p[i]] = true;
}

// The counts are those of the line compiled last, since compile_text zeroes them at its start. An
// id outside the table gives 0.
uint32_t Ttext_compiler::embedding_type_total(int id) {
  return id >= 0 && id < int(ET_INVALID) ? embedding_count[size_t(id)] : 0;
}

// --- The line loop -------------------------------------------------------------------------

TUEC Ttext_compiler::compile(const Tpchar_base* line, Tnumeric_array_base** encoded) {
  // Without an array to fill, the call ends before any state of the previous line is touched, and
  // nothing is logged.
  if (!encoded || !*encoded) {
    last_error = {FACILITY_TEXT_COMPILER, TC_INVALID_VALUE};
    return last_error;
  }
  std::string_view bytes;
  if (line && line->size() != 0 && line->get_first_valid())
    bytes = std::string_view(reinterpret_cast<const char*>(line->get_first_valid()), line->size());
  // A view made over a C string counts its terminator: the line ends at the first NUL.
  bytes = bytes.substr(0, bytes.find('\0'));
  return compile_text(bytes, **encoded);
}

// Compiles one line into codes added behind what the array already holds. The text is a view that
// advance moves forward, so the line's bytes must stay in place until the call returns. A failure
// returns at once and leaves the codes made so far in the array.
TUEC Ttext_compiler::compile_text(std::string_view line, Tnumeric_array_base& encoded) {
  succeed();
  warnings.clear();
  embedding_count.fill(0);
  encoded_text = &encoded;
  text = line;
  priority = 0;
  last_language_priority = -1;
  if (last_page != -1) {
    // A known page goes in front of the line's text as two codes: the embedding type, then the
    // page number in its own range.
    if (!append(EMBEDDING_TYPE, RANGE_PAGE) || !append(RANGE_PAGE, uint32_t(last_page)))
      return last_error;
  }
  if (!run_line_steps()) return last_error;
  // Text types still open at the end of the line are closed one at a time. Each
  // process_END_TEXT_TYPE has to bring priority nearer to 0 or fail, as nothing else ends this
  // loop.
  while (priority != 0) {
    process_END_TEXT_TYPE();
    if (!ok()) return last_error;
  }
  // This looks at the first code of the array, so it tells about this line only if the caller
  // passed an empty array.
  if (encoded_text->count() != 0 &&
      UintConverter->range((*encoded_text)[0]) == PARAGRAPH_TYPE)
    ++paragraph;
  succeed();
  return last_error;
}

// The order of the steps decides the kind of each code. With letters as word characters, "Hi,
// (you)" becomes the word Hi, SUFFIX ',', PREFIX '(', the word you and INFIX ')'. The blank after
// the comma gets no code, because space_pending already implies it.
bool Ttext_compiler::run_line_steps() {
  while (!text.empty()) {
    const size_t before = text.size();
    if (!process_leading() || !process_word() || !process_trailing() || !process_spaces())
      return false;
    // Every pass consumes something; this guards the loop against a character that no step
    // takes (word-character sets that a caller changed).
    if (text.size() == before) {
      append(INFIX, static_cast<unsigned char>(text.front()));
      advance();
      if (!ok()) return false;
    }
  }
  return true;
}

// True for what no other step claims: not the start of an embedding, not a blank, not a word
// character. Past the end it is false, so callers need no length test.
bool Ttext_compiler::is_punctuation(size_t at) const {
  if (at >= text.size()) return false;
  const unsigned char c = static_cast<unsigned char>(text[at]);
  return c != static_cast<unsigned char>(begin_embedding) && c != ' ' && !is_word_character(c);
}

bool Ttext_compiler::process_leading() {
  // Only the first mark of a run can become a PREFIX: "((a" gives PREFIX '(' and then INFIX '('. A
  // mark that ends the line counts as a PREFIX as well.
  if (is_punctuation(0) && (text.size() == 1 || text[1] != ' ')) {
    if (!append(PREFIX, static_cast<unsigned char>(text[0]))) return false;
    space_pending = false;
    advance();
  }
  while (is_punctuation(0)) {
    if (text.size() > 1 && text[1] == ' ') {
      if (!append(STANDALONE, static_cast<unsigned char>(text[0]))) return false;
      space_pending = true;
      advance();
    }
    if (!append(INFIX, static_cast<unsigned char>(text[0]))) return false;
    space_pending = false;
    advance();
  }
  return true;
}

bool Ttext_compiler::process_word() {
  if (text.empty()) return true;
  size_t length = 0;
  // A doubled embedding character stands for itself. The first is skipped and the rest of the run
  // starts the word: with '<' as that character, "<<a" is the word "<a".
  if (text.size() >= 2 && text[0] == begin_embedding && text[1] == begin_embedding) {
    advance();  // the escape
    while (length < text.size() && text[length] == begin_embedding) ++length;
  } else if (text[0] == begin_embedding) {
    return process_embedding().Code == TC_SUCCESS;
  } else if (!is_word_character(static_cast<unsigned char>(text[0]))) {
    // Nothing is consumed here; a blank or a mark is left to the steps that follow.
    return true;
  } else {
    length = 1;
  }
  auto word_char = [this](size_t at) {
    return at < text.size() && text[at] != begin_embedding &&
           is_word_character(static_cast<unsigned char>(text[at]));
  };
  for (;;) {
    if (word_char(length)) {
      ++length;
      continue;
    }
    const char c = length < text.size() ? text[length] : '\0';
    const bool joiner = c == '-' || c == '\'' || c == '.' || c == ',' || c == '\x92';
    // A joiner belongs to the word only when a word character comes right after it, so "don't" and
    // "3,000" are single words. The stop in "end." is left to process_trailing, as are both
    // hyphens in "a--b".
    if (joiner && word_char(length + 1)) {
      length += 2;
      continue;
    }
    break;
  }
  // The view is taken before advance moves the text on. It still points into the caller's line, so
  // it stays valid.
  const std::string_view word = text.substr(0, length);
  advance(length);
  if (!encode_word(word)) return false;
  // A word is taken to be followed by one blank; process_spaces checks whether that is so.
  space_pending = true;
  return true;
}

bool Ttext_compiler::encode_word(std::string_view word) {
  // The encoder wants a terminated string, which a view into the line is not.
  const std::string w(word);
  return through_encoder([&w](Tencoder& e) { e.add_word(w.c_str()); }, &w);
}

// Runs one call on the encoder and moves its codes to the line. The codes gather in the encoder's
// own array first, so a call that throws halfway adds nothing to the line. Each exception caught
// here ends as last_error and a false result.
bool Ttext_compiler::through_encoder(const std::function<void(Tencoder&)>& call,
                                     const std::string* word) {
  if (!word_encoder) {
    fail(TC_INVALID_VALUE, "Invalid value encountered in append");
    return false;
  }
  Tnumeric_array_base& codes = word_encoder->codes();
  codes.reset();
  uint32_t refused = TC_SUCCESS;
  try {
    call(*word_encoder);
  } catch (const Xinvalid_data&) {
    refused = TC_INVALID_VALUE;  // a value that its range cannot hold
  } catch (const Xinvalid_operation&) {
    refused = TC_INVALID_VALUE;
  } catch (const Xfatal&) {
    refused = TC_INVALID_VALUE;
  } catch (const Xlarkmoor&) {
    // Only a call that carries a word can get this code, which is also what makes it valid to read
    // *word in the message below.
    refused = word ? TC_PARAMETER_COUNT : TC_INVALID_VALUE;  // the local-word tables are full
  } catch (...) {
    refused = TC_INVALID_VALUE;
  }
  if (refused != TC_SUCCESS) {
    // The refusal becomes this compiler's error pair; the engine's exception record is not kept.
    Tdll_exception::clear();
    codes.reset();
    if (refused == TC_PARAMETER_COUNT) {
      // A full table would refuse later new words too, so the flag asks for the whole job to stop
      // and not just this line.
      abort_process = true;
      fail(refused, "The word " + *word +
                        " cannot be added to the Local Word table. Processing cannot continue!");
    } else {
      fail(refused, "Invalid value encountered in append");
    }
    return false;
  }
  for (uint32_t i = 0, n = codes.count(); i < n; ++i) encoded_text->append(codes[i]);
  codes.reset();
  succeed();
  return true;
}

bool Ttext_compiler::process_trailing() {
  while (is_punctuation(0)) {
    const unsigned char c = static_cast<unsigned char>(text[0]);
    // A mark before a blank is a SUFFIX and ends the run, with the blank implied. Marks before it
    // are INFIX: "a.) b" gives INFIX '.' and then SUFFIX ')'.
    if (text.size() > 1 && text[1] == ' ') {
      if (!append(SUFFIX, c)) return false;
      space_pending = true;
      advance();
      break;
    }
    if (!append(INFIX, c)) return false;
    space_pending = false;
    advance();
  }
  return true;
}

bool Ttext_compiler::process_spaces() {
  if (text.empty()) return true;
  if (space_pending) {
    if (text[0] == ' ') {
      // The blank that the previous code implies is dropped without a code of its own.
      advance();
    } else if (!append(INFIX, 0)) {
      // INFIX 0 cancels the implied blank where something follows directly, such as an embedding
      // right after a word.
      return false;
    }
    space_pending = false;
  }
  while (!text.empty() && text[0] == ' ') {
    advance();
    // Further blanks are coded in pairs, one STANDALONE for two and an INFIX for a single one left
    // over. Four blanks after a word are therefore the implied one, a STANDALONE and an INFIX.
    if (!text.empty() && text[0] == ' ') {
      if (!append(STANDALONE, ' ')) return false;
      advance();
    } else if (!append(INFIX, ' ')) {
      return false;
    }
  }
  return true;
}

// --- Embedded content ----------------------------------------------------------------------

void Ttext_compiler::finish(uint32_t encoded_count, Tnumeric_array_base** encoded,
                            Tsection_id finish_section, uint32_t finish_key) {
  if (!encoded || !*encoded) return;
  // Embedded content is collected for text sections only, and general text is left out of them.
  if (finish_section == SECTION_GENERAL_TEXT || !Tsection(finish_section).is_text()) return;
  if (embedded_content) embedded_content->start(finish_section, finish_key);
  Tnumeric_array_base& codes = **encoded;
  // The two controls are single codes: the line's codes are compared with them rather than
  // decoded one by one.
  const uint32_t begin_content = UintConverter->encoded(CONTROL, 22);
  const uint32_t end_content = UintConverter->encoded(CONTROL, 23);
  // Moves the items behind each begin or end control out of the line. From word, control 22,
  // PARAMETER 2, x, y, word, the items x and y go to the collector with position encoded_count +
  // 1, and word, control, PARAMETER, word remain. Positions further on count the line as already
  // shortened.
  for (uint32_t i = 0; i < codes.count(); ++i) {
    const uint32_t code = codes[i];
    if (code != begin_content && code != end_content) continue;
    const uint32_t value = code == begin_content ? 22 : 23;
    // A control at the very end has no parameter, and the test also keeps the subtraction below
    // from going under zero.
    if (i + 1 >= codes.count()) break;
    uint32_t parameter_range = 0, n = 0;
    UintConverter->decode(codes[i + 1], parameter_range, n);
    if (parameter_range != PARAMETER) continue;
    // The items run to the end of the line at most.
    const uint32_t available = codes.count() - (i + 2);
    if (n > available) n = available;
    Tnumeric_array_base* items = _create_uintarray(0, n ? n : 1);
    if (!items) continue;
    for (uint32_t j = 0; j < n; ++j) items->append(codes[i + 2 + j]);
    // The last argument tells an end mark (control 23) from a begin mark. A count of 0 passes
    // nothing on.
    if (embedded_content && n != 0) embedded_content->add(encoded_count + i, items, value == 23);
    items->DestroySelf();
    codes.remove(i + 2, n);
    ++i;  // on after the PARAMETER
  }
}

// --- General-data tables of the current key -----------------------------------------------

// The tables are little-endian words. A key compiler makes one text compiler per key, and a table
// such as the footnotes' is read and written whole by each one that adds to it, so the words are
// read and written in place where the machine's order is the stored one.
std::vector<uint32_t>& Ttext_compiler::general_words(uint32_t item) {
  // Reads a table on first use and then keeps it, together with a flag that says whether it
  // changed. Whoever changes the words must set that flag, or the change is lost. The reference
  // ends when write_general_words clears the tables, so it must not be kept across set_key or
  // place.
  auto found = general_data.find(item);
  if (found != general_data.end()) return found->second.first;
  std::vector<uint32_t> words(rw->api_data_size(SECTION_GENERAL_DATA, item) / 4);
  // A table that cannot be read counts as empty.
  if (!words.empty() && !rw->api_read(SECTION_GENERAL_DATA, item, words.data(), uint32_t(words.size() * 4)))
    words.clear();
  if constexpr (std::endian::native != std::endian::little)
    for (uint32_t& w : words) w = platform::get_le32(&w);
  return general_data.emplace(item, std::make_pair(std::move(words), false)).first->second.first;
}

// Writes only the tables marked as changed, then forgets all of them, so the next key reads them
// afresh. Swapping the words in place does no harm for the same reason.
void Ttext_compiler::write_general_words() {
  for (auto& [item, entry] : general_data) {
    if (!entry.second) continue;
    std::vector<uint32_t>& words = entry.first;
    if constexpr (std::endian::native != std::endian::little)
      for (uint32_t& w : words) platform::put_le32(&w, w);
    rw->api_write(SECTION_GENERAL_DATA, item, words.data(), uint32_t(words.size() * 4));
  }
  general_data.clear();
}

// Puts an entry of width words at position index, filling any gap before it with copies of unset.
// With width 2, index 3 and 2 words present, the entry starts at word 6, so three unset entries
// are added and the last is overwritten. The result is false only when refuse_when_set finds the
// place taken.
bool Ttext_compiler::set_location(uint32_t item, uint32_t index, uint32_t width,
                                  const uint32_t* unset, const uint32_t* entry,
                                  bool refuse_when_set) {
  std::vector<uint32_t>& words = general_words(item);
  const size_t at = size_t(index) * width;
  // Only the first word tells whether a place is taken, so an entry that starts with the same word
  // as unset counts as free.
  if (refuse_when_set && at + width <= words.size() && words[at] != unset[0]) return false;
  while (words.size() < at + width) words.insert(words.end(), unset, unset + width);
  // The address is taken after the growth, which may have moved the words.
  std::memcpy(&words[at], entry, width * sizeof(uint32_t));
  general_data[item].second = true;
  return true;
}

// The index of a key is its position in the table. New keys go to the end and nothing is
// reordered, so indexes handed out earlier keep their meaning.
uint32_t Ttext_compiler::date_key_index(uint32_t date_key) {
  std::vector<uint32_t>& keys = general_words(41);
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == date_key) return uint32_t(i);
  keys.push_back(date_key);
  general_data[41].second = true;
  return uint32_t(keys.size() - 1);
}

// --- Exports -------------------------------------------------------------------------------

VELDARO_EXPORT Ttext_compiler_base* create_textcomp(
    Treference_work_api_base* rw, Tuint_converter_base* UintConverter,
    Ttopic_database_base* TopicDatabase, Tvalid_location_base* map, Tvalid_location_base* photo,
    Tvalid_location_base* timeline, Ishared* SharedWords, TLogger* logger) {
  // The constructor throws when the work, the converter or the shared words are missing, so it
  // runs inside this wrapper.
  return null_on_exception([&]() -> Ttext_compiler_base* {
    return new Ttext_compiler(rw, UintConverter, TopicDatabase, map, photo, timeline, SharedWords,
                              logger);
  });
}

VELDARO_EXPORT void textcomp_initialize() {
  // No exception leaves this exported function, and its caller gets no result to test.
  try {
    Ttext_compiler::initialize();
  } catch (...) {
  }
}
