#include "app_display/html_parser.h"

#include <algorithm>
#include <cctype>

namespace display {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

void THTML_Parser::Set_Text(const std::string& text) {
  text_ = text;
  position_ = 1;
}

bool THTML_Parser::At_End() const { return std::max(position_, 1) > int32_t(text_.size()); }

void THTML_Parser::Next_Token(std::string& token) {
  if (position_ < 1) position_ = 1;
  const int32_t size = int32_t(text_.size());
  const int32_t from = position_;
  // Text runs up to a "<" that opens a tag; "<<" is a "<" of the text.
  while (position_ <= size) {
    if (text_[size_t(position_ - 1)] == '<') {
      if (position_ == size || text_[size_t(position_)] != '<') break;
      position_ += 2;
    } else {
      ++position_;
    }
  }
  if (position_ == from) {
    // A tag: up to and including the next ">", or the rest of the text.
    while (position_ <= size && text_[size_t(position_ - 1)] != '>') ++position_;
    ++position_;
    token = text_.substr(size_t(from - 1), size_t(std::min(position_, size + 1) - from));
    if (position_ > size + 1) position_ = size + 1;
    return;
  }
  token.clear();
  const std::string run = text_.substr(size_t(from - 1), size_t(position_ - from));
  for (size_t i = 0; i < run.size(); ++i) {
    token += run[i];
    if (run[i] == '<') ++i;  // the second "<" of a pair
  }
}

void THTML_Parser::Get_Element(const std::string& tag, std::string& body) {
  if (position_ < 1) position_ = 1;
  const int32_t from = position_;
  std::string opening = lower(tag);
  if (opening.empty() || opening[0] != '<') opening = "<" + opening + ">";
  const std::string closing = "<\\" + opening.substr(1);
  int32_t depth = 0;
  int32_t mark = position_;
  bool closed = false;
  std::string token;
  while (!At_End()) {
    mark = position_;
    Next_Token(token);
    if (token.empty() || token[0] != '<') continue;
    token = lower(token);
    if (token == opening) ++depth;
    if (token == closing && --depth < 0) {
      closed = true;
      break;
    }
  }
  if (!closed) mark = position_;
  body = text_.substr(std::min(size_t(from - 1), text_.size()), size_t(std::max(mark - from, 0)));
}

}  // namespace display
