// Loading and saving the preferences: every option of the preference table under its
// persistence name in the application options, then the lists that have loads of their own.
#include <clocale>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <system_error>

#include "app_core/bible_info.h"
#include "app_core/option_store.h"
#include "app_core/preference_options.h"
#include "app_core/preferences.h"
#include "app_core/program_globals.h"
#include "app_core/selection_modes.h"
#include "foundation/message_accessors.h"
#include "foundation/vak_access.h"

#include <charconv>

namespace app_core {

namespace {

constexpr int32_t K1 = APPLICATION_OPTIONS;
constexpr int32_t K2 = APPLICATION_WORK;

// The decimal separator of the locale the program runs in.
std::string locale_separator() {
  const std::lconv* conventions = std::localeconv();
  return conventions && conventions->decimal_point && *conventions->decimal_point ? conventions->decimal_point
                                                                                   : ".";
}

// A decimal number written with the separator: blanks around it, an optional sign, digits with
// at most one separator among or after them (at least one digit), an optional exponent. Nothing
// else is a number; neither is one too large for a double.
std::optional<double> parse_decimal(std::string_view text, std::string_view separator) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string plain;
  size_t i = 0;
  auto digits = [&] {
    size_t n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') plain += text[i++], ++n;
    return n;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain += '-';
    ++i;
  }
  size_t mantissa = digits();
  if (text.substr(i, separator.size()) == separator && !separator.empty()) {
    i += separator.size();
    plain += '.';
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    if (digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return std::nullopt;
  return value;
}

// The number in the locale's form, or else with its first "." taken as the locale's separator.
std::optional<double> parse_real(const std::string& text) {
  const std::string separator = locale_separator();
  if (std::optional<double> value = parse_decimal(text, separator)) return value;
  std::string exchanged = text;
  const size_t point = exchanged.find('.');
  if (point == std::string::npos) return std::nullopt;
  exchanged.replace(point, 1, separator);
  return parse_decimal(exchanged, separator);
}

bool read(TOption_Store& store, const std::string& name, int32_t& type, std::string& bytes) {
  return store.Read_Value(K1, K2, name, type, bytes);
}

// The stored value of an option, or its present value when nothing usable is stored.
TOption_Value read_option(TOption_Store& store, const TPreference_Option& option, const TPreferences& preferences) {
  const TOption_Value present = option.Get(preferences);
  int32_t type = 0;
  std::string bytes;
  const bool found = read(store, option.Path, type, bytes);
  switch (option.Type) {
    case TOption_Type::Boolean:
      if (found && (type == STORED_BOOLEAN || type == STORED_INTEGER) && !bytes.empty()) return bytes[0] != 0;
      return present;
    case TOption_Type::Integer:
    case TOption_Type::Byte:
      if (found && type == STORED_INTEGER && !bytes.empty()) {
        uint32_t value = 0;
        for (size_t i = 0; i < bytes.size() && i < 4; ++i) value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
        return int32_t(value);
      }
      return present;
    case TOption_Type::Text:
      if (found && type == STORED_TEXT) return bytes;
      return present;
    case TOption_Type::Real: {
      const std::string text = found && type == STORED_TEXT ? bytes : Option_Value_Text(present);
      if (std::optional<double> value = parse_real(text)) return *value;
      throw EPreferences("\"" + option.Path + "\" is not a number: \"" + text + "\"");
    }
  }
  return present;
}

void load_step(TOption_Store& store, TPreferences& preferences, TOption_Load step, bool outside) {
  for (const TPreference_Option& option : Preference_Options())
    if (option.Persisted && option.Load == step && option.Outside == outside)
      option.Set(preferences, read_option(store, option, preferences));
}

void write_option(TOption_Store& store, const TPreference_Option& option, const TPreferences& preferences) {
  const TOption_Value value = option.Get(preferences);
  switch (option.Type) {
    case TOption_Type::Boolean:
      store.Write_Boolean(K1, K2, option.Path, std::get<bool>(value));
      break;
    case TOption_Type::Integer:
    case TOption_Type::Byte:
      store.Write_Integer(K1, K2, option.Path, std::get<int32_t>(value));
      break;
    case TOption_Type::Text:
      store.Write_String(K1, K2, option.Path, std::get<std::string>(value));
      break;
    case TOption_Type::Real:
      store.Write_String(K1, K2, option.Path, Option_Value_Text(value));
      break;
  }
}

std::string language_name(size_t index) { return "Language\\" + std::to_string(index); }

}  // namespace

void TPreferences::Load() { Load(Option_Store()); }

void TPreferences::Load(TOption_Store& store) {
  // The options of fixed names; those that live outside first, so that "Autoscroll\Enabled"
  // sets the speed from the previous "Autoscroll\Graduated" and "Autoscroll\LPS".
  load_step(store, *this, TOption_Load::Fixed, true);
  load_step(store, *this, TOption_Load::Fixed, false);
  // The window kinds; kind 0 is never in the application-default mode, which is its own.
  load_step(store, *this, TOption_Load::Window_Kind, false);
  if (Window_Sizes[WINDOW_KIND_UNKNOWN] == SIZE_APPLICATION_DEFAULT) {
    Window_Sizes[WINDOW_KIND_UNKNOWN] = SIZE_PERCENTAGE;
    Window_Fixed_Position[WINDOW_KIND_UNKNOWN] = true;
    Window_Heights[WINDOW_KIND_UNKNOWN] = 100;
    Window_Widths[WINDOW_KIND_UNKNOWN] = 100;
  }
  load_step(store, *this, TOption_Load::Toolbar, false);
  // The scrolling options through their write operations; a Bible small scroll that none of
  // its three flags chooses scrolls by verse.
  load_step(store, *this, TOption_Load::Scroll, false);
  if (!bible_small_line_ && !bible_small_paragraph_ && !bible_small_verse_) Set_Scrolling_Bible_Small_Verse(true);
  // The abbreviation style is the engine's to keep: without a stored one the engine's stays.
  try {
    Bible_Abbreviation_Style = int32_t(Bible_Info().Default_Abbreviation_Style());
  } catch (const std::exception&) {
    // No engine yet: the option keeps what it holds.
  }
  load_step(store, *this, TOption_Load::Abbreviation, false);

  std::vector<std::string> languages;
  for (;;) {
    int32_t type = 0;
    std::string name;
    if (!read(store, language_name(languages.size()), type, name) || type != STORED_TEXT || name.empty()) break;
    languages.push_back(name);
  }
  if (languages.empty()) languages.push_back(foundation::Msg_ENGLISH_361());
  Languages = std::move(languages);

  Load_Selection_Modes(store);
  Apply();
}

void TPreferences::Save() { Save(Option_Store()); }

void TPreferences::Save(TOption_Store& store) {
  for (const TPreference_Option& option : Preference_Options())
    if (option.Persisted && option.Saved) write_option(store, option, *this);
  for (size_t i = 0; i < Languages.size(); ++i) store.Write_String(K1, K2, language_name(i), Languages[i]);
  // A load reads the list up to the first missing entry: an entry left from a longer list would
  // come back.
  store.Delete_Value(K1, K2, language_name(Languages.size()));
}

void TPreferences::Save_Options(const std::vector<std::string>& paths) { Save_Options(paths, Option_Store()); }

void TPreferences::Save_Options(const std::vector<std::string>& paths, TOption_Store& store) {
  for (const std::string& path : paths)
    if (const TPreference_Option* option = Find_Preference_Option(path); option && option->Persisted && option->Saved)
      write_option(store, *option, *this);
}

void TPreferences::Convert_Registry() { Convert_Registry(Option_Store()); }

void TPreferences::Convert_Registry(TOption_Store& store) {
  static constexpr const char* CONVERTED = "Software\\Larkmoor\\Veldaro\\Registry Converted";
  if (foundation::VAK_Read_Boolean(CONVERTED)) return;
  Save(store);
  foundation::VAK_Set_Flag(CONVERTED);
}

}  // namespace app_core
