/*
 * Turns compact grammatical parsing codes into lines of plain English, one property to a line.
 * Decode_Parsing_Codes cuts a text at the characters that cannot belong to a code and hands each
 * piece to Decode_Parsing, which picks the part of speech by the first character and looks the
 * other positions up in constant tables. Both append to the caller's vector and do not clear it.
 * Filter_Parsing_Text stands apart from them and reduces a text to its visible ASCII characters.
 */
#include "app_script/parsing_decoder.h"


namespace app_script {

namespace {

// The texts are string literals, which live as long as the program, so the find functions can hand
// out the bare pointer.
struct Tletter {
  char letter;
  const char* text;
};

struct Tpair {
  const char* letters;
  const char* text;
};

// A letter has its meaning only together with its position, hence one table for each property: 'M'
// is Masculine here, Middle among the voices and Imperative among the moods.
constexpr Tletter GENDERS[] = {{'F', "Feminine"}, {'M', "Masculine"}, {'N', "Neuter"}};
constexpr Tletter NUMBERS[] = {{'P', "Plural"}, {'S', "Singular"}};
constexpr Tletter CASES[] = {{'A', "Accusative"}, {'D', "Dative"}, {'G', "Genitive"}, {'N', "Nominative"}, {'V', "Vocative"}};
constexpr Tletter DEGREES[] = {{'C', "Comparative [degree]"}, {'S', "Superlative [degree]"}, {'X', "No degree"}};
constexpr Tletter LANGUAGES[] = {{'A', "Aramaic"}, {'H', "Hebrew"}};
constexpr Tletter PARTICLES[] = {{'A', "Alternating"}, {'F', "Indefinite"}, {'G', "Interrogative"}, {'M', "Emphatic"},
                                 {'N', "Negative"},    {'P', "Comparative"}, {'S', "Subjective"},   {'U', "Modal"}};
constexpr Tletter PERSONS[] = {{'1', "First person"}, {'2', "Second person"}, {'3', "Third person"}};
constexpr Tletter TENSES[] = {{'A', "Aorist"}, {'F', "Future"},  {'I', "Imperfect"},
                              {'L', "Pluperfect"}, {'P', "Present"}, {'R', "Perfect"}};
constexpr Tletter VOICES[] = {{'A', "Active"}, {'M', "Middle"}, {'P', "Passive"}};
constexpr Tletter MOODS[] = {{'I', "Indicative"}, {'M', "Imperative"}, {'N', "Infinitive"},
                             {'O', "Optative"},   {'P', "Participle"}, {'S', "Subjunctive"}};

// Found by linear search, so the order of entries is free, but each needs two letters because
// find_pair reads both.
constexpr Tpair CONJUNCTIONS[] = {
    {"CB", "Coordinating, continuative"},  {"CC", "Coordinating, correlative"},  {"CD", "Coordinating, disjunctive"},
    {"CG", "Coordinating, interrogative"}, {"CK", "Coordinating, copulative"},   {"CQ", "Coordinating, inferental"},
    {"CX", "Coordinating, explanatory"},   {"CV", "Coordinating, adversative"},  {"SC", "Subordinating, casual"},
    {"SE", "Subordinating, conditional"},  {"SF", "Subordinating, final"},       {"SG", "Subordinating, interrogative"},
    {"SL", "Subordinating, locational"},   {"SN", "Subordinating, nominal"},     {"SP", "Subordinating, comparative"},
    {"SR", "Subordinating, result"},       {"SS", "Subordinating, concessive"},  {"ST", "Subordinating, temporal"}};

constexpr Tpair PRONOUNS[] = {
    {"AI", "Adjectival Intensive"},      {"AD", "Adjectival Demonstrative"},  {"AG", "Adjectival Interrogative"},
    {"AF", "Adjectival Indefinite"},     {"CO", "Correlative"},               {"DE", "Demonstrative"},
    {"IF", "Indefinite"},                {"IG", "Interrogative"},             {"IR", "Indefinite Relative"},
    {"P1", "Personal, first person"},    {"P2", "Personal, second person"},   {"P3", "Personal, third person"},
    {"PI", "Personal, Intensive"},       {"RC", "Reciprocal"},                {"RR", "Relative"},
    {"S1", "Possessive, first person"},  {"S2", "Possessive, second person"}, {"X1", "Reflexive, first person"},
    {"X2", "Reflexive, second person"},  {"X3", "Reflexive, third person"}};

// The code padded with blanks to 9 characters; position p counts from 1.
class Tpadded_code {
 public:
  // Nine is the last position read: a verb's case stands at 7 + 2. Longer codes are not cut, and
  // their further characters are ignored.
  explicit Tpadded_code(const std::string& code) : text_(code) {
    if (text_.size() < 9) text_.resize(9, ' ');
  }
  // There is no range check, so p must be from 1 to 9; 0 would wrap round to a huge index.
  char At(size_t p) const { return text_[p - 1]; }

 private:
  std::string text_;
};

template <size_t N>
const char* find_letter(const Tletter (&table)[N], char letter) {
  // The comparison minds capitals, and no table holds a blank, so a padded position counts as
  // unknown.
  for (const Tletter& entry : table)
    if (entry.letter == letter) return entry.text;
  return nullptr;
}

template <size_t N>
const char* find_pair(const Tpair (&table)[N], char first, char second) {
  for (const Tpair& entry : table)
    if (entry.letters[0] == first && entry.letters[1] == second) return entry.text;
  return nullptr;
}

// Gender, number and case always take a line: empty when the letter is unknown.
template <size_t N>
void add_always(std::vector<std::string>& lines, const Tletter (&table)[N], char letter) {
  // The empty line keeps the three properties at fixed places after one another, whatever the code
  // leaves out.
  const char* text = find_letter(table, letter);
  lines.push_back(text ? text : "");
}

// Every other property takes a line only for a known letter.
void add_known(std::vector<std::string>& lines, const char* text) {
  if (text) lines.push_back(text);
}

// Reads three positions in a row, so first may be 7 at most; a larger value would pass the end of
// a padded code.
void add_gender_number_case(std::vector<std::string>& lines, const Tpadded_code& code, size_t first) {
  add_always(lines, GENDERS, code.At(first));
  add_always(lines, NUMBERS, code.At(first + 1));
  add_always(lines, CASES, code.At(first + 2));
}

// The characters that a code is made of; any other character below 127 ends a code.
bool is_code_character(unsigned char c) {
  // Bytes from 127 up stay in the code, which needs an unsigned argument: a plain char may be
  // negative there. A blank also belongs to a code, since it holds the place of a property left
  // out.
  return c >= 127 || c == ' ' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Appends the lines of one code. "NFSN" gives Noun, Feminine, Singular, Nominative. An unknown
// first letter, or an empty text, adds nothing.
void Decode_Parsing(const std::string& text, std::vector<std::string>& lines) {
  const Tpadded_code code(text);
  switch (code.At(1)) {
    case 'A':
      lines.push_back("Article");
      add_gender_number_case(lines, code, 2);
      break;
    case 'B':
      lines.push_back("Adverb");
      add_known(lines, find_letter(DEGREES, code.At(2)));
      break;
    case 'C':
      lines.push_back("Conjunction");
      add_known(lines, find_pair(CONJUNCTIONS, code.At(2), code.At(3)));
      break;
    case 'F':
      lines.push_back("Foreign word");
      add_known(lines, find_letter(LANGUAGES, code.At(2)));
      break;
    case 'I':
      lines.push_back("Interjection");
      break;
    case 'J':
      lines.push_back("Adjective");
      add_gender_number_case(lines, code, 2);
      add_known(lines, find_letter(DEGREES, code.At(5)));
      break;
    case 'M':
      lines.push_back("Improper preposition");
      add_always(lines, CASES, code.At(2));
      break;
    case 'N':
      lines.push_back("Noun");
      add_gender_number_case(lines, code, 2);
      break;
    case 'O':
      lines.push_back("Pronoun");
      add_known(lines, find_pair(PRONOUNS, code.At(2), code.At(3)));
      // The pronoun's class takes positions 2 and 3, so gender starts at 4. "OP1 SN" gives
      // Pronoun, "Personal, first person", an empty line for the gender, Singular and Nominative.
      add_gender_number_case(lines, code, 4);
      break;
    case 'P':
      lines.push_back("Preposition");
      add_always(lines, CASES, code.At(2));
      break;
    case 'T':
      lines.push_back("Particle");
      add_known(lines, find_letter(PARTICLES, code.At(2)));
      break;
    case 'V':
      lines.push_back("Verb");
      add_known(lines, find_letter(PERSONS, code.At(2)));
      // Number takes its line even when it is unknown, unlike person, tense, voice and mood.
      // "V3SPAI" gives Verb, Third person, Singular, Present, Active, Indicative and then three
      // empty lines for positions 7 to 9.
      add_always(lines, NUMBERS, code.At(3));
      add_known(lines, find_letter(TENSES, code.At(4)));
      add_known(lines, find_letter(VOICES, code.At(5)));
      add_known(lines, find_letter(MOODS, code.At(6)));
      add_gender_number_case(lines, code, 7);
      break;
    default:
      break;
  }
}

// Walks the codes from left to right. "NMSN|NFSN" gives the four lines of the first noun, then
// "Variant" and "-", then the four lines of the second.
void Decode_Parsing_Codes(const std::string& text, std::vector<std::string>& lines) {
  std::string rest = text;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && is_code_character(static_cast<unsigned char>(rest[end]))) ++end;
    // A text that starts with a separator, or has two side by side, passes an empty code here,
    // which adds no lines.
    Decode_Parsing(rest.substr(0, end), lines);
    if (end == rest.size()) {
      rest.clear();
      break;
    }
    // The marker is added before the dash and describes the code that follows. Other separators
    // cut the text without a marker.
    if (rest[end] == '{') lines.push_back("Used as");
    else if (rest[end] == '|') lines.push_back("Variant");
    rest.erase(0, end + 1);
    // The dash only stands between parts: "NMSN|" ends with "Variant" and no dash.
    if (!rest.empty()) lines.push_back("-");
  }
}

std::string Filter_Parsing_Text(const std::string& text) {
  std::string filtered;
  for (const char c : text) {
    // Clearing the top bit folds the upper half of the byte range onto ASCII: 0xC1 becomes 'A',
    // while 0xA0 becomes a blank and is dropped like the control characters.
    const unsigned char plain = static_cast<unsigned char>(c) & 0x7F;
    if (plain > ' ' && plain != 127) filtered += char(plain);
  }
  return filtered;
}

}  // namespace app_script
