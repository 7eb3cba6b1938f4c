#pragma once
// vak's console help browser.
//
// A help file is a text file of topics:
//   lines before the first topic line   the file's introduction
//   "*NAME"                              a topic, listed among the choices
//   "*|NAME"                             a topic that can be asked for but is not listed
//   the lines after a topic line          its text, up to the next topic line
//   "@FILE" in a topic's text            the file of the topic's subtopics (".HLP" added when
//                                        the name has no extension); reading goes on there
// Lines are compared in upper case with blanks squeezed and trimmed; they are shown as written.
//
// The user names a topic path ("CREATE VALUE") or answers "Topic? " prompts; each topic shown
// goes one level down, up to 40 levels. Text is shown a page (24 lines) at a time.
#include <string>
#include <string_view>
#include <vector>

#include "console.h"

namespace vak {

class Help_Browser {
 public:
  explicit Help_Browser(Console& console) : console_(console) {}

  // Browses the help file from the topic text (empty: the file's introduction and topics).
  // False when the program must end: the file of a level could not be opened again.
  bool Run(std::string_view file_name, std::string_view topic_text);

 private:
  enum class Outcome { Back, Quit, Lost };
  struct Level {
    std::string name;  // the topic's name, shown in the prompt's path
    std::string file;  // the file in use at this level
  };

  Outcome lookup(std::string_view words, size_t level);
  Outcome show_topic(const std::vector<std::string>& lines, size_t at, size_t level,
                     std::string_view rest, bool walking);
  Outcome prompt(size_t level);
  // Shows one line at the current indent, with the page prompt when a page is full.
  void show(std::string_view line);
  void page_prompt();
  void show_introduction(const std::vector<std::string>& lines);
  void show_topic_list(const std::vector<std::string>& lines);
  // The file's lines; false with the error text when it cannot be read.
  bool load(const std::string& file, std::vector<std::string>& lines, std::string& error);
  // The path of a subtopic file named in a help file.
  std::string locate(std::string name, const std::string& beside) const;

  Console& console_;
  std::vector<Level> levels_;
  size_t indent_level_ = 0;
  int shown_ = 0;  // lines shown since the last page prompt
};

}  // namespace vak
