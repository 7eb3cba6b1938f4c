#include "entry_converter.h"

#include <algorithm>
#include <cctype>

#include "references.h"
#include "strongs_table.h"
#include "text_lines.h"

namespace works {

namespace {

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return out;
}

bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// The text type that a rendering attribute (OSIS hi type, TEI rend) stands for; empty for one
// that has no text type.
std::string text_type_of_rendering(std::string_view rend) {
  if (rend == "bold") return "Bold";
  if (rend == "italic" || rend == "ital" || rend == "emphasis") return "Italic";
  if (rend == "underline") return "Underline";
  if (rend == "super" || rend == "superscript") return "Superscript";
  if (rend == "sub" || rend == "subscript") return "Subscript";
  if (rend == "line-through" || rend == "strikethrough") return "Strikethrough";
  return std::string();
}

// The letters of a written form of a word as the transcriptions of lexicons spell them: Latin
// letters as they are, Greek letters as the letters of their bytes in the Greek font's layout
// (which are the transcription's: alpha A, theta Q, xi C, final sigma S), in capitals; marks,
// digits and punctuation are no letters.
std::string form_letters(std::string_view raw, bool latin1) {
  std::string letters;
  Ttext_decoder decoder(raw, latin1);
  std::string bytes;
  for (char32_t c; decoder.next(c);) {
    bytes.clear();
    if (c < 0x80)
      bytes.push_back(char(c));
    else if (classify(c) != Tchar_class::greek || !encode_character(Tscript::greek, c, bytes))
      continue;
    for (const char b : bytes) {
      const char upper = b >= 'a' && b <= 'z' ? char(b - 32) : b;
      if (upper >= 'A' && upper <= 'Z') letters.push_back(upper == 'J' ? 'S' : upper);
    }
  }
  return letters;
}

}  // namespace

Tentry_converter::Tentry_converter(Tconverter_options options, Treport& report)
    : options_(std::move(options)), report_(report), canon_(Tcanon::shipped()) {}

Tconverted Tentry_converter::convert(std::string_view fragment, bool verse_text) {
  Tconverted result;
  result_ = &result;
  verse_text_ = verse_text;
  ++entries_;
  // A footnote left open by an entry whose markup could not be read is dropped with it.
  note_.reset();
  note_spans_ = Tspan_stack();
  Tsource_text main(spans_, report_, verse_text, verse_text && paragraph_carry_);
  main_ = out_ = &main;
  stack_.clear();
  form_letters_.clear();
  quiet_ = 0;
  Tmarkup_reader reader(fragment, options_.latin1);
  for (Tmarkup_reader::Titem item; (item = reader.next()) != Tmarkup_reader::no_more;) {
    if (item == Tmarkup_reader::text_item) {
      text(reader.text());
      continue;
    }
    const Ttag& tag = reader.tag();
    rest_ = reader.rest();
    end_pending_word_link();
    if (tag.kind == Ttag::start) {
      Tframe frame;
      frame.name = tag.name;
      start(tag, frame);
      stack_.push_back(std::move(frame));
    } else if (tag.kind == Ttag::empty) {
      std::string id;
      const bool milestone = tag.attributes.find("ID") != std::string_view::npos;
      if (milestone && tag.attribute("sID", id) && !id.empty()) {
        Tframe frame;
        start(tag, frame);
        milestones_[id] = std::move(frame);
      } else if (milestone && tag.attribute("eID", id) && !id.empty()) {
        const auto it = milestones_.find(id);
        if (it != milestones_.end()) {
          Tframe frame = std::move(it->second);
          milestones_.erase(it);
          finish(frame, &tag);
        } else if (tag.name == "div" || tag.name == "p" || tag.name == "l" || tag.name == "lg") {
          // The end of a paragraph that started before the export's first entry.
          if (tag.attribute("type") != "x-milestone") out_->paragraph();
        }
      } else {
        Tframe frame;
        frame.name = tag.name;
        start(tag, frame);
        finish(frame, &tag);
      }
    } else {
      size_t i = stack_.size();
      while (i > 0 && stack_[i - 1].name != tag.name) --i;
      if (i == 0) {
        report_.dropped("end tag without a start (" + std::string(tag.name) + ")");
        continue;
      }
      // Elements left open inside this one end with it.
      while (stack_.size() > i) {
        finish(stack_.back(), nullptr);
        stack_.pop_back();
      }
      finish(stack_.back(), &tag);
      stack_.pop_back();
    }
  }
  if (reader.cut_off()) report_.dropped("markup cut off at the end of the entry");
  end_pending_word_link();
  while (!stack_.empty()) {
    finish(stack_.back(), nullptr);
    stack_.pop_back();
  }
  main.finish();
  result.lines = main.take_lines();
  if (verse_text)
    paragraph_carry_ = main.paragraph_pending();
  else if (main.paragraph_pending())
    paragraph_carry_ = true;
  out_ = main_ = nullptr;
  result_ = nullptr;
  return result;
}

void Tentry_converter::text(std::string_view raw) {
  if (word_letters_ > 0) {
    const size_t letters = std::min(word_letters_, raw.size());
    write_text(raw.substr(0, letters));
    raw.remove_prefix(letters);
    end_pending_word_link();
  }
  write_text(raw);
}

void Tentry_converter::write_text(std::string_view raw) {
  if (quiet_ > 0) return;
  // The text of a divine name (not of a word element inside it, which keeps its own letters) is
  // printed in small capitals; text types have none, so its letters are written as capitals, the
  // way SWORD's plain text shows them, except a possessive "s" after an apostrophe.
  const bool capitals = !stack_.empty() && stack_.back().element == Telement::divine_name;
  Ttext_decoder decoder(raw, options_.latin1);
  char32_t previous = 0;
  for (char32_t c;;) {
    // Outside a divine name, characters that stand for themselves go on whole.
    if (!capitals)
      if (const std::string_view run = decoder.plain_run(); !run.empty()) {
        out_->plain_text(run);
        continue;
      }
    if (!decoder.next(c)) break;
    if (decoder.unknown_entity()) report_.dropped("entity that is not known");
    // The possessive after an apostrophe ("LORD's") stays as it is.
    const char32_t letter = c;
    if (capitals && c >= U'a' && c <= U'z' && previous != U'\'' && previous != U'\u2019') c -= U'a' - U'A';
    previous = letter;
    out_->character(c);
  }
}

void Tentry_converter::marker_text(std::string_view utf8) {
  Ttext_decoder decoder(utf8, false);
  for (char32_t c; decoder.next(c);) out_->character(c);
}

void Tentry_converter::report_element(const Ttag& tag) {
  std::string type;
  if (tag.attribute("type", type) && !type.empty())
    report_.dropped(std::string(tag.name) + " (" + type + ")");
  else
    report_.dropped(tag.name);
}

uint32_t Tentry_converter::open_text_type(Tframe& frame, const std::string& name) {
  text_types_.insert(name);
  frame.in_note = note_ != nullptr;
  return active_spans().open("<TT:" + name + ">", "<ETT>", false);
}

void Tentry_converter::open_link(Tframe& frame, std::string target_tags) {
  frame.in_note = note_ != nullptr;
  frame.label = target_tags;
  // The compiler takes the blank after a link's target tag as the one that tag implies; text
  // directly after the tag would cancel it, and with it the blank the word before the link owes.
  frame.span = active_spans().open("<BEGIN_HYPERTEXT>" + target_tags + " ", "<END_HYPERTEXT>", true);
}

void Tentry_converter::close_span(Tframe& frame, uint32_t span) {
  if (span == 0) return;
  Tspan_stack& stack = frame.in_note ? note_spans_ : spans_;
  const bool written = stack.close(span);
  // A link around no text at all is shown by its target's label.
  if (!written && span == frame.span && !frame.label.empty() && frame.in_note == (note_ != nullptr))
    out_->tag(frame.label);
}

void Tentry_converter::start(const Ttag& tag, Tframe& frame) {
  static const std::unordered_map<std::string_view, Telement> elements = {
      {"w", Telement::word},          {"transChange", Telement::added},
      {"q", Telement::quote},         {"divineName", Telement::divine_name},
      {"hi", Telement::highlight},    {"title", Telement::title},
      {"head", Telement::title},      {"note", Telement::note},
      {"reference", Telement::reference}, {"ref", Telement::ref},
      {"lb", Telement::line_break},   {"br", Telement::line_break},
      {"p", Telement::block},         {"l", Telement::block},
      {"lg", Telement::block},        {"list", Telement::block},
      {"item", Telement::block},      {"table", Telement::block},
      {"div", Telement::block},       {"row", Telement::row},
      {"cell", Telement::cell},       {"milestone", Telement::milestone},
      {"chapter", Telement::quiet},   {"verse", Telement::quiet},
      {"entryFree", Telement::quiet}, {"def", Telement::quiet},
      {"seg", Telement::quiet},       {"orth", Telement::orth},
  };
  const auto it = elements.find(tag.name);
  frame.element = it == elements.end() ? Telement::unknown : it->second;
  std::string type;
  if (frame.element != Telement::word && tag.attributes.find("type") != std::string_view::npos)
    tag.attribute("type", type);

  // A rendering attribute on any element but hi (which reads it below).
  std::string rend;
  if (frame.element != Telement::highlight && tag.attributes.find("rend") != std::string_view::npos &&
      tag.attribute("rend", rend) && !rend.empty()) {
    const std::string name = text_type_of_rendering(rend);
    if (name.empty())
      report_.dropped("rendering (" + rend + ")");
    else
      frame.rend_span = open_text_type(frame, name);
  }

  switch (frame.element) {
    case Telement::word:
      start_word(tag, frame);
      return;
    case Telement::added:
      if (type == "added")
        frame.span = open_text_type(frame, "Added");
      else
        report_element(tag);
      return;
    case Telement::quote:
      start_quote(tag, frame);
      return;
    case Telement::divine_name:
      frame.span = open_text_type(frame, "Divine Name");
      return;
    case Telement::highlight: {
      if (type.empty()) tag.attribute("rend", type);
      const std::string name = text_type_of_rendering(type);
      if (!name.empty())
        frame.span = open_text_type(frame, name);
      else if (type != "normal")
        report_element(tag);
      return;
    }
    case Telement::title:
      out_->paragraph();
      frame.span = open_text_type(frame, "Heading");
      return;
    case Telement::note:
      start_note(frame);
      return;
    case Telement::reference:
      start_reference(tag, frame);
      return;
    case Telement::ref:
      if (tag.has("osisRef"))
        start_reference(tag, frame);
      else
        start_lexicon_link(tag, frame);
      return;
    case Telement::line_break:
      if (type == "x-p")
        out_->paragraph();
      else
        out_->line_break();
      return;
    case Telement::block:
      frame.paragraph = !(tag.name == "div" && type == "x-milestone");
      if (frame.paragraph) out_->paragraph();
      return;
    case Telement::row:
      out_->paragraph();
      return;
    case Telement::cell:
      for (size_t i = stack_.size(); i-- > 0;)
        if (stack_[i].element == Telement::row) {
          if (stack_[i].cells++ > 0) out_->tab();
          break;
        }
      return;
    case Telement::milestone:
      if (type == "x-p")
        out_->paragraph();
      else
        report_element(tag);
      return;
    case Telement::quiet:
      if (tag.name == "seg" && !type.empty() && type != "x-nested") report_element(tag);
      return;
    case Telement::orth:
      start_orth(tag, frame);
      return;
    case Telement::unknown:
      report_element(tag);
      return;
  }
}

void Tentry_converter::finish(Tframe& frame, const Ttag* end_tag) {
  switch (frame.element) {
    case Telement::word: {
      // Letters right after the element's words belong to its word: the link takes them in.
      size_t letters = 0;
      if (frame.word >= 0 && frame.span != 0 && frame.entry == entries_ && end_tag && end_tag->kind == Ttag::end &&
          result_->words[size_t(frame.word)].begin != main_->position())
        while (letters < rest_.size() && std::isalpha(static_cast<unsigned char>(rest_[letters]))) ++letters;
      if (letters == 0) {
        end_word_link(frame);
        break;
      }
      pending_word_ = frame;
      word_letters_ = letters;
      return;
    }
    case Telement::quote: {
      std::string mark = frame.quote_mark;
      // The end of a quotation written as milestones carries its own mark.
      if (end_tag && end_tag->kind == Ttag::empty) {
        if (!end_tag->attribute("marker", mark)) {
          const int level = parse_number(end_tag->attribute("level"));
          mark = level > 0 && level % 2 == 0 ? "'" : "\"";
        }
      }
      marker_text(mark);
      close_span(frame, frame.span);
      break;
    }
    case Telement::title:
      close_span(frame, frame.span);
      out_->paragraph();
      break;
    case Telement::note:
      finish_note(frame);
      break;
    case Telement::block:
      if (frame.paragraph) out_->paragraph();
      break;
    case Telement::row:
      out_->paragraph();
      break;
    case Telement::orth:
      if (frame.quiet) --quiet_;
      break;
    default:
      close_span(frame, frame.span);
      break;
  }
  close_span(frame, frame.rend_span);
}

void Tentry_converter::end_word_link(Tframe& frame) {
  if (frame.word >= 0 && frame.entry == entries_) result_->words[size_t(frame.word)].end = main_->position();
  close_span(frame, frame.span);
}

void Tentry_converter::end_pending_word_link() {
  if (word_letters_ == 0) return;
  word_letters_ = 0;
  end_word_link(pending_word_);
  close_span(pending_word_, pending_word_.rend_span);
}

void Tentry_converter::start_word(const Ttag& tag, Tframe& frame) {
  const Tstrongs_table& table = Tstrongs_table::shipped();
  std::vector<Tstrongs_form> strongs;
  const std::string lemma = tag.attribute("lemma");
  for_each_item(lemma, [&](std::string_view item) {
    const size_t colon = item.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : item.substr(0, colon);
    const std::string_view value = colon == std::string_view::npos ? item : item.substr(colon + 1);
    if (!prefix.empty() && prefix != "strong" && !same_text(prefix, "strong") && !same_text(prefix, "x-Strongs")) {
      report_.dropped("word lemma (" + std::string(prefix) + ")");
      return;
    }
    const Tstrongs_form form = read_strongs_form(value);
    if (form.testament && table.contains(form.testament, form.number))
      strongs.push_back(form);
    else
      report_.dropped("Strong's number outside the table");
  });
  std::vector<std::string> parsings;
  std::string morph;
  if (tag.attributes.find("morph") != std::string_view::npos) tag.attribute("morph", morph);
  for_each_item(morph, [&](std::string_view item) {
    const size_t colon = item.find(':');
    parsings.emplace_back(colon == std::string_view::npos ? item : item.substr(colon + 1));
  });
  if (verse_text_ && out_ == main_) {
    if (strongs.empty()) {
      if (!parsings.empty()) report_.dropped("word parsing without a Strong's number");
      return;
    }
    if (parsings.size() > strongs.size()) {
      report_.dropped("word parsings beyond its Strong's numbers");
      parsings.resize(strongs.size());
    }
    frame.word = int(result_->words.size());
    frame.entry = entries_;
    if (result_->words.empty()) result_->words.reserve(32);  // a verse has some 25 words
    // The word leads to the article of its (first) number: its text is a link to it, so that
    // activating the word opens the lexicon there. All its numbers go to the word mapping.
    const std::string target = "<STRONGS:" + table.text(strongs.front().testament, strongs.front().number) + ">";
    result_->words.push_back({std::move(strongs), std::move(parsings), main_->position(), {}});
    // A link begins a word: letters right before the element ("x<w>yz</w>") keep it out.
    if (!active_spans().has_link() && !main_->inside_word()) {
      open_link(frame, target);
      // A word element without words (a number the translation leaves unwritten) shows nothing.
      frame.label.clear();
    }
    return;
  }
  if (!parsings.empty()) report_.dropped("word parsing outside a Bible's text");
  if (strongs.empty()) return;
  if (strongs.size() > 1) report_.dropped("word's further Strong's numbers outside a Bible's text");
  if (active_spans().has_link()) {
    report_.dropped("word's Strong's number inside a link");
    return;
  }
  open_link(frame, "<STRONGS:" + table.text(strongs.front().testament, strongs.front().number) + ">");
}

void Tentry_converter::start_reference(const Ttag& tag, Tframe& frame) {
  const std::string target = tag.attribute("osisRef");
  if (target.empty()) {
    // A note's label naming the verse it annotates ("1.4") points nowhere else: nothing is lost.
    if (tag.attribute("type") != "annotateRef") report_.dropped(std::string(tag.name) + " without a target");
    return;
  }
  if (active_spans().has_link()) {
    report_.dropped(std::string(tag.name) + " inside a link");
    return;
  }
  Treference reference;
  switch (read_reference(target, canon_, reference)) {
    case Treference_status::unreadable:
      report_.dropped(std::string(tag.name) + " whose target cannot be read");
      return;
    case Treference_status::outside_canon:
      report_.dropped(std::string(tag.name) + " to a place outside the canon");
      return;
    case Treference_status::ok:
      break;
  }
  std::string tags;
  if (!reference.work.empty()) {
    if (same_text(reference.work, options_.module_name) && !options_.short_name.empty())
      tags = "<REFERENCE_WORK:" + options_.short_name + ">";
    else if (!same_text(reference.work, "Bible"))
      report_.dropped(std::string(tag.name) + " into another work (" + reference.work + ")");
  }
  open_link(frame, tags + "<BIBLE:" + reference_list_text(reference.ranges, canon_) + ">");
}

void Tentry_converter::start_lexicon_link(const Ttag& tag, Tframe& frame) {
  const std::string target = tag.attribute("target");
  const size_t colon = target.find(':');
  // The number as the link's text shows it ("H0175") decides; else the lexicon it names.
  const std::string_view shown = trim(rest_.substr(0, rest_.find('<')));
  Tstrongs_form form = read_strongs_form(shown);
  if (!form.testament && colon != std::string::npos && options_.lexicon_testament) {
    const char testament = options_.lexicon_testament(std::string_view(target).substr(0, colon));
    const int number = parse_number(std::string_view(target).substr(colon + 1));
    if (testament && number > 0) form = {testament, number};
  }
  if (!form.testament && !options_.topics.empty() && colon != std::string::npos &&
      lower_ascii(std::string_view(target).substr(0, colon)) == lower_ascii(options_.module_name)) {
    const std::string topic = directive_text(std::string_view(target).substr(colon + 1), options_.latin1, report_);
    if (!options_.topics.count(topic) || topic.find_first_of("<>") != std::string::npos) {
      report_.dropped("ref to a topic the work does not have");
      return;
    }
    if (active_spans().has_link()) {
      report_.dropped("ref inside a link");
      return;
    }
    open_link(frame, "<TOPIC:" + topic + ">");
    return;
  }
  if (!form.testament) {
    report_.dropped(target.empty() ? std::string("ref without a target") : "ref into another work");
    return;
  }
  const std::string text = Tstrongs_table::shipped().text(form.testament, form.number);
  if (text.empty()) {
    report_.dropped("Strong's number outside the table");
    return;
  }
  if (active_spans().has_link()) {
    report_.dropped("ref inside a link");
    return;
  }
  open_link(frame, "<STRONGS:" + text + ">");
}

void Tentry_converter::start_quote(const Ttag& tag, Tframe& frame) {
  if (tag.attribute("who") == "Jesus") frame.span = open_text_type(frame, "Words of Christ");
  // An explicit mark, or else '"' and '\'' by the quotation's level, as SWORD's plain text has.
  if (!tag.attribute("marker", frame.quote_mark)) {
    const int level = parse_number(tag.attribute("level"));
    frame.quote_mark = level > 0 && level % 2 == 0 ? "'" : "\"";
  }
  marker_text(frame.quote_mark);
}

void Tentry_converter::start_orth(const Ttag& tag, Tframe& frame) {
  // The form's text, when the element holds nothing but text.
  const size_t end = rest_.find('<');
  const bool plain =
      tag.kind == Ttag::start && end != std::string_view::npos && rest_.substr(end).starts_with("</orth");
  const std::string letters = plain ? form_letters(rest_.substr(0, end), options_.latin1) : std::string();
  // A lexicon may give a word's form again in a transcription (the "writing" of the Strong's
  // lexicons, in beta code: "ἀγαπάω A)GAPA/W"); the work shows the word once.
  if (tag.attribute("type") == "writing" && !letters.empty() && letters == form_letters_) {
    frame.quiet = true;
    ++quiet_;
    report_.changed("orth (writing) that spells the form before it again, left out");
    return;
  }
  if (!letters.empty()) form_letters_ = letters;
  report_element(tag);
}

void Tentry_converter::start_note(Tframe& frame) {
  if (note_) {
    report_.dropped("note inside a note");
    frame.element = Telement::quiet;
    return;
  }
  note_ = std::make_unique<Tsource_text>(note_spans_, report_, false, false);
  out_ = note_.get();
  frame.note = true;
}

void Tentry_converter::finish_note(Tframe& frame) {
  if (!frame.note || !note_) return;
  note_->finish();
  std::vector<std::string> lines = note_->take_lines();
  note_.reset();
  note_spans_ = Tspan_stack();
  out_ = main_;
  if (lines.empty()) {
    report_.dropped("note without text");
    return;
  }
  const uint32_t number = ++footnotes_;
  result_->footnotes.push_back({number, std::move(lines)});
  out_->tag("<FOOTNOTE:" + std::to_string(number) + ">");
}

}  // namespace works
