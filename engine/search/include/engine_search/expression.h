#pragma once
// Search expressions: the tree that the query parser builds. Operands name what to find (a word
// or phrase, a word code found by a wildcard, a Strong's number, a topic, a marker, a location,
// a Bible reference); operators join two subtrees with AND, MINUS or OR, either child possibly
// absent (a wildcard that matched no word gives no node). A node owns its children.
//
// The search prepares the root once per query (words, Strong's numbers, markers, locations,
// topics and Bible references become the work's stored codes), with a presearch index loads the
// keys that may match, and then asks the root to search each record, or each paragraph of a
// record, as one sequence of stored codes; a node's hits are those of its last search.
//
// Every node has a printed form for tests and logs:
//
//   "love"            a phrase operand (its text in quotes), case-insensitive
//   "Love"=           the same, case-sensitive
//   W(S:17)           a wildcard operand: a code as its range (S shared words, L local words,
//                     X extended local words, or the range number) and offset; a caller may name
//                     codes its own way
//   STRONGS(G25)      likewise TOPIC(...), MARKER(...), LOCATION(...), BIBLE(...)
//   (a AND b)         likewise MINUS and OR; an absent child prints as <none>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine_refs/section_hits.h"
#include "engine_search/key_set.h"
#include "engine_search/search_context.h"

class Texpression {
 public:
  // Gives a code's printed name; empty for the default form.
  using Code_namer = std::function<std::string(uint32_t code)>;

  explicit Texpression(Tsearch_context* search);
  virtual ~Texpression() = default;
  Texpression(const Texpression&) = delete;
  Texpression& operator=(const Texpression&) = delete;

  // Fills the key set from the presearch index; false when no key can match.
  virtual bool load_presearch() { return false; }
  // Turns the node's text into stored codes of the work; false when it can match nothing.
  virtual bool prepare() { return false; }
  // Searches one sequence of stored codes of the record (section, key); the hits replace the
  // node's list; true when there are any.
  virtual bool search(Tsection_id, uint32_t, const uint32_t*, uint32_t) { return false; }

  virtual std::string describe(const Code_namer& namer) const = 0;
  std::string describe() const { return describe(Code_namer()); }

  const Tkey_set& keys() const { return _keys; }
  const Tsection_hits& hits() const { return _hits; }

 protected:
  // Whether the presearch keys rule the record out (never in the footnote texts).
  bool excluded(Tsection_id section, uint32_t key) const;

  Tkey_set _keys;
  Tsection_hits _hits;
  Tsearch_context* _search;
};

class Toperand : public Texpression {
 public:
  Toperand(Tsearch_context* search, std::string name, bool case_sensitive)
      : Texpression(search), _case_sensitive(case_sensitive), _name(std::move(name)) {}

  bool case_sensitive() const { return _case_sensitive; }
  const std::string& name() const { return _name; }

 protected:
  bool _case_sensitive;
  std::string _name;
};

// A word or a phrase of words; the Strong's, topic, marker, location and wildcard operands
// share its phrase.
class Tphrase_operand : public Toperand {
 public:
  // Takes the search's case-sensitivity.
  Tphrase_operand(Tsearch_context* search, std::string name);
  std::string describe(const Code_namer& namer) const override;
  const std::vector<uint32_t>& phrase() const { return _phrase; }

  bool load_presearch() override;
  bool prepare() override;
  bool search(Tsection_id section, uint32_t key, const uint32_t* codes, uint32_t count) override;

 protected:
  Tphrase_operand(Tsearch_context* search, std::string name, bool case_sensitive)
      : Toperand(search, std::move(name), case_sensitive) {}
  // The keyword form KIND(name).
  std::string keyword_form(const char* kind) const;
  // The phrase becomes (code, 0xFFFFFFFF) in stored form; an invalid code empties it. True when
  // the phrase holds a code.
  bool set_single(uint32_t code);
  // Where the phrase matches from position p on, the position after the match; 0 for none.
  uint32_t match(const uint32_t* codes, uint32_t count, uint32_t p);
  // Stand-in codes, above every stored code and below 0xFFFFFFFF: a part of a compound that is
  // no word of the phrase, and phrase words that no table holds (met only inside compounds).
  static constexpr uint32_t STAND_IN_FIRST = 0xFFFFFF00u, HYPHEN_PART = 0xFFFFFFFDu, OTHER_PART = 0xFFFFFFFEu;
  static bool is_stand_in(uint32_t code) { return code >= STAND_IN_FIRST && code != 0xFFFFFFFFu; }
  // Code classes for matching: a stand-in code of a compound's part counts as a word, the
  // hyphen between two parts as punctuation.
  bool word_code(uint32_t code);
  bool parameter_code(uint32_t code);

  // Words, each followed by at most one case item; any other operand one code and 0xFFFFFFFF.
  std::vector<uint32_t> _phrase;
  // Hyphenated compounds held as one word (stored code) that hold a word of the phrase, each as
  // the codes of its parts: a phrase word's stored code, or a stand-in that matches no phrase
  // word. A text's compound is searched as its parts, as if its words were written apart.
  std::unordered_map<uint32_t, std::vector<uint32_t>> _compounds;
  // For each item of the phrase, the compounds that hold it as a part.
  std::vector<std::vector<uint32_t>> _compounds_of;
  // For each item of the phrase, whether it is a word joined by a hyphen to the word before it
  // (the parts of "God-ward"): a text matches only with a hyphen between the two.
  std::vector<bool> _hyphen_before;
  // The stored codes of a hyphen in the text (the hyphen between a compound's parts among them).
  std::vector<uint32_t> _hyphens;
};

// One word code found by a wildcard: case-insensitive, no name, the phrase (code, 0xFFFFFFFF).
class Twildcard_operand : public Tphrase_operand {
 public:
  Twildcard_operand(Tsearch_context* search, uint32_t code);
  std::string describe(const Code_namer& namer) const override;
  uint32_t code() const { return _code; }
  bool prepare() override;

 private:
  uint32_t _code;
};

class Tstrongs_operand : public Tphrase_operand {
 public:
  using Tphrase_operand::Tphrase_operand;
  std::string describe(const Code_namer&) const override { return keyword_form("STRONGS"); }
  bool prepare() override;
};

class Ttopic_operand : public Tphrase_operand {
 public:
  using Tphrase_operand::Tphrase_operand;
  std::string describe(const Code_namer&) const override { return keyword_form("TOPIC"); }
  bool prepare() override;
};

class Tmarker_operand : public Tphrase_operand {
 public:
  using Tphrase_operand::Tphrase_operand;
  std::string describe(const Code_namer&) const override { return keyword_form("MARKER"); }
  bool prepare() override;
};

class Tlocation_operand : public Tphrase_operand {
 public:
  using Tphrase_operand::Tphrase_operand;
  std::string describe(const Code_namer&) const override { return keyword_form("LOCATION"); }
  bool prepare() override;
};

// A Bible reference list; its inner tree of verse, chapter, book and verse-range codes is made
// when the search prepares it.
class Tbible_operand : public Toperand {
 public:
  Tbible_operand(Tsearch_context* search, std::string name);
  std::string describe(const Code_namer&) const override { return "BIBLE(" + _name + ")"; }
  bool load_presearch() override;
  bool prepare() override;
  bool search(Tsection_id section, uint32_t key, const uint32_t* codes, uint32_t count) override;

 private:
  std::unique_ptr<Texpression> _expression;
};

class Toperator : public Texpression {
 public:
  enum Ttype : uint32_t { AND = 0, MINUS = 1, OR = 2, PHRASE = 3 };

  Toperator(Tsearch_context* search, Ttype type, std::unique_ptr<Texpression> left,
            std::unique_ptr<Texpression> right);
  ~Toperator() override;
  std::string describe(const Code_namer& namer) const override;
  bool load_presearch() override;
  bool prepare() override;
  bool search(Tsection_id section, uint32_t key, const uint32_t* codes, uint32_t count) override;

  Ttype type() const { return _type; }
  const Texpression* left() const { return _left.get(); }
  const Texpression* right() const { return _right.get(); }
  // The height of the tree below and including this node.
  uint32_t height() const { return _height; }

 private:
  Ttype _type;
  std::unique_ptr<Texpression> _left;
  std::unique_ptr<Texpression> _right;
  uint32_t _height;
};

// The height of a tree: 0 for none, 1 for an operand.
uint32_t expression_height(const Texpression* e);

// A balanced OR tree of wildcard operands over the codes: one code gives its operand, more an
// OR of the trees over the two halves (the first half one longer when the count is odd); no
// codes give no tree.
std::unique_ptr<Texpression> balanced_or_tree(Tsearch_context* search,
                                              const std::vector<uint32_t>& codes);

// The printed form of a tree, "<none>" for none.
std::string describe(const Texpression* e, const Texpression::Code_namer& namer = {});
