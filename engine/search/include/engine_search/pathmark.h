#pragma once
// Pathmark, the automatic cross references: for a place the user reads (a verse, a commentary
// entry, a dictionary article, a topic, a Strong's entry) or for a piece of text, the places of
// other works that refer to the same thing. The thing becomes a few global codes that any work
// uses when its text mentions it (verse, chapter, book, hidden-verse, Strong's and topic codes);
// each target work turns them into its own codes (its topic numbers, and the verse ranges of its
// own that hold a verse) and the search engine finds the records that hold any of them.
//
// Results are true when the search used up the whole allowance (the maximum number of hits was
// reached); with a maximum of 1 and no list, that at least one hit exists. Hits are appended to
// the caller's list. Topics are found through the engine's topic database; without one, texts,
// dictionary articles and topics give no codes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_refs/section_hits.h"
#include "section_ids/section_ids.h"

class Ttopic_database_base;

class Tpathmarker {
 public:
  struct Ttarget {
    uint32_t work;
    Tsection_id section;
  };

  // The places of one work and section that name the topics found in the text.
  bool fetch(uint32_t work, Tsection_id section, const std::string& text, Tsection_hits& hits,
             uint32_t maximum);
  // The places of the target that refer to the keys of the source work and section.
  bool fetch(uint32_t target, Tsection_id target_section, uint32_t source,
             Tsection_id source_section, const std::vector<uint32_t>& keys, Tsection_hits& hits,
             uint32_t maximum);
  bool is_available(const std::vector<Ttarget>& targets, const std::string& text);
  bool is_available(uint32_t work, Tsection_id section, const std::string& text);
  bool is_available(uint32_t source, Tsection_id source_section, const std::vector<uint32_t>& keys,
                    const std::vector<Ttarget>& targets);
  bool& hidden_verse_mode() { return _hidden_verse_mode; }

  // The topic database through which topics are found; none by default.
  void set_topic_database(Ttopic_database_base* database) { _topics = database; }

  // The global codes of a text (its topics) and of keys of a source work and section.
  std::vector<uint32_t> codes_of_text(const std::string& text);
  std::vector<uint32_t> codes_of_keys(uint32_t source, Tsection_id section,
                                      const std::vector<uint32_t>& keys);
  // The global codes in the target work's own form.
  std::vector<uint32_t> to_local(uint32_t work, const std::vector<uint32_t>& codes);

 private:
  // Searches one target; returns the allowance left.
  uint32_t search_one(const Ttarget& target, const std::vector<uint32_t>& codes,
                      Tsection_hits* hits, uint32_t allowance);
  // Searches the targets, works with a presearch index first, then other static works, then
  // dynamic ones; true when the allowance was used up.
  bool search_all(const std::vector<Ttarget>& targets, const std::vector<uint32_t>& codes,
                  Tsection_hits* hits, uint32_t allowance);

  bool _hidden_verse_mode = false;
  Ttopic_database_base* _topics = nullptr;
};

// The engine's one Pathmark service.
Tpathmarker& Pathmarker();

class Tpathmark_question;
// Pathmark as the cross references of the store reach it: whether a dictionary text refers to
// the verses of keys as hidden verses.
Tpathmark_question& pathmark_question_link();
