#pragma once
// A small general-purpose tokenizer: splits a text into runs of digits, runs of letters and
// single delimiter characters. It keeps no engine state.
//
// Ten delimiter characters are kept; those at positions 2 to 9 end tokens, and a delimiter's
// token type is the position of its first occurrence among the ten (so the first two positions
// can give a delimiter the type of a word or a number). Letters are the ASCII letters.
#include <cstdint>
#include <string>
#include <string_view>

class Ttokenizer {
 public:
  static constexpr int DELIMITERS = 10;
  // Token types: 0 none, 1 a run of letters, 2 a run of digits (delimiters take their position).
  static constexpr int32_t TYPE_NONE = 0;
  static constexpr int32_t TYPE_WORD = 1;
  static constexpr int32_t TYPE_NUMBER = 2;

  // Empty text, position 0, no delimiters.
  Ttokenizer() = default;
  // Empty text; the first ten characters of the argument as delimiters (fewer leave the rest 0).
  explicit Ttokenizer(std::string_view delimiters);
  Ttokenizer(std::string_view text, std::string_view delimiters);
  Ttokenizer(const Ttokenizer&) = default;
  Ttokenizer& operator=(const Ttokenizer&) = default;

  void set_delimiters(std::string_view delimiters);
  // Moves the position by n, keeping it between 0 and length - 1.
  void move_pointer(int32_t n);
  // Skips blanks, carriage returns, tabs and line feeds.
  void move_past_whitespace();
  // The run of digits at the position; the position moves past it.
  std::string parse_out_number();
  // The run of letters at the position; the position moves past it.
  std::string parse_out_string();
  // The text from the position up to the next c (not included), leaving the position on c.
  // False at the end of the text, and when there is no c: the token is then the rest of the text
  // and the position the end.
  bool get_until_char(char c, std::string& token);
  // The next token and its type. A character that is neither a delimiter, a digit nor a letter
  // comes back with type 0 and found false, and the position stays on it.
  int32_t next_token(bool& found, std::string& token);

  int32_t position() const { return _index; }
  int32_t length() const { return _len; }

 private:
  bool inside() const { return _index >= 0 && _index < _len; }
  char at() const { return _buffer[size_t(_index)]; }
  int32_t delimiter_type(char c) const;

  std::string _buffer;
  int32_t _index = 0;
  int32_t _len = 0;
  char _token_delimiters[DELIMITERS] = {};
};
