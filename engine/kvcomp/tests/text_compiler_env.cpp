/*
 * Runs single lines through a text compiler set up over an in-memory reference work, and writes
 * the codes and recorded content as readable strings for tests to compare. The fixture makes the
 * location lists first, then a work, a handle to it and a compiler that is given both the handle
 * and the lists; teardown goes the other way. The work and compiler can be replaced together, or
 * the compiler alone over the same work. Both writers of codes decode them with UintConverter and
 * name their ranges from one table.
 */
#include "text_compiler_env.h"

#include <gtest/gtest.h>

#include "engine_store/engine_globals.h"
#include "engine_store/general_data.h"
#include "engine_store/reference_work_manager.h"

namespace text_compiler_test {

namespace {

// Indexed by the decoded range number, so the order must follow the range constants. The size is
// COUNT, not the number of names: a name too few would still compile and leave a null pointer at
// the end.
const char* const kRangeNames[COUNT] = {
    "COMMON", "SHARED_WORDS", "LOCAL_WORDS", "VERSE", "CHAPTER", "BOOK", "VERSE_RANGE",
    "CONTROL", "TOPIC", "HELP", "STRONGS", "OUTLINE", "MARKER", "BITMAP", "PARAGRAPH_TYPE",
    "TEXT_TYPE", "PRIORITY", "PARAMETER", "VERSE_FORMAT", "EMBEDDING_TYPE", "ERROR_TEXT",
    "INFIX", "PREFIX", "STANDALONE", "SUFFIX", "QUESTION_TEXT", "HIDDEN_VERSE", "PHOTO",
    "REFERENCE_WORK", "LOCATION", "DATE_RANGE", "LAUNCH", "SYMBOL", "NEW_ROW", "BEGIN_TABLE",
    "END_TABLE", "LOCAL_WORDS_EX", "PAGE", "MACRO", "SCRIPT", "FOOTNOTE", "SONG", "LINK",
    "TARGET", "GOTO_PAGE", "MEDIA", "INTERNAL_TEXT_TYPE", "KEY", "PARAGRAPH_PLACEHOLDER",
    "REFERENCE_WORK_ID", "INVALID"};

}  // namespace

// Records one call as one line, for example "add 12 [VERSE 5 TOPIC 2] begin".
void Trecording_content::add(uint32_t offset, const Tnumeric_array_base* data, bool end) {
  std::string line = "add " + std::to_string(offset) + " [";
  auto* d = const_cast<Tnumeric_array_base*>(data);
  for (uint32_t i = 0; i < d->count(); ++i) {
    uint32_t range = 0, value = 0;
    UintConverter->decode((*d)[i], range, value);
    line += (i ? " " : "") + std::string(kRangeNames[range]) + " " + std::to_string(value);
  }
  lines_->push_back(line + "] " + (end ? "end" : "begin"));
}

Tcompiler_fixture::Tcompiler_fixture() {
  textcomp_initialize();
  map = create_validlocation();
  photo = create_validlocation();
  timeline = create_validlocation();
  fresh();
  // The class-wide lists start empty, whatever earlier tests left in them.
  char* message = nullptr;
  compiler->verify_embedded_commentaries(&message);
  compiler->verify_embedded_topics(&message);
  // Only a place for the calls below to put what they take out; its contents are dropped unread.
  Iunsorted_string_table* out = _create_unsrttbl(false, true);
  compiler->get_unqualified_bitmaps(out);
  compiler->get_unqualified_locations(out);
  compiler->get_unqualified_photos(out);
  compiler->get_topics(out, true);
  compiler->get_topics(out, false);
  out->DestroySelf();
}

Tcompiler_fixture::~Tcompiler_fixture() {
  // The compiler was given pointers to these lists, so it goes first.
  destroy_compiler();
  for (Tvalid_location_base* list : {map, photo, timeline}) list->DestroySelf();
}

void Tcompiler_fixture::destroy_compiler() {
  if (compiler) compiler->DestroySelf();
  // Lets the function run twice in a row, as it does when fresh goes on to fresh_compiler_only.
  compiler = nullptr;
}

void Tcompiler_fixture::fresh() {
  // Must come before handle is replaced below, because the old compiler was built on the old
  // handle's pointer.
  destroy_compiler();
  // The counter gives each work a file name of its own, such as "text3.kdr", under which it is
  // loaded.
  work = new Tmemory_reference_work("text" + std::to_string(works_made_++) + ".kdr");
  work->put_text(SECTION_GENERAL_DATA, GD_FULL_NAME, "Test Work");
  const uint32_t id = ReferenceWorkManager->load_cache(work, work->file_name());
  handle = std::make_unique<Treference_work>(id);
  fresh_compiler_only();
}

void Tcompiler_fixture::fresh_compiler_only() {
  destroy_compiler();
  content.clear();
  compiler = new Ttext_compiler(handle.get(), UintConverter, nullptr, map, photo, timeline,
                                SharedWords, &env.logger, new Trecording_content(&content));
  compiler->reset_autotag_state();
  compiler->reset_cell_state();
  compiler->reset_hypertext_state();
  compiler->reset_popuplist_state();
  compiler->set_key(SECTION_DICTIONARY_TEXT, 7, nullptr);
  // Cleared last, so that the log a test reads holds nothing from the set-up calls above.
  env.logger.lines.clear();
}

// Joins the codes with " | ", for example "w:grace | VERSE 5". A local word is written as its text
// only if its table is passed; with a null table it falls through to the range name and number.
std::string code_tokens(const Tnumeric_array_base& c, Tstrtable_base* local_words,
                        Tstrtable_base* local_words_ex) {
  auto& codes = const_cast<Tnumeric_array_base&>(c);
  std::string out;
  for (uint32_t i = 0; i < codes.count(); ++i) {
    uint32_t range = 0, value = 0;
    UintConverter->decode(codes[i], range, value);
    if (!out.empty()) out += " | ";
    if (range == SHARED_WORDS) {
      out += std::string("w:") + (*SharedWords)[value];
    } else if (range == LOCAL_WORDS && local_words) {
      out += std::string("l:") + (*local_words)[value];
    } else if (range == LOCAL_WORDS_EX && local_words_ex) {
      out += std::string("lx:") + (*local_words_ex)[value];
    } else {
      out += std::string(kRangeNames[range]) + " " + std::to_string(value);
    }
  }
  return out;
}

std::string Tcompiler_fixture::tokens(const Tnumeric_array_base& codes) {
  return code_tokens(codes, compiler->local_words(), compiler->local_words_ex());
}

Tcompiled Tcompiler_fixture::compile(const std::string& line) {
  Tnumeric_array_base* codes = _create_uintarray(0, 16);
  Tpchar_base* view = _create_pchar_string(line.c_str());
  const TUEC result = compiler->compile(view, &codes);
  // A mismatch is recorded but does not leave the function, so the view and codes are still
  // destroyed.
  EXPECT_EQ(result.Facility, 24u);
  // The codes become strings here, before the array is destroyed.
  Tcompiled out{tokens(*codes), result.Code};
  view->DestroySelf();
  codes->DestroySelf();
  return out;
}

}  // namespace text_compiler_test
