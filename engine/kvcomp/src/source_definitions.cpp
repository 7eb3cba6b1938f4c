// The definition directives of the source compiler: additional texts, paragraph and text types,
// topics, footnotes and footnote sets, songs and media, install information.
#include <cctype>
#include <cstdlib>

#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/source_compiler.h"
#include "source_words.h"
#include "engine_store/image_interface.h"
#include "engine_store/reference_work.h"
#include "kvtopic/topics.h"

using source_words::trim;
using source_words::upper;

namespace {

// The text after the first comma as written, or the whole parameter without one.
std::string tail_of(const std::string& parameter) {
  // Spaces after the comma stay: "3, LEGAL" gives " LEGAL", while "3" gives "3".
  const size_t comma = parameter.find(',');
  return comma == std::string::npos ? parameter : parameter.substr(comma + 1);
}

}  // namespace

// The number that the compiler gives the whole parameter becomes the key, and the same text goes
// to set_key as its name. The paragraph and text type directives work the same way.
void Tsource_compiler::process_DEFINE_ADDITIONAL() {
  const std::string text = parameter();
  set_key(SECTION_ADDITIONAL_TEXT, compiler->index_additional_text_names(text.c_str()), text);
}

void Tsource_compiler::install_key(const char* type) {
  set_key(SECTION_INSTALL_INFORMATION, compiler->next_install_key(), "");
  compiler->set_install_type(type);
}

// Here the key comes from the directive's text, where install_key takes the next one, and no
// install type is set.
void Tsource_compiler::process_DEFINE_INSTALL_INFORMATION() {
  const std::string text = parameter();
  set_key(SECTION_INSTALL_INFORMATION, uint32_t(compiler->install_id(text.c_str())), "");
}

void Tsource_compiler::process_DEFINE_PARAGRAPH_TYPE() {
  const std::string text = parameter();
  set_key(SECTION_PARAGRAPH_TYPES, compiler->index_paragraph_type(text.c_str()), text);
}

void Tsource_compiler::process_DEFINE_TEXT_TYPE() {
  const std::string text = parameter();
  set_key(SECTION_TEXT_TYPES, compiler->index_text_type(text.c_str()), text);
}

void Tsource_compiler::process_DEFINE_TOPIC() {
  // The string is not const, so data() gives api_define a writable pointer; set_key runs
  // afterwards and receives the text as that call left it.
  std::string text = parameter();
  local_topic_names->add(text.c_str());
  const uint32_t key = topics->api_define(text.data());
  set_key(SECTION_TOPIC_NAMES, key, text);
}

void Tsource_compiler::process_DEFINE_BOOK_KEY_TEXT_TYPE() {
  const std::string text = parameter();
  // The length counts the closing zero, so an empty parameter still writes one byte. The record is
  // written at once, with no call to set_key.
  rw->api_write(SECTION_GENERAL_DATA, 49, text.c_str(), uint32_t(text.size() + 1));
}

void Tsource_compiler::process_DEFINE_FOOTNOTE() {
  const std::string text = parameter();
  const std::string tail = tail_of(text);
  const size_t comma = text.find(',');
  const std::string index_text = comma == std::string::npos ? text : text.substr(0, comma);
  // The set name is trimmed and put in upper case before the lookup: "5, legal" looks for LEGAL,
  // and "5" alone looks for DEFAULT.
  const std::string set_name = comma == std::string::npos ? "DEFAULT" : upper(trim(text.substr(comma + 1)));
  if (index_text.empty()) {
    report_error("missing footnote index: " + tail);
    return;
  }
  int32_t set = compiler->index_footnote_set(set_name.c_str());
  // Only DEFAULT may be used without having been defined, and it then falls back to set 0. Another
  // set has to be defined before the first footnote that names it.
  if (set < 0) {
    if (set_name != "DEFAULT") {
      report_error("Reference to undefined footnote set: " + set_name);
      return;
    }
    set = 0;
  }
  // strtol also returns 0 for text that holds no number, so a zero is accepted only when written
  // exactly "0": "abc" and "00" are both refused below.
  const long number = std::strtol(index_text.c_str(), nullptr, 10);
  // A footnote's number is its key: a negative one, or one past the keys, names no footnote.
  if ((number == 0 && index_text != "0") || number < 0 || number >= long(NO_KEY)) {
    report_error("Invalid footnote index: " + index_text);
    return;
  }
  // Both calls come after all the checks, so a refused footnote gets neither a key nor a link to a
  // set.
  set_key(SECTION_FOOTNOTE_TEXT, uint32_t(number), tail);
  rw->link_footnote_to_set(uint32_t(number), uint32_t(set));
}

void Tsource_compiler::process_DEFINE_FOOTNOTE_SET() {
  const std::string text = parameter();
  const std::string tail = tail_of(text);
  const size_t comma = text.find(',');
  const std::string name = comma == std::string::npos ? text : text.substr(0, comma);
  const std::string raw_options = comma == std::string::npos ? "" : trim(text.substr(comma + 1));
  if (name.empty()) {
    report_error("missing footnote set name: " + tail);
    return;
  }
  // Keywords are matched in upper case, but raw_options keeps the case as written, because the
  // symbol is taken from it: "symbol=a" gives 'a', not 'A'.
  const std::string options = upper(raw_options);
  uint32_t style = 0;
  if (options.empty() || options == "ARABIC") {
    style = 0;
  } else if (options == "ROMAN_LOWER" || options == "ROMAN") {
    style = 1;
  } else if (options == "ROMAN_UPPER") {
    style = 2;
  } else if (options == "ALPHA_LOWER" || options == "ALPHA") {
    style = 3;
  } else if (options == "ALPHA_UPPER") {
    style = 4;
  } else if (options.rfind("SYMBOL", 0) == 0) {
    // A bare SYMBOL keeps the asterisk.
    unsigned char symbol = '*';
    // SYMBOL is 6 characters, the equals sign is the 7th and the symbol the 8th, so only a length
    // of exactly 8 passes all three checks. A symbol that takes several bytes is refused as too
    // long.
    if (options.size() > 6) {
      if (options[6] != '=') {
        report_error("expected '=' after SYMBOL: " + tail);
        return;
      }
      if (options.size() == 7) {
        report_error("expected symbol after 'SYMBOL=': " + tail);
        return;
      }
      if (options.size() > 8) {
        report_error("Symbol is longer than one character: " + tail);
        return;
      }
      symbol = static_cast<unsigned char>(raw_options[7]);
    }
    // The low 16 bits hold the style 5 and the bits above them the character code: '*' is 42,
    // which gives 5 + 65536 * 42 = 2752517.
    style = 5 + 65536u * symbol;
  } else {
    report_error("Invalid footnote set options: " + tail);
    return;
  }
  // process_DEFINE_FOOTNOTE looks sets up by trimmed upper-case names, so the name must be stored
  // in that form.
  rw->define_footnote_set(upper(trim(name)).c_str(), style);
}

void Tsource_compiler::define_file(bool song) {
  const std::string text = parameter();
  std::string name, file;
  size_t rest = std::string::npos;
  // Quotes let a name contain commas: "Hymn, old",a.mid gives the name Hymn, old and the file
  // a.mid. Without a closing quote the rest of the text is the name and there is no file.
  if (!text.empty() && text[0] == '"') {
    const size_t close = text.find('"', 1);
    name = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    const size_t comma = close == std::string::npos ? std::string::npos : text.find(',', close);
    rest = comma == std::string::npos ? std::string::npos : comma + 1;
  } else {
    const size_t comma = text.find(',');
    name = text.substr(0, comma);
    rest = comma == std::string::npos ? std::string::npos : comma + 1;
  }
  name = trim(name);
  if (rest != std::string::npos) file = trim(std::string_view(text).substr(rest));

  Iunsorted_string_table* names = song ? song_names : media_names;
  // A duplicate is logged and sets the error, but the directive still runs to its end.
  if (names->includes(name.c_str())) {
    bool abort = false;
    if (logger)
      place_logger.Log_Message(((song ? "Song " : "Media ") + name + " has already been defined)").c_str(), 2, &abort);
    set_error(song ? 2 : 3);
  }
  names->add(name.c_str());
  const uint32_t key = song ? compiler->index_song(name.c_str()) : compiler->index_media(name.c_str());
  // A name without a file is still entered and indexed; it just gets no content here.
  if (file.empty()) return;
  const uint32_t section = song ? SECTION_SONG_MUSIC : SECTION_MEDIA;
  Tnamed_file named;
  if (!source_file(file, named)) return;
  // The name recorded is the one as written, or with the source folder in front when only that
  // found the file.
  std::string used = file;
  bool written = !named.path.empty() && image->write(key, named.path.c_str(), false, section);
  const bool absolute = file[0] == '/' || file[0] == '\\' || file.find(':') != std::string::npos;
  // The second try is made only for a relative name, and only when the joined path differs from
  // the one already tried. The folder and the name are joined with no separator added.
  if (!written && !absolute && source_path + file != named.shown) {
    Tnamed_file again;
    if (!source_file_in(source_path, file, again)) return;
    if (!again.path.empty() && image->write(key, again.path.c_str(), false, section)) {
      written = true;
      used = source_path + file;
    }
  }
  if (!written) {
    report_error("Could not find the file: " + file);
    return;
  }
  if (song)
    compiler->add_song_file_name(key, used.c_str());
  else
    compiler->add_media_file_name(key, used.c_str());
}
