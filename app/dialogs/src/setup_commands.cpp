/*
 * Runs a line of "|"-separated commands against a settings list and a host that stands for the
 * form. Run_Setup_Commands shares one token stream across the line: each command reads its own
 * words from it, changes the settings or calls the host, and whatever it leaves unread is skipped
 * up to the next "|". Errors gather in the stream rather than stopping the run, so later commands
 * still execute after a bad one. Command words and setting names are matched without regard to
 * case.
 */
#include "app_dialogs/setup_commands.h"

#include <cctype>

namespace app_dialogs {

namespace {

std::string lower(std::string text) {
  // The cast matters: tolower is undefined for negative values, which a signed char gives for
  // bytes above 127.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool word_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// "set NAME = 'VALUE'" or "set NAME = $WORD".
void set_command(TToken_Stream& stream, TSetup_Settings& settings, TSetup_Command_Host& host) {
  const std::string name = stream.Next_Token();
  if (name.empty()) return stream.Expected("set <name> = <value>");
  if (!settings.Has(name)) return stream.Error("Unknown name \"" + name + "\"");
  if (!stream.Expect('=')) return;
  std::string value;
  if (stream.Accept('$')) {
    const std::string word = lower(stream.Next_Token());
    const std::optional<std::string> offered = host.Clicked_Value(word);
    // No value at all means the word is unknown; an empty string is a valid answer and removes the
    // setting below.
    if (!offered) return stream.Error("Unknown control value \"" + word + "\"");
    value = *offered;
  } else {
    value = stream.Read_Quoted();
  }
  settings.Set(name, value);
}

// "text_color" and "background_color": the clicked colour box's colour is taken.
void colour_command(bool text, TSetup_Settings& settings, TSetup_Command_Host& host) {
  if (const std::optional<std::string> colour = host.Clicked_Colour()) {
    host.Show_Example_Colour(text, *colour);
    settings.Set(text ? "TextColor" : "BackgroundColor", *colour);
  }
  // While a page loads, the colour is only shown and stored; the default-colours choice changes
  // only on a later click.
  if (host.Loading()) return;
  host.Uncheck_Default_Colours();
  settings.Set("UseDefaultColors", "false");
}

void one_command(TToken_Stream& stream, TSetup_Settings& settings, TSetup_Command_Host& host) {
  const std::string word = lower(stream.Next_Token());
  if (word == "move_up" || word == "move_down") {
    host.Move_Favourite_Bible(word == "move_up");
  } else if (word == "cancel") {
    host.Cancel();
  } else if (word == "font_size") {
    host.Reset_Font_Size_Controls();
  } else if (word == "text_color" || word == "background_color") {
    colour_command(word == "text_color", settings, host);
  } else if (word == "load") {
    const std::string page = stream.Read_Quoted();
    if (page.empty()) return stream.Expected("load <file>");
    host.Load_Later(page);
  } else if (word == "set") {
    set_command(stream, settings, host);
  } else {
    // The outer quotes come from Expected, so this text starts and ends inside a quotation. An
    // empty command also lands here, as after the bar in "cancel|".
    stream.Expected("cancel\", \"load '<file>'\", or \"set <name> = '<value>'");
  }
}

}  // namespace

bool TSetup_Settings::Has(const std::string& name) const {
  const std::string wanted = lower(name);
  for (const auto& line : lines_)
    if (lower(line.first) == wanted) return true;
  return false;
}

std::string TSetup_Settings::Value(const std::string& name) const {
  const std::string wanted = lower(name);
  for (const auto& line : lines_)
    if (lower(line.first) == wanted) return line.second;
  return std::string();
}

// An empty value removes the entry, so Has then denies the name and Value returns empty for it. An
// existing entry keeps its first spelling.
void TSetup_Settings::Set(const std::string& name, const std::string& value) {
  const std::string wanted = lower(name);
  for (auto line = lines_.begin(); line != lines_.end(); ++line) {
    if (lower(line->first) != wanted) continue;
    if (value.empty())
      lines_.erase(line);
    else
      line->second = value;
    // Must leave at once: erase has invalidated the iterator.
    return;
  }
  if (!value.empty()) lines_.emplace_back(name, value);
}

void TToken_Stream::Skip_Blanks() {
  while (position_ < text_.size() && text_[position_] == ' ') ++position_;
}

// Takes a run of word characters, or failing that a run of other non-blanks: "a='b'" gives "a",
// "='", "b", "'". Single marks are therefore read with Accept.
std::string TToken_Stream::Read_Token() {
  const size_t start = position_;
  while (position_ < text_.size() && word_character(text_[position_])) ++position_;
  if (position_ == start)
    while (position_ < text_.size() && !word_character(text_[position_]) && text_[position_] != ' ') ++position_;
  return text_.substr(start, position_ - start);
}

std::string TToken_Stream::Next_Token() {
  Skip_Blanks();
  return Read_Token();
}

bool TToken_Stream::Accept(char wanted) {
  Skip_Blanks();
  if (position_ >= text_.size() || text_[position_] != wanted) return false;
  ++position_;
  return true;
}

bool TToken_Stream::Expect(char wanted) {
  if (Accept(wanted)) return true;
  Expected(std::string(1, wanted));
  return false;
}

// Blanks and "|" inside the quotes belong to the value. Without a closing quote, an error is
// recorded and the rest of the text is returned.
std::string TToken_Stream::Read_Quoted() {
  if (!Expect('\'')) return std::string();
  const size_t start = position_;
  while (position_ < text_.size() && text_[position_] != '\'') ++position_;
  const std::string quoted = text_.substr(start, position_ - start);
  Expect('\'');
  return quoted;
}

void TToken_Stream::Expected(const std::string& what) { Error("Expected \"" + what + "\""); }

void TToken_Stream::Error(const std::string& message) { errors_.push_back(message); }

void Run_Setup_Commands(const std::string& text, TSetup_Settings& settings, TSetup_Command_Host& host,
                        std::vector<std::string>* errors) {
  TToken_Stream stream(text);
  for (;;) {
    one_command(stream, settings, host);
    // The rest of a command (all of it after an error) is passed over up to the next "|".
    std::string token;
    // An empty token can only mean the end of the text, since blanks are skipped first.
    do token = stream.Next_Token();
    while (!token.empty() && token != "|");
    if (token.empty()) break;
  }
  // Appends to the caller's list without clearing it; null discards the errors.
  if (errors) errors->insert(errors->end(), stream.Error_Texts().begin(), stream.Error_Texts().end());
}

}  // namespace app_dialogs
