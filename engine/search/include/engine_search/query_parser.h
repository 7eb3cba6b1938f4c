#pragma once
// The query parser: reads the parser syntax into an expression tree.
//
//   query      := expression EOF
//   expression := term { ( "&" | "+" | "AND" | "~" | "MINUS" | "/" | "|" | "OR" ) term }
//   term       := "(" expression ")" | string | KEYWORD "(" argument ")"
//
// One precedence level, left-associative: 'a | b & c' is ((a OR b) AND c). A string is a quoted
// text, or an unquoted run of characters that begins with a letter or digit and ends before the
// next of ( ) " ~ + & / | (trailing blanks removed); a string with '*' or '?' is a wildcard that
// becomes an OR of the matching word codes. The keywords STRONGS, TOPIC, MARKER, BIBLE and
// LOCATION take an argument, quoted or up to the next ')'. Keywords are upper case; blanks are
// the only white space skipped.
//
// Errors: the tokenizer's and the parser's, of which only the first counts. A tokenizer error
// alone leaves the query valid with the tree built so far; a parser error makes it invalid. The
// error position is two byte offsets into the parsed text: where the token at which the first
// error was found began and where reading stopped (nothing is read after an error).
//
// Any text parses in time linear in its length and in bounded memory: nesting of brackets and
// chains of operators deeper than MAX_DEPTH, and wildcards that stand for more than
// MAX_WILDCARD_CODES words in all, stop the parse with "Unknown parser error".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine_search/expression.h"
#include "engine_search/search_context.h"

enum Ttoken : uint32_t {
  T_ERROR = 0,
  T_OPEN_PAREN = 1,
  T_CLOSE_PAREN = 2,
  T_AND = 3,
  T_MINUS = 4,
  T_OR = 5,
  T_EOF = 6,
  T_STRING = 7,
  T_STRONGS = 8,
  T_TOPIC = 9,
  T_MARKER = 10,
  T_BIBLE = 11,
  T_LOCATION = 12,
};

class Tparser {
 public:
  // Parser error codes.
  enum : uint32_t {
    E_OK = 0,
    E_TERM = 1,    // "Expected '(' or string"
    E_NO_EOF = 2,  // "Expected operator"
    E_BIBLE = 3,   // "Unknown parser error": a BIBLE argument that names no reference
    E_LIMIT = 4,   // "Unknown parser error": a tree beyond MAX_DEPTH or MAX_WILDCARD_CODES
  };
  static constexpr uint32_t MAX_DEPTH = 1000;
  // The most word codes that the wildcards of one query may stand for (every shared word is about
  // 13,000).
  static constexpr uint32_t MAX_WILDCARD_CODES = 250000;

  class Ttokenizer {
   public:
    // Tokenizer error codes.
    enum : uint32_t {
      TE_OK = 0,
      TE_END_OF_LINE = 1,    // "Found end of line"
      TE_END_OF_SOURCE = 2,  // "Found end of source"
      TE_OPEN = 3,           // "Expected '('"
      TE_CLOSE = 4,          // "Expected ')'"
      TE_TOKEN = 5,          // "Unknown token error"
      TE_STRING = 6,         // "Expected string"
    };

    // Starts reading the text (kept by the tokenizer) with no error and no token.
    void set(std::string_view source);
    // Reads the next token; with an error recorded the token is T_ERROR and nothing is read.
    void advance();
    Ttoken token() const { return _token; }
    const std::string& value() const { return _value; }
    uint32_t error_code() const { return _error; }
    const char* error_string() const { return error_text(_error); }
    // The message of a tokenizer error code.
    static const char* error_text(uint32_t code);
    // Where the current token began and where reading stopped.
    void error(uint32_t& start, uint32_t& stop) const {
      start = uint32_t(_start);
      stop = uint32_t(_p);
    }
    // Records the code unless an error is recorded already.
    void set_error(uint32_t code) {
      if (_error == TE_OK) _error = code;
    }
    // Stops reading where it is, without an error of its own: the parser found one.
    void halt() { _halted = true; }

   private:
    void quoted_text();
    void word();
    void keyword_argument();
    // Moves to the next of the stop bytes or the end, recording TE_END_OF_LINE at a carriage
    // return and TE_END_OF_SOURCE at the end.
    void scan_to(std::string_view stops);
    void skip_blanks();

    uint32_t _error = TE_OK;
    bool _halted = false;
    size_t _p = 0;
    size_t _start = 0;
    size_t _stop = 0;
    std::string _source;
    Ttoken _token = T_EOF;
    std::string _value;
  };

  explicit Tparser(Tsearch_context* search) : _search(search) {}

  // Parses the text; the tree, which after an error may be partial or absent.
  std::unique_ptr<Texpression> parse(std::string_view text);
  uint32_t error_code() const { return _error; }
  // The parser's message when it has an error, else the tokenizer's.
  const char* error_string() const;
  // The message of a parser error code other than E_OK.
  static const char* error_text(uint32_t code);
  const Ttokenizer& tokens() const { return _tokens; }
  // A query is valid when the parser has no error of its own and a tree was built.
  bool is_valid(const Texpression* tree) const { return _error == E_OK && tree; }

 private:
  std::unique_ptr<Texpression> expression(uint32_t depth);
  std::unique_ptr<Texpression> term(uint32_t depth);
  std::unique_ptr<Texpression> string_term(const std::string& text);
  std::unique_ptr<Texpression> wildcard_term(const std::string& pattern);
  // Records the code unless the parser or its tokenizer has an error already, and stops the
  // tokenizer there.
  void set_error(uint32_t code);

  uint32_t _error = E_OK;
  Tsearch_context* _search;
  Ttokenizer _tokens;
  // Word codes of the wildcards read so far.
  size_t _wildcard_codes = 0;
};
