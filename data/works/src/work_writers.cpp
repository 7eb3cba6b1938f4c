/*
 * Writes the source files of a converted work, with one writer class for Bibles, one for
 * commentaries and one for works with named entries. make_work_writer picks the class; the caller
 * then hands over entries one by one and ends with finish(). Entries go to the files as they
 * arrive, while headings, aliases and the list of untagged verses wait in memory for finish().
 * Tsource_file puts the directives and text into the form of a source file, and a file is kept
 * only when finish() commits it.
 */
#include "work_writers.h"

#include <algorithm>
#include <stdexcept>

#include "word_counter.h"

namespace works {

namespace {

// The attributes of the text types the converter writes, as definition lines.
std::vector<std::string_view> definition_lines(std::string_view name) {
  if (name == "Added" || name == "Italic") return {"ITALIC: ON"};
  if (name == "Bold" || name == "Heading") return {"BOLD: ON"};
  if (name == "Words of Christ") return {"FOREGROUND: RED"};
  if (name == "Underline") return {"UNDERLINE: SINGLE"};
  if (name == "Superscript") return {"BASELINE: SUPERSCRIPT"};
  if (name == "Subscript") return {"BASELINE: SUBSCRIPT"};
  if (name == "Strikethrough") return {"STRIKETHRU: ON"};
  return {};  // a name only ("Divine Name"), for the reader's settings to style
}

}  // namespace

Tsource_file::Tsource_file(const std::string& path, const Twork_names& names, std::string_view what)
    : file_(path) {
  // A given origin wins, then the module's name, then the general words.
  file_.line("#REM: " + names.full_name + " (" + std::string(what) + "), converted from " +
             (!names.origin.empty()          ? names.origin
              : names.module_name.empty() ? std::string("a SWORD module")
                                          : "the SWORD module " + names.module_name));
  directive("SET_SHORT_NAME", names.short_name);
  directive("SET_FULL_NAME", names.full_name);
  if (!names.copyright.empty()) directive("SET_COPYRIGHT_NOTICE", names.copyright);
}

void Tsource_file::key(std::string_view directive, std::string_view parameter) {
  std::string line = "#";
  line += directive;
  if (!parameter.empty()) {
    line += ": ";
    line += parameter;
  }
  // Goes straight to file_, because line() would double the "#" that marks the directive.
  file_.line(line);
}

void Tsource_file::lines(const std::vector<std::string>& lines) {
  for (const std::string& text : lines) line(text);
}

void Tsource_file::line(std::string_view line) {
  // Text that begins with "#" gets a second one, "#1" becoming "##1", which keeps it apart from
  // the directives that key() writes with a single "#".
  if (!line.empty() && line.front() == '#') file_.write("#");
  file_.line(line);
}

void Tsource_file::footnotes(const std::vector<Tfootnote>& notes) {
  for (const Tfootnote& note : notes) {
    key("DEFINE_FOOTNOTE", std::to_string(note.number));
    // Through lines(), so a "#" at the start of a note's line is doubled like that of any other
    // text.
    lines(note.lines);
  }
}

// The set gives each name once and in sorted order, so the definitions do not depend on the order
// in which the text used them. A name without known attributes still gets its DEFINE_TEXT_TYPE
// line.
void Tsource_file::text_type_definitions(const std::set<std::string>& names) {
  for (const std::string& name : names) {
    key("DEFINE_TEXT_TYPE", name);
    for (std::string_view line : definition_lines(name)) file_.line(line);
  }
}

// This and the next two are the defaults for calls that a kind of work does not take. A writer
// overrides those it supports, and a misdirected entry fails loudly instead of vanishing.
void Twork_writer::verse_entry(const Tmodule_key&, const Trange&, Tconverted&&) {
  throw std::logic_error("a verse-keyed entry for a work without verse keys");
}

void Twork_writer::named_entry(const std::string&, Tconverted&&) {
  throw std::logic_error("a named entry for a work keyed by verse");
}

void Twork_writer::topic_alias(const std::string&, const std::string&) {
  throw std::logic_error("topic aliases are written for encyclopedias only");
}

namespace {

// The module's headings ("[ Module Heading ]", "[ Testament 1 Heading ]"), gathered into the
// title page.
class Ttitle_page {
 public:
  // Several headings run together in the order of their arrival, since a work gets a single title
  // page.
  void add(Tconverted&& text) {
    lines_.insert(lines_.end(), text.lines.begin(), text.lines.end());
    notes_.insert(notes_.end(), text.footnotes.begin(), text.footnotes.end());
  }
  void write(Tsource_file& file, Treport& report) const {
    // Without heading lines the directive is left out as well, so no empty title page is begun.
    if (lines_.empty()) return;
    file.key("BEGIN_TITLE_PAGE", "");
    file.lines(lines_);
    file.footnotes(notes_);
    report.count("title page");
  }

 private:
  std::vector<std::string> lines_;
  std::vector<Tfootnote> notes_;
};

// Writes a commentary to one file: each entry goes out under the directive for a book, a chapter
// or a verse, according to the kind of its key. Headings are held back, so the title page follows
// the entries in the file.
class Tcommentary_writer : public Twork_writer {
 public:
  Tcommentary_writer(const std::string& base, const Twork_names& names, Treport& report)
      : file_(base + ".KTX", names, "commentary"), report_(report) {}

  void verse_entry(const Tmodule_key& key, const Trange& range, Tconverted&& text) override {
    // Tested before the check for empty text, so that a heading without lines is not counted as an
    // entry without text.
    if (key.kind == Tmodule_key::module_heading || key.kind == Tmodule_key::testament_heading) {
      title_.add(std::move(text));
      return;
    }
    if (text.lines.empty()) {
      report_.count("entries without text");
      return;
    }
    const Tcanon& canon = Tcanon::shipped();
    if (key.kind == Tmodule_key::book_introduction) {
      file_.key("BEGIN_BOOK_COMMENTARY", canon.osis_name(key.verse.book));
      report_.count("book commentary keys");
    } else if (key.kind == Tmodule_key::chapter_introduction) {
      file_.key("BEGIN_CHAPTER_COMMENTARY", canon.osis_name(key.verse.book) + ' ' + std::to_string(key.verse.chapter));
      report_.count("chapter commentary keys");
    } else {
      // The reference comes from the range, which may cover several verses; the two introductions
      // above take book and chapter from the key.
      file_.key("BEGIN_VERSE_COMMENTARY", reference_text(range, canon));
      report_.count(range.first == range.last ? "verse commentary keys" : "verse-range commentary keys");
    }
    file_.lines(text.lines);
    file_.footnotes(text.footnotes);
  }

  void finish(const std::set<std::string>& text_types) override {
    title_.write(file_, report_);
    file_.text_type_definitions(text_types);
    // The last step, after the title page and the definitions: what is written later would miss
    // the committed file.
    file_.commit();
  }

 private:
  Tsource_file file_;
  Treport& report_;
  Ttitle_page title_;
};

// Dictionaries, encyclopedias and lexicons: one key per named or numbered entry.
class Tnamed_writer : public Twork_writer {
 public:
  // The directive is what sets dictionaries, encyclopedias and lexicons apart: named_entry writes
  // it with the entry's name as the parameter. The word in what appears only in the file's opening
  // remark.
  Tnamed_writer(const std::string& base, const Twork_names& names, Treport& report, std::string directive,
                std::string what)
      : file_(base + ".KTX", names, what), report_(report), directive_(std::move(directive)) {}

  void named_entry(const std::string& name, Tconverted&& text) override {
    if (text.lines.empty()) {
      report_.count("entries without text");
      return;
    }
    file_.key(directive_, name);
    file_.lines(text.lines);
    file_.footnotes(text.footnotes);
    report_.count("entry keys");
  }

  // Kept until finish(), which writes each pair as a DEFINE_TOPIC with an ALIAS line after all the
  // entries, in the order they were added.
  void topic_alias(const std::string& topic, const std::string& target) override {
    aliases_.emplace_back(topic, target);
    report_.count("topic aliases");
  }

  void finish(const std::set<std::string>& text_types) override {
    file_.text_type_definitions(text_types);
    for (const auto& [topic, target] : aliases_) {
      file_.key("DEFINE_TOPIC", topic);
      file_.line("ALIAS: " + target);
    }
    file_.commit();
  }

 private:
  Tsource_file file_;
  Treport& report_;
  std::string directive_;
  std::vector<std::pair<std::string, std::string>> aliases_;
};

Twork_names derived_names(const Twork_names& bible, std::string_view short_suffix, std::string_view full_suffix) {
  Twork_names names = bible;
  names.short_name += short_suffix;
  names.full_name += full_suffix;
  return names;
}

// A parsing as one word-like item of the parsings work's verse.
std::string parsing_item(const std::string& parsing, Treport& report) {
  // A placeholder and not an empty string: the parsings line must hold one item for each number of
  // the verse, or the later parsings would move to the wrong numbers.
  if (parsing.empty()) return "<CHAR:->";
  // Angle brackets would break the tag written below, and a blank or control character could split
  // the item; bytes above 0x7E are refused too.
  for (char c : parsing)
    if (c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) {
      report.dropped("parsing that cannot be written");
      return "<CHAR:->";
    }
  // Asks the word splitter itself whether the parsing counts as exactly one word. "V-PAI-3S" is
  // one span of 8 bytes and is written as it stands; in "N-" the span ends after the "N", so it
  // becomes "<CHAR:N->".
  const std::vector<Tword_span> words = word_spans({parsing});
  if (words.size() == 1 && words[0].begin == 0 && words[0].end == parsing.size()) return parsing;
  return "<CHAR:" + parsing + ">";
}

// Feeds five files side by side: the .KTX with introductions, footnotes and title page, the
// .verses with the verse text, and three for Strong's numbers, word mapping and parsings. Whether
// the last three are wanted shows only as verses arrive, so all are begun at once and finish()
// commits those that have data.
class Tbible_writer : public Twork_writer {
 public:
  Tbible_writer(const std::string& base, const Twork_names& names, Treport& report)
      : names_(names),
        englishmans_names_(derived_names(names, "STR", " - Strong's numbers")),
        mapping_names_(derived_names(names, "MAP", " - word mapping (lexicon lemmas)")),
        parsings_names_(derived_names(names, "PAR", " - parsings")),
        file_(base + ".KTX", names, "Bible"),
        verses_(base + ".verses"),
        englishmans_(base + "_englishmans.KTX", englishmans_names_, "Strong's numbers of a Bible"),
        mapping_(base + "_mapping.KTX", mapping_names_, "word mapping of a Bible"),
        parsings_(base + "_parsings.verses"),
        report_(report) {
    // The mapping work refers to the two works it joins by short name, so these must be the same
    // names that their own files were given.
    mapping_.directive("SET_INTERLINEAR_SOURCE", englishmans_names_.short_name);
    mapping_.directive("SET_INTERLINEAR_TARGET", names_.short_name);
  }

  void verse_entry(const Tmodule_key& key, const Trange& range, Tconverted&& text) override {
    const Tcanon& canon = Tcanon::shipped();
    switch (key.kind) {
      case Tmodule_key::module_heading:
      case Tmodule_key::testament_heading:
        title_.add(std::move(text));
        return;
      case Tmodule_key::book_introduction:
      case Tmodule_key::chapter_introduction:
        // An introduction without text is passed over and, unlike an empty verse, not counted.
        if (text.lines.empty()) return;
        if (key.kind == Tmodule_key::book_introduction) {
          file_.key("BEGIN_BOOK_COMMENTARY", canon.osis_name(key.verse.book));
          report_.count("book introductions");
        } else {
          file_.key("BEGIN_CHAPTER_COMMENTARY",
                    canon.osis_name(key.verse.book) + ' ' + std::to_string(key.verse.chapter));
          report_.count("chapter introductions");
        }
        file_.lines(text.lines);
        file_.footnotes(text.footnotes);
        return;
      case Tmodule_key::single_verse:
        break;
    }
    if (text.lines.empty()) {
      report_.count("verses without text");
      return;
    }
    const std::string reference = reference_text(range, canon);
    // "$$$" and the reference open a verse in this file; its lines follow up to the next such
    // mark.
    verses_.write("$$$");
    verses_.line(reference);
    for (size_t i = 0; i < text.lines.size(); ++i) {
      const std::string& line = text.lines[i];
      // A text line that itself begins with "$$$" would look like the start of a verse, so a tag
      // is put in front of it.
      if (line.compare(0, 3, "$$$") == 0) verses_.write("<REM>");
      // The verse's last line ends with a blank. The key compiler joins punctuation at the end
      // of a line to what follows (no blank after it), and in a paragraph the next verse
      // follows: so "Jews:" would run into the next verse's number. The blank leaves one pending
      // after the mark, as after a last word, where the compiler consumes it as the word's own.
      const bool last = i + 1 == text.lines.size();
      verses_.write(line);
      verses_.line(last && !line.empty() && line.back() != ' ' ? " " : "");
    }
    report_.count("verses");
    file_.footnotes(text.footnotes);
    // Sorts the verses into tagged and untagged; finish() needs the untagged ones for its note.
    if (!text.words.empty())
      strongs(reference, text);
    else
      without_strongs_.push_back(reference);
  }

  void finish(const std::set<std::string>& text_types) override {
    title_.write(file_, report_);
    file_.text_type_definitions(text_types);
    file_.commit();
    verses_.commit();
    if (has_strongs_) {
      // A verse the module tags no word of has no entry in the Englishman's and word-mapping
      // works; the compiler warns of each such gap in their verse order.
      if (!without_strongs_.empty()) {
        // A module tagged in one testament only would list thousands: the first ten are named.
        std::string verses;
        // With 12 untagged verses the first 10 are named, followed by "and 2 more verses".
        const size_t named = std::min<size_t>(without_strongs_.size(), 10);
        for (size_t i = 0; i < named; ++i) verses += (i ? ", " : "") + without_strongs_[i];
        if (named < without_strongs_.size())
          verses += " and " + std::to_string(without_strongs_.size() - named) + " more verses";
        report_.note("the module gives no Strong's numbers in " + verses + ": the Englishman's and word-mapping "
                     "works have no entry there (the compiler's warnings \"Encountered ... when expecting ...\" "
                     "name these gaps; harmless)");
      }
      // Known only after the last verse, hence written here and not in the constructor with the
      // other two directives. Without parsings the mapping must not name a work that is never
      // committed.
      if (has_parsings_) mapping_.directive("SET_PARSINGS", parsings_names_.short_name);
      // The interlinear built on the mapping shows under each word its number and the lexicon's
      // headword of that number: a lemma, not the word as a Greek or Hebrew text inflects it.
      mapping_.key("BEGIN_TITLE_PAGE", "");
      mapping_.lines({"The words of " + names_.full_name + " with their Strong's numbers. The interlinear "
                      "shows under each word its number, the Strong's lexicon's headword of that number "
                      "and its transliteration: the lemma, not the inflected word of a Greek or Hebrew text."});
      englishmans_.commit();
      mapping_.commit();
    }
    // strongs() sets this flag together with has_strongs_, so a parsings file is not kept without
    // the two works above.
    if (has_parsings_) parsings_.commit();
    // Works that the module has no data for are not written (the files are dropped).
  }

 private:
  // Writes one verse to the three Strong's works. The numbers and the parsings are two parallel
  // lists, item for item. The phrases tie them to the text: one line per link, with the count of
  // its numbers and then the positions, from 1, of the words it covers. The numbers carry no index
  // of their own, so links, numbers and parsings must all stay in the order of text.words.
  void strongs(const std::string& reference, const Tconverted& text) {
    // The scratch storage is the writer's, kept from verse to verse.
    std::vector<Tword_span>& words = words_;
    word_spans(text.lines, words);
    std::string& numbers = numbers_;
    std::string& parsings = parsings_text_;
    numbers.clear();
    parsings.clear();
    std::vector<std::string> phrases;
    phrases.reserve(text.words.size());
    // The words lie in the order of the text, one after the other (a tag of several items gives
    // several words of one span): the first word a link overlaps is found by its end.
    const auto word_end = [](const Tword_span& w) { return Tposition{w.line, w.end}; };
    for (const Tword_link& link : text.words) {
      // A link with one number over the second and third words gives "1 2 3"; two numbers on the
      // fifth word give "2 5".
      std::string phrase = std::to_string(link.strongs.size());
      // The binary search relies on word ends that do not decrease. Spans are half-open, so a word
      // that ends exactly where the link begins is left out.
      auto first = std::partition_point(words.begin(), words.end(),
                                        [&](const Tword_span& w) { return !(word_end(w) > link.begin); });
      // Stops at the first word that begins at or after the link's end. Repeated spans of one tag
      // all count, each with its own position.
      for (auto w = first; w != words.end() && Tposition{w->line, w->begin} < link.end; ++w) {
        if (!(word_end(*w) > link.begin)) continue;
        phrase += ' ';
        phrase += std::to_string(size_t(w - words.begin()) + 1);
      }
      phrases.push_back(std::move(phrase));
      for (size_t i = 0; i < link.strongs.size(); ++i) {
        // One test serves both strings because they grow in step: each number adds one parsing
        // item.
        if (!numbers.empty()) numbers += ' ', parsings += ' ';
        numbers += link.strongs[i].testament == 'H' ? "<STRONGS:OT:" : "<STRONGS:NT:";
        numbers += std::to_string(link.strongs[i].number);
        numbers += '>';
        // A link may carry fewer parsings than numbers; the missing ones read as empty and become
        // placeholders.
        const std::string& parsing = i < link.parsings.size() ? link.parsings[i] : std::string();
        parsings += parsing_item(parsing, report_);
        // Placeholders for empty parsings do not count, so a module without parsings gets no
        // parsings work.
        has_parsings_ |= !parsing.empty();
      }
      report_.count("Strong's numbers", link.strongs.size());
    }
    englishmans_.key("BEGIN_ENGLISHMANS", reference);
    englishmans_.line(numbers);
    mapping_.key("BEGIN_INTERLINEAR_MAPPING", reference);
    mapping_.lines(phrases);
    // The parsings file takes the same "$$$" form as the verses file, with all the items of the
    // verse on one line.
    parsings_.write("$$$");
    parsings_.line(reference);
    parsings_.line(parsings);
    has_strongs_ = true;
    report_.count("verses with Strong's numbers");
  }

  // Members are constructed in the order of their declaration, so the names must stay above the
  // files whose constructors read them.
  Twork_names names_, englishmans_names_, mapping_names_, parsings_names_;
  Tsource_file file_;
  Toutput_file verses_;
  Tsource_file englishmans_;
  Tsource_file mapping_;
  Toutput_file parsings_;
  Treport& report_;
  Ttitle_page title_;
  bool has_strongs_ = false;
  // The verses with text and no Strong's number, in the module's order.
  std::vector<std::string> without_strongs_;
  bool has_parsings_ = false;
  // Scratch space that strongs() refills for each verse; it holds nothing of meaning between
  // calls.
  std::vector<Tword_span> words_;
  std::string numbers_, parsings_text_;
};

}  // namespace

// The report is kept by reference in the writer and must outlive it. Both lexicons share one
// directive, so Greek and Hebrew differ only in the entry names the caller passes.
std::unique_ptr<Twork_writer> make_work_writer(Twork_kind kind, const std::string& base,
                                               const Twork_names& names, Treport& report) {
  switch (kind) {
    case Twork_kind::bible:
      return std::make_unique<Tbible_writer>(base, names, report);
    case Twork_kind::commentary:
      return std::make_unique<Tcommentary_writer>(base, names, report);
    case Twork_kind::dictionary:
      return std::make_unique<Tnamed_writer>(base, names, report, "BEGIN_DICTIONARY_DEFINITION", "dictionary");
    case Twork_kind::encyclopedia:
      return std::make_unique<Tnamed_writer>(base, names, report, "BEGIN_TOPIC_TEXT", "encyclopedia");
    case Twork_kind::greek_lexicon:
    case Twork_kind::hebrew_lexicon:
      return std::make_unique<Tnamed_writer>(base, names, report, "BEGIN_STRONGS_DEFINITION", "Strong's lexicon");
    default:
      throw std::logic_error("no writer for this kind of work");
  }
}

}  // namespace works
