// The help browser: topic lookup, page prompts, topic lists and the "Topic? " prompt.
#include "help_browser.h"

#include "command_text.h"
#include "foundation/paths.h"
#include "foundation/text_filter.h"
#include "platform/process.h"
#include "vakcommon/text_file.h"

namespace vak {
namespace {

// Leads the user through topic files on a console. Run loads the first file and ends in prompt;
// lookup finds the topic line for one word, and show_topic prints that topic or hands the
// remaining words back to lookup one level down. They share levels_: entry 0 is the file given to
// Run, and each further entry holds a topic's name and the file in which its subtopics are sought.
// Back resumes the caller, while Quit and Lost unwind through all callers to Run.
constexpr int kPageLength = 24;
constexpr size_t kMaxLevel = 40;
constexpr size_t kMaxAnswer = 255;
constexpr uint32_t kCompareEdit = 188;  // controls dropped, blanks squeezed and trimmed, upper case

std::string edited(std::string_view line) { return foundation::Edit_Text(line, kCompareEdit); }

bool is_topic_line(const std::string& edited_line) { return !edited_line.empty() && edited_line[0] == '*'; }
bool is_hidden_topic(const std::string& edited_line) { return edited_line.rfind("*|", 0) == 0; }

// The topic's name as written on its line.
std::string topic_name(std::string_view raw) {
  std::string t = Trimmed(raw);
  size_t skip = t.rfind("*|", 0) == 0 ? 2 : (t.empty() ? 0 : 1);
  return Trimmed(std::string_view(t).substr(skip));
}

// "CREATE VALUE X" gives "CREATE" and leaves "VALUE X" in rest. The rest is written before the
// word is copied, so it must not be the string that words points into.
std::string first_word(std::string_view words, std::string& rest) {
  size_t blank = words.find(' ');
  if (blank == std::string_view::npos) {
    rest.clear();
    return std::string(words);
  }
  rest = std::string(words.substr(blank + 1));
  return std::string(words.substr(0, blank));
}

std::string folder_of(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// The search path resolver, then the program's own folder (where the help files are installed).
std::string resolve(const std::string& name, const std::string& beside) {
  std::string found = foundation::Locate_File(name);
  if (!found.empty()) return found;
  for (const std::string& folder : {beside, platform::program_dir()}) {
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    // The reader is opened just to learn whether the file can be read.
    vaktools::Line_Reader probe;
    if (probe.Open(candidate)) return candidate;
  }
  // Nothing was found: the bare name goes back, so that the caller's load fails and the error can
  // name it.
  return name;
}

}  // namespace

bool Help_Browser::load(const std::string& file, std::vector<std::string>& lines,
                        std::string& error) {
  lines.clear();
  vaktools::Line_Reader reader;
  if (!reader.Open(file)) {
    error = vaktools::Io_Error_Text(reader.Error());
    return false;
  }
  std::string line;
  while (reader.Read_Line(line)) lines.push_back(line);
  // Read_Line stops both at the end of the file and on a failure; only the error code tells them
  // apart.
  if (reader.Error() != 0) {
    error = vaktools::Io_Error_Text(reader.Error());
    return false;
  }
  return true;
}

std::string Help_Browser::locate(std::string name, const std::string& beside) const {
  if (!vaktools::Has_Extension(name)) name += ".HLP";
  if (name.find_first_of(":\\") != std::string::npos) return name;
  return resolve(name, beside);
}

void Help_Browser::page_prompt() {
  console_.Write("Press any key to continue...");
  std::string ignored;
  console_.Read_Line(ignored);
  // The 28 blanks cover the 28 characters of the prompt, and the last "\r" puts the next line in
  // its place.
  console_.Write("\r" + std::string(28, ' ') + "\r");
  shown_ = 0;
}

void Help_Browser::show(std::string_view line) {
  if (!line.empty() && line[0] == '\f') {
    page_prompt();
    return;
  }
  // Level 3 is indented by 4 blanks. Levels 0 and 1 are kept out of the sum because indent_level_
  // is unsigned and 0 - 1 would wrap.
  if (line.empty() || indent_level_ <= 1)
    console_.Write_Line(line);
  else
    console_.Write_Line(std::string(2 * (indent_level_ - 1), ' ') + std::string(line));
  // The prompt comes after 23 lines, which leaves the last line of the page for the prompt itself.
  // Text written straight to console_ is not counted.
  if (++shown_ >= kPageLength - 1) page_prompt();
}

void Help_Browser::show_introduction(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (is_topic_line(edited(line))) break;
    show(line);
  }
}

void Help_Browser::show_topic_list(const std::vector<std::string>& lines) {
  show("");
  console_.Write_Line("Further help is available on:");
  show("");
  show("");
  std::string row;
  for (const std::string& line : lines) {
    const std::string e = edited(line);
    if (!is_topic_line(e) || is_hidden_topic(e)) continue;
    const std::string item = topic_name(line) + " ";
    if (row.size() > 72) show(row), row.clear();
    // Names start at multiples of 8: after "CREATE " (7 characters) one blank is added, and the
    // next name starts at column 8.
    size_t pad = row.size() % 8 != 0 ? 8 - row.size() % 8 : 0;
    // A row holds at most 79 characters, but a longer name still gets a row of its own: the test
    // for an empty row keeps a blank line from being shown before it.
    if (!row.empty() && row.size() + pad + item.size() > 79) show(row), row.clear(), pad = 0;
    row.append(pad, ' ');
    row += item;
  }
  if (!row.empty()) show(row);
  show("");
}

Help_Browser::Outcome Help_Browser::show_topic(const std::vector<std::string>& file_lines,
                                               size_t at, size_t level, std::string_view rest,
                                               bool walking) {
  // Needs level >= 1 and an entry for the level above. Deeper entries are dropped, and the file
  // starts as the parent's, so a topic visited after another does not inherit that one's subtopic
  // file.
  levels_.resize(level + 1);
  levels_[level] = {topic_name(file_lines[at]), levels_[level - 1].file};
  indent_level_ = level;
  show(levels_[level].name);
  show("");

  // A copy, because an "@" line replaces the text being read while lookup may still be walking
  // through file_lines.
  std::vector<std::string> lines = file_lines;
  bool has_subtopics = false, looked_down = false;
  for (size_t i = at + 1; i < lines.size(); ++i) {
    const std::string e = edited(lines[i]);
    if (!e.empty() && e[0] == '@') {
      if (level >= kMaxLevel) {
        console_.Write_Line("%Nesting exceeds 40 levels");
        break;
      }
      std::string name = Trimmed(std::string_view(lines[i]).substr(lines[i].find('@') + 1));
      std::string file = locate(name, folder_of(levels_[level].file));
      std::vector<std::string> sub;
      std::string error;
      if (!load(file, sub, error)) {
        console_.Write_Line(error + " - " + file);
        // An unreadable subtopic file is only reported; reading goes on after the "@" line with
        // the level's file unchanged.
        continue;
      }
      // Reading goes on in the subtopic file, from its start.
      lines = std::move(sub);
      levels_[level].file = file;
      has_subtopics = true;
      // The loop's ++i wraps this to 0, the first line of the new file.
      i = static_cast<size_t>(-1);
      continue;
    }
    if (is_hidden_topic(e)) continue;
    if (is_topic_line(e)) break;
    // With words left to look up, the topic's text is not shown: its first ordinary line ends the
    // reading, and the search uses the file set by the "@" lines met before it.
    if (!rest.empty()) {
      Outcome r = lookup(rest, level + 1);
      if (r != Outcome::Back) return r;
      looked_down = true;
      break;
    }
    show(lines[i]);
  }
  // Reached when no ordinary line came up, for example when the subtopic file opens directly with
  // a "*" line.
  if (!rest.empty() && !looked_down) {
    Outcome r = lookup(rest, level + 1);
    if (r != Outcome::Back) return r;
  }
  // The lookup below may have left a deeper indent behind.
  indent_level_ = level;
  if (walking) {
    if (has_subtopics) {
      show_topic_list(lines);
    } else {
      show("");
      show("");
    }
    return Outcome::Back;
  }
  if (!has_subtopics) return Outcome::Back;
  show_topic_list(lines);
  return prompt(level);
}

Help_Browser::Outcome Help_Browser::lookup(std::string_view words, size_t level) {
  std::string rest;
  const std::string word = first_word(words, rest);
  std::vector<std::string> lines;
  std::string error;
  // This refers into levels_, which show_topic resizes, so it may be used only before a topic is
  // shown.
  const std::string& file = levels_[level - 1].file;
  if (!load(file, lines, error)) {
    console_.Write_Line(error + " while opening " + file);
    return Outcome::Lost;
  }
  if (word == "*") {
    bool any = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string e = edited(lines[i]);
      if (!is_topic_line(e) || is_hidden_topic(e)) continue;
      any = true;
      // The rest applies to each topic in turn: "* VALUE" looks for VALUE below every listed
      // topic. Walking keeps show_topic from stopping at a prompt of its own.
      Outcome r = show_topic(lines, i, level, rest, true);
      if (r != Outcome::Back) return r;
    }
    if (any) return Outcome::Back;
  } else {
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string e = edited(lines[i]);
      if (e == "*" + word || e == "*|" + word) return show_topic(lines, i, level, rest, false);
    }
  }
  console_.Write_Line("Sorry, no help for " + word + " found at this level.");
  return Outcome::Back;
}

Help_Browser::Outcome Help_Browser::prompt(size_t level) {
  for (;;) {
    shown_ = 0;
    std::string path;
    for (size_t k = 1; k <= level; ++k) path += levels_[k].name + " ";
    console_.Write(path + "Topic? ");
    std::string line;
    bool got = console_.Read_Line(line);
    if (line.size() > kMaxAnswer) line.resize(kMaxAnswer);
    console_.Write("\r\n");
    const std::string answer = edited(line);
    // Ended input counts as an empty answer, or the loop would ask forever. Back leaves just this
    // level.
    if (!got || answer.empty() || answer == "\x1A") return Outcome::Back;
    if (answer == "\x03" || answer == "\x19") return Outcome::Quit;

    std::vector<std::string> lines;
    std::string error;
    // A copy is needed here: the name is used again after lookup has resized levels_.
    const std::string file = levels_[level].file;
    if (!load(file, lines, error)) {
      console_.Write_Line(error + " while opening " + file);
      return Outcome::Lost;
    }
    if (answer == "?") {
      indent_level_ = level;
      show_introduction(lines);
      show_topic_list(lines);
      continue;
    }
    for (size_t k = 1; k <= level; ++k) {
      indent_level_ = k;
      show(levels_[k].name);
      show("");
    }
    Outcome r = lookup(answer, level + 1);
    if (r != Outcome::Back) return r;
    levels_.resize(level + 1);
    // Back at this level: its file must still be there.
    if (!load(file, lines, error)) {
      console_.Write_Line(error + " while opening " + file);
      return Outcome::Lost;
    }
  }
}

bool Help_Browser::Run(std::string_view file_name, std::string_view topic_text) {
  levels_.clear();
  shown_ = 0;
  indent_level_ = 0;
  // A name without extension gets ".HLP" before it is looked for: here programs have no
  // extension, so the bare name would find the program itself ("VAK" is the program vak).
  std::string name(file_name);
  if (name.find('.') == std::string::npos) name += ".HLP";
  const std::string file = resolve(name, "");
  std::vector<std::string> lines;
  std::string error;
  if (!load(file, lines, error)) {
    console_.Write_Line("Help not available");
    // A missing first file is no reason to end the program; only Lost makes Run return false.
    return true;
  }
  levels_.push_back({"", file});
  const std::string topic = edited(topic_text);
  Outcome r = Outcome::Back;
  if (topic.empty()) {
    show_introduction(lines);
    show_topic_list(lines);
  } else {
    r = lookup(topic, 1);
    levels_.resize(1);
  }
  if (r == Outcome::Back) r = prompt(0);
  return r != Outcome::Lost;
}

}  // namespace vak
