#pragma once
// The set-up helper's command language and its settings list. A page's controls carry commands in
// their ONCLICK texts, "|"-separated: "set NAME = 'VALUE'" (or "set NAME = $WORD" for a value of
// the clicked control: "text_color", "background_color", "index", "checked"), "load 'PAGE'",
// "cancel" (the settings written back to the program, then the helper ends), "move_up" and
// "move_down" (the favourite-Bible lists), "font_size" (the font-size examples rebuilt),
// "text_color" and "background_color" (the clicked colour box's colour taken). Command words and
// setting names ignore letter case. A command with a syntax error, or one of a name the settings
// list does not hold, changes nothing; the commands after the next "|" still run.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app_dialogs {

// Named text values in order; names compare without regard to case, a missing name reads "",
// and setting a name to "" removes its line.
class TSetup_Settings {
 public:
  bool Has(const std::string& name) const;
  std::string Value(const std::string& name) const;
  void Set(const std::string& name, const std::string& value);
  const std::vector<std::pair<std::string, std::string>>& Lines() const { return lines_; }

 private:
  std::vector<std::pair<std::string, std::string>> lines_;
};

// The tokenizer of one command text. Word characters are the digits, the letters and "_"; the
// only blank is the space. Errors report nothing but are counted, so that a command can stop.
class TToken_Stream {
 public:
  explicit TToken_Stream(std::string text) : text_(std::move(text)) {}
  void Skip_Blanks();
  // A run of word characters; without one, a run of other characters that are no blanks; "" at
  // the end. Nothing is skipped first.
  std::string Read_Token();
  std::string Next_Token();
  // After blanks, the character is taken when it is next.
  bool Accept(char wanted);
  // Accept, and an error "Expected "c"" when it fails.
  bool Expect(char wanted);
  // A single-quoted text (the closing quote may be missing: the rest of the text); "" without the
  // opening quote.
  std::string Read_Quoted();
  void Expected(const std::string& what);
  void Error(const std::string& message);
  bool At_End() const { return position_ >= text_.size(); }
  int Errors() const { return int(errors_.size()); }
  const std::vector<std::string>& Error_Texts() const { return errors_; }

 private:
  std::string text_;
  size_t position_ = 0;
  std::vector<std::string> errors_;
};

// What the commands ask of the helper's form.
class TSetup_Command_Host {
 public:
  virtual ~TSetup_Command_Host() = default;
  // A value of the clicked control for "$WORD"; nullopt for a word no control offers (the "set"
  // then changes nothing); "" when the clicked control is not of the kind the word asks for.
  virtual std::optional<std::string> Clicked_Value(const std::string& word) = 0;
  // The clicked control's colour when it is a colour box; nullopt otherwise.
  virtual std::optional<std::string> Clicked_Colour() = 0;
  // The text areas named "color_example" take the colour as text (or background) colour.
  virtual void Show_Example_Colour(bool text, const std::string& colour) = 0;
  // The check boxes named "UseDefaultColors" are unchecked.
  virtual void Uncheck_Default_Colours() = 0;
  // A page is being loaded (controls set from the settings fire their commands meanwhile).
  virtual bool Loading() const = 0;
  virtual void Move_Favourite_Bible(bool up) = 0;
  virtual void Reset_Font_Size_Controls() = 0;
  // The page is loaded once the click that asked for it has been handled.
  virtual void Load_Later(const std::string& page) = 0;
  // Writes the settings back to the program and closes the helper.
  virtual void Cancel() = 0;
};

// Runs the command text; the syntax errors met are added to errors when given.
void Run_Setup_Commands(const std::string& text, TSetup_Settings& settings, TSetup_Command_Host& host,
                        std::vector<std::string>* errors = nullptr);

}  // namespace app_dialogs
