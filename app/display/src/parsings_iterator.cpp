/*
 * Renders a list of grammatical parsing lines, with terms linked to a syntax note where one can be
 * found. Render sends the paragraph style and opening tags, then sorts each line into separator,
 * variant note, use note or plain term, and passes it to a helper that writes to the same render
 * interface. The helper looks topics up through Find_Syntax_Topic and numbers them by their place
 * in Parsing_Terms. The parsings work number is one value for the whole process, read at the time
 * of rendering, so it has to be set before Render for the tags to carry it.
 */
#include "app_display/parsings_iterator.h"

#include <algorithm>

#include "app_core/categories.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/engine_bridge.h"
#include "app_core/paragraph_styles.h"
#include "app_core/render_styles.h"
#include "app_display/object_types.h"
#include "app_display/render_interface.h"
#include "engine_api/style_api.h"
#include "foundation/data_kinds.h"
#include "foundation/message_table.h"
#include "foundation/utility_numbers.h"

namespace display {

namespace {

// The static is handed out by reference so that the getter and the setter below share one value,
// which is -1 until set.
int32_t& parsings_work() {
  static int32_t work = -1;
  return work;
}

// The number kind from which each topic link takes a new offset.
constexpr int32_t LINK_NUMBER_KIND = 10;

// Changes only a to z; other bytes, accented letters included, pass as they are.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

void send_text(TRender_Interface& ri, std::string text) { ri.add_text(text.data(), uint32_t(text.size())); }

// The indent of the paragraph style: its amount and the type its unit and side give.
struct Tindent {
  int32_t amount = 0;
  int32_t type = INDENT_None;
};

// A null style gives amount 0 and INDENT_None, which makes Indent send nothing. Units 1 with text
// direction 1 give INDENT_Right_Points, and with another direction INDENT_Left_Points.
Tindent style_indent(const Tparagraph_style_api* made) {
  Tindent indent;
  const Tparagraph_style_api_base* style = made;
  if (!style) return indent;
  indent.amount = int32_t(style->get_indent());
  const bool right = style->get_text_direction() == 1;
  switch (style->get_margin_units()) {
    case 0: indent.type = right ? INDENT_Right_Percent : INDENT_Left_Percent; break;
    case 1: indent.type = right ? INDENT_Right_Points : INDENT_Left_Points; break;
    case 2: indent.type = right ? INDENT_Right_Tenths : INDENT_Left_Tenths; break;
    case 3: indent.type = right ? INDENT_Right : INDENT_Left; break;
    default: indent.type = INDENT_None; break;
  }
  return indent;
}

class Tparsings_render {
 public:
  Tparsings_render(TRender_Interface& ri, uint32_t parsings_work, Tindent indent)
      : ri_(ri), work_(parsings_work), indent_(indent) {}

  // The test is on the style's own amount, not on the argument: with a style indent of 36,
  // Indent(0) still sends an indent of 0, while with a style indent of 0 nothing is sent.
  void Indent(int32_t amount) {
    if (indent_.amount != 0) ri_.Add_Indent(amount, indent_.type);
  }

  // Ends the current line, then an empty indented line.
  void Set_Apart() {
    ri_.add_eol();
    Indent(indent_.amount);
    ri_.add_eol();
  }

  // Opens the link to the syntax note of the topic (when a syntax-notes work explains it) and
  // sends the text; true when the link was opened.
  bool Open_Link(const std::string& topic) {
    int32_t work = -1, index = -1;
    // Nothing has been sent at this point, so a caller may drop the topic without closing
    // anything.
    if (!Find_Syntax_Topic(topic, work, index)) return false;
    app_core::Apply_Text_Style(ri_, "Topic", false);
    const uint32_t offset = uint32_t(foundation::utility::Next_Number_Of_Kind(LINK_NUMBER_KIND));
    ri_.add_tag(Ttag{TAG_TOPICS, uint32_t(Parsing_Term_Number(topic)), offset, uint32_t(work)});
    return true;
  }

  // Puts back the words tag and the Parsings style that Render set before its loop, so that the
  // text after a link does not carry the link's tag and style.
  void Close_Link() {
    ri_.add_tag(Ttag{TAG_WORDS, 0, 0, work_});
    app_core::Apply_Text_Style(ri_, "Parsings", true);
  }

  // The link of a variant or use note: nothing at all when no syntax-notes work explains it.
  void Note_Link(const std::string& topic, const std::string& text) {
    if (!Open_Link(topic)) return;
    send_text(ri_, text);
    Close_Link();
  }

  // The term is sent whether or not a link was opened; without one, Close_Link just repeats the
  // tag and style already in force.
  void Term(const std::string& term) {
    Open_Link(term);
    send_text(ri_, term);
    Close_Link();
    send_text(ri_, " ");
    Indent(0);
    ri_.add_eol();
  }

  // One non-breaking space on a line of its own, then an empty indented line.
  void Separator() {
    char space[] = "\xA0";
    ri_.add_text(space, 1);
    Set_Apart();
  }

  const Tindent& Indent_Of_Style() const { return indent_; }

 private:
  TRender_Interface& ri_;
  uint32_t work_;
  Tindent indent_;
};

}  // namespace

int32_t Parsings_Reference_Work() { return parsings_work(); }
void Set_Parsings_Reference_Work(int32_t work) { parsings_work() = work; }

// A term's position is its number, used in link tags and as a key by the reference work, so
// inserting or moving an entry renumbers others. Entries must be upper case, since
// Parsing_Term_Number upper-cases only the text it is given.
const std::vector<std::string>& Parsing_Terms() {
  static const std::vector<std::string> terms = {
      "ACCUSATIVE", "ACTIVE", "ADJECTIVAL DEMONSTRATIVE", "ADJECTIVAL INDEFINITE", "ADJECTIVAL INTENSIVE",
      "ADJECTIVAL INTERROGATIVE", "ADJECTIVE", "ADVERB", "ALTERNATING", "AORIST", "ARAMAIC", "ARTICLE", "COMPARATIVE",
      "COMPARATIVE [DEGREE]", "CONJUNCTION", "COORDINATING, ADVERSATIVE", "COORDINATING, CONTINUATIVE",
      "COORDINATING, COPULATIVE", "COORDINATING, CORRELATIVE", "COORDINATING, DISJUNCTIVE", "COORDINATING, EXPLANATORY",
      "COORDINATING, INFERENTAL", "COORDINATING, INTERROGATIVE", "CORRELATIVE", "DATIVE", "DEMONSTRATIVE", "EMPHATIC",
      "FEMININE", "FIRST PERSON", "FOREIGN WORD", "FUTURE", "GENITIVE", "HEBREW", "IMPERATIVE", "IMPERFECT",
      "IMPROPER PREPOSITION", "INDEFINITE", "INDEFINITE RELATIVE", "INDICATIVE", "INFINITIVE", "INTERJECTION",
      "INTERROGATIVE", "MASCULINE", "MIDDLE", "MODAL", "NEGATIVE", "NEUTER", "NO DEGREE", "NOMINATIVE", "NOUN",
      "OPTATIVE", "PARTICIPLE", "PARTICLE", "PASSIVE", "PERFECT", "PERSONAL, FIRST PERSON", "PERSONAL, INTENSIVE",
      "PERSONAL, SECOND PERSON", "PERSONAL, THIRD PERSON", "PLUPERFECT", "PLURAL", "POSSESSIVE, FIRST PERSON",
      "POSSESSIVE, SECOND PERSON", "PREPOSITION", "PRESENT", "PRONOUN", "RECIPROCAL", "REFLEXIVE, FIRST PERSON",
      "REFLEXIVE, SECOND PERSON", "REFLEXIVE, THIRD PERSON", "RELATIVE", "SECOND PERSON", "SINGULAR", "SUBJECTIVE",
      "SUBJUNCTIVE", "SUBORDINATING, CASUAL", "SUBORDINATING, COMPARATIVE", "SUBORDINATING, CONCESSIVE",
      "SUBORDINATING, CONDITIONAL", "SUBORDINATING, FINAL", "SUBORDINATING, INTERROGATIVE", "SUBORDINATING, LOCATIONAL",
      "SUBORDINATING, NOMINAL", "SUBORDINATING, RESULT", "SUBORDINATING, TEMPORAL", "SUPERLATIVE [DEGREE]",
      "THIRD PERSON", "USED AS", "VARIANT", "VERB", "VOCATIVE"};
  return terms;
}

// "Active" becomes "ACTIVE" and gives 1; the whole text must match an entry, and anything else
// gives -1.
int32_t Parsing_Term_Number(const std::string& text) {
  const std::vector<std::string>& terms = Parsing_Terms();
  const auto found = std::find(terms.begin(), terms.end(), upper(text));
  return found == terms.end() ? -1 : int32_t(found - terms.begin());
}

bool Find_Syntax_Topic(const std::string& text, int32_t& work, int32_t& index) {
  index = -1;
  const int32_t category = app_core::Category_List().Find_Kind(foundation::DK_Syntax_Notes);
  const int32_t first = app_core::Next_Work_In_Category(category, -1);
  work = first;
  while (work != -1 && index == -1) {
    index = app_core::Find_In_Work_String_Table(work, text);
    if (index != -1) break;
    work = app_core::Next_Work_In_Category(category, work);
    // The walk may come round to the first work again; turning that into -1 ends the loop and
    // leaves both outputs at -1 when the topic is nowhere.
    if (work == first) work = -1;
  }
  return work != -1 && index != -1;
}

TParsings_Iterator::TParsings_Iterator(int32_t work, uint8_t data_kind) : TFake_Iterator(nullptr, data_kind), work_(work) {}

uint8_t TParsings_Iterator::Get_Data_Kind() { return foundation::DK_Book; }

bool TParsings_Iterator::Render(TRender_Interface* ri) {
  if (Restart_Pending()) return false;
  app_core::Apply_Paragraph_Style(-1, *ri, "Parsings");
  app_core::Tengine_owned<Tparagraph_style_api> style(app_core::Resolve_Paragraph_Style(-1, "Parsings"));
  const uint32_t parsings = uint32_t(Parsings_Reference_Work());
  Tparsings_render out(*ri, parsings, style_indent(style.get()));
  const int32_t amount = out.Indent_Of_Style().amount;
  ri->add_tag(Ttag{TAG_KEYS, 0, 0, parsings});
  ri->add_tag(Ttag{TAG_WORDS, 0, 0, parsings});
  app_core::Apply_Text_Style(*ri, "Parsings", true);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    // Of a run of dashes only the first makes a separator: for "Noun", "-", "-", "Verb" the second
    // dash finds a dash before it and sends nothing.
    if (line == "-" && i >= 1) {
      if (lines_[i - 1] != "-") out.Separator();
    } else if (line.empty()) {
      continue;
    } else if (line == "Variant") {
      out.Set_Apart();
      send_text(*ri, foundation::Msg_Text_Allows_For_Variant_Parsing_1345());
      out.Note_Link(line, "  " + foundation::Msg_More_1344());
      out.Indent(amount);
    } else if (line == "Used as") {
      out.Set_Apart();
      send_text(*ri, foundation::Msg_Used_As_1346() + "  ");
      out.Note_Link(line, foundation::Msg_More_1344());
      out.Indent(amount);
    } else {
      out.Term(line);
    }
  }
  return true;
}

}  // namespace display
