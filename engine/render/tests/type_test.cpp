// Paragraph types and text types: resolution along based-on chains in the three modes, the cache,
// what update writes, deletion, and values that outlive the process that wrote them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine_render/paragraph_type.h"
#include "engine_render/text_type.h"
#include "engine_store/engine_globals.h"
#include "engine_store/reference_work_manager.h"
#include "platform/files.h"
#include "platform/process.h"
#include "testsupport/engine_env.h"
#include "testsupport/memory_work.h"
#include "testsupport/renderer_fixture.h"

namespace {

// One paragraph type of a fixture: name, based-on name and the attributes it sets.
struct Tpara_def {
  std::string name, based_on;
  int alignment = -1, left = -1, right = -1, top = -1, first = -1;
};

using renderer_fixture::record_of;  // a type's stored record

// The attributes that resolution touches, "-" when unset.
std::string attributes(const Tparagraph_type& t) {
  auto field = [](bool set, uint32_t v) { return set ? std::to_string(v) : std::string("-"); };
  Talignment a = ALIGN_Default;
  uint32_t left = 0, right = 0, top = 0, first = 0;
  const bool sa = t.get_alignment(&a), sl = t.get_margin_left(&left), sr = t.get_margin_right(&right),
             st = t.get_margin_top(&top), sf = t.get_first(&first);
  return "align " + field(sa, uint32_t(a)) + " left " + field(sl, left) + " right " + field(sr, right) +
         " top " + field(st, top) + " first " + field(sf, first);
}

class Types : public ::testing::Test {
 protected:
  Types() {
    settings = add("Settings.kdr", "Settings Reference Work", "Settings");
    *SettingsReferenceWork = Treference_work(settings_id);
  }
  ~Types() override {
    ParagraphTypeManager.update(false);
    ParagraphTypeManager.update(true);
    TextTypeManager.update(false);
    TextTypeManager.update(true);
  }

  Tmemory_reference_work* add(const std::string& file, const std::string& full, const std::string& brief) {
    auto* work = new Tmemory_reference_work(file);
    work->put_text(SECTION_GENERAL_DATA, 7, full);
    work->put_text(SECTION_GENERAL_DATA, 22, brief);
    const uint32_t id = ReferenceWorkManager->load_cache(work, file.c_str());
    EXPECT_NE(NO_REFERENCE_WORK, id);
    (full == "Settings Reference Work" ? settings_id : work_id) = id;
    return work;
  }

  static void define(Tmemory_reference_work* work, const std::vector<Tpara_def>& defs) {
    for (const Tpara_def& d : defs) {
      Tparagraph_type t;
      if (d.alignment >= 0) {
        const auto a = Talignment(d.alignment);
        t.set_alignment(&a);
      }
      const auto set = [](int v, auto setter) {
        if (v < 0) return;
        const uint32_t u = uint32_t(v);
        setter(&u);
      };
      set(d.left, [&](const uint32_t* v) { t.set_margin_left(v); });
      set(d.right, [&](const uint32_t* v) { t.set_margin_right(v); });
      set(d.top, [&](const uint32_t* v) { t.set_margin_top(v); });
      set(d.first, [&](const uint32_t* v) { t.set_first(v); });
      t.set_based_on(d.based_on);
      Tstrtable_base* names = work->string_table(SECTION_PARAGRAPH_TYPE_NAMES);
      names->add(d.name.c_str());
      work->put(SECTION_PARAGRAPH_TYPES, names->index(d.name.c_str()), record_of(t));
    }
  }

  static void define_text(Tmemory_reference_work* work, const std::string& name,
                          const std::string& based_on, int size, uint32_t flags = 0) {
    Ttext_type t;
    if (size >= 0) {
      const int32_t s = size;
      t.set_size(&s);
    }
    if (flags) {
      t.set_flags_valid(true);
      t.set_all_flags(flags);
    }
    t.set_based_on(based_on);
    Tstrtable_base* names = work->string_table(SECTION_TEXT_TYPE_NAMES);
    names->add(name.c_str());
    work->put(SECTION_TEXT_TYPES, names->index(name.c_str()), record_of(t));
  }

  std::string resolved(const std::string& name) {
    ParagraphTypeManager.update(false);
    return attributes(Tparagraph_type(Treference_work(work_id), name, true));
  }

  Tengine_test_environment env;
  uint32_t settings_id = NO_REFERENCE_WORK, work_id = NO_REFERENCE_WORK;
  Tmemory_reference_work* settings = nullptr;
};

TEST_F(Types, StoredRecordEndsWithTheBasedOnName) {
  Tparagraph_type t;
  const std::string plain = record_of(t);
  t.set_based_on("Normal");
  const std::string based = record_of(t);
  // An empty based-on name is n = 1 and one NUL after the style part.
  const uint32_t style_length = uint8_t(plain[0]);
  EXPECT_EQ(style_length + 5, plain.size());
  EXPECT_EQ(std::string("\x01\x00\x00\x00\x00", 5), plain.substr(style_length));
  EXPECT_EQ(std::string("\x07\x00\x00\x00Normal\x00", 11), based.substr(style_length));
  Tblob_base* blob = _create_blob(0, 64);
  blob->append(based.data(), uint32_t(based.size()));
  EXPECT_EQ("Normal", Tparagraph_type::based_on_name(blob));
  // A based-on name cut short reads as based on nothing, never past the record.
  blob->reset();
  blob->append(based.data(), uint32_t(based.size() - 1));
  EXPECT_EQ("", Tparagraph_type::based_on_name(blob));
  blob->DestroySelf();
}

// The golden table of resolution: work W and the settings work S define these types.
//   W: A (align 2, based on B), B (left 10, based on C), C (top 5, first 3), E (right 1, based on
//      B), X (align 1, based on Y), Y (first 4, based on X)
//   S: A (first 9, based on B), B (left 20, right 7), X (align 3, based on Y), Y (first 8, based
//      on X)
// Each mode runs in an engine of its own: the persistent data manager keeps the advanced display
// setting that it read first until it opens its store again.
struct Tresolution_row {
  const char* mode;
  const char* name;
  const char* want;  // null: the undefined style
};

const Tresolution_row RESOLUTION_TABLE[] = {
    // Plain: the settings work alone decides.
    {"plain", "A", "align - left 20 right 7 top - first 9"},
    {"plain", "E", nullptr},
    // A loop (X based on Y based on X) ends with what the walk collected.
    {"plain", "X", "align 3 left - right - top - first 8"},
    // Publisher view: the work first, the settings work for what the work lacks.
    {"publisher", "A", "align 2 left 10 right - top 5 first 3"},
    {"publisher", "E", "align - left 10 right 1 top 5 first 3"},
    {"publisher", "X", "align 1 left - right - top - first 4"},
    // Advanced: the settings work's definition wins; otherwise the work's chain up to a link that
    // the settings work defines, then the settings work's chain.
    {"advanced", "A", "align - left 20 right 7 top - first 9"},
    {"advanced", "E", "align - left 20 right 1 top - first -"},
    {"advanced", "X", "align 3 left - right - top - first 8"},
};

class Resolution : public Types, public ::testing::WithParamInterface<const char*> {};

TEST_P(Resolution, BasedOnChainsInEachMode) {
  const std::string mode = GetParam();
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  define(w, {{"A", "B", 2}, {"B", "C", -1, 10}, {"C", "", -1, -1, -1, 5, 3}, {"E", "B", -1, -1, 1},
             {"X", "Y", 1}, {"Y", "X", -1, -1, -1, -1, 4}});
  define(settings, {{"A", "B", -1, -1, -1, -1, 9}, {"B", "", -1, 20, 7}, {"X", "Y", 3},
                    {"Y", "X", -1, -1, -1, -1, 8}});
  ReferenceWorkManager->set_publisher_view(work_id, mode == "publisher");
  PersistentDataManager->set_advanced_display_setup(mode == "advanced");
  Tparagraph_type undefined;
  undefined.set_undefined();
  for (const Tresolution_row& row : RESOLUTION_TABLE) {
    if (mode != row.mode) continue;
    EXPECT_EQ(row.want ? row.want : attributes(undefined), resolved(row.name)) << row.mode << " " << row.name;
  }
  // The empty name is the default style, whatever the works hold.
  Tparagraph_type defaults;
  defaults.set_default();
  EXPECT_EQ(attributes(defaults), resolved(""));
}

INSTANTIATE_TEST_SUITE_P(Modes, Resolution, ::testing::Values("plain", "publisher", "advanced"));

TEST_F(Types, ResolvedTypesAreCachedUntilAnyStoredTypeChanges) {
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  define(w, {{"A", "", 2}, {"B", "", -1, 10}});
  define(settings, {{"A", "", 3}, {"S", "", 1}});
  const Treference_work work(work_id);
  ReferenceWorkManager->set_publisher_view(work_id, true);
  EXPECT_EQ("align 2 left - right - top - first -", attributes(Tparagraph_type(work, "A", true)));
  // The record changes behind the cache: the second resolution is served from the cache.
  Tparagraph_type other;
  const auto right = ALIGN_Right;
  other.set_alignment(&right);
  w->put(SECTION_PARAGRAPH_TYPES, 0, record_of(other));
  EXPECT_EQ("align 2 left - right - top - first -", attributes(Tparagraph_type(work, "A", true)));
  // A name only the settings work lists is cached under the settings work.
  Tparagraph_type s(work, "S", true);
  EXPECT_EQ("align 1 left - right - top - first -", attributes(s));
  Tparagraph_type cached;
  EXPECT_TRUE(ParagraphTypeManager.get_resolved(settings_id, std::string("S"), cached));
  // Any change of a stored type drops every resolved copy (the stored A is still cached).
  Tparagraph_type b(work, "B", false);
  b.update_cache();
  EXPECT_FALSE(ParagraphTypeManager.get_resolved(settings_id, std::string("S"), cached));
  EXPECT_EQ("align 2 left - right - top - first -", attributes(Tparagraph_type(work, "A", true)));
  // A paragraph type that its work lacks cannot be stored.
  Tparagraph_type missing(work, "Missing", false);
  EXPECT_THROW(missing.update_cache(), Xinvalid_operation);
}

// Switching a work's publisher view through its handle makes the managers forget what they
// resolved under the old view: each switch resolves a paragraph type and a text type anew, from
// the work with the view on and from the settings work with it off.
TEST_F(Types, SwitchingThePublisherViewResolvesTheTypesAnew) {
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  define(w, {{"A", "", 2}});
  define(settings, {{"A", "", 3}});
  define_text(w, "T", "", 11);
  define_text(settings, "T", "", 22);
  PersistentDataManager->set_advanced_display_setup(false);
  Treference_work work(work_id);
  const struct {
    bool publisher_view;
    const char* paragraph;
    int32_t text_size;
  } switches[] = {
      {false, "align 3 left - right - top - first -", 22},
      {true, "align 2 left - right - top - first -", 11},
      {false, "align 3 left - right - top - first -", 22},
  };
  for (const auto& s : switches) {
    work.api_set_publisher_view(s.publisher_view);
    EXPECT_EQ(s.publisher_view, work.api_get_publisher_view());
    EXPECT_EQ(s.paragraph, attributes(Tparagraph_type(work, "A", true))) << s.publisher_view;
    EXPECT_EQ(s.text_size, Ttext_type(work, "T", true).size()) << s.publisher_view;
  }
}

TEST_F(Types, AssignToNormalTakesOnlyTheSetAttributes) {
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  define(w, {{"Normal", "", 1, 5}, {"Other", "", 1, 5}});
  const Treference_work work(work_id);
  Tparagraph_type source;
  const uint32_t top = 9;
  source.set_margin_top(&top);
  source.set_based_on("Base");
  for (const char* name : {"Normal", "Other"}) {
    Tparagraph_type target(work, name, false);
    target.assign(source);
    Tparagraph_type again;
    ASSERT_TRUE(again.read(work, name));
    if (std::string(name) == "Normal") {
      EXPECT_EQ("align 1 left 5 right - top 9 first -", attributes(again));
      EXPECT_EQ("", again.based_on_name());
    } else {
      EXPECT_EQ("align - left - right - top 9 first -", attributes(again));
      EXPECT_EQ("Base", again.based_on_name());
    }
    EXPECT_EQ(name, target.name());
  }
}

TEST_F(Types, UpdateWritesOnlyChangedRecords) {
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  define(w, {{"A", "", 2}, {"B", "", -1, 10}});
  define_text(w, "Same", "", 12, 1u);
  define_text(w, "Changed", "", 12);
  const Treference_work work(work_id);
  Tparagraph_type a(work, "A", false), b(work, "B", false);
  a.update_cache();  // unchanged
  const uint32_t left = 11;
  b.set_margin_left(&left);
  b.update_cache();
  // Text types are written back marked user-modified: a stored type that has the mark already
  // is unchanged, one without it changes.
  Ttext_type same(work, "Same", false), changed(work, "Changed", false);
  same.update_cache();
  changed.update_cache();
  const uint32_t before = w->changes();
  ParagraphTypeManager.update(true);
  TextTypeManager.update(true);
  EXPECT_EQ(before + 2, w->changes());
  EXPECT_EQ(0u, ParagraphTypeManager.entry_count());
  Tparagraph_type b_again;
  ASSERT_TRUE(b_again.read(work, "B"));
  EXPECT_EQ("align - left 11 right - top - first -", attributes(b_again));
  Ttext_type changed_again;
  ASSERT_TRUE(changed_again.read(work, "Changed"));
  EXPECT_TRUE(changed_again.flag_is_set(TEXT_TYPE_USER_MODIFIED));
}

TEST_F(Types, UpdateFalseForgetsChanges) {
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  define(w, {{"A", "", 2}});
  define_text(w, "T", "", 12);
  const Treference_work work(work_id);
  Tparagraph_type a(work, "A", false);
  const auto right = ALIGN_Right;
  a.set_alignment(&right);
  a.update_cache();
  Ttext_type t(work, "T", false);
  const int32_t size = 30;
  t.set_size(&size);
  t.update_cache();
  const uint32_t before = w->changes();
  ParagraphTypeManager.update(false);
  TextTypeManager.update(false);
  // Paragraph types lose the change; text types keep the changed stored type, no longer dirty.
  Tparagraph_type a_again;
  ASSERT_TRUE(a_again.read(work, "A"));
  EXPECT_EQ("align 2 left - right - top - first -", attributes(a_again));
  Ttext_type t_again;
  ASSERT_TRUE(t_again.read(work, "T"));
  EXPECT_EQ(30, t_again.size());
  TextTypeManager.update(true);
  ParagraphTypeManager.update(true);
  EXPECT_EQ(before, w->changes());
}

TEST_F(Types, TextTypeReadsAndDefinitions) {
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  define_text(w, "Empty", "", -1);
  w->put(SECTION_TEXT_TYPES, 0, "");
  const Treference_work work(work_id);
  // An empty record is the default style.
  Ttext_type empty;
  ASSERT_TRUE(empty.read(work, "Empty"));
  Ttext_type defaults;
  defaults.set_default();
  EXPECT_EQ(record_of(defaults), record_of(empty));
  // Reading a name the work lacks fails and writes nothing, here and in the settings work.
  const uint32_t before = w->changes() + settings->changes();
  Ttext_type unknown;
  EXPECT_FALSE(unknown.read(work, "Unknown"));
  Ttext_type resolved(work, "Unknown", true);
  EXPECT_EQ(before, w->changes() + settings->changes());
  EXPECT_FALSE(w->string_table(SECTION_TEXT_TYPE_NAMES)->includes("Unknown"));
  EXPECT_FALSE(settings->string_table(SECTION_TEXT_TYPE_NAMES)->includes("Unknown"));
  // The first write defines it.
  const int32_t size = 14;
  resolved.set_size(&size);
  resolved.update_cache();
  TextTypeManager.update(true);
  Ttext_type again;
  ASSERT_TRUE(again.read(work, "Unknown"));
  EXPECT_EQ(14, again.size());
  EXPECT_TRUE(again.flag_is_set(TEXT_TYPE_USER_MODIFIED));
  // A static work gains no names.
  auto* fixed = new Tmemory_reference_work("fixed.ksr");
  fixed->put_text(SECTION_GENERAL_DATA, 7, "Fixed");
  fixed->put_text(SECTION_GENERAL_DATA, 22, "F");
  fixed->put(SECTION_GENERAL_DATA, 33, std::string("\4\0\0", 3));
  const uint32_t fixed_id = ReferenceWorkManager->load_cache(fixed, "fixed.ksr");
  ASSERT_TRUE(ReferenceWorkManager->is_static_reference_work(fixed_id));
  EXPECT_FALSE(TextTypeManager.api_new_type(fixed_id, "New"));
  Ttext_type in_fixed(Treference_work(fixed_id), "New", false);
  EXPECT_THROW(in_fixed.update_cache(), Xinvalid_operation);
}

TEST_F(Types, StartUpDefinesTheTypesTheSettingsWorkLacks) {
  define(settings, {{"Normal", "", 0}});
  define_text(settings, "Normal", "", 12);
  // The study-notes work's types come first, then those of every other work in order; a name
  // the settings work holds already keeps the settings work's definition.
  Tmemory_reference_work* notes = add("Veldrin.kdr", "Study notes", "VELdrin");
  define_text(notes, "Note", "", 9);
  define(notes, {{"Note Block", "", 1}});
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  define_text(w, "Normal", "", 20);
  define_text(w, "Words of Christ", "Normal", 14);
  define(w, {{"Normal", "", 2}, {"Poetry", "Normal", 2, 5}});
  ReferenceWorkManager->update_settings();

  auto names = [&](uint32_t section) {
    std::vector<std::string> out;
    Tstrtable_base* table = settings->string_table(section);
    for (uint32_t i = 0; i < table->count(); ++i) out.push_back((*table)[i]);
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"Normal", "Note", "Words of Christ"}), names(SECTION_TEXT_TYPE_NAMES));
  EXPECT_EQ((std::vector<std::string>{"Normal", "Note Block", "Poetry"}), names(SECTION_PARAGRAPH_TYPE_NAMES));
  // The definitions were written into the settings work: read back from its records.
  const Treference_work in_settings(settings_id);
  const struct {
    const char* name;
    int32_t size;
    const char* based_on;
  } texts[] = {{"Normal", 12, ""}, {"Note", 9, ""}, {"Words of Christ", 14, "Normal"}};
  for (const auto& t : texts) {
    Ttext_type type;
    ASSERT_TRUE(type.read(in_settings, t.name)) << t.name;
    EXPECT_EQ(t.size, type.size()) << t.name;
    EXPECT_EQ(t.based_on, type.based_on_name()) << t.name;
  }
  const struct {
    const char* name;
    const char* attributes;
  } paragraphs[] = {{"Normal", "align 0 left - right - top - first -"},
                    {"Note Block", "align 1 left - right - top - first -"},
                    {"Poetry", "align 2 left 5 right - top - first -"}};
  for (const auto& p : paragraphs) {
    Tparagraph_type type;
    ASSERT_TRUE(type.read(in_settings, p.name)) << p.name;
    EXPECT_EQ(p.attributes, attributes(type)) << p.name;
  }
  EXPECT_FALSE(settings->get(SECTION_PARAGRAPH_TYPES, 2).empty());
  // A second start finds nothing new and writes nothing.
  const uint32_t before = settings->changes();
  ReferenceWorkManager->update_settings();
  EXPECT_EQ(before, settings->changes());
}

TEST_F(Types, TextTypeChainThatLoopsStops) {
  define_text(settings, "P", "Q", 10);
  define_text(settings, "Q", "P", -1);
  define_text(settings, "R", "Missing", -1);
  const Treference_work work(settings_id);
  EXPECT_EQ(10, Ttext_type(work, "P", true).size());
  EXPECT_EQ(10, Ttext_type(work, "Q", true).size());
  // A base that no work defines fills the unset attributes with the undefined style's.
  Ttext_type undefined;
  undefined.set_undefined();
  Ttext_type r(work, "R", true);
  int32_t size = 0;
  EXPECT_TRUE(r.get_size(&size));
  EXPECT_EQ(undefined.size(), size);
}

TEST_F(Types, DeletingTextTypeKOfFiveShiftsTheLaterRecords) {
  Tmemory_reference_work* w = add("w.kdr", "Work W", "W");
  for (int i = 0; i < 5; ++i) define_text(w, "T" + std::to_string(i), "", 10 + i);
  std::vector<std::string> records;
  for (uint32_t k = 0; k < 5; ++k) records.push_back(w->get(SECTION_TEXT_TYPES, k));
  const Treference_work work(work_id);
  // A changed type after the deleted one keeps its change under its new key.
  Ttext_type t3(work, "T3", false);
  const int32_t size = 99;
  t3.set_size(&size);
  t3.update_cache();

  EXPECT_TRUE(TextTypeManager.api_delete_type(work_id, "T1"));
  Tstrtable_base* names = w->string_table(SECTION_TEXT_TYPE_NAMES);
  ASSERT_EQ(4u, names->count());
  EXPECT_STREQ("T2", (*names)[1]);
  EXPECT_EQ(records[0], w->get(SECTION_TEXT_TYPES, 0));
  EXPECT_EQ(records[2], w->get(SECTION_TEXT_TYPES, 1));
  EXPECT_EQ(records[3], w->get(SECTION_TEXT_TYPES, 2));
  EXPECT_EQ(records[4], w->get(SECTION_TEXT_TYPES, 3));
  EXPECT_EQ(records[4], w->get(SECTION_TEXT_TYPES, 4));
  TextTypeManager.update(true);
  EXPECT_EQ(99, Ttext_type(work, "T3", false).size());
  EXPECT_EQ(14, Ttext_type(work, "T4", false).size());
  // A name the work does not hold removes nothing.
  EXPECT_TRUE(TextTypeManager.api_delete_type(work_id, "T1"));
  EXPECT_EQ(4u, names->count());
}

TEST_F(Types, MemberOfHeading) {
  struct Row {
    bool text;
    const char* name;
    const char* group;
    bool want;
  };
  const Row rows[] = {
      {false, "Bible CR Heading", "HEADING", true}, {false, "bible section heading", "heading", true},
      {false, "Bible Text", "heading", false},     {false, "bible cr heading", "headings", false},
      {true, "Section Heading 2", "heading", true}, {true, "Headline", "Heading", true},
      {true, "Subheading", "heading", false},       {true, "Publisher Heading", "heading", true},
      {true, "subsection heading", "heading", true}, {true, "Headline", "title", false},
  };
  for (const Row& row : rows) {
    if (row.text) {
      Ttext_type t;
      t.set(Treference_work(NO_REFERENCE_WORK), row.name, false);
      EXPECT_EQ(row.want, t.member_of(row.group)) << row.name;
    } else {
      Tparagraph_type t;
      t.set(Treference_work(NO_REFERENCE_WORK), row.name, false);
      EXPECT_EQ(row.want, t.member_of(row.group)) << row.name;
    }
  }
}

// Writes a text type and a paragraph type into a dynamic work file, then reads them back in a new
// process (this test program, run again for the reader test below).
TEST_F(Types, ValuesSurviveARestartInANewProcess) {
  const std::string path = env.works() + "/Types.KDR";
  ASSERT_STREQ(path.c_str(), ReferenceWorkManager->create_reference_work(
                                 path.c_str(), "Author", "(c)", "Types", "Types", "", 'L', 0));
  Treference_work work;
  ReferenceWorkManager->install(path.c_str(), &work, false, nullptr, nullptr, 0);
  ASSERT_NE(NO_REFERENCE_WORK, work.id());
  ASSERT_TRUE(TextTypeManager.api_new_type(work.id(), "Gloss"));
  Ttext_type gloss(work, "Gloss", false);
  const int32_t size = 17;
  gloss.set_size(&size);
  gloss.set_based_on("Normal");
  gloss.update_cache();
  Tparagraph_type quote;
  const uint32_t left = 33;
  quote.set_margin_left(&left);
  ASSERT_TRUE(ParagraphTypeManager.new_unresolved(work.id(), "Quote", quote));
  TextTypeManager.update(true);
  ParagraphTypeManager.update(true);
  ReferenceWorkManager->close_all_reference_works();

  const std::string command = "VELDARO_TYPES_FILE='" + path + "' '" + platform::program_path() +
                              "' --gtest_filter=TypesReader.ReadsTheTypesBack >/dev/null 2>&1";
  EXPECT_EQ(0, std::system(command.c_str()));
}

TEST(TypesReader, ReadsTheTypesBack) {
  const char* path = std::getenv("VELDARO_TYPES_FILE");
  if (!path) GTEST_SKIP() << "run by ValuesSurviveARestartInANewProcess";
  Tengine_test_environment env;
  Treference_work work;
  ReferenceWorkManager->install(path, &work, false, nullptr, nullptr, 0);
  ASSERT_NE(NO_REFERENCE_WORK, work.id());
  const Ttext_type gloss(work, "Gloss", false);
  EXPECT_EQ(17, gloss.size());
  EXPECT_EQ("Normal", gloss.based_on_name());
  EXPECT_TRUE(gloss.flag_is_set(TEXT_TYPE_USER_MODIFIED));
  const Tparagraph_type quote(work, "Quote", false);
  EXPECT_EQ(33u, quote.margin_left());
}

}  // namespace

// A closed work's id goes to the next work the manager opens (and the ids after a closed one move
// down), so the managers must not answer a later work from what they cached for the closed one.
TEST_F(Types, AClosedWorksTypesAreNotTakenForTheWorkThatGetsItsId) {
  Tmemory_reference_work* first = add("a.kdr", "Work A", "A");
  define_text(first, "T", "", 11);
  define(first, {{"P", "", 1, -1, -1, -1, -1}});
  const uint32_t id = work_id;
  ReferenceWorkManager->set_publisher_view(id, true);
  EXPECT_EQ(11, Ttext_type(Treference_work(id), "T", true).size());
  EXPECT_EQ(1u, uint32_t(Tparagraph_type(Treference_work(id), "P", true).alignment()));

  ReferenceWorkManager->uninstall(id);
  Tmemory_reference_work* second = add("b.kdr", "Work B", "B");
  ASSERT_EQ(id, work_id);
  define_text(second, "T", "", 22);
  define(second, {{"P", "", 2, -1, -1, -1, -1}});
  ReferenceWorkManager->set_publisher_view(id, true);
  EXPECT_EQ(22, Ttext_type(Treference_work(id), "T", true).size());
  EXPECT_EQ(2u, uint32_t(Tparagraph_type(Treference_work(id), "P", true).alignment()));
}
