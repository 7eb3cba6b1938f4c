// Makes a dictionary file from a plain word list (one word per line, any case, any order, such
// as Debian's /usr/share/dict/american-english): every word is upper-cased (a to z only), words
// holding a character outside the speller's word alphabet (accented letters among them) are left
// out because the speller never looks such a word up whole, duplicates are dropped, and the rest
// is written sorted by byte value, each line ended by CR LF.
//
// make_dictionary <word list> <dictionary file>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kWordAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ/1234567890-'";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_dictionary <word list> <dictionary file>\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "make_dictionary: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (line.empty() || line.find_first_not_of(kWordAlphabet) != std::string::npos) continue;
    words.push_back(line);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());

  const std::string out_path = argv[2];
  const std::string tmp_path = out_path + ".tmp";
  {
    std::ofstream out(tmp_path, std::ios::binary | std::ios::trunc);
    for (const std::string& word : words) out << word << "\r\n";
    if (!out.flush()) {
      std::cerr << "make_dictionary: cannot write " << tmp_path << "\n";
      return 1;
    }
  }
  if (std::rename(tmp_path.c_str(), out_path.c_str()) != 0) {
    std::cerr << "make_dictionary: cannot write " << out_path << "\n";
    return 1;
  }
  std::cout << "make_dictionary: " << words.size() << " words\n";
  return 0;
}
