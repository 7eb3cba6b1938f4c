// Export fragments and the source lines they become: one row per markup kind, with the footnotes
// they make, the markup the report lists as kept as words only and the text it lists as shown
// otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_converter.h"

namespace works {
namespace {

// One row of the table: the input of a single convert call and everything it should produce. The
// expected values are plain strings, so the test flattens the converter's results into the same
// form before it compares them.
struct Tcase {
  // Also becomes the test's name once each character other than a letter or digit is turned into
  // an underscore, so two names must not differ in punctuation alone.
  const char* name;
  // Passed on to convert, where it changes the output for the same markup. In a verse a paragraph
  // opens with <PP:Bible Text>, while elsewhere it is a bare line break. A word's morph attribute
  // is reported as kept as words only outside a verse, but not inside one.
  bool verse_text;
  // UTF-8 text with OSIS or TEI markup. Some literals are split in two, as in "a\xC2\x97" "b": a
  // hex escape takes in every hex digit that follows it, so without the split the letter b would
  // become part of the escape.
  const char* fragment;
  // Characters beyond ASCII are single bytes here, not UTF-8: the opening quotation mark is \x93
  // and an e with a macron is \xEA. Greek and Hebrew are written in ASCII letters between <GREEK>
  // or <HEBREW> and <ENGLISH>. The comparison is exact, so blanks count: runs of blanks shrink to
  // one, and those at the ends of a line go.
  const char* lines;      // the source lines, joined by "\n"
  // The number is the one in the <FOOTNOTE:n> tag left in the text. A note without text makes
  // neither a tag nor a footnote, and a note inside another adds its words to the outer one: b, c
  // and d give "1: bcd".
  const char* footnotes;  // "n: line / line" per footnote, joined by "\n"
  // Kinds stand in the order the report holds them, not in that of the fragment: name, seg and
  // milestone in the input are expected as milestone, name, seg. An empty string asserts that
  // nothing was reported, so a row also fails when the converter starts to report markup it
  // handles.
  const char* dropped;    // "kind=count" per kind, joined by "; " (kept as words, then shown otherwise)
};

// Puts the separator between lines and not after the last: "a" and "b" with " / " give "a / b". An
// empty list gives an empty string, which is how a row without footnotes matches its "".
std::string joined(const std::vector<std::string>& lines, const char* separator) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += separator;
    out += line;
  }
  return out;
}

// Flattens both lists of the report into the form of the dropped field. Characters that cannot be
// written are counted elsewhere in the report and do not show up here, so the row about them
// expects an empty string.
std::string dropped_of(const Treport& report) {
  std::string out;
  // The loop runs over the addresses of the two lists, which avoids copying them. Both accessors
  // must therefore return references, and to the same type.
  for (const auto* items : {&report.dropped_markup(), &report.changed_text()})
    for (const auto& [kind, item] : *items) {
      if (!out.empty()) out += "; ";
      out += kind + "=" + std::to_string(item.count);
    }
  return out;
}

// The settings shared by every test of this file. The rows depend on these values, so a change
// here changes expected lines in the table.
Tconverter_options options() {
  Tconverter_options o;
  // A reference whose target starts with this name and a colon points into the work itself. Its
  // link then carries the short name: "Scofield:Ro 3:23" becomes <REFERENCE_WORK:Scof><BIBLE:Rom
  // 3:23>.
  o.module_name = "Scofield";
  o.short_name = "Scof";
  // Tells which testament's numbers a lexicon module holds, with 0 for a module it does not know.
  // StrongsGreek gets 0 here, yet the row with the target StrongsGreek:0175 expects OT:175, in
  // keeping with the H of the words it shows, H0175. Nave gets 0 too, and its words stay without a
  // link.
  o.lexicon_testament = [](std::string_view module) { return module == "StrongsHebrew" ? 'H' : char(0); };
  return o;
}

// Rows do not depend on each other, as each gets its own converter. Several pin how open markup is
// split: a text type that runs over a paragraph is closed on the first line and opened again on
// the next, and a cross reference is closed before a footnote tag and opened again after it. Where
// a link cannot be made the words remain: a psalm 151 counts as outside the canon, and a reference
// without osisRef as one without a target. A word element takes in letters that follow it ("tha"
// and "t" link as "that").
const Tcase cases[] = {
    {"text and blanks", false, "  In the  beginning\n God\tcreated ", "In the beginning God created", "", ""},
    {"paragraph milestones", false,
     "a<div sID=\"p1\" type=\"x-p\"/>b<div eID=\"p1\" type=\"x-p\"/> c", "a\nb\nc", "", ""},
    {"paragraph at a verse's start", true, "<div sID=\"p1\" type=\"x-p\"/>In the beginning",
     "<PP:Bible Text>In the beginning", "", ""},
    {"paragraph inside a verse", true, "first <div sID=\"p1\" type=\"x-p\"/>second", "first\n<PP:Bible Text>second", "", ""},
    {"line breaks", false, "<lb/>a<lb/>b<lb/><lb/>c<lb/>", "a<NL>b<NL><NL>c", "", ""},
    {"paragraph line break", false, "a<lb type=\"x-p\"/>b", "a\nb", "", ""},
    {"poetry lines", false, "<lg sID=\"g\"/><l level=\"1\" sID=\"x\"/>line one<l eID=\"x\" level=\"1\"/>"
     "<l sID=\"y\"/>line two<l eID=\"y\"/><lg eID=\"g\"/>", "line one\nline two", "", ""},
    {"list items", false, "Seven:<list><item type=\"x-indent-1\">(1) one</item><item>(2) two</item></list>",
     "Seven:\n(1) one\n(2) two", "", ""},
    {"table", false, "<table><row><cell>a</cell><cell>b</cell></row><row><cell>c</cell><cell/></row></table>",
     "a<TAB>b\nc<TAB>", "", ""},
    {"added words", false, "darkness <transChange type=\"added\">was</transChange> upon",
     "darkness <TT:Added>was<ETT> upon", "", ""},
    {"other changes keep their words", false, "a <transChange type=\"amplified\">b</transChange>", "a b", "",
     "transChange (amplified)=1"},
    {"words of Christ", false, "<q marker=\"\" who=\"Jesus\">Blessed are</q> they",
     "<TT:Words of Christ>Blessed are<ETT> they", "", ""},
    {"words of Christ as milestones with marks", false,
     "<q sID=\"q1\" who=\"Jesus\" marker=\"\xE2\x80\x9C\"/>Follow me<q eID=\"q1\" marker=\"\xE2\x80\x9D\"/>.",
     "<TT:Words of Christ>\x93" "Follow me\x94<ETT>.", "", ""},
    {"quotations without marks", false, "<q>one <q level=\"2\">two</q></q>", "\"one 'two'\"", "", ""},
    // A divine name is set in capitals (the small capitals of print), as SWORD's plain text shows it:
    // text types have no small capitals.
    {"divine name", false, "the <divineName>Lord</divineName> said", "the <TT:Divine Name>LORD<ETT> said", "",
     ""},
    {"divine name inside added words", false,
     "<transChange type=\"added\">the <divineName>Lord</divineName> thy God</transChange>",
     "<TT:Added>the <TT:Divine Name>LORD<ETT> thy God<ETT>", "", ""},
    {"a word inside a divine name keeps its letters", false,
     "his name <divineName><w lemma=\"strong:H3050\">Jah</w></divineName>",
     "his name <TT:Divine Name><BEGIN_HYPERTEXT><STRONGS:OT:3050> Jah<END_HYPERTEXT><ETT>", "", ""},
    {"divine name with a possessive", false, "the <divineName>Lord's</divineName> offering",
     "the <TT:Divine Name>LORD's<ETT> offering", "", ""},
    {"emphasis", false, "<hi type=\"bold\">a</hi> <hi type=\"italic\">b</hi> x<hi type=\"super\">2</hi> "
     "<hi rend=\"sub\">i</hi>", "<TT:Bold>a<ETT> <TT:Italic>b<ETT> x<TT:Superscript>2<ETT> <TT:Subscript>i<ETT>",
     "", ""},
    {"a rendering attribute on any element", false, "<orth rend=\"bold\">A</orth> <pron rend=\"italic\">ah</pron>",
     "<TT:Bold>A<ETT> <TT:Italic>ah<ETT>", "", "orth=1; pron=1"},
    {"emphasis without a text type", false, "<hi type=\"small-caps\">Lord</hi> <hi type=\"normal\">x</hi>",
     "Lord x", "", "hi (small-caps)=1"},
    {"a text type across a paragraph", false, "<hi type=\"bold\">one<lb type=\"x-p\"/>two</hi> three",
     "<TT:Bold>one<ETT>\n<TT:Bold>two<ETT> three", "", ""},
    {"heading", false, "<title type=\"psalm\">A Psalm</title> <l sID=\"l\"/>LORD, how", "<TT:Heading>A Psalm<ETT>\nLORD, how",
     "", ""},
    {"footnote", true, "light.<note placement=\"foot\">Heb. <hi type=\"italic\">between</hi></note> And",
     "light.<FOOTNOTE:1> And", "1: Heb. <TT:Italic>between<ETT>", ""},
    {"footnote without text", false, "a<note placement=\"foot\"> </note>", "a", "", "note without text=1"},
    {"note inside a note", false, "a<note>b<note>c</note>d</note>", "a<FOOTNOTE:1>", "1: bcd", "note inside a note=1"},
    {"cross reference", false, "See <reference osisRef=\"Matt.19.4-Matt.19.6\">Matthew 19:4-6</reference>;",
     "See <BEGIN_HYPERTEXT><BIBLE:Matt 19:4-6> Matthew 19:4-6<END_HYPERTEXT>;", "", ""},
    {"cross reference list", false, "<reference osisRef=\"lu 17:26-29 lu 17:32\">17:26-29,32</reference>",
     "<BEGIN_HYPERTEXT><BIBLE:Luke 17:26-29; Luke 17:32> 17:26-29,32<END_HYPERTEXT>", "", ""},
    {"cross reference without words shows its label", false, "(<reference osisRef=\"Gen.1\"/>)",
     "(<BIBLE:Gen 1>)", "", ""},
    {"cross reference into the work itself", false, "<reference osisRef=\"Scofield:Ro 3:23\">note</reference>",
     "<BEGIN_HYPERTEXT><REFERENCE_WORK:Scof><BIBLE:Rom 3:23> note<END_HYPERTEXT>", "", ""},
    {"cross reference into another work", false, "<reference osisRef=\"Other:Gen.1.1\">x</reference>",
     "<BEGIN_HYPERTEXT><BIBLE:Gen 1:1> x<END_HYPERTEXT>", "", "reference into another work (Other)=1"},
    {"cross references that cannot be kept", false,
     "<reference osisRef=\"ac 19:23-ac 20:1-3\">a</reference> <reference osisRef=\"Wis.1.1\">b</reference> "
     "<reference osisRef=\"Ps.151.1\">c</reference> <reference>d</reference>",
     "a b c d", "",
     "reference to a place outside the canon=2; reference whose target cannot be read=1; "
     "reference without a target=1"},
    {"a note's label", false, "<reference type=\"annotateRef\">1.4 </reference>the light", "1.4 the light", "", ""},
    {"footnote inside a cross reference", false, "<reference osisRef=\"Gen.1.1\">Gen<note>n</note>esis</reference>",
     "<BEGIN_HYPERTEXT><BIBLE:Gen 1:1> Gen<END_HYPERTEXT><FOOTNOTE:1><BEGIN_HYPERTEXT><BIBLE:Gen 1:1> esis<END_HYPERTEXT>",
     "1: n", ""},
    {"lexicon links", false,
     "(<ref target=\"StrongsGreek:0175\">H0175</ref>) <ref target=\"StrongsHebrew:1\">see</ref> "
     "<ref target=\"Nave:AARON\">Aaron</ref>",
     "(<BEGIN_HYPERTEXT><STRONGS:OT:175> H0175<END_HYPERTEXT>) <BEGIN_HYPERTEXT><STRONGS:OT:1> see<END_HYPERTEXT> Aaron",
     "", "ref into another work=1"},
    {"Strong's numbers outside a Bible's text", false,
     "<w lemma=\"strong:G848\" morph=\"robinson:P-GSM\">\xCE\xB1\xE1\xBD\x90\xCF\x84\xCE\xBF\xE1\xBF\xA6</w>",
     "<BEGIN_HYPERTEXT><STRONGS:NT:848> <GREEK>au)tou=<ENGLISH><END_HYPERTEXT>", "",
     "word parsing outside a Bible's text=1"},
    // A verse's word links to the article of its number (its parsings and further numbers go to
    // the works beside the Bible); a word without words shows nothing.
    {"a verse's words link to their Strong's numbers", true,
     "In the <w lemma=\"strong:H7225\" morph=\"strongMorph:TH8804\">beginning</w> <w lemma=\"strong:H99999\">God</w> "
     "<w lemma=\"strong:H0853 strong:H08064\">the heaven</w><w lemma=\"strong:H0853\"></w>.",
     "In the <BEGIN_HYPERTEXT><STRONGS:OT:7225> beginning<END_HYPERTEXT> God "
     "<BEGIN_HYPERTEXT><STRONGS:OT:853> the heaven<END_HYPERTEXT>.", "", "Strong's number outside the table=1"},
    // A link holds whole words: letters that touch a word element are its word's.
    {"a verse's word element that ends inside a word", true,
     "he <w lemma=\"strong:G3588\">tha</w>t <w lemma=\"strong:G4687\">sow</w>eth. x<w lemma=\"strong:G1\">yz</w> a",
     "he <BEGIN_HYPERTEXT><STRONGS:NT:3588> that<END_HYPERTEXT> <BEGIN_HYPERTEXT><STRONGS:NT:4687> soweth<END_HYPERTEXT>. "
     "xyz a", "", ""},
    {"a verse's word inside another link keeps that link", true,
     "<reference osisRef=\"Gen.1.1\">in <w lemma=\"strong:H7225\">beginning</w></reference>",
     "<BEGIN_HYPERTEXT><BIBLE:Gen 1:1> in beginning<END_HYPERTEXT>", "", ""},
    {"a verse's word in words of Christ", true,
     "<q marker=\"\" who=\"Jesus\"><w lemma=\"strong:G25\">loved</w> <w lemma=\"strong:G2889\">the world</w></q>",
     "<TT:Words of Christ><BEGIN_HYPERTEXT><STRONGS:NT:25> loved<END_HYPERTEXT> "
     "<BEGIN_HYPERTEXT><STRONGS:NT:2889> the world<END_HYPERTEXT><ETT>", "", ""},
    // A lexicon's form spelt again in a transcription ("writing", the beta code of the Strong's
    // lexicons) is left out after the form it spells; a writing of another word stays.
    {"a form spelt again in a transcription", false,
     "<orth>\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89</orth> <orth type=\"writing\">A)GAPA/W</orth> "
     "<orth type=\"trans\">agapao</orth> from <orth>\xE1\xBC\x84\xCE\xB3\xCE\xB1\xCE\xBD</orth> "
     "<orth type=\"writing\">A)/GAN</orth> much",
     "<GREEK>a)gapa/w<ENGLISH> agapao from <GREEK>a)/gan<ENGLISH> much", "",
     "orth=2; orth (trans)=1; orth (writing) that spells the form before it again, left out=2"},
    {"a transcription of another form stays", false,
     "<orth type=\"writing\">A)GAPA/W</orth> <orth>\xE1\xBC\x84\xCE\xB3\xCE\xB1\xCE\xBD</orth> "
     "<orth type=\"writing\">A)GAPA/W</orth> <orth type=\"writing\">A)/GAN <hi type=\"bold\">x</hi></orth>",
     "A)GAPA/W <GREEK>a)/gan<ENGLISH> A)GAPA/W A)/GAN <TT:Bold>x<ETT>", "", "orth=1; orth (writing)=3"},
    {"Greek run with its punctuation", false,
     "word \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82, \xCE\xBA\xCE\xB1\xE1\xBD\xB6 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82. done",
     "word <GREEK>lo/goj, kai\\ lo/goj<ENGLISH>. done", "", ""},
    {"Hebrew run", false, "<foreign>\xD7\x90 ALEPH.</foreign>", "<HEBREW>a<ENGLISH> ALEPH.", "", "foreign=1"},
    {"a run never holds a tag", false,
     "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82<hi type=\"bold\">\xCE\xB8\xCE\xB5\xCF\x8C\xCF\x82</hi>",
     "<GREEK>lo/goj<ENGLISH><TT:Bold><GREEK>qeo/j<ENGLISH><ETT>", "", ""},
    {"substitutions", false, "\xC4\x93 \xE1\xB9\x93 \xE2\x80\x9B" "a x\xE2\x80\xAFy \xE2\x86\x92 z\xEF\xBB\xBF",
     "\xEA \xF3 \x91" "a x y -> z", "", ""},
    {"characters that cannot be written", false, "a\xC2\x97" "b \xD7\x90\xD6\x91", "ab <HEBREW>a<ENGLISH>", "", ""},
    {"entities and the tag character", false, "a &lt; b &amp; c &#x3B1; &#946;",
     "a <CHAR:<> b & c <GREEK>a b<ENGLISH>", "", "\"<\" shown as a closing mark (a CHAR tag: no blank before it, one after)=1"},
    {"an entity that is not known", false, "a&nbsp;b", "a&nbsp;b", "", "entity that is not known=1"},
    {"elements without a counterpart", false,
     "<name>Aaron</name> <seg type=\"keyword\">x</seg> <seg type=\"x-nested\">y</seg>"
     "<milestone type=\"x-usfm-toc1\" n=\"Gen\"/><chapter sID=\"c\"/>", "Aaron x y", "",
     "milestone (x-usfm-toc1)=1; name=1; seg (keyword)=1"},
    {"a line of formatting only is not written", false, "<hi type=\"bold\"> </hi><lb type=\"x-p\"/>text",
     "text", "", ""},
    {"an end without a start", false, "a</divineName> b", "a b", "", "end tag without a start (divineName)=1"},
    {"an entry cut off inside a tag", false, "<hi type=\"bold\">a</hi> b <div sID=\"p\" type=\"x-p", "<TT:Bold>a<ETT> b",
     "", "markup cut off at the end of the entry=1"},
    {"an entry cut off inside a comment", false, "a <!-- b", "a", "", "markup cut off at the end of the entry=1"},
};

// Needs no members: the row comes from GetParam, and the rest is local to the test body.
class Entry_converter : public ::testing::TestWithParam<Tcase> {};

TEST_P(Entry_converter, ConvertsFragment) {
  const Tcase& c = GetParam();
  // A new report and converter for each row, since a converter carries state from one call to the
  // next and a report adds up its counts. The report is declared first so that it outlives the
  // converter that writes to it.
  Treport report;
  Tentry_converter converter(options(), report);
  const Tconverted converted = converter.convert(c.fragment, c.verse_text);
  EXPECT_EQ(joined(converted.lines, "\n"), c.lines);
  std::vector<std::string> notes;
  // Brings each footnote into the form of the table: number 1 with one line "n" gives "1: n".
  for (const Tfootnote& note : converted.footnotes)
    notes.push_back(std::to_string(note.number) + ": " + joined(note.lines, " / "));
  EXPECT_EQ(joined(notes, "\n"), c.footnotes);
  // Read after the conversion, as the converter fills the report while it works.
  EXPECT_EQ(dropped_of(report), c.dropped);
}

// The generator makes a name from the row, because GoogleTest accepts only letters, digits and
// underscores and refuses duplicates. "a note's label" becomes "a_note_s_label".
INSTANTIATE_TEST_SUITE_P(Table, Entry_converter, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Tcase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                           return name;
                         });

TEST(Entry_converter_report, CountsEachCharacterThatCannotBeWritten) {
  Treport report;
  // Set before the conversion, so that the first occurrence of a character is recorded with this
  // key.
  report.set_key("Psalms 22:1");
  Tentry_converter converter(options(), report);
  // The bytes \xC2\x97 are U+0097, here twice; \xD6\x91 is U+0591 and \xCF\x9B is U+03DB, once
  // each. The Hebrew letter \xD7\x90 can be written and is not counted.
  converter.convert("a\xC2\x97" "b\xC2\x97 \xD7\x90\xD6\x91 \xCF\x9B", false);
  // An assertion that stops the test, so the lookups below do not run on entries that are absent.
  ASSERT_EQ(report.unmapped_characters().size(), 3u);
  EXPECT_EQ(report.unmapped_characters().at(0x97).count, 2u);
  EXPECT_EQ(report.unmapped_characters().at(0x97).first_key, "Psalms 22:1");
  EXPECT_EQ(report.unmapped_characters().at(0x591).count, 1u);
  EXPECT_EQ(report.unmapped_characters().at(0x3DB).count, 1u);
  // The total counts occurrences, not kinds: 2 + 1 + 1 = 4 for three characters.
  EXPECT_EQ(report.unmapped_total(), 4u);
}

// One converter takes all the calls in the order of the text, because the break at the end of a
// paragraph is written only with the next verse. Reordering the calls would change the expected
// lines.
TEST(Entry_converter_verses, ParagraphThatEndsAVerseStartsTheNext) {
  Treport report;
  Tentry_converter converter(options(), report);
  // The closing milestone adds nothing to this verse, neither an empty line nor a tag; it only
  // leaves a break pending.
  EXPECT_EQ(joined(converter.convert("<div sID=\"p1\" type=\"x-p\"/>one.<div eID=\"p1\" type=\"x-p\"/>", true).lines, "\n"),
            "<PP:Bible Text>one.");
  // A book's introduction between them keeps the break.
  converter.convert("<chapter sID=\"Gen.2\"/>", false);
  // The pending break is used up here, which is why the next verse starts without a paragraph tag.
  EXPECT_EQ(joined(converter.convert("two.", true).lines, "\n"), "<PP:Bible Text>two.");
  EXPECT_EQ(joined(converter.convert("three.", true).lines, "\n"), "three.");
  // The end of a paragraph whose start came before the export's first entry still ends it.
  EXPECT_EQ(joined(converter.convert("four.<div eID=\"p9\" type=\"x-p\"/>", true).lines, "\n"), "four.");
  // No start with the id p9 was seen, but its end still left a break pending for this verse.
  EXPECT_EQ(joined(converter.convert("five.", true).lines, "\n"), "<PP:Bible Text>five.");
}

TEST(Entry_converter_verses, WordsOfChristSpanVersesAsMilestones) {
  Treport report;
  Tentry_converter converter(options(), report);
  // The quotation is still open when the verse ends. Its text type is closed all the same, so that
  // each verse's tags balance, and the converter remembers that it is open.
  EXPECT_EQ(joined(converter.convert("He said, <q who=\"Jesus\" sID=\"q1\" marker=\"\"/>Come", true).lines, ""),
            "He said, <TT:Words of Christ>Come<ETT>");
  // The type is opened again at the start of the verse although this fragment has only the end
  // milestone, and it closes there, before "Then".
  EXPECT_EQ(joined(converter.convert("and see.<q eID=\"q1\" marker=\"\"/> Then", true).lines, ""),
            "<TT:Words of Christ>and see.<ETT> Then");
  // The set gathers the names of the text types used over all calls; a type used in both verses
  // stands in it once.
  EXPECT_EQ(converter.text_types(), (std::set<std::string>{"Words of Christ"}));
}

TEST(Entry_converter_verses, WordElementsRecordTheirStrongsNumbersAndText) {
  Treport report;
  Tentry_converter converter(options(), report);
  // The first word has one number and a parsing; the second has two numbers and no morph
  // attribute. The link in the text uses only the first number, but the word's record keeps them
  // all.
  const Tconverted c = converter.convert(
      "In the <w lemma=\"strong:H7225\" morph=\"strongMorph:TH8804\">beginning</w> "
      "<w lemma=\"strong:H0853 strong:H08064\">heaven</w>",
      true);
  // Stops the test on a wrong count, since the checks below index into the list.
  ASSERT_EQ(c.words.size(), 2u);
  EXPECT_EQ(c.words[0].strongs.size(), 1u);
  EXPECT_EQ(c.words[0].strongs[0].testament, 'H');
  EXPECT_EQ(c.words[0].strongs[0].number, 7225);
  // The parsing is stored without its "strongMorph:" prefix.
  EXPECT_EQ(c.words[0].parsings, std::vector<std::string>{"TH8804"});
  EXPECT_EQ(c.words[0].begin, (Tposition{0, 6}));
  // The stretch holds the tags of the word's link before its text: "<BEGIN_HYPERTEXT><STRONGS:OT:7225> ".
  EXPECT_EQ(c.words[0].end, (Tposition{0, 51}));
  EXPECT_EQ(c.words[1].strongs.size(), 2u);
  EXPECT_TRUE(c.words[1].parsings.empty());
}

// Other damage, such as a tag cut off at the end or an end without a start, is reported and the
// conversion goes on. An end tag with no name raises an exception instead, so a caller has to be
// ready for Tmarkup_error.
TEST(Entry_converter_failures, ATagWithoutANameIsRefused) {
  Treport report;
  Tentry_converter converter(options(), report);
  EXPECT_THROW(converter.convert("a </ > b", false), Tmarkup_error);
}

}  // namespace
}  // namespace works
