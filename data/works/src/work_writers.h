#pragma once
// The files a conversion writes, one writer per kind of work.
//
// Commentaries, dictionaries, encyclopedias and Strong's lexicons become one compiler source file
// (.KTX): the work's names, then one key block per entry (#BEGIN_VERSE_COMMENTARY, ...CHAPTER...,
// ...BOOK..., #BEGIN_DICTIONARY_DEFINITION, #BEGIN_TOPIC_TEXT, #BEGIN_STRONGS_DEFINITION, #BEGIN_TITLE_PAGE for
// the module's headings), each followed by its footnotes (#DEFINE_FOOTNOTE), and at the end the
// definitions of the text types the text uses; an encyclopedia's topic aliases come last, one
// topic definition each (#DEFINE_TOPIC: ABARIM, then the line "ALIAS: NEBO").
//
// A Bible becomes:
// - "<base>.verses", the input of the Bible data program, which writes each verse through the
//   key compiler (the source language has no directive for Bible text):
//       $$$Gen 1:1
//       <PP:Bible Text>In the <BEGIN_HYPERTEXT><STRONGS:OT:7225> beginning<END_HYPERTEXT> ...
//   (a word with Strong's numbers links to the article of its first one); a "$$$" line names
//   the verse of the text lines after it, each a source line of that verse; a text line that
//   would begin with "$$$" begins with "<REM>" (a tag that writes nothing);
// - "<base>.KTX", the rest of the work: names, footnotes, book and chapter introductions,
//   headings and text types;
// - when the module has Strong's numbers, two more works in source files, as the engine keeps
//   them: "<base>_englishmans.KTX", the Strong's numbers of each verse in order
//   (#BEGIN_ENGLISHMANS, "<STRONGS:OT:7225> <STRONGS:OT:430> ..."), and "<base>_mapping.KTX",
//   the word mapping from those numbers to the Bible's words (#BEGIN_INTERLINEAR_MAPPING, one
//   line per word element: how many numbers it has, then the one-based numbers of the Bible
//   words it covers, the word-like item of its link among them, so that every place of the
//   word's text leads to its numbers);
// - when it has parsings, "<base>_parsings.verses", one parsing per Strong's number of a verse,
//   in the form of the verse file, for the parsings work that the mapping names.
// Nothing is put in place unless the whole conversion succeeds.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entry_converter.h"
#include "module_info.h"
#include "output_file.h"
#include "references.h"
#include "report.h"

namespace works {

struct Twork_names {
  std::string module_name;  // the SWORD module
  std::string short_name;   // Windows-1252
  std::string full_name;    // Windows-1252
  std::string copyright;    // Windows-1252, may be empty
  std::string origin;       // what the work was converted from when not a SWORD module
};

// One compiler source file.
class Tsource_file {
 public:
  Tsource_file(const std::string& path, const Twork_names& names, std::string_view what);
  void key(std::string_view directive, std::string_view parameter);
  void directive(std::string_view directive, std::string_view parameter) { key(directive, parameter); }
  // Text lines; one that begins with the directive character gets it twice.
  void lines(const std::vector<std::string>& lines);
  void line(std::string_view line);
  void footnotes(const std::vector<Tfootnote>& notes);
  void text_type_definitions(const std::set<std::string>& names);
  void commit() { file_.commit(); }

 private:
  Toutput_file file_;
};

class Twork_writer {
 public:
  virtual ~Twork_writer() = default;
  // A verse-keyed entry (Bibles and commentaries); `range` is the verses of a commentary entry
  // that several verses share.
  virtual void verse_entry(const Tmodule_key& key, const Trange& range, Tconverted&& text);
  // A named entry (dictionaries) or a numbered one (lexicons: the engine's "OT:1", "NT:1").
  virtual void named_entry(const std::string& name, Tconverted&& text);
  // An encyclopedia's topic that is another name of the target topic.
  virtual void topic_alias(const std::string& topic, const std::string& target);
  // Puts the files in place.
  virtual void finish(const std::set<std::string>& text_types) = 0;
};

std::unique_ptr<Twork_writer> make_work_writer(Twork_kind kind, const std::string& base,
                                               const Twork_names& names, Treport& report);

}  // namespace works
