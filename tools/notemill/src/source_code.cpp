/*
 * Turns each database record into lines of compiler source and writes them to the output file. Key
 * 0 is parsed as the header; any other key is split into a verse range, whose extent picks the
 * heading and whose text fills both the heading and a BIBLE tag. The text is built with plain LF
 * line ends and goes through Text_Mode only at the write. The file has to be created before
 * records are written, and closing it reports whether the last flush worked.
 */
#include "source_code.h"

#include "bible_info.h"
#include "note_markup.h"
#include "tool_console/text_mode.h"

namespace notemill {

namespace {

constexpr size_t kRangeTextWidth = 255;

std::string Replace_All(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  for (size_t at = 0;;) {
    // After the last hit, hit - at is a huge count that substr cuts down to the rest of the text.
    // from must not be empty, or at would stop advancing and the loop would not end.
    const size_t hit = text.find(from, at);
    out.append(text.substr(at, hit - at));
    if (hit == std::string_view::npos) return out;
    out.append(to);
    at = hit + from.size();
  }
}

std::string Header_Source(std::string_view text) {
  const note_header h = parse_header(text);
  std::string out;
  if (!h.title_page.empty()) out += "#TITLE_PAGE:\n" + h.title_page + "\n";
  if (!h.name.empty()) {
    out += "#FULL_NAME: " + h.name + "'s Commentary\n";
    out += "#SHORT_NAME: " + h.name + "\n";
    out += "#AUTHOR: " + h.name + "\n";
  } else {
    // Three empty lines replace the three name lines, so the header keeps its line count without a
    // name.
    out += "\n\n\n";
  }
  if (!h.copyright.empty())
    out += "#SET_COPYRIGHT_NOTICE:" + Replace_All(h.copyright, "\r\n", " ") + "\n";
  else
    out += "\n";
  return out;
}

std::string Note_Source(uint32_t key, std::string_view text) {
  // Key 0x00010005 gives verses 1 and 5, "Genesis 1:1-5"; swapped halves give the same range.
  const verse_range range(uint16_t(key >> 16), uint16_t(key & 0xFFFF));
  const std::string reference = range.range_text(kRangeTextWidth);
  // The book test comes first because a whole one-chapter book passes the chapter test too:
  // Philemon, 29941 to 29965, must become a book commentary.
  std::string out = is_book_range(range)      ? "#BOOK_COMMENTARY: "
                    : is_chapter_range(range) ? "#CHAPTER_COMMENTARY: "
                                              : "#VERSE_COMMENTARY: ";
  out += reference + "\n";
  out += "<PARAGRAPH:Section Title 1><BIBLE:" + reference + ">\n";
  out += convert_note_text(text) + "\n";
  return out;
}

}  // namespace

// Each field runs from after its opening delimiter to its closing one, or to the end of the text
// when that is missing; the next search starts after the closing delimiter, or at the start of
// the text when there was none.
note_header parse_header(std::string_view text) {
  size_t from = 0;
  auto field = [&](char delimiter) {
    const size_t open = text.find(delimiter, from);
    if (open == std::string_view::npos) {
      from = 0;
      return std::string();
    }
    const size_t close = text.find(delimiter, open + 1);
    if (close == std::string_view::npos) {
      from = 0;
      return std::string(text.substr(open + 1));
    }
    from = close + 1;
    return std::string(text.substr(open + 1, close - open - 1));
  };
  note_header h;
  // The calls share from, so their order decides where each search begins.
  h.title_page = field('^');
  h.name = field('~');
  h.copyright = field('@');
  return h;
}

bool is_book_range(const verse_range& range) {
  const reference_parts s = bi.split_reference(range.start().value());
  const uint8_t end_book = bi.book_of_verse(range.end().value());
  return s.book != 0 && s.chapter == 1 && s.verse == 1 && end_book != 0 &&
         range.end().value() == bi.last_verse_of_book(end_book);
}

bool is_chapter_range(const verse_range& range) {
  const reference_parts s = bi.split_reference(range.start().value());
  const reference_parts e = bi.split_reference(range.end().value());
  return s.book != 0 && e.book != 0 && s.chapter == e.chapter && s.verse == 1 &&
         range.end().value() == bi.last_verse_of_chapter(e.book, e.chapter);
}

std::string record_source(uint32_t key, std::string_view text) {
  return key == 0 ? Header_Source(text) : Note_Source(key, text);
}

bool Tsource_code::create(std::string_view path, uint32_t* err) {
  return file_.open(path, platform::ACCESS_WRITE, platform::SHARE_READ, platform::CREATE_ALWAYS, err);
}

bool Tsource_code::write_record(uint32_t key, std::string_view text, uint32_t* err) {
  const std::string out = tool_console::Text_Mode(record_source(key, text));
  return file_.write(out.data(), out.size(), err);
}

bool Tsource_code::close(uint32_t* err) {
  // Closing a file that is not open counts as success and leaves err untouched.
  if (!file_.is_open()) return true;
  const bool flushed = file_.flush(err);
  file_.close();
  return flushed;
}

}  // namespace notemill
