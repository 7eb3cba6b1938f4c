// A client of libkvpdm.so as the engine's clients use it: the library is loaded by its DLL name
// and the manager made with create_pdm. Each run performs one command and prints "name=value"
// lines; the tests run it from a folder of their own, so that the store it chooses (VAK.DAT in
// the parent of its folder) and the libraries it finds belong to the test.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kvpdm/pdm.h"
#include "kvpdm/regdata.h"
#include "kvutil/blobarray.h"
#include "kvutil/shared.h"
#include "kvutil/uintconv.h"
#include "platform/loader.h"
#include "platform/process.h"

namespace {

// Works 0..9 are called Work0..Work9.
class Directory final : public IReference_Work_Directory {
 public:
  // Empty because the object lives on the stack of main and must not delete itself.
  void DestroySelf() override {}
  // The pointer leads into name_, so the next successful call replaces the text it shows.
  const char* get_rw_full_name(uint32_t index) override {
    if (index > 9) return nullptr;
    name_ = "Work" + std::to_string(index);
    return name_.c_str();
  }
  uint32_t get_rw_index(const char* full_name) override {
    std::string n = full_name ? full_name : "";
    // The length test comes first, so n[4] exists when it is read. "Work7" gives 7; "Work10" has
    // six characters and gets the answer for unknown names.
    if (n.size() == 5 && n.compare(0, 4, "Work") == 0 && n[4] >= '0' && n[4] <= '9') return uint32_t(n[4] - '0');
    return 0xFFFFFFFF;
  }

 private:
  std::string name_;
};

using CreatePdm = Tpersistent_data_manager_base* (*)(IReference_Work_Directory*, const char*);
using CreateRegdata = Tregdata_base* (*)(int32_t, const char*, const char*);

// Texts, C strings among them, take this overload, while numbers and flags take the next. A C
// string must not be null, since a std::string is built from it.
void out(const char* name, const std::string& value) { std::printf("%s=%s\n", name, value.c_str()); }
// The cast matches %llu on platforms where uint64_t is another type than unsigned long long.
void out(const char* name, uint64_t value) { std::printf("%s=%llu\n", name, (unsigned long long)value); }
void out_error(Tpersistent_data_manager_base* pdm, const char* name = "error") {
  TUEC e = pdm->get_last_error();
  out(name, std::to_string(e.Facility) + "," + std::to_string(e.Code));
}

// Cuts the program path at its second last slash: "/a/b/client" gives "/a/VAK.DAT". This has to be
// the file the manager uses, as edges and set_data_path open it beside or before the manager.
std::string store_path() {
  std::string program = platform::program_path();
  size_t last = program.find_last_of('/');
  return program.substr(0, program.find_last_of('/', last - 1) + 1) + "VAK.DAT";
}

// Books, chapters and verses are counted from 0 here, so Genesis is book 0 and Revelation book 65.
void canon(Tpersistent_data_manager_base* pdm) {
  out("chapters", pdm->chapter_count());
  out_error(pdm);
  Trangetbl_base* books = pdm->chapters_in_book();
  Trangetbl_base* verses = pdm->verses_in_chapter();
  Trangetbl_base* book_verses = pdm->verses_in_book();
  if (!books || !verses || !book_verses) return out("tables", "missing");
  out("chapter_ranges", books->count());
  out("genesis_chapters", books->length(0));
  out("revelation_first_chapter", books->first(65));
  out("genesis_1_verses", verses->length(0));
  // Psalms is book 18; 118 chapters past its first one lies Psalm 119.
  out("psalm_119_verses", verses->length(books->first(18) + 118));
  // Chapter 1188 is the last of 1189.
  out("last_chapter_verses", verses->length(1188));
  // Book 66 lies one past the last, so its first verse is the number of verses in all the books.
  out("verses", book_verses->first(66));
  out("revelation_verses", book_verses->length(65));
  out("book_of_verse_23145", book_verses->range(23145));  // Matthew 1:1
  books->DestroySelf();
  verses->DestroySelf();
  book_verses->DestroySelf();
  const void* image = pdm->shared_words_table();
  if (image) {
    Ishared* shared = _create_shared(image);
    out("shared_words", shared->count());
    out("shared_includes_the", shared->includes("THE") ? 1 : 0);
    Tuint_converter_base* converter = _create_uintconv(shared->count());
    Tnumeric_array_base* values = nullptr;
    pdm->common_values2(values, converter, shared);
    // The five values are a shared word, a parameter, two suffixes and another shared word; the
    // block below relies on that order.
    if (values && values->count() == 5) {
      // An encoded word is the start of the SHARED_WORDS range plus the word's index, so
      // subtracting the start gives the index into the table.
      out("common_first_word", (*shared)[uint32_t((*values)[0] - converter->first(SHARED_WORDS))]);
      out("common_last_word", (*shared)[uint32_t((*values)[4] - converter->first(SHARED_WORDS))]);
      out("common_codes_ok", (*values)[1] == converter->encoded(PARAMETER, 1) &&
                                 (*values)[2] == converter->encoded(SUFFIX, ',') &&
                                 (*values)[3] == converter->encoded(SUFFIX, '.'));
    }
    // Released outside the check above, so an array of another length is freed too.
    if (values) values->DestroySelf();
    converter->DestroySelf();
    shared->DestroySelf();
  }
  const char* strings = static_cast<const char*>(pdm->get_strongs_number_strings());
  const uint32_t* order = static_cast<const uint32_t*>(pdm->get_strongs_number_indexes());
  if (strings && order) {
    std::string text = strings;
    size_t count = 0;
    // The text begins with its own separator and each entry follows one, so counting that
    // character counts the entries: "|a|b" gives 2.
    for (char c : text) count += c == text[0];
    out("strongs", count);
    // The first entry lies between the first two separators; in "|a|b" the second is at index 2,
    // so one character is taken from index 1.
    out("strongs_first", text.substr(1, text.find(text[0], 1) - 1));
    out("strongs_first_logical", order[0]);
  }
  out("topics", pdm->seeded_topics() ? "present" : "missing");
}

// A digest of bytes (FNV-1a), to compare records between runs.
std::string digest(const void* data, size_t size) {
  uint64_t h = 14695981039346656037ull;
  // The multiplication is meant to wrap modulo 2^64, which unsigned arithmetic guarantees. Empty
  // input gives the starting value itself.
  for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  return std::to_string(h);
}

// Each record of kavrel.dat as the manager answers it, with the error after each answer: the
// range tables (records 0 to 2) by their ranges; the records answered in place (3 to 6) by a
// digest of their first lengths[k] bytes, or only whether they are there when that length is 0
// (a record the caller knows to be damaged is not read past what the manager checked).
void records(Tpersistent_data_manager_base* pdm, char** lengths) {
  // The position in this array is the record number, which also names the output lines.
  Trangetbl_base* (Tpersistent_data_manager_base::*tables[])() = {
      &Tpersistent_data_manager_base::chapters_in_book, &Tpersistent_data_manager_base::verses_in_chapter,
      &Tpersistent_data_manager_base::verses_in_book};
  for (int k = 0; k < 3; ++k) {
    const std::string name = "r" + std::to_string(k);
    Trangetbl_base* t = (pdm->*tables[k])();
    std::string ranges;
    if (t) {
      for (uint32_t i = 0; i < t->count(); ++i)
        ranges += std::to_string(t->first(i)) + "+" + std::to_string(t->length(i)) + ";";
      t->DestroySelf();
    }
    // The table is already destroyed; t serves just to tell whether there was one.
    out(name.c_str(), t ? digest(ranges.data(), ranges.size()) : "missing");
    // The error must be read before the next call to the manager, which would replace it.
    out_error(pdm, (name + "_error").c_str());
  }
  const void* (Tpersistent_data_manager_base::*in_place[])() = {
      &Tpersistent_data_manager_base::shared_words_table, &Tpersistent_data_manager_base::get_strongs_number_strings,
      &Tpersistent_data_manager_base::get_strongs_number_indexes};
  // lengths begins at the program's third argument, so record 6 uses argv[8], and main asks for
  // more than eight arguments. The entries for records 0 to 2 are not read.
  for (int k = 3; k < 7; ++k) {
    const std::string name = "r" + std::to_string(k);
    const void* p = k < 6 ? (pdm->*in_place[k - 3])() : pdm->seeded_topics();
    // A text that is no number gives 0 and so leads to the mere presence check.
    const size_t length = std::strtoul(lengths[k], nullptr, 10);
    out(name.c_str(), !p ? "missing" : length ? digest(p, length) : "present");
    out_error(pdm, (name + "_error").c_str());
  }
}

// Prints the settings as the manager answers them. In a store without settings these are its
// defaults; read calls it again to show what write left behind.
void defaults(Tpersistent_data_manager_base* pdm) {
  out("verse_format", pdm->default_verse_format());
  out("categories", pdm->category_names());
  out("error_font", pdm->error_font());
  out("advanced", pdm->advanced_display_setup() ? 1 : 0);
  // The three variables are filled in by the call and printed afterwards.
  const char *settings = nullptr, *notes = nullptr;
  bool same = true;
  pdm->get_settings_and_notes(settings, notes, same);
  out("settings", settings);
  out("notes", notes);
  out("same", same ? 1 : 0);
  out("db_dll", pdm->default_db_dll());
  out("extensions", pdm->dll_and_extensions());
  out("active_7", pdm->get_reference_work_active("7") ? 1 : 0);
  Tblob_base* para = pdm->default_paragraph_style();
  Tblob_base* chr = pdm->default_character_style();
  out("paragraph_style_size", para->size());
  out("character_style_size", chr->size());
  // The font name starts one byte into the style's buffer.
  out("character_style_font", reinterpret_cast<const char*>(chr->get_buffer() + 1));
  para->DestroySelf();
  chr->DestroySelf();
  Tblob_base* undefined = pdm->undefined_paragraph_style();
  out("undefined_paragraph_size", undefined->size());
  undefined->DestroySelf();
  out("desktop_size", pdm->api_desktop_size());
  Treference_work_install info{true};
  out("install_info", pdm->get_ref_work_install_info("Work1", info) ? 1 : 0);
}

// The first and the last book and two between them; book 7 is the one that write renames.
void books(Tpersistent_data_manager_base* pdm) {
  for (uint32_t b : {0u, 7u, 18u, 65u}) out(("book_" + std::to_string(b)).c_str(), pdm->book_names(b));
  out_error(pdm);
}

// Every setter, with values made from the tag.
void write(Tpersistent_data_manager_base* pdm, const std::string& tag) {
  pdm->set_default_verse_format(31);
  // The tag runs through most values here, so that what read prints tells which run wrote it.
  pdm->set_category_names(("|Full|" + tag).c_str());
  pdm->set_error_font(("Font " + tag).c_str());
  pdm->set_advanced_display_setup(true);
  pdm->set_settings_and_notes(("S " + tag).c_str(), ("N " + tag).c_str(), false);
  pdm->set_default_db_dll("kvx.dll");
  pdm->set_dll_and_extensions(("|KDR=kvdb.dll|" + tag).c_str());
  pdm->set_reference_work_path(("C:\\Works\\" + tag).c_str());
  // Works 7 and 3 are both switched off; read shows them as active_7 and active_3.
  pdm->set_reference_work_active("7", false);
  pdm->set_reference_work_active("3", false);
  pdm->set_ref_work_install_info("Work1", Treference_work_install{true});
  pdm->set_book_names(7, ("|Judges|" + tag).c_str());
  // The blob starts empty and holds the five bytes "style" without a terminator. The client keeps
  // ownership and destroys it after the call.
  Tblob_base* style = _create_blob(0, 1024);
  style->append("style", 5);
  pdm->set_undefined_paragraph_style(style);
  style->DestroySelf();
  // Four bytes without a terminator; read supplies the missing zero through its cleared buffer.
  pdm->api_save_desktop("desk", 4);
  pdm->api_write_string(true, 0, "Dialogs\\Find", ("find " + tag).c_str());
  pdm->api_write_integer(false, 3, "Panes\\Left", 77);
  pdm->api_write_boolean(true, 0, "Flag", true);
  // The length is given because the data has a NUL in the middle: a value handled as text would
  // end after the first byte.
  pdm->api_write_binary(true, 0, "Blob", "\x01\x00\x02", 3);
  pdm->api_write_string_specific(true, "Program Text", tag.c_str());
  pdm->api_write_toolbar_values("Main\\Buttons", "tb", 2);
  // read prints this list back as "2;5;".
  Tnumeric_array_base* list = _create_uintarray(0, 16);
  list->append(2);
  list->append(5);
  pdm->set_reference_preferences("Bibles", list);
  list->DestroySelf();
  pdm->update_reference_work_name("Old Name", ("New " + tag).c_str());
  // One error is printed for the whole sequence, as it stands after the last setter.
  out_error(pdm);
}

void read(Tpersistent_data_manager_base* pdm) {
  defaults(pdm);
  out("book_7", pdm->book_names(7));
  out("rw_path", pdm->reference_work_path());
  out("active_3", pdm->get_reference_work_active("3") ? 1 : 0);
  // Starts as false while write stores true, so a printed 1 comes from the stored value and not
  // from this preset.
  Treference_work_install info{false};
  pdm->get_ref_work_install_info("Work1", info);
  out("publisher_view", info.publisher_view ? 1 : 0);
  Tblob_base* style = pdm->undefined_paragraph_style();
  out("undefined_paragraph", std::string(reinterpret_cast<const char*>(style->get_buffer()), style->size()));
  style->DestroySelf();
  // Eight zeros for the four bytes that write saved, so the text printed below is terminated.
  char desk[8] = {};
  pdm->api_restore_desktop(desk, sizeof desk);
  out("desktop", desk);
  char text[64];
  pdm->api_read_string(true, 0, "Dialogs\\Find", text, sizeof text);
  out("find", text);
  out("panes_left", pdm->api_read_integer(false, 3, "Panes\\Left"));
  out("flag", pdm->api_read_boolean(true, 0, "Flag") ? 1 : 0);
  // The nines differ from the bytes 1, 0, 2 that write stores, so "102" proves the read and "999"
  // an untouched buffer.
  uint8_t blob[3] = {9, 9, 9};
  pdm->api_read_binary(true, 0, "Blob", blob, 3);
  out("blob", std::to_string(blob[0]) + std::to_string(blob[1]) + std::to_string(blob[2]));
  pdm->api_read_string_specific(true, "Program Text", text, sizeof text);
  out("program_text", text);
  // Two bytes are read into four zeros, which leaves a terminator behind them.
  char tb[4] = {};
  pdm->api_read_toolbar_values("Main\\Buttons", tb, 2);
  out("toolbar", tb);
  Tuint_array_api_base* prefs = pdm->api_get_reference_preferences("Bibles");
  std::string p;
  for (uint32_t i = 0; i < prefs->get_count(); ++i) p += std::to_string(prefs->get_element(i)) + ";";
  delete prefs;
  out("preferences", p);
  // Reads the integer 77 of Work 3 once more, this time through the raw interface, to show the
  // type it was stored with.
  int32_t type = 0, size = 0;
  void* data = nullptr;
  out("read_value", pdm->Read_Value(false, 3, "Panes\\Left", type, size, data) ? 1 : 0);
  out("read_value_type", type);
  out_error(pdm);
}

// Writes n integers under names of its own.
void stress(Tpersistent_data_manager_base* pdm, const std::string& tag, int n) {
  // Tags that end in digits can collide: "a" with 11 and "a1" with 1 both give "a11".
  for (int i = 0; i < n; ++i)
    pdm->api_write_integer(true, 0, ("Stress\\" + tag + std::to_string(i)).c_str(), uint32_t(i + 1000));
}

// Counts how many integers of a stress run with the same tag and number read back right. The
// offset of 1000 keeps expected values away from 0, so a read that answers 0 is not counted as
// good even for i = 0.
void count(Tpersistent_data_manager_base* pdm, const std::string& tag, int n) {
  int good = 0;
  for (int i = 0; i < n; ++i)
    good += pdm->api_read_integer(true, 0, ("Stress\\" + tag + std::to_string(i)).c_str()) == uint32_t(i + 1000);
  out(("good_" + tag).c_str(), good);
}

// Edge cases of the manager's settings.
void edges(Tpersistent_data_manager_base* pdm, CreateRegdata create_regdata) {
  // The steps share one store and build on each other: the checks at the end read what the calls
  // before them wrote.
  out("format_before", pdm->default_verse_format());
  pdm->set_default_verse_format(5);
  out("format_after", pdm->default_verse_format());
  out("display_before", pdm->advanced_display_setup() ? 1 : 0);
  pdm->set_advanced_display_setup(true);
  out("display_kept", pdm->advanced_display_setup() ? 1 : 0);
  // Switched off twice and on once: the lines printed show whether the repeat leaves anything
  // behind, as does the Inactive text read at the end.
  pdm->set_reference_work_active("12", false);
  pdm->set_reference_work_active("12", false);
  out("active_12_off", pdm->get_reference_work_active("12") ? 1 : 0);
  pdm->set_reference_work_active("12", true);
  out("active_12_on", pdm->get_reference_work_active("12") ? 1 : 0);
  char path[256];
  // A null buffer asks for the size alone, which is compared with the length of the path plus its
  // terminator.
  uint32_t needed = pdm->api_program_file_path(nullptr, 0);
  out("path_length_ok", needed == std::strlen(pdm->api_program_file_path(path, sizeof path) ? path : "") + 1);
  // Filled without a terminator, so that strlen below depends on the manager ending the cut text;
  // four characters then fit.
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  out("path_needed", pdm->api_program_file_path(small, sizeof small) == needed ? 1 : 0);
  out("path_cut", std::string(small) + "|" + std::to_string(std::strlen(small)));
  pdm->set_reference_work_path("C:\\W;D:\\X");
  out("rw_path_plain", pdm->reference_work_path());
  // ".." is no valid name part, so the name printed next should be the one in force before.
  pdm->api_set_username("..");
  out("user_refused", pdm->api_get_username());
  // With a user set, the path is read again to compare it with the answer without one.
  pdm->api_set_username("anna");
  out("rw_path_user", pdm->reference_work_path());
  char rw[8];
  pdm->api_reference_work_path(rw, sizeof rw);
  out("rw_path_cut", rw);
  // The user is cleared so that the settings from here on belong to no user, as the object made
  // below with an empty name expects.
  pdm->api_set_username("");
  pdm->set_book_names(7, "|Seven");
  pdm->set_book_names(12, "|Twelve");
  pdm->api_write_integer(false, 3, "Panes\\Left", 9);
  // 400 characters are read into ten bytes, which hold nine and the terminator.
  pdm->api_write_string(true, 0, "Long", std::string(400, 'L').c_str());
  char shorter[10];
  pdm->api_read_string(true, 0, "Long", shorter, sizeof shorter);
  out("read_string_cut", std::string(shorter) + "|" + std::to_string(std::strlen(shorter)));
  // With its separator this text has 301 characters, more than the 255 that one read_string
  // answers; the length printed shows whether it came back whole.
  pdm->set_category_names(("|" + std::string(300, 'C')).c_str());
  out("long_categories", std::strlen(pdm->category_names()));
  // Texts on both sides of the length that one short read answers, and an empty one.
  for (size_t length : {0, 1, 254, 255, 256}) {
    const std::string names = std::string(length, 'B');
    pdm->set_book_names(40, names.c_str());
    out(("book_names_" + std::to_string(length)).c_str(), pdm->book_names(40) == names ? 1 : 0);
  }
  // Work 42 lies outside the directory's 0 to 9, so get_rw_full_name answers null for it.
  out("unknown_work_option", pdm->api_read_integer(false, 42, "Panes\\Left"));
  // A second object opens the same store file directly, to check the keys and names under which
  // the manager stored its settings, such as book 7 as "07".
  Tregdata_base* reg = create_regdata(1, "", store_path().c_str());
  out("book_07", reg->value_exists("\\Kavrel\\BookNames", "07") ? 1 : 0);
  out("book_12", reg->value_exists("\\Kavrel\\BookNames", "12") ? 1 : 0);
  // "Work3" is the directory's name for index 3, and the value is the 9 written above. The key's
  // final separator is harmless, since value_path adds none after it.
  out("option_key", reg->integer_value("\\Veldaro\\Reference Work Options\\Work3\\Panes\\", "Left"));
  out("inactive_text", reg->read_string("\\Veldaro\\Reference Works", "Inactive"));
  reg->DestroySelf();
}

// Prepares the store for a later run. The object is destroyed before the return, which closes the
// store.
int set_data_path(CreateRegdata create_regdata, const char* value) {
  Tregdata_base* reg = create_regdata(1, "", store_path().c_str());
  reg->write_string("\\Kavrel", "Persistent Data Path", value);
  reg->DestroySelf();
  return 0;
}

}  // namespace

// Returns 2 without a command and 3 when the library or its two functions are missing, otherwise
// 0. A wrong answer does not change the code, so it has to be found in the printed lines.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  platform::LibraryHandle lib = platform::load_library("kvpdm.dll");
  if (!lib) {
    std::fprintf(stderr, "cannot load kvpdm.dll: %s\n", platform::last_loader_message().c_str());
    return 3;
  }
  auto create = platform::get_proc<CreatePdm>(lib, "create_pdm");
  auto create_regdata = platform::get_proc<CreateRegdata>(lib, "_create_regdata");
  if (!create || !create_regdata) return 3;
  std::string command = argv[1];
  // Handled before a manager is made, so the path is in the store before one opens it.
  if (command == "set-data-path") return set_data_path(create_regdata, argc > 2 ? argv[2] : "");
  // Looks for the same library name as Tregistry_data does, to tell the tests which branch the run
  // can be expected to use.
  out("store", platform::library_file_for("VAK32.DLL").empty() ? "registry" : "vak");
  // Declared before the manager is made and still alive at its DestroySelf, because the manager is
  // given its address.
  Directory directory;
  Tpersistent_data_manager_base* pdm = create(&directory, "");
  if (command == "canon") canon(pdm);
  if (command == "records" && argc > 8) records(pdm, argv + 2);
  // The second call after the failure shows whether a table is still handed out once the first
  // answer has gone wrong.
  if (command == "error") {
    out("chapters", pdm->chapter_count());
    out_error(pdm);
    Trangetbl_base* table = pdm->chapters_in_book();
    out("records", table ? "present" : "missing");
    if (table) table->DestroySelf();
  }
  if (command == "twice") {
    // Each failed answer, not only the first, says why it failed.
    for (const std::string round : {"first", "second"}) {
      out((round + "_chapters").c_str(), pdm->chapter_count());
      out_error(pdm, (round + "_chapters_error").c_str());
      out((round + "_strongs").c_str(), pdm->get_strongs_number_strings() ? "present" : "missing");
      out_error(pdm, (round + "_strongs_error").c_str());
    }
  }
  if (command == "error-reset") {
    // The first call opens and fails; the next operation, even one that opens nothing, clears the pair.
    pdm->chapter_count();
    pdm->api_get_username();
    out_error(pdm);
  }
  if (command == "defaults") defaults(pdm);
  if (command == "books") books(pdm);
  if (command == "write") write(pdm, argc > 2 ? argv[2] : "");
  if (command == "read") read(pdm);
  if (command == "stress") stress(pdm, argv[2], std::atoi(argv[3]));
  if (command == "count") count(pdm, argv[2], std::atoi(argv[3]));
  if (command == "edges") edges(pdm, create_regdata);
  pdm->DestroySelf();
  std::fflush(stdout);
  return 0;
}
