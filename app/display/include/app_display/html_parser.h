#pragma once
// A splitter of text written in a simple angle-bracket markup into tokens (tags and the text
// between them), and the cutting out of an element's body. The category files are read with it
// (elements such as "<nest>" and "<reference work>").
//
// Rules: a tag runs from "<" to the next ">" inclusive (to the end of the text when none
// follows); "<<" inside text stands for one "<" and starts no tag; a closing tag is "<\" and the
// name ("<nest>" ends at "<\nest>"); tag names compare without regard to case.
#include <cstdint>
#include <string>

namespace display {

class THTML_Parser {
 public:
  // Keeps the text; the position goes to its start.
  void Set_Text(const std::string& text);
  // Whether the position is past the last character.
  bool At_End() const;
  // The next tag or text run (a text run with every "<<" made one "<"); the position moves past
  // it.
  void Next_Token(std::string& token);
  // The text from the position up to the closing tag that matches the tag (nested elements of
  // the same name included), the position moved past that closing tag; the rest of the text
  // when there is no closing tag. The tag is a name ("nest") or a whole tag ("<nest>").
  void Get_Element(const std::string& tag, std::string& body);

  int32_t Position() const { return position_; }

 private:
  std::string text_;
  // 1-based index of the next character; 0 counts as 1.
  int32_t position_ = 0;
};

}  // namespace display
