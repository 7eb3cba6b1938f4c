// make_glyphs: turns the glyphs drawn as text in data/glyphs/glyphs.txt into PNG files: pictures
// drawn row by row, and labels spelt with the letters the file draws.
//
//   make_glyphs <glyphs.txt> <output folder>
//
// Exit status 2 with the line number when the description is malformed.
#include <QColor>
#include <QImage>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  std::cerr << file << ":" << line << ": " << what << "\n";
  std::exit(2);
}

void write_glyph(const std::string& folder, const std::string& name, const std::vector<std::string>& rows,
                 const std::map<char, QColor>& colours, const std::string& file, int line) {
  if (rows.empty()) fail(file, line, "glyph " + name + " has no rows");
  const int width = static_cast<int>(rows[0].size());
  QImage image(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (size_t y = 0; y < rows.size(); ++y) {
    if (static_cast<int>(rows[y].size()) != width) fail(file, line, "rows of " + name + " differ in length");
    for (int x = 0; x < width; ++x) {
      auto it = colours.find(rows[y][static_cast<size_t>(x)]);
      if (it == colours.end()) fail(file, line, std::string("no colour for '") + rows[y][static_cast<size_t>(x)] + "'");
      image.setPixelColor(x, static_cast<int>(y), it->second);
    }
  }
  const std::string path = folder + "/" + name + ".png";
  if (!image.save(QString::fromStdString(path), "PNG")) fail(file, line, "cannot write " + path);
}

// The letters of the text side by side, one column apart, centred on a background of '.' at
// least 16 x 16.
std::vector<std::string> label_rows(const std::string& text, const std::map<char, std::vector<std::string>>& letters,
                                    const std::string& file, int line) {
  std::vector<std::string> strip;
  for (char c : text) {
    auto it = letters.find(c);
    if (it == letters.end()) fail(file, line, std::string("no letter '") + c + "'");
    const std::vector<std::string>& shape = it->second;
    if (strip.empty()) strip.assign(shape.size(), "");
    if (shape.size() != strip.size()) fail(file, line, "letters differ in height");
    for (size_t y = 0; y < shape.size(); ++y) strip[y] += (strip[y].empty() ? "" : ".") + shape[y];
  }
  const size_t width = std::max<size_t>(16, strip[0].size() + 2);
  const size_t height = std::max<size_t>(16, strip.size() + 2);
  std::vector<std::string> rows(height, std::string(width, '.'));
  const size_t left = (width - strip[0].size()) / 2;
  const size_t top = (height - strip.size()) / 2;
  for (size_t y = 0; y < strip.size(); ++y) {
    if (strip[y].size() != strip[0].size()) fail(file, line, "letter rows differ in length");
    rows[top + y].replace(left, strip[y].size(), strip[y]);
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_glyphs <glyphs.txt> <output folder>\n";
    return 2;
  }
  const std::string file = argv[1];
  std::ifstream in(file);
  if (!in) fail(file, 0, "cannot be read");
  std::map<char, QColor> colours;
  std::map<char, std::vector<std::string>> letters;
  std::string line;
  std::string name;
  std::vector<std::string> rows;
  enum { NONE, GLYPH, LETTER } block = NONE;
  char letter = 0;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (block != NONE) {
      if (line == "end") {
        if (block == GLYPH) write_glyph(argv[2], name, rows, colours, file, number);
        else letters[letter] = rows;
        block = NONE;
        rows.clear();
      } else {
        rows.push_back(line);
      }
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "colour") {
      std::string key, value;
      words >> key >> value;
      QColor colour(QString::fromStdString(value));
      if (key.size() != 1 || !colour.isValid()) fail(file, number, "bad colour line");
      colours[key[0]] = colour;
    } else if (word == "glyph") {
      words >> name;
      if (name.empty() || name.find_first_of("/\\.") != std::string::npos) fail(file, number, "bad glyph name");
      block = GLYPH;
    } else if (word == "letter") {
      std::string key;
      words >> key;
      if (key.size() != 1) fail(file, number, "bad letter line");
      letter = key[0];
      block = LETTER;
    } else if (word == "label") {
      std::string text;
      words >> name >> text;
      if (name.empty() || text.empty() || name.find_first_of("/\\.") != std::string::npos)
        fail(file, number, "bad label line");
      write_glyph(argv[2], name, label_rows(text, letters, file, number), colours, file, number);
    } else {
      fail(file, number, "unknown line");
    }
  }
  if (block != NONE) fail(file, number, "glyph or letter " + name + " has no end");
  return 0;
}
