// Writes the seeds of query_fuzzer: queries a reader of real text would type, made from the
// verses of the KJV slice of the seed works (scripts/fuzz-works.sh): words alone and joined by
// each operator, phrases, wildcards, brackets, the Strong's numbers of the words (STRONGS) and the
// verses' own references (BIBLE); the same from the words of the Scofield notes.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "export_reader.h"
#include "seed_files.h"

namespace {

// The words of a marked-up text: letters and apostrophes outside tags.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_tag = false;
  for (char c : text) {
    if (c == '<') in_tag = true;
    if (!in_tag && (std::isalpha(static_cast<unsigned char>(c)) || c == '\'')) {
      word += c;
      continue;
    }
    if (c == '>') in_tag = false;
    if (!word.empty()) words.push_back(word), word.clear();
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::vector<std::string> strongs_of(std::string_view text) {
  std::vector<std::string> out;
  for (size_t at = text.find("strong:"); at != std::string_view::npos; at = text.find("strong:", at + 1)) {
    const size_t end = text.find_first_of("\" ", at);
    out.emplace_back(text.substr(at + 7, end == std::string_view::npos ? std::string_view::npos : end - at - 7));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const seed_files::Targs args = seed_files::arguments(argc, argv);
  if (args.fuzzer != "query_fuzzer") seed_files::fail("no seeds for " + args.fuzzer);
  seed_files::Twriter seeds(args, 4096);
  for (const char* slice : {"KJV.imp", "Scofield.imp"}) {
    const std::string bytes = seed_files::read_file(args.works / "slices" / slice);
    works::Texport_reader reader(bytes);
    for (works::Tentry entry; reader.next(entry);) {
      const std::vector<std::string> w = words_of(entry.text);
      if (w.size() < 3) continue;
      const std::string &a = w[0], &b = w[1], &c = w[2];
      for (const std::string& q :
           {a, a + " " + b, a + " and " + b, a + " or " + c, a + " & " + b + " ~ " + c, a + " | " + b,
            a + " + " + b + " / " + c, "\"" + a + " " + b + " " + c + "\"", a.substr(0, 3) + "*",
            "(" + a + " | " + b + ") & " + c, a + " MINUS " + b, b.size() > 2 ? b.substr(0, 2) + "?" + b.substr(3) : b + "?"})
        seeds.add(q);
      if (entry.key.find(':') != std::string_view::npos)
        seeds.add("BIBLE(" + std::string(entry.key) + ") & " + a);
      const std::vector<std::string> numbers = strongs_of(entry.text);
      if (!numbers.empty()) seeds.add("STRONGS(" + numbers[0] + ") | " + b);
      if (numbers.size() > 1) seeds.add(std::string(1, '\x02') + "STRONGS(" + numbers[1] + ") " + c);
    }
  }
  return seeds.finish();
}
