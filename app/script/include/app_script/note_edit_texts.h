#pragma once
// The text work behind the study-note editing and printing commands, kept apart from the editor
// so that each rule can be checked on plain strings: a text type applied to a marked region of
// compiler source, the word count of a note, the spelling walk over a text of paragraphs, and a
// line wrapped to a printed width.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app_script {

// The region marker: a Bible-reference tag whose text is "~", as compiler source.
inline constexpr const char* REGION_MARKER = "<BIBLE:~>";

// Rewrites compiler source so that the region between the two region markers takes the text type
// `name`. The source is walked from the start with a list of the text types open at that point:
//   - a tag opening a text type ("<BEGIN_TEXT_TYPE:", "<BTT:" or "<TT:" and the name up to ">")
//     adds its name to the list; inside the region the tag itself is dropped;
//   - a tag closing one ("<END_TEXT_TYPE" or "<ETT") stays; with ":name" that name leaves the
//     list, without a name the last entry does (nothing when absent or empty);
//   - a region marker is dropped and toggles the region. Entering it closes every open type
//     ("<ETT>" each) and opens the chosen one; leaving it closes the chosen one and opens the
//     listed ones again in their order;
//   - a paragraph tag ("<PARAGRAPH:") empties the list; inside the region the chosen type is
//     closed before it (before the CR LF just in front of it) and opened again behind it.
// A tag runs from "<" to the next ">" or the end of the text; "<<" is an escaped character.
std::string Apply_Text_Type(const std::string& source, const std::string& name);

// Inserts markup into compiler source at places counted in the shown text: `offset` counts the
// characters of the text between the tags (an escaped "<<" is one character, tags count none),
// and the markup goes in before the character at that count (after the last one at the end).
// Places are given in ascending order; a place stands behind the tags that
// stand there. A link tag written alone (not behind "<BEGIN_HYPERTEXT>") is shown as its label:
// its label counts as text, a place at its start stands in front of it and one inside it behind it.
struct TSource_Insert {
  int32_t Offset = 0;
  std::string Markup;
};
std::string Insert_At_Text_Offsets(const std::string& source, const std::vector<TSource_Insert>& inserts);

// The compiler takes the blank behind a link's target tag (the tag after "<BEGIN_HYPERTEXT>", as
// "<TOPIC:FAITH>") as the link's own: with the link's text straight behind the tag it would join
// that text to the word before the link. Gives each such tag that the text follows at once its
// blank; "<<" is an escaped character, not a tag.
std::string Link_Targets_Own_Their_Blank(const std::string& source);

// Where a place of a text stands after the text was rewritten (a re-sourced paragraph whose links
// read anew, "Rom 5:8" becoming "Romans 5:8"): the longest common start and end of both texts
// (blanks at their very ends left out) are kept; a place in the common start stays, one in the
// common end moves with the change of length, one in between goes to the start of the changed part,
// or to its end when `toward_end`.
int32_t Moved_Text_Offset(const std::string& before, const std::string& after, int32_t offset, bool toward_end);

// The figures of the word count: words are runs of characters other than CR, LF, tab and blank;
// paragraphs are the CR LF pairs; characters with spaces is the text's length, characters that
// length less the blanks (tabs and line breaks count in both).
struct TWord_Count {
  int32_t Words = 0;
  int32_t Characters_With_Spaces = 0;
  int32_t Characters = 0;
  int32_t Paragraphs = 0;
};
TWord_Count Count_Words(const std::string& text);

// The characters that end a word for the spelling walk: apostrophe, double quote, , . ! ? : ;
// ( ) [ ] { }, blank and the non-breaking space (160).
bool Is_Spelling_Delimiter(char c);

// The text the spelling walk reads and changes, paragraph by paragraph (offsets from 0 within
// a paragraph's text).
class TSpell_Text {
 public:
  virtual ~TSpell_Text() = default;
  virtual int32_t Paragraph_Count() = 0;
  virtual std::string Paragraph_Text(int32_t paragraph) = 0;
  // Shows the word as the one being judged (selected and in view).
  virtual void Select_Word(int32_t paragraph, int32_t offset, int32_t length) = 0;
  virtual void Replace_Word(int32_t paragraph, int32_t offset, int32_t length, const std::string& text) = 0;
};

// The judge of the walk (the spelling form). Judge answers for the current word, given with the
// following word after a blank when there is one:
//   0 accept it (the next word becomes the current one); 1 replace it by `replacement` and drop
//   both words; 2 replace it and go on with the next word; 3 drop both unchanged; -1 end the walk
//   (the form was closed). Waiting for the user happens inside Judge, which answers once the
//   user has decided (after Show_Word made the word visible).
class TSpell_Judge {
 public:
  virtual ~TSpell_Judge() = default;
  virtual int32_t Judge(const std::string& words, std::string& replacement) = 0;
  // The walk is over (the form hides).
  virtual void Finished() {}
};

// Walks the text two words at a time. With `is_book_name` given (the book-abbreviation option),
// a current word that it accepts is passed over without asking the judge. Every word asked about
// is selected first. Answers the number of words the judge was asked about.
int32_t Spell_Check_Walk(TSpell_Text& text, TSpell_Judge& judge, const std::function<bool(const std::string&)>& is_book_name);

// Cuts the text into printed lines no wider than `width` by `measure`: each line is the longest
// prefix of the rest that fits, found by shortening one character at a time, and at least one
// character long.
std::vector<std::string> Wrap_To_Width(const std::string& text, int32_t width,
                                       const std::function<int32_t(const std::string&)>& measure);

}  // namespace app_script
