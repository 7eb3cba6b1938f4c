/*
 * Reads a module's configuration line by line into a Tmodule_info and translates work kinds to and
 * from their names. A value is gathered over its continuation lines first and stored once it is
 * complete. The driver and the lexicon feature are put aside until all lines are read, because the
 * kind depends on both and they may come in either order.
 */
#include "module_info.h"

#include "text_lines.h"

namespace works {

const char* kind_name(Twork_kind kind) {
  switch (kind) {
    case Twork_kind::bible: return "bible";
    case Twork_kind::commentary: return "commentary";
    case Twork_kind::dictionary: return "dictionary";
    case Twork_kind::greek_lexicon: return "greek-lexicon";
    case Twork_kind::hebrew_lexicon: return "hebrew-lexicon";
    case Twork_kind::encyclopedia: return "encyclopedia";
    default: return "unknown";
  }
}

// Compares against kind_name, so the spellings stand in one place. A new kind needs a case there
// and an entry in this list.
Twork_kind kind_from_name(std::string_view name) {
  for (Twork_kind kind : {Twork_kind::bible, Twork_kind::commentary, Twork_kind::dictionary,
                          Twork_kind::greek_lexicon, Twork_kind::hebrew_lexicon, Twork_kind::encyclopedia})
    if (name == kind_name(kind)) return kind;
  return Twork_kind::unknown;
}

Tmodule_info read_module_info(std::string_view conf) {
  Tmodule_info info;
  std::string driver, feature_kind;
  std::string key, value;
  bool continued = false;
  const auto take = [&]() {
    if (key == "ModDrv") driver = value;
    else if (key == "Description") info.description = value;
    else if (key == "Encoding") info.encoding = value;
    else if (key == "SourceType") info.source_type = value;
    else if (key == "Versification") info.versification = value;
    else if (key == "Copyright" || (key == "DistributionLicense" && info.copyright.empty())) info.copyright = value;
    else if (key == "Feature" && (value == "GreekDef" || value == "HebrewDef")) feature_kind = value;
  };
  for (std::string_view line : split(conf, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Continuations are handled before the tests for comments and sections, so a continued line
    // that starts with "#" or "[" stays part of the value. "a\" followed by "b" gives "a b".
    if (continued) {
      // A value whose line ends in "\" goes on in the next line.
      continued = !line.empty() && line.back() == '\\';
      value += ' ';
      value += trim(continued ? line.substr(0, line.size() - 1) : line);
      if (!continued) take();
      continue;
    }
    line = trim(line);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      // The first section names the module. Later section lines are skipped, but the keys under
      // them are still read.
      if (info.name.empty()) info.name = std::string(trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    key = std::string(trim(line.substr(0, equals)));
    std::string_view rest = trim(line.substr(equals + 1));
    continued = !rest.empty() && rest.back() == '\\';
    value = std::string(trim(continued ? rest.substr(0, rest.size() - 1) : rest));
    if (!continued) take();
  }
  // A driver outside these lists leaves the kind unknown. Encyclopedia is not set here, since no
  // driver leads to it.
  if (driver == "RawText" || driver == "zText" || driver == "RawText4" || driver == "zText4")
    info.kind = Twork_kind::bible;
  else if (driver == "RawCom" || driver == "zCom" || driver == "RawCom4" || driver == "zCom4" ||
           driver == "HREFCom" || driver == "RawFiles")
    info.kind = Twork_kind::commentary;
  else if (driver == "RawLD" || driver == "RawLD4" || driver == "zLD")
    info.kind = feature_kind == "GreekDef"    ? Twork_kind::greek_lexicon
                : feature_kind == "HebrewDef" ? Twork_kind::hebrew_lexicon
                                              : Twork_kind::dictionary;
  return info;
}

}  // namespace works
