// Makes the main program's message table from data/messages/messages_en.txt:
//   the header that declares one accessor per message,
//   the source that defines them (each returns Get_Text of its number and English default),
//   a list of the accessors for the tests, and
//   the language-file template VLDR.VLG (line n holds the English text of message n).
//
// Usage: make_messages <messages_en.txt> <header> <source> <test list> <template>
//
// The texts are UTF-8 in the readable source and Windows-1252 in the program. Every line is
// checked: the number, the escapes, the characters, the accessor name against the words of its
// text, and that no name or number is used twice unless the source marks it so.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"

namespace {

constexpr long kHighestNumber = 1657;

struct Message {
  long number = 0;
  std::string name;
  std::string text;  // Windows-1252
  bool kept_name = false;
  int line = 0;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& why) {
  std::cerr << file << ":" << line << ": " << why << "\n";
  std::exit(1);
}

// UTF-8 to Windows-1252, with the escapes \r, \t and \\ resolved. A character that the code page
// lacks, or bytes that are not UTF-8, do not survive the way back and are refused.
bool convert_text(const std::string& in, std::string& out, std::string& why) {
  std::string utf8;
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\\') {
      if (i + 1 >= in.size()) return why = "a backslash ends the text", false;
      char e = in[++i];
      if (e == 'r') utf8 += '\r';
      else if (e == 't') utf8 += '\t';
      else if (e == '\\') utf8 += '\\';
      else return why = std::string("unknown escape \\") + e, false;
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      return why = "a control character in the text", false;
    } else {
      utf8 += c;
    }
  }
  out = platform::utf8_to_cp1252(utf8);
  if (platform::cp1252_to_utf8(out) != utf8)
    return why = "the text is not UTF-8 or holds a character that Windows-1252 lacks", false;
  return true;
}

bool is_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The accessor name that the words of a text give: "$" markers are no words, "&" accelerators
// and apostrophes vanish ("&&" separates), every other character that is not a letter or digit
// separates words.
std::string name_from_text(const std::string& text, long number) {
  std::string t;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '$' && i + 1 < text.size() && is_alnum(text[i + 1])) {
      t += ' ';
      ++i;
    } else if (c == '&' && i + 1 < text.size() && text[i + 1] == '&') {
      t += ' ';
      ++i;
    } else if (c == '&' || c == '\'') {
      // dropped
    } else {
      t += c;
    }
  }
  std::string name = "Msg_";
  int words = 0;
  for (size_t i = 0; i < t.size() && words < 5;) {
    if (!is_alnum(t[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < t.size() && is_alnum(t[j])) ++j;
    std::string w = t.substr(i, j - i);
    if (w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
    name += w + "_";
    ++words;
    i = j;
  }
  return name + std::to_string(number);
}

std::vector<Message> read_source(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(file, 0, "cannot be read");
  std::vector<Message> messages;
  std::set<std::string> names;
  std::map<long, int> uses;
  std::string line;
  int line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') fail(file, line_no, "lines end with a line feed only");
    if (line.empty() || line[0] == '#') continue;
    size_t t1 = line.find('\t');
    size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) fail(file, line_no, "expected number, tab, name, tab, text");
    Message m;
    m.line = line_no;
    std::string num = line.substr(0, t1);
    if (num.empty() || num.size() > 4 || num.find_first_not_of("0123456789") != std::string::npos)
      fail(file, line_no, "bad message number '" + num + "'");
    m.number = std::stol(num);
    if (m.number < 1 || m.number > kHighestNumber) fail(file, line_no, "message number out of range");
    m.name = line.substr(t1 + 1, t2 - t1 - 1);
    if (!m.name.empty() && m.name[0] == '!') m.kept_name = true, m.name.erase(0, 1);
    std::string why;
    if (!convert_text(line.substr(t2 + 1), m.text, why)) fail(file, line_no, why);
    if (m.name.rfind("Msg_", 0) != 0) fail(file, line_no, "an accessor name starts with Msg_");
    for (char c : m.name)
      if (!is_alnum(c) && c != '_') fail(file, line_no, "bad accessor name");
    std::string suffix = "_" + std::to_string(m.number);
    if (m.name.size() < suffix.size() ||
        m.name.compare(m.name.size() - suffix.size(), suffix.size(), suffix) != 0)
      fail(file, line_no, "the accessor name must end in _" + std::to_string(m.number));
    if (!m.kept_name && name_from_text(m.text, m.number) != m.name)
      fail(file, line_no, "the text's words give " + name_from_text(m.text, m.number));
    if (!names.insert(m.name).second) fail(file, line_no, "accessor " + m.name + " twice");
    if (++uses[m.number] > 1 && !m.kept_name)
      fail(file, line_no, "number used twice without a kept name");
    messages.push_back(m);
  }
  if (messages.empty()) fail(file, line_no, "no messages");
  return messages;
}

// A C++ string literal of Windows-1252 bytes.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c == '?') out += "\\?";  // no trigraphs
    else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out + "\"";
}

void write_file(const std::string& path, const std::string& data) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << data;
    if (!out) fail(path, 0, "cannot be written");
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) fail(path, 0, "cannot be replaced");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: make_messages <messages_en.txt> <header> <source> <test list> <template>\n";
    return 2;
  }
  std::vector<Message> messages = read_source(argv[1]);

  std::ostringstream h;
  h << "#pragma once\n"
       "// Made by make_messages from data/messages/messages_en.txt: one accessor for each message\n"
       "// of the main program's message table. Each returns the current text of its message: the\n"
       "// line of that number in the language file, or its English default.\n"
       "#include <string>\n"
       "#include \"foundation/export.h\"\n\n"
       "namespace foundation {\n\n";
  for (const Message& m : messages) h << "FOUNDATION_API std::string " << m.name << "();\n";
  h << "\n}  // namespace foundation\n";

  std::ostringstream s;
  s << "// Made by make_messages from data/messages/messages_en.txt.\n"
       "#include \"foundation/message_accessors.h\"\n"
       "#include \"foundation/message_table.h\"\n\n"
       "namespace foundation {\n\n";
  for (const Message& m : messages)
    s << "std::string " << m.name << "() { return Get_Text(" << m.number << ", "
      << literal(m.text) << "); }\n";
  s << "\n}  // namespace foundation\n";

  std::ostringstream t;
  t << "// Made by make_messages: every accessor with its number and name.\n";
  for (const Message& m : messages)
    t << "{" << m.number << ", \"" << m.name << "\", &foundation::" << m.name << "},\n";

  // The template: line 0 carries no message; a number's first line gives its text.
  std::vector<std::string> lines(kHighestNumber + 1);
  std::vector<bool> set(kHighestNumber + 1, false);
  lines[0] = "Veldaro language file: line n is the text of message n; an empty line keeps the "
             "program's own text; ~~~ stands for a line break.";
  for (const Message& m : messages) {
    if (set[m.number]) continue;
    set[m.number] = true;
    std::string line;
    for (char c : m.text) line += (c == '\r') ? std::string("~~~") : std::string(1, c);
    lines[m.number] = line;
  }
  long last = kHighestNumber;
  while (last > 0 && !set[last]) --last;
  std::string vlg;
  for (long n = 0; n <= last; ++n) vlg += lines[n] + "\r\n";

  write_file(argv[2], h.str());
  write_file(argv[3], s.str());
  write_file(argv[4], t.str());
  write_file(argv[5], vlg);
  return 0;
}
