#include "engine_search/query_parser.h"

#include <vector>

#include "engine_api/exceptions.h"
#include "engine_refs/reference_list.h"
#include "kvutil/numarray.h"
#include "kvutil/strtable.h"
#include "kvutil/uintconv.h"

namespace {

bool is_letter_or_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string without_trailing_blanks(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

// The word tokens: the operator words and the keywords that take an argument.
Ttoken keyword_token(const std::string& word) {
  static const struct {
    const char* word;
    Ttoken token;
  } KEYWORDS[] = {
      {"AND", T_AND},       {"OR", T_OR},         {"MINUS", T_MINUS},       {"BIBLE", T_BIBLE},
      {"MARKER", T_MARKER}, {"STRONGS", T_STRONGS}, {"TOPIC", T_TOPIC}, {"LOCATION", T_LOCATION},
  };
  for (const auto& k : KEYWORDS)
    if (word == k.word) return k.token;
  return T_STRING;
}

bool takes_argument(Ttoken token) { return token >= T_STRONGS && token <= T_LOCATION; }

}  // namespace

void Tparser::Ttokenizer::set(std::string_view source) {
  _source.assign(source);
  _error = TE_OK;
  _halted = false;
  _p = 0;
  _start = 0;
  _stop = _source.size();
  _token = T_EOF;
  _value.clear();
}

const char* Tparser::Ttokenizer::error_text(uint32_t code) {
  switch (code) {
    case TE_OK: return "";
    case TE_END_OF_LINE: return "Found end of line";
    case TE_END_OF_SOURCE: return "Found end of source";
    case TE_OPEN: return "Expected '('";
    case TE_CLOSE: return "Expected ')'";
    case TE_STRING: return "Expected string";
    default: return "Unknown token error";
  }
}

void Tparser::Ttokenizer::skip_blanks() {
  while (_p < _stop && _source[_p] == ' ') ++_p;
}

void Tparser::Ttokenizer::scan_to(std::string_view stops) {
  for (; _p < _stop; ++_p) {
    const char c = _source[_p];
    if (stops.find(c) != std::string_view::npos) return;
    if (c == '\r') set_error(TE_END_OF_LINE);
  }
  set_error(TE_END_OF_SOURCE);
}

void Tparser::Ttokenizer::advance() {
  if (_error != TE_OK || _halted) {
    _token = T_ERROR;
    return;
  }
  _value.clear();
  skip_blanks();
  _start = _p;
  if (_p == _stop) {
    _token = T_EOF;
    return;
  }
  switch (_source[_p]) {
    case '"':
      _token = T_STRING;
      quoted_text();
      return;
    case '&':
    case '+': _token = T_AND; break;
    case '/':
    case '|': _token = T_OR; break;
    case '~': _token = T_MINUS; break;
    case '(': _token = T_OPEN_PAREN; break;
    case ')': _token = T_CLOSE_PAREN; break;
    default:
      if (is_letter_or_digit(_source[_p])) {
        word();
      } else {
        // The parser reports what it expected here; nothing is read.
        _token = T_ERROR;
      }
      return;
  }
  ++_p;
}

// At the opening quote: the value is everything up to the closing quote, which is passed over.
// A carriage return inside, or no closing quote, is an error of the quoted text.
void Tparser::Ttokenizer::quoted_text() {
  ++_p;
  const size_t begin = _p;
  scan_to("\"");
  _value.assign(_source, begin, _p - begin);
  if (_p < _stop) ++_p;
  if (_error != TE_OK) _error = TE_TOKEN;
}

void Tparser::Ttokenizer::word() {
  const size_t begin = _p;
  scan_to("()\"~+&/|");
  // A carriage return or the end of the text is no error inside a word.
  _error = TE_OK;
  _value = without_trailing_blanks(std::string_view(_source).substr(begin, _p - begin));
  _token = keyword_token(_value);
  if (takes_argument(_token)) keyword_argument();
}

// After a keyword: optional blanks, "(", a quoted argument or one that begins with a letter or
// digit and runs to the next ")", then ")". Without "(" or an argument the token is T_ERROR;
// an argument without its ")" still gives the keyword's token, so that the term is built.
void Tparser::Ttokenizer::keyword_argument() {
  skip_blanks();
  if (_p == _stop || _source[_p] != '(') {
    set_error(TE_OPEN);
    _token = T_ERROR;
    return;
  }
  ++_p;
  if (_p < _stop && _source[_p] == '"') {
    quoted_text();
  } else if (_p < _stop && is_letter_or_digit(_source[_p])) {
    const size_t begin = _p;
    scan_to(")");
    _error = TE_OK;
    _value = without_trailing_blanks(std::string_view(_source).substr(begin, _p - begin));
  } else {
    set_error(TE_STRING);
    _token = T_ERROR;
    return;
  }
  if (_p == _stop || _source[_p] != ')') {
    set_error(TE_CLOSE);
    return;
  }
  ++_p;
}

const char* Tparser::error_string() const {
  return _error == E_OK ? _tokens.error_string() : error_text(_error);
}

const char* Tparser::error_text(uint32_t code) {
  switch (code) {
    case E_TERM: return "Expected '(' or string";
    case E_NO_EOF: return "Expected operator";
    default: return "Unknown parser error";
  }
}

void Tparser::set_error(uint32_t code) {
  if (_error != E_OK || _tokens.error_code() != Ttokenizer::TE_OK) return;
  _error = code;
  _tokens.halt();
}

std::unique_ptr<Texpression> Tparser::parse(std::string_view text) {
  _error = E_OK;
  _wildcard_codes = 0;
  _tokens.set(text);
  _tokens.advance();
  std::unique_ptr<Texpression> tree = expression(0);
  if (_tokens.token() != T_EOF) set_error(E_NO_EOF);
  return tree;
}

std::unique_ptr<Texpression> Tparser::expression(uint32_t depth) {
  std::unique_ptr<Texpression> left = term(depth);
  for (;;) {
    Toperator::Ttype type;
    switch (_tokens.token()) {
      case T_AND: type = Toperator::AND; break;
      case T_MINUS: type = Toperator::MINUS; break;
      case T_OR: type = Toperator::OR; break;
      default: return left;
    }
    _tokens.advance();
    std::unique_ptr<Texpression> right = term(depth);
    if (depth + 1 + std::max(expression_height(left.get()), expression_height(right.get())) >
        MAX_DEPTH) {
      set_error(E_LIMIT);
      return left;
    }
    left = std::make_unique<Toperator>(_search, type, std::move(left), std::move(right));
  }
}

std::unique_ptr<Texpression> Tparser::term(uint32_t depth) {
  std::unique_ptr<Texpression> node;
  switch (_tokens.token()) {
    case T_OPEN_PAREN:
      if (depth + 1 >= MAX_DEPTH) {
        set_error(E_LIMIT);
        return nullptr;
      }
      _tokens.advance();
      node = expression(depth + 1);
      if (_tokens.token() == T_CLOSE_PAREN)
        _tokens.advance();
      else
        _tokens.set_error(Ttokenizer::TE_CLOSE);
      return node;
    case T_STRING: node = string_term(_tokens.value()); break;
    case T_STRONGS: node = std::make_unique<Tstrongs_operand>(_search, _tokens.value()); break;
    case T_TOPIC: node = std::make_unique<Ttopic_operand>(_search, _tokens.value()); break;
    case T_MARKER: node = std::make_unique<Tmarker_operand>(_search, _tokens.value()); break;
    case T_LOCATION: node = std::make_unique<Tlocation_operand>(_search, _tokens.value()); break;
    case T_BIBLE: {
      int ranges = 0;
      try {
        ranges = Tbible_reference_list(_tokens.value()).count();
      } catch (const Xlarkmoor&) {
        // Without the Bible information no text names a reference.
      }
      if (ranges > 0)
        node = std::make_unique<Tbible_operand>(_search, _tokens.value());
      else
        set_error(E_BIBLE);
      break;
    }
    default:
      set_error(E_TERM);
      return nullptr;
  }
  _tokens.advance();
  return node;
}

std::unique_ptr<Texpression> Tparser::string_term(const std::string& text) {
  if (text.find_first_of("*?") != std::string::npos) return wildcard_term(text);
  return std::make_unique<Tphrase_operand>(_search, text);
}

// Every word that matches the pattern: the shared words, then the work's local words and its
// extended local words, each as its code; no match gives no node and no error.
std::unique_ptr<Texpression> Tparser::wildcard_term(const std::string& pattern) {
  std::vector<uint32_t> codes;
  Tuint_converter_base* converter = _search ? _search->converter() : nullptr;
  if (!converter) return nullptr;
  const struct {
    Tstrtable_base* table;
    uint32_t range;
  } sources[] = {
      {_search->shared_words(), SHARED_WORDS},
      {_search->work_table(SECTION_LOCAL_WORDS), LOCAL_WORDS},
      {_search->work_table(SECTION_LOCAL_WORDS_EX), LOCAL_WORDS_EX},
  };
  for (const auto& source : sources) {
    if (!source.table) continue;
    Tnumeric_array_base* hits = nullptr;
    source.table->wildcard_find(pattern.c_str(), false, hits, 0xFFFFFFFFu);
    if (!hits) continue;
    for (uint32_t i = 0; i < hits->count(); ++i)
      codes.push_back(converter->encoded(source.range, (*hits)[i]));
    hits->DestroySelf();
  }
  _wildcard_codes += codes.size();
  if (_wildcard_codes > MAX_WILDCARD_CODES) {
    set_error(E_LIMIT);
    return nullptr;
  }
  return balanced_or_tree(_search, codes);
}
