// engine_probe: looks at what the engine does with real works before the windows exist. It is part
// of the test suite, and its outputs are what many tests compare.
//
//   engine_probe render WORK RANGE [--json|--plain]
//
// WORK is a work file, opened through the reference-work manager (until works are installed through
// the engine's face). RANGE is a Bible reference ("John 3", "John 3:16-18"; Bible text), a Strong's number
// ("H7725", "G25"; the lexicon text) or a name of the work's dictionary. Each key of the range that
// the work holds is rendered by the renderer (the work handle's api_render) through a recording
// render interface: --json writes one JSON object
// per render-interface call (text as UTF-8); --plain (the default) one line per key: the key's
// text, a TAB, and the text with its paragraphs joined by one blank and no markup.
//
// Exit status 0, or 2 with one line on standard error for a bad argument, a missing work or an
// installation the engine cannot start from.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "charsets/charsets.h"
#include "engine_api/style_api.h"
#include "engine_refs/bible_info.h"
#include "engine_refs/reference_list.h"
#include "engine_refs/strongs.h"
#include "probe_engine.h"
#include "testsupport/recording_render_interface.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "engine_probe: %s\n", message.c_str());
  return 2;
}

struct Tkey {
  Tsection_id section;
  uint32_t key;
  std::string text;
};

// The keys a range names in the work: the verses of a Bible reference, a Strong's number, or a
// name of the dictionary.
std::vector<Tkey> keys_of(const std::string& range, const Treference_work& work) {
  std::vector<Tkey> keys;
  std::smatch m;
  if (std::regex_match(range, m, std::regex("^([GgHh])0*([0-9]+)$"))) {
    const bool hebrew = m[1] == "H" || m[1] == "h";
    const Tstrongs_number number(std::string(hebrew ? "OT:" : "NT:") + m[2].str());
    if (const_cast<Tstrongs_number&>(number).is_valid())
      keys.push_back({SECTION_STRONGS_TEXT, number.as_key(), (hebrew ? "H" : "G") + m[2].str()});
    return keys;
  }
  const Tbible_reference_list list{std::string_view(range)};
  if (list.count() > 0) {
    for (int i = 0; i < list.count(); ++i) {
      const Tverse_range* r = list.at(i);
      for (uint32_t v = r->first_key(); v <= r->last_key(); ++v)
        keys.push_back({SECTION_BIBLE_TEXT, v, BibleInfo.verse_as_string(STYLE_DEFAULT, v)});
    }
    return keys;
  }
  Tstrtable_base* names = work.string_table(SECTION_DICTIONARY_ENTRIES);
  const uint32_t index = names ? names->index(range.c_str()) : 0xFFFFFFFFu;
  if (names && names->has_index(index)) keys.push_back({SECTION_DICTIONARY_TEXT, index, range});
  return keys;
}

// Collects the plain text of a render: the runs of each paragraph (read in the font of their
// style), paragraphs joined by one blank.
class Tplain_render_interface final : public Trecording_render_interface {
 public:
  TUEC add_text(char* text, uint32_t length) override {
    paragraph_ += utf8_of(font_, std::string(text, length));
    return {0, 0};
  }
  void set_style(const Tcharacter_style_api* style) override { font_ = style->font_name(); }
  TUEC add_tab() override { return add_text(const_cast<char*>(" "), 1); }
  TUEC add_eol() override { return add_tab(); }
  void end_paragraph() override {
    const size_t first = paragraph_.find_first_not_of(' ');
    const size_t last = paragraph_.find_last_not_of(' ');
    if (first != std::string::npos) {
      if (!line_.empty()) line_ += ' ';
      line_ += paragraph_.substr(first, last - first + 1);
    }
    paragraph_.clear();
  }
  std::string take_line() {
    std::string line;
    line.swap(line_);
    return line;
  }
  void add_chapter_heading(char* text) override {
    add_text(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
  }

 private:
  std::string font_, paragraph_, line_;
};

int render(const std::string& work_file, const std::string& range, bool json) {
  Tprobe_engine engine;
  std::string error;
  if (!engine.start(error)) return fail(error);
  const Treference_work work = std::filesystem::exists(work_file) ? engine.install(work_file)
                                                                   : Treference_work(NO_REFERENCE_WORK);
  if (!work.is_valid()) return fail("no work " + work_file);
  const std::vector<Tkey> keys = keys_of(range, work);
  if (keys.empty()) return fail("\"" + range + "\" names no key of a Bible, a lexicon or this dictionary");

  Trecording_render_interface recorder;
  Tplain_render_interface plain;
  Trender_interface_api& ri = json ? static_cast<Trender_interface_api&>(recorder) : plain;
  Treference_work renderer(work);
  size_t rendered = 0;
  for (const Tkey& k : keys) {
    if (!work.has_data(k.section, k.key)) continue;
    renderer.api_render(k.section, k.key, &ri, false);
    ri.render_complete();
    ++rendered;
    if (json) {
      std::fputs(recorder.lines().c_str(), stdout);
      recorder.clear();
    } else {
      std::printf("%s\t%s\n", k.text.c_str(), plain.take_line().c_str());
    }
  }
  if (rendered == 0) return fail(work_file + " holds no text for \"" + range + "\"");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return fail("usage: engine_probe render WORK RANGE [--json|--plain]");
  if (args[0] != "render") return fail("unknown command \"" + args[0] + "\" (known: render)");
  if (args.size() < 3 || args.size() > 4) return fail("usage: engine_probe render WORK RANGE [--json|--plain]");
  bool json = false;
  if (args.size() == 4) {
    if (args[3] == "--json")
      json = true;
    else if (args[3] != "--plain")
      return fail("unknown option \"" + args[3] + "\" (known: --json, --plain)");
  }
  return render(args[1], args[2], json);
}
