/*
 * Turns rich text (RTF) source into formatted text in a QTextDocument, in one pass. Read walks the
 * characters: plain ones gather in run_, braces push and pop the formatting state, and a backslash
 * goes to Control, which handles symbols itself and passes control words to Word. Flush inserts
 * the gathered run with the format on top of the stack. The run carries no format of its own, so
 * it has to be flushed before that format changes.
 */
#include "app_dialogs/rich_text_reader.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/cp1252.h"
#include "platform/ui/toolkit_text.h"

namespace app_dialogs {

namespace {

struct Tgroup_state {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int half_points = 0;  // 0: the document's size
  bool skip = false;    // a destination whose text is left out
  int stand_ins = 1;    // \uc: characters after \uN that stand in for it
};

// The destinations whose text is no part of the document.
bool Skipped_Destination(const std::string& word) {
  static const char* const words[] = {"fonttbl", "colortbl", "stylesheet", "info",   "pict",     "header",
                                      "footer",  "headerl",  "headerr",    "footerl", "footerr", "object",
                                      "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl"};
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

class Treader {
 public:
  Treader(const std::string& rtf, QTextDocument& document) : rtf_(rtf), cursor_(&document) {}

  void Read() {
    // This bottom state belongs to no group. It lets State() work for text before the first brace,
    // and a stack of size 1 means that no group is open.
    states_.push_back({});
    while (at_ < rtf_.size()) {
      const char c = rtf_[at_];
      if (c == '{') {
        Flush();
        // The group starts with a copy of the outer state, so its changes, including skip, end at
        // its closing brace.
        states_.push_back(states_.back());
        ++at_;
        group_start_ = true;
        continue;
      }
      if (c == '}') {
        // The run was gathered under the closing group's format, so it goes in before the pop.
        Flush();
        if (states_.size() <= 1) return;
        states_.pop_back();
        ++at_;
        // The document's own group has closed: what follows is no part of it.
        if (states_.size() == 1) return;
        group_start_ = false;
        continue;
      }
      if (c == '\\') {
        Control();
        continue;
      }
      group_start_ = false;
      ++at_;
      // Raw line ends are no text in RTF; paragraphs come from control words.
      if (c == '\r' || c == '\n') continue;
      Text(c);
    }
    // Source that ends without its closing brace still gets its last run inserted.
    Flush();
  }

 private:
  Tgroup_state& State() { return states_.back(); }

  void Text(char c) {
    if (State().skip) return;
    if (pending_stand_ins_ > 0) {
      --pending_stand_ins_;
      return;
    }
    run_ += c;
  }

  void Insert(const QString& text) {
    QTextCharFormat format;
    format.setFontWeight(State().bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(State().italic);
    format.setFontUnderline(State().underline);
    // Sizes come in half points: 25 gives 12.5. With 0 the size is left unset.
    if (State().half_points > 0) format.setFontPointSize(State().half_points / 2.0);
    cursor_.insertText(text, format);
  }

  void Flush() {
    if (run_.empty()) return;
    Insert(platform::ui::toolkit_text(run_));
    run_.clear();
  }

  // Starts with at_ on the backslash and leaves it after whatever the control used up; a backslash
  // at the very end is dropped.
  void Control() {
    ++at_;  // the backslash
    if (at_ >= rtf_.size()) return;
    const char c = rtf_[at_];
    // Read and cleared at once: only the first control after an opening brace can mark the group
    // as a destination.
    const bool first_in_group = group_start_;
    group_start_ = false;
    if (c == '\\' || c == '{' || c == '}') {
      ++at_;
      Text(c);
      return;
    }
    if (c == '\'') {
      ++at_;
      if (at_ + 2 > rtf_.size()) {
        at_ = rtf_.size();
        return;
      }
      const std::string hex = rtf_.substr(at_, 2);
      at_ += 2;
      char* end = nullptr;
      const long code = std::strtol(hex.c_str(), &end, 16);
      // \'e9 gives the character E9. When strtol does not use both characters, as in \'4g, nothing
      // is added.
      if (end == hex.c_str() + 2) Text(char(code));
      return;
    }
    if (c == '*') {
      ++at_;
      if (first_in_group) State().skip = true;
      return;
    }
    if (c == '\r' || c == '\n') {
      ++at_;
      Paragraph();
      return;
    }
    if (c == '~') {
      ++at_;
      Text(char(0xA0));
      return;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++at_;  // \- \_ and the other symbols: left out
      return;
    }
    std::string word;
    while (at_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[at_]))) word += rtf_[at_++];
    bool has_number = false;
    long number = 0;
    size_t digits_start = at_;
    if (at_ < rtf_.size() && (rtf_[at_] == '-' || std::isdigit(static_cast<unsigned char>(rtf_[at_])))) {
      size_t end = at_ + 1;
      while (end < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[end]))) ++end;
      const std::string digits = rtf_.substr(digits_start, end - digits_start);
      // A lone minus sign is used up but counts as no number.
      if (digits != "-") {
        has_number = true;
        number = std::strtol(digits.c_str(), nullptr, 10);
      }
      at_ = end;
    }
    // One space ends the control word and belongs to it; a second one is text.
    if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_;
    Word(word, has_number, number, first_in_group);
  }

  void Word(const std::string& word, bool has_number, long number, bool first_in_group) {
    if (first_in_group && Skipped_Destination(word)) {
      State().skip = true;
      return;
    }
    if (State().skip) return;
    // A switch without a number, or with one other than 0, turns on: \b and \b1 start bold, \b0
    // ends it.
    const bool on = !has_number || number != 0;
    if (word == "par") {
      Paragraph();
    } else if (word == "line") {
      Flush();
      cursor_.insertText(QString(QChar(QChar::LineSeparator)));
    } else if (word == "tab") {
      Text('\t');
    } else if (word == "b" || word == "i" || word == "ul" || word == "ulnone" || word == "fs" || word == "plain") {
      Flush();
      if (word == "b") State().bold = on;
      if (word == "i") State().italic = on;
      if (word == "ul") State().underline = on;
      if (word == "ulnone") State().underline = false;
      if (word == "fs") State().half_points = has_number ? int(number) : 0;
      if (word == "plain") {
        State().bold = State().italic = State().underline = false;
        State().half_points = 0;
      }
    } else if (word == "u" && has_number) {
      Flush();
      // Codes above 32767 are written as negative numbers: -4064 + 65536 = 61472.
      const QChar character(char16_t(number < 0 ? number + 65536 : number));
      Insert(QString(character));
      pending_stand_ins_ = State().stand_ins;
    } else if (word == "uc" && has_number) {
      State().stand_ins = int(number);
    }
  }

  void Paragraph() {
    Flush();
    cursor_.insertBlock();
  }

  // Held by reference, so the source string must outlive the reader.
  const std::string& rtf_;
  QTextCursor cursor_;
  std::vector<Tgroup_state> states_;
  std::string run_;
  size_t at_ = 0;
  bool group_start_ = false;
  int pending_stand_ins_ = 0;
};

}  // namespace

// Whatever the document held is replaced; empty source leaves it empty.
void Read_Rich_Text(const std::string& rtf, QTextDocument& document) {
  document.clear();
  Treader(rtf, document).Read();
}

}  // namespace app_dialogs
