// The setting and control directives of the source compiler: properties of the work (mostly
// general-data items), how the rest of the source is read, and INCLUDE.
#include <cctype>
#include <cstring>

#include "engine_kvcomp/key_compiler.h"
#include "engine_kvcomp/source_compiler.h"
#include "source_words.h"
#include "engine_store/image_interface.h"
#include "engine_store/reference_work.h"
#include "kvutil/blob.h"
#include "kvutil/charstr.h"
#include "platform/byte_order.h"
#include "platform/paths.h"

using source_words::trim;
using source_words::upper;

namespace {

// A decimal number at text[at]; false when there is none. Digits beyond what 32 bits hold are
// read and dropped, so a long number cannot overflow.
bool read_number(std::string_view text, size_t& at, uint32_t& value) {
  const size_t start = at;
  uint64_t n = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    // Accumulation stops once n reaches the 32-bit limit, while the loop still steps over the
    // digits. The largest n is therefore about ten times that limit, which 64 bits hold easily.
    if (n < 0xFFFFFFFFu) n = n * 10 + uint32_t(text[at] - '0');
    ++at;
  }
  // The last accepted digit can carry n past 32 bits: "4294967296" is held exactly in n and comes
  // out as 4294967295.
  value = uint32_t(std::min<uint64_t>(n, 0xFFFFFFFFu));
  // Without a digit, at stays where it was and value is 0, so a caller can go on to test for
  // something else at the same place.
  return at > start;
}

// A decimal number with up to 4 decimal places as the whole number value x 10000; further
// decimals are read and dropped.
bool read_real_number(std::string_view text, size_t& at, uint64_t& value) {
  // For example, "2.5" gives 25000, ".5" gives 5000 and "1.23456" gives 12345. The result is 64
  // bits wide because the whole part alone may be 4294967295 x 10000.
  uint32_t whole = 0;
  const bool has_whole = read_number(text, at, whole);
  uint64_t fraction = 0;
  bool has_fraction = false;
  if (at < text.size() && text[at] == '.') {
    size_t places = 0;
    size_t p = at + 1;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
      if (places < 4) fraction = fraction * 10 + uint32_t(text[p] - '0');
      ++places;
      ++p;
    }
    // A lone "." is not a number: at is left on the dot and the result is false. "3." is accepted,
    // and its dot is consumed so that it does not end up in the text that follows the number.
    if (places > 0 || has_whole) {
      has_fraction = places > 0;
      // Short fractions are padded to four places: "5" counts as one place and becomes 5000.
      for (; places < 4; ++places) fraction *= 10;
      at = p;
    }
  }
  value = uint64_t(whole) * 10000 + fraction;
  return has_whole || has_fraction;
}

}  // namespace

// Only the two letters "on", in either case, count as set. Every other parameter, the empty one
// included, reads as off.
bool Tsource_compiler::flag_of(std::string_view parameter) {
  return parameter.size() == 2 && (parameter[0] == 'O' || parameter[0] == 'o') &&
         (parameter[1] == 'N' || parameter[1] == 'n');
}

void Tsource_compiler::save_text(uint32_t item) { compiler->save_string(item, current_line.text.c_str()); }

void Tsource_compiler::process_SET_ALPHA() {
  // The character string is made for this one call and destroyed here afterwards.
  Tpchar_base* characters = _create_pchar_string(current_line.text.c_str());
  compiler->set_word_characters(characters);
  characters->DestroySelf();
}

void Tsource_compiler::process_SET_DEFAULT_PARAGRAPH_TYPE() {
  compiler->set_default_paragraph_type(current_line.text.c_str());
}

void Tsource_compiler::process_SET_DELIMITERS() {
  const std::string& text = current_line.text;
  // An empty parameter restores the built-in characters: '#' for directives, '<' and '>' as
  // delimiters.
  if (text.empty()) {
    directive_character = '#';
    compiler->set_delimiters('<', '>');
    return;
  }
  if (text.size() != 3) report_message("SET_DELIMITERS needs exactly 3 characters.");
  // A shorter parameter keeps the present characters where it has none of its own.
  directive_character = text[0];
  compiler->set_delimiters(text.size() > 1 ? text[1] : '<', text.size() > 2 ? text[2] : '>');
}

// Stores the index of the reference work named on the line in one 32-bit word of a general-data
// item. Both size and the stored item are in bytes, but word counts words, so word 1 is bytes 4 to
// 7; size must be at least 4 * (word + 1). An empty name changes nothing unless keep_empty asks
// for it to be indexed too.
void Tsource_compiler::reference_work_link(uint32_t item, uint32_t size, uint32_t word,
                                           bool keep_empty) {
  const std::string name = current_line.text;
  if (name.empty() && !keep_empty) return;
  Tblob_base* blob = _create_blob(0, 1024);
  rw->api_read(SECTION_GENERAL_DATA, item, blob);
  // With keep_empty, a stored item of exactly 4 bytes is not resized. If size is larger than that,
  // the test below ends the call and the item stays as it was.
  if (!(keep_empty && blob->size() == 4)) blob->resize(size);
  if (blob->get_last_error().Code != 0 || blob->size() < size) {
    blob->DestroySelf();
    return;
  }
  const uint32_t index = compiler->index_reference_work(name.c_str());
  // Just these 4 bytes are changed; the rest of the record goes back as the read and the resize
  // left it.
  platform::put_le32(static_cast<uint8_t*>(blob->get_buffer()) + 4 * word, index);
  rw->api_write(SECTION_GENERAL_DATA, item, blob);
  blob->DestroySelf();
}

void Tsource_compiler::process_SET_MARKER_ACCESS() {
  // The item is either 7 or absent: whatever is not "on" deletes it instead of storing a zero.
  if (flag_of(current_line.text))
    compiler->save_integer(15, 7);
  else
    rw->api_delete_key(SECTION_GENERAL_DATA, 15);
}

void Tsource_compiler::process_SET_VERSION() {
  const std::string& text = current_line.text;
  size_t at = 0;
  uint32_t parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // Steps over one separator, whichever character it is. After "4" this moves at past the end
    // and the loop stops, so the parts not given stay 0 and the record is 4, 0, 0.
    if (i > 0) ++at;
    if (at > text.size()) break;
    read_number(text, at, parts[i]);
  }
  const uint8_t record[3] = {uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2])};
  rw->api_write(SECTION_GENERAL_DATA, 32, record, 3);
}

void Tsource_compiler::process_SET_MAP_SCALE() {
  const std::string text = current_line.text;
  // The last comma separates the scale, so a map name may hold commas itself: "Coast, north, 2.5
  // km" is the map "Coast, north" with the scale "2.5 km". Without a comma the whole text is the
  // scale and the map name is empty.
  const size_t comma = text.rfind(',');
  const std::string map = comma == std::string::npos ? "" : trim(text.substr(0, comma));
  const std::string rest = trim(comma == std::string::npos ? text : text.substr(comma + 1));
  const uint32_t key = compiler->index_map(map.c_str());
  current_line.text = rest;
  // A map without a scale is accepted: its name has been indexed above and no scale record is
  // written.
  if (rest.empty()) {
    set_error(0);
    return;
  }
  size_t at = 0;
  uint64_t ratio = 0;
  if (!read_real_number(rest, at, ratio)) {
    report_message("Invalid number for map scale pixel ratio");
    set_error(1);
    return;
  }
  // What follows the number is the unit, compared without outer blanks and in capitals, so "2.5km"
  // and "2.5 Km" mean the same.
  const std::string unit = upper(trim(std::string_view(rest).substr(at)));
  // The factors turn the given unit into miles. A number without a unit, or with one not listed
  // here, is stored unconverted.
  float factor = 1.0f;
  if (unit == "KM" || unit == "KILOMETERS" || unit == "KILOMETER")
    factor = 0.62137f;
  else if (unit == "M" || unit == "METERS" || unit == "METER")
    factor = 0.00062f;
  else if (unit == "FT" || unit == "'" || unit == "FEET" || unit == "FOOT")
    factor = 0.000189f;
  // The ratio is already times 10000 and is rounded to the nearest whole: "2.5 km" is 25000 x
  // 0.62137 = 15534.25, stored as 15534.
  const double scaled = double(ratio) * double(factor) + 0.5;
  // The limit is tested before the conversion, as converting a double that does not fit 32 bits is
  // undefined.
  const uint32_t value = scaled >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(scaled);
  uint8_t record[4];
  platform::put_le32(record, value);
  rw->api_write(SECTION_MAP_SCALE, key, record, 4);
  set_error(0);
}

void Tsource_compiler::process_SET_SHORT_NAME() {
  // The short name names the work wherever the system keeps something for it, files and folders
  // among them: it holds no path.
  const std::string& name = current_line.text;
  // Both slashes are refused on every platform. Dots matter only when they are the whole name, so
  // "a..b" passes.
  if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
    report_error("Refused a short name that holds a path: " + name);
    return;
  }
  save_text(22);
}

void Tsource_compiler::process_SET_SYMBOL() {
  const std::string text = current_line.text;
  if (text.empty()) {
    report_message("Unknown symbol to define.");
    return;
  }
  // Here the first comma separates, so the definition may hold commas: "X, a, b" defines X as "a,
  // b".
  const size_t comma = text.find(',');
  const std::string name = trim(text.substr(0, comma));
  const std::string definition = comma == std::string::npos ? "" : trim(text.substr(comma + 1));
  const uint32_t key = compiler->index_symbol(name.c_str());
  // A name without a definition is indexed but gets no record. The size counts the terminating
  // NUL, which is stored with the text.
  if (comma != std::string::npos && !definition.empty())
    rw->api_write(SECTION_SYMBOLS, key, definition.c_str(), uint32_t(definition.size() + 1));
}

void Tsource_compiler::process_SET_WORD() {
  const std::string& word = current_line.text;
  Tstrtable_base* local = compiler->local_words();
  Tstrtable_base* local_ex = compiler->local_words_ex();
  if ((SharedWords && SharedWords->includes(word.c_str())) || (local && local->includes(word.c_str())) ||
      (local_ex && local_ex->includes(word.c_str()))) {
    report_message("Word " + word + " already exists.");
    return;
  }
  // The plain local table is extended only when it already holds words; otherwise the word goes to
  // the extended one.
  if (local && local->count() > 0)
    local->add(word.c_str());
  else if (local_ex)
    local_ex->add(word.c_str());
}

void Tsource_compiler::process_SET_BITMAP() {
  const std::string text = current_line.text;
  const size_t comma = text.find(',');
  const std::string name = trim(text.substr(0, comma));
  const std::string file = comma == std::string::npos ? "" : trim(text.substr(comma + 1));
  bitmap_names->add(name.c_str());
  const uint32_t key = compiler->index_bitmap(name.c_str());
  // A name alone is enough: the bitmap is then listed and indexed without an image.
  if (file.empty()) return;
  Tnamed_file named;
  if (!source_file(file, named)) return;
  // An unresolved path and a failed image write end in the same message. The file name is listed
  // only after the image has been written.
  if (named.path.empty() || !image->write(key, named.path.c_str(), bitmap_compression, SECTION_BITMAPS)) {
    report_error("Could not find the file: " + file);
    return;
  }
  // A file name out of step with the bitmap names fails the line.
  last_error = compiler->add_bitmap_file_name(key, file.c_str());
}

void Tsource_compiler::process_INCLUDE() {
  const std::string name = current_line.text;
  Tnamed_file file;
  if (!source_file(name, file)) return;
  if (file.path.empty()) {
    report_error(file.shown + " not found.");
    return;
  }
  // Each level holds its file's reader and the including files' state: a chain of includes
  // must end long before the memory does.
  if (places.size() >= MAXIMUM_INCLUDE_DEPTH) {
    report_error("Refused an INCLUDE nested more than " + std::to_string(MAXIMUM_INCLUDE_DEPTH) +
                 " files deep: " + name);
    return;
  }
  // A file that is being compiled already would include itself without end.
  for (const std::string& open : open_files)
    if (open == file.path) {
      report_error("Refused a file that includes itself: " + name);
      return;
    }
  // The limits above must be tested before this call, since an INCLUDE within that file leads back
  // here while this one is still running.
  compile(file.shown, file.path);
}
