#include "convert.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

#include "characters.h"
#include "entry_converter.h"
#include "export_reader.h"
#include "placed_entries.h"
#include "platform/mapping.h"
#include "references.h"
#include "strongs_table.h"
#include "text_lines.h"
#include "topic_aliases.h"
#include "versification.h"
#include "work_writers.h"

namespace works {

namespace {

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

bool valid_utf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    // Runs of ASCII, most of an export, are passed over eight bytes at a time.
    uint64_t eight = 0;
    while (s.size() - i >= 8 && (std::memcpy(&eight, s.data() + i, 8), (eight & 0x8080808080808080ull) == 0)) i += 8;
    if (i == s.size()) break;
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80) return false;
    i += size_t(extra) + 1;
  }
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return out;
}

// The testaments of the Strong's lexicons whose configurations lie beside the module's.
class Tlexicon_finder {
 public:
  explicit Tlexicon_finder(const std::string& conf) {
    if (conf.empty()) return;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(conf).parent_path();
    for (const auto& file : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
      if (file.path().extension() != ".conf") continue;
      std::string text;
      if (!read_file(file.path().string(), text)) continue;
      const Tmodule_info info = read_module_info(text);
      if (info.kind == Twork_kind::greek_lexicon) testaments_[lower(info.name)] = 'G';
      if (info.kind == Twork_kind::hebrew_lexicon) testaments_[lower(info.name)] = 'H';
    }
  }
  char operator()(std::string_view module) const {
    const auto it = testaments_.find(lower(module));
    return it == testaments_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, char> testaments_;
};

// A lexicon's key: the number of a Strong's entry ("00001"), in the engine's text ("NT:1").
std::string lexicon_key(std::string_view key, Twork_kind kind) {
  const int number = parse_number(trim(key));
  if (number <= 0) return std::string();
  return Tstrongs_table::shipped().text(kind == Twork_kind::greek_lexicon ? 'G' : 'H', number);
}

}  // namespace

Treport convert_export(const Tconvert_options& options) {
  Treport report;
  Tmodule_info info;
  if (!options.conf.empty()) {
    std::string conf;
    if (!read_file(options.conf, conf)) throw Tconvert_failure("", "cannot read " + options.conf);
    info = read_module_info(conf);
  }
  if (options.kind != Twork_kind::unknown) info.kind = options.kind;
  if (!options.module_name.empty()) info.name = options.module_name;
  if (info.kind == Twork_kind::unknown)
    throw Tconvert_failure("", "the kind of work is not known (give the module's configuration or a kind)");
  const bool verse_keyed = info.kind == Twork_kind::bible || info.kind == Twork_kind::commentary;
  const Tcanon& canon = Tcanon::shipped();
  // A module of another versification is read through the places of its verses in the canon.
  std::unique_ptr<Tversification> versification;
  if (!options.versification.empty()) {
    std::string text;
    if (!read_file(options.versification, text)) throw Tconvert_failure("", "cannot read " + options.versification);
    try {
      versification = std::make_unique<Tversification>(text, canon);
    } catch (const std::runtime_error& e) {
      throw Tconvert_failure("", options.versification + ": " + e.what());
    }
    if (!info.versification.empty() && info.versification != versification->name())
      throw Tconvert_failure("", options.versification + " is the versification " + versification->name() +
                                     ", the module's is " + info.versification);
  } else if (!info.versification.empty() && info.versification != "KJV" && verse_keyed) {
    throw Tconvert_failure("", "the versification " + info.versification +
                                   " is not the King James versification of the canon (give the places of its "
                                   "verses: --versification FILE, written by versification_map " +
                                   info.versification + ")");
  }
  if (info.source_type == "ThML" || info.source_type == "GBF")
    throw Tconvert_failure("", "the markup " + info.source_type + " is not read (OSIS and TEI are)");

  platform::MappedFile input;
  if (!input.open(options.input, false)) throw Tconvert_failure("", "cannot read " + options.input);
  const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
  bool latin1 = false;
  if (options.encoding == "latin-1")
    latin1 = true;
  else if (options.encoding.empty())
    latin1 = !valid_utf8(bytes);
  else if (options.encoding != "utf-8")
    throw Tconvert_failure("", "unknown encoding " + options.encoding);

  Twork_names names;
  names.module_name = info.name;
  names.short_name = directive_text(options.short_name.empty() ? info.name : options.short_name, false, report);
  names.full_name = directive_text(
      !options.full_name.empty() ? options.full_name : !info.description.empty() ? info.description : names.short_name,
      false, report);
  names.copyright = directive_text(info.copyright, false, report);
  if (names.short_name.empty() || names.full_name.empty())
    throw Tconvert_failure("", "the work has no name (give the module's configuration or a short name)");

  Tconverter_options converter_options;
  converter_options.latin1 = latin1;
  converter_options.module_name = info.name;
  converter_options.short_name = names.short_name;
  if (info.kind == Twork_kind::encyclopedia) {
    // The topics, read first, so that a reference to a later topic can be a link (what the names
    // lose is reported when the keys are written).
    Treport scratch;
    try {
      Texport_reader topics(bytes);
      for (Tentry entry; topics.next(entry);)
        if (!trim(entry.text).empty())
          converter_options.topics.insert(directive_text(trim(entry.key), latin1, scratch));
    } catch (const Texport_error& e) {
      throw Tconvert_failure(e.key, e.what());
    }
  }
  converter_options.lexicon_testament = Tlexicon_finder(options.conf);
  Tentry_converter converter(converter_options, report);

  try {
    Texport_reader reader(bytes);
    std::unique_ptr<Twork_writer> writer = make_work_writer(info.kind, options.output_base, names, report);
    std::unordered_map<uint64_t, std::string_view> seen_verses;      // key -> its text
    std::unordered_map<std::string, std::string_view> seen_names;  // key written -> its text

    // A commentary entry waiting for the entries of the verses after it, which share its text
    // when they are written with the same text (SWORD links them).
    struct Tpending {
      bool active = false;
      std::string key_text;
      Tmodule_key key;
      Trange range;
      std::string_view text;
    } pending;
    // A dictionary entry waiting for entries of the same key after it.
    struct Tnamed {
      bool active = false;
      std::string name;
      std::string folded;
      Tconverted text;
    } named;
    // A named entry; an encyclopedia's entry that only sends the reader to another topic also
    // makes its topic an alias of that one.
    const auto write_named = [&](std::string name, Tconverted&& text) {
      if (info.kind == Twork_kind::encyclopedia)
        if (const std::string target = alias_target(name, text.lines); !target.empty())
          writer->topic_alias(name, target);
      writer->named_entry(name, std::move(text));
    };
    const auto write_verse_keyed = [&](const std::string& key_text, const Tmodule_key& key, const Trange& range,
                                       std::string_view text) {
      report.set_key(key_text);
      Tconverted converted = converter.convert(text, info.kind == Twork_kind::bible && key.kind == Tmodule_key::single_verse);
      writer->verse_entry(key, range, std::move(converted));
    };
    // With notes that run on, the waiting verse note covers its chapter up to the verse before
    // `next` (the first verse of the entry after it; none at the end).
    const auto run_on = [&](const Tverse& next) {
      if (!options.notes_run_on || pending.key.kind != Tmodule_key::single_verse) return;
      Tverse& last = pending.range.last;
      const bool same_chapter = next.book == last.book && next.chapter == last.chapter;
      if (!same_chapter)
        last = canon.last_of_chapter(last.book, last.chapter);
      else if (next.verse - 1 > last.verse)
        last.verse = next.verse - 1;
    };
    // A verse-keyed entry with text at its place in the canon, written, or (a commentary's verse)
    // kept until the entries after it show whether they share its text.
    const auto verse_keyed_entry = [&](const std::string& key_text, const Tmodule_key& key, Trange range,
                                       std::string_view text) {
      // A Bible's verse is one key: a verse of another versification that covers several verses
      // of the canon is written at the first of them.
      if (info.kind == Twork_kind::bible) range.last = range.first;
      if (info.kind == Twork_kind::commentary && key.kind == Tmodule_key::single_verse && pending.active &&
          pending.key.kind == Tmodule_key::single_verse && pending.text == text &&
          canon.next(pending.range.last) == range.first) {
        pending.range.last = range.last;
        return;
      }
      if (pending.active) {
        run_on(range.first);
        write_verse_keyed(pending.key_text, pending.key, pending.range, pending.text);
      }
      pending = {true, key_text, key, range, text};
      if (info.kind != Twork_kind::commentary || key.kind != Tmodule_key::single_verse) {
        write_verse_keyed(key_text, key, range, text);
        pending.active = false;
      }
    };
    std::unique_ptr<Tplaced_entries> placed;
    if (versification && verse_keyed) placed = std::make_unique<Tplaced_entries>(*versification, canon, report);

    Tentry entry;
    while (reader.next(entry)) {
      const std::string key_text(trim(entry.key));
      report.set_key(key_text);
      report.count("entries read");
      const std::string_view text = trim(entry.text);
      if (verse_keyed) {
        Tmodule_key key;
        if (!read_module_key(key_text, placed ? versification->books() : canon, key))
          throw Tconvert_failure(key_text, placed ? "not a verse, chapter, book or heading of the versification " +
                                                        versification->name()
                                                  : std::string("not a verse, chapter, book or heading of the canon"));
        const uint64_t id = uint64_t(key.kind) << 48 | uint64_t(key.verse.book) << 32 |
                            uint64_t(key.verse.chapter) << 16 | uint64_t(key.verse.verse);
        if (const auto it = seen_verses.find(id); it != seen_verses.end()) {
          if (it->second != text) throw Tconvert_failure(key_text, "the key comes twice with different texts");
          report.count("repeated entries left out");
          continue;
        }
        seen_verses.emplace(id, text);
        if (text.empty()) {
          report.count("entries without text");
          continue;
        }
        if (placed)
          placed->add(key_text, key, text);
        else
          verse_keyed_entry(key_text, key, {key.verse, key.verse}, text);
        continue;
      }
      const bool named_kind = info.kind == Twork_kind::dictionary || info.kind == Twork_kind::encyclopedia;
      std::string name = named_kind ? directive_text(key_text, latin1, report)
                                                             : lexicon_key(key_text, info.kind);
      if (name.empty())
        throw Tconvert_failure(key_text, named_kind
                                             ? "the key has no character that can be written"
                                             : "not the number of a Strong's entry");
      if (text.empty()) {
        report.count("entries without text");
        continue;
      }
      std::string folded = lower(name);
      if (const auto it = seen_names.find(folded); it != seen_names.end()) {
        if (it->second == text) {
          report.count("repeated entries left out");
        } else if (named.active && named.folded == folded) {
          // SWORD keeps the entries of one key one after the other: they become one entry.
          Tconverted more = converter.convert(text, false);
          named.text.lines.insert(named.text.lines.end(), more.lines.begin(), more.lines.end());
          named.text.footnotes.insert(named.text.footnotes.end(), more.footnotes.begin(), more.footnotes.end());
          report.count("entries joined to the entry of their key before them");
        } else {
          throw Tconvert_failure(key_text, "the key comes twice (as " + name + ") apart, with different texts");
        }
        continue;
      }
      seen_names.emplace(folded, text);
      if (named.active) write_named(named.name, std::move(named.text));
      named = {true, std::move(name), std::move(folded), converter.convert(text, false)};
    }
    if (named.active) write_named(named.name, std::move(named.text));
    if (placed) placed->for_each(verse_keyed_entry);
    if (pending.active) {
      run_on(Tverse{});
      write_verse_keyed(pending.key_text, pending.key, pending.range, pending.text);
    }
    if (converter.footnote_count()) report.count("footnotes", converter.footnote_count());
    report.set_key("");
    writer->finish(converter.text_types());
  } catch (const Tmarkup_error& e) {
    throw Tconvert_failure(report.key(), e.what());
  } catch (const Texport_error& e) {
    // The entry that cannot be read is not the one converted last.
    throw Tconvert_failure(e.key, e.what());
  } catch (const std::runtime_error& e) {
    if (dynamic_cast<const Tconvert_failure*>(&e)) throw;
    throw Tconvert_failure(report.key(), e.what());
  }
  return report;
}

}  // namespace works
