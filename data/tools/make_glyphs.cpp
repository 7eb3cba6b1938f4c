// make_glyphs: turns the glyphs drawn as text in data/glyphs/glyphs.txt into PNG files.
//
//   make_glyphs <glyphs.txt> <output folder>
//
// Exit status 2 with the line number when the description is malformed.
#include <QColor>
#include <QImage>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Ends the program at the first fault, so callers may use the checked value right after the call;
// PNGs of glyphs already finished stay on disk.
[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  std::cerr << file << ":" << line << ": " << what << "\n";
  std::exit(2);
}

// Each character becomes one pixel: 3 rows of 5 characters give an image 5 wide and 3 high. The
// first row sets the width that the others must match. Faults are reported at the glyph's "end"
// line, since drawing starts only there.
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_glyphs <glyphs.txt> <output folder>\n";
    return 2;
  }
  const std::string file = argv[1];
  std::ifstream in(file);
  if (!in) fail(file, 0, "cannot be read");
  // Colours carry over from glyph to glyph; a later line for the same key changes only glyphs that
  // end after it.
  std::map<char, QColor> colours;
  std::string line;
  std::string name;
  std::vector<std::string> rows;
  bool in_glyph = false;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // With a carriage return left on, "end" would not match and each row would gain a pixel.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Tested before the skipping of blank and # lines, because inside a glyph # may be a pixel
    // key.
    if (in_glyph) {
      if (line == "end") {
        write_glyph(argv[2], name, rows, colours, file, number);
        in_glyph = false;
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
      // Without separators or dots the name cannot lead out of the output folder.
      if (name.empty() || name.find_first_of("/\\.") != std::string::npos) fail(file, number, "bad glyph name");
      in_glyph = true;
    } else {
      fail(file, number, "unknown line");
    }
  }
  // Otherwise an unfinished last glyph would be dropped silently.
  if (in_glyph) fail(file, number, "glyph " + name + " has no end");
  return 0;
}
