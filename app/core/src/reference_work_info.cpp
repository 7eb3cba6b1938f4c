/*
 * Wraps one engine work object as a catalogue entry and turns its sections, names, keys and stored
 * options into plain strings and integers. Create builds an entry in a fixed order, because the
 * language and relations are worked out from the short name, and the participation bytes from the
 * language. Reads of data pass through Has_Section and Has_Data_Of, so an entry without an engine
 * work answers with empty text, zero or NO_KEY. Key_Of_Text and Key_As_Text convert between text
 * and keys in opposite directions and must change together. The entry owns its engine work until
 * the destructor, Set_Engine_Work or Detach_Work releases it.
 */
#include "app_core/reference_work_info.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app_core/bible_references.h"
#include "app_core/catalogue_lookups.h"
#include "app_core/commentary_manager.h"
#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/kind_relations.h"
#include "app_core/program_globals.h"
#include "app_core/reference_work_list.h"
#include "app_core/script_classes.h"
#include "app_core/search_hit_list.h"
#include "app_core/startup_records.h"
#include "app_core/topic_list.h"
#include "app_core/bible_info.h"
#include "foundation_ui/shared_handles.h"
#include "engine_api/creator.h"
#include "engine_api/exceptions.h"
#include "engine_api/reference_service_api.h"
#include "engine_api/string_table_api.h"
#include "engine_navigate/outline_interface.h"
#include "engine_refs/key_offset.h"
#include "engine_refs/strongs.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"
#include "foundation/kind_nouns.h"
#include "foundation/message_table.h"
#include "foundation/vak_access.h"
#include "kvpdm/pdm.h"
#include "kvtopic/topics.h"
#include "kvutil/intset.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "rwapi/manager_api.h"
#include "section_ids/section_ids.h"
#include "vak/vak.h"

namespace app_core {

namespace {

using namespace foundation;

// A record larger than this is no text or table the catalogue reads: it is treated as damaged.
constexpr uint32_t LARGEST_ITEM = 16u << 20;

// Serves both as the name of the program-wide value that lists the participating works and as the
// last part of the path that holds one work's own choice.
constexpr char COMMENTARY_PARTICIPATION[] = "Commentary Participation";
// Set_Commentary_Participation puts this byte in front of each full name it adds to the list.
constexpr char PARTICIPATION_DELIMITER = char(183);

// Changes only the letters a to z, so the result does not depend on the locale and bytes above 127
// pass through unchanged.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Engine calls hand back C strings that may be null; constructing a std::string from null is
// undefined, so null becomes the empty text here.
std::string text_of(const char* text) { return text ? std::string(text) : std::string(); }

// The bytes up to the first zero.
std::string up_to_zero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

// Reads a little-endian number whatever the machine's byte order: bytes 2, 1, 0, 0 give 2 + 256 =
// 258. The caller must make sure that offset + 4 lies within the bytes. The cast to uint8_t keeps
// a byte above 127 from being sign-extended into the higher bits.
uint32_t u32_at(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[offset + i])) << (8 * i);
  return value;
}

// The returned manager belongs to the engine and is not released by the callers here. Without one
// this throws, so reading or writing an option can throw too.
Tpersistent_data_manager_base& persistent_data() {
  Tpersistent_data_manager_base* data = Get_Engine().get_persistent_data_manager_global();
  if (!data) throw EApi("The engine has no persistent data manager");
  return *data;
}

// The work is identified by its full name and not by its index, so the stored choice still finds
// the work when its index changes.
std::string participation_path(const std::string& full_name) {
  return "Software\\Larkmoor\\Veldaro\\Reference Work Options\\" + full_name + "\\" + COMMENTARY_PARTICIPATION;
}

// Whether the file lies directly in the program's temporary folder.
bool in_temporary_folder(const std::string& file) {
  namespace fs = std::filesystem;
  // The error_code overloads report a failure instead of throwing, and either failure answers
  // false, which makes Detach_Work keep the file.
  std::error_code error;
  // Both paths are resolved first, so that links and dot segments cannot make equal folders look
  // different. Comparing the parent means that a file in a subfolder of the temporary folder does
  // not count.
  const fs::path native = fs::weakly_canonical(platform::native_path(file), error);
  if (error) return false;
  const fs::path folder = fs::weakly_canonical(platform::temp_directory(), error);
  return !error && native.parent_path() == folder;
}

bool is_map_kind(uint8_t kind) { return kind == DK_Map || kind == DK_Map_Legend; }
bool is_photo_kind(uint8_t kind) { return kind == DK_Photo || kind == DK_Photo_Legend; }
// Relies on the song kinds having consecutive numbers from DK_Song to DK_Song_Text.
bool is_song_kind(uint8_t kind) { return kind >= DK_Song && kind <= DK_Song_Text; }

// The outline of a work, released when it goes.
struct Toutline {
  // Takes ownership of the engine's outline object. Copying is deleted because two copies would
  // both release it.
  explicit Toutline(int32_t engine_index) : outline(Get_Engine().outline_interface(uint32_t(engine_index))) {}
  ~Toutline() { Destroy_Engine_Object(outline); }
  Toutline(const Toutline&) = delete;
  Toutline& operator=(const Toutline&) = delete;
  // The node's path (variant 1) or title; "" for a node without one.
  std::string text(uint32_t id, bool path) const {
    // An invalid node, a size of zero, a size above LARGEST_ITEM and a failed read all give the
    // empty text.
    if (!outline || !outline->api_is_valid(id)) return std::string();
    const uint32_t size = path ? outline->api_path_size(id) : outline->api_title_size(id);
    if (size == 0 || size > LARGEST_ITEM) return std::string();
    // One byte more than the reported size, so that the text ends with a zero whether or not the
    // engine counts the terminator.
    std::vector<char> buffer(size_t(size) + 1, '\0');
    if (!(path ? outline->api_get_path(id, buffer.data()) : outline->api_get_title(id, buffer.data())))
      return std::string();
    buffer.back() = '\0';
    return std::string(buffer.data());
  }
  Toutline_interface_api* outline;
};

// The name at the index of the table; "" outside it.
std::string name_at(const std::vector<std::string>& names, int32_t index) {
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : std::string();
}

}  // namespace

// 255 stands for "nothing recorded". It equals neither false nor true, so the first
// Set_Participation for a kind always gets past its test for an unchanged value.
TReference_Work_Info::TReference_Work_Info(int32_t engine_index) : engine_index_(engine_index) {
  participation_.fill(255);
}

// The caller owns the returned entry. Until release() the unique_ptr holds it, so an exception in
// a later step destroys the half-built entry and its engine work. Index -1 gives a bare entry with
// no engine work and no options read.
TReference_Work_Info* TReference_Work_Info::Create(int32_t index) {
  auto entry = std::make_unique<TReference_Work_Info>(index);
  if (index == -1) return entry.release();
  TReference_Work_Info& e = *entry;
  Tcreator& engine = Get_Engine();
  // Must come before the remaining steps: names, sections and general items are all read through
  // this pointer.
  e.engine_work_ = engine.reference_work(uint32_t(index));
  e.short_name_ = e.Engine_Short_Name();

  // Commentary participation: the engine's list, then the program's option naming the works,
  // then, for a writable work, the user's choice kept in the configuration store.
  if (Tcommentary_manager_api* manager = engine.commentary_manager()) {
    Tuint_array_api_base* ids = engine.uint_array1(0, 16);
    if (ids) {
      manager->get_participation_list(ids);
      for (uint32_t i = 0; i < ids->get_count(); ++i)
        if (ids->get_element(i) == uint32_t(index)) e.commentary_participation_ = true;
      Destroy_Engine_Object(ids);
    }
  }
  int32_t type = 0, size = 0;
  void* data = nullptr;
  if (persistent_data().Read_Value(true, -1, COMMENTARY_PARTICIPATION, type, size, data) && type == VAK_TYPE_STRING &&
      data && size > 0) {
    const std::string names = up_to_zero(std::string(static_cast<const char*>(data), size_t(size)));
    // A list that is not empty replaces the engine's answer entirely, so a work missing from it is
    // switched off even if the engine listed it. An empty list leaves the engine's answer
    // standing.
    if (!names.empty()) e.commentary_participation_ = names.find(e.Full_Name()) != std::string::npos;
  }
  // Both branches below assign the flag, so the two earlier sources decide only for works that are
  // read-only.
  if (!e.Is_Read_Only()) {
    // A flag entry says "not participating"; the integer that Set_Commentary_Participation
    // writes gives the choice itself.
    const std::string path = participation_path(e.Full_Name());
    // A true flag means not participating. Otherwise a missing value means participating, and an
    // existing one counts as an integer, where 0 means no.
    if (VAK_Read_Boolean(path))
      e.commentary_participation_ = false;
    else
      e.commentary_participation_ = !VAK_Value_Exists(path) || VAK_Read_Integer(path) != 0;
  }

  if (e.Has_Kind(DK_Encyclopedia)) {
    // The switch's option was once written under another name: moved once to the one read.
    if (e.Option_Exists("No_ZereRuzod")) {
      // The value is copied before the old option is deleted, so an exception in between leaves
      // the old option to be moved at the next start.
      e.Write_Option_Boolean("No_Autohighlight", e.Read_Option_Boolean("No_ZereRuzod", false));
      e.Delete_Option("No_ZereRuzod");
    }
    // The option is stored negated: when it is absent the default false is read and highlighting
    // is on.
    e.auto_highlight_ = !e.Read_Option_Boolean("No_Autohighlight", false);
  }
  if (e.Has_Kind(DK_Lexicon) && e.short_name_ == "Strong's") e.sort_weight_ = 0;
  // relate_works and read_language use short_name_, and read_participation compares language_, so
  // these calls must stay after the short name is read and in this order.
  e.relate_works();
  e.read_language();
  // The present value is the default, so an entry without the option keeps its initial state.
  e.hidden_ = e.Read_Option_Boolean("Hidden", e.hidden_);
  e.read_participation();
  return entry.release();
}

// Collects the full names of related works, first by rule from the short name, then from the
// work's own data. Is_Related_To searches this list.
void TReference_Work_Info::relate_works() {
  const std::string family = LEXICON_FAMILY_PREFIX;
  if (short_name_ == "Strong's" || short_name_ == "Treasury" || short_name_.compare(0, family.size(), family) == 0)
    related_works_.push_back(KING_JAMES_VERSION);
  const std::string indexes = general_item(10);
  // The first four bytes are not an index, so an item shorter than eight bytes holds none.
  if (indexes.size() < 8) return;
  const std::vector<std::string> names = Name_Table(SECTION_REFERENCE_WORKS);
  // Starts after the leading four bytes: a 12-byte item gives the indexes at offsets 4 and 8.
  // Leftover bytes that do not fill an index are ignored, and an index outside the name table is
  // skipped.
  for (size_t at = 4; at + 4 <= indexes.size(); at += 4) {
    const uint32_t index = u32_at(indexes, at);
    if (index < names.size()) related_works_.push_back(names[index]);
  }
}

// Prefers the language stored in general item 12 and falls back on known short names, with ENGLISH
// when none fits. The result is in capitals in either case, which matters because
// read_participation compares it exactly.
void TReference_Work_Info::read_language() {
  std::string language;
  // Dropping bytes below 32 also removes the terminating zero. The cast keeps characters above
  // 127, which would be negative as signed char and would fail the comparison.
  for (char c : upper(general_item(12)))
    if (uint8_t(c) >= 32) language += c;
  if (language.empty()) {
    const std::string& s = short_name_;
    if (s == "BHS" || s == "BHS (Interlinear)")
      language = "HEBREW";
    else if (s == "UBS (Interlinear)" || s == "NA (Interlinear)" || s == "NA27 (Interlinear)")
      language = "GREEK";
    else if (s == "BHS (Transliterated)")
      language = "ENGLISH TRANSLITERATED HEBREW";
    else if (s == "UBS (Transliterated)" || (!Greek_Transliterated_Name().empty() && s == Greek_Transliterated_Name()))
      language = "ENGLISH TRANSLITERATED GREEK";
    else
      language = "ENGLISH";
  }
  language_ = language;
}

// Leaves one of three states for each named kind: the stored byte, 0 for a work whose language is
// not the expected one, or the initial 255. A kind without a name has no option and keeps 255.
void TReference_Work_Info::read_participation() {
  for (int kind = 0; kind < DATA_KIND_COUNT; ++kind) {
    const std::string& name = Kind_Names(kind);
    if (name.empty()) continue;
    int32_t type = 0, size = 0;
    void* data = nullptr;
    const std::string option = "Participation\\" + name;
    if (persistent_data().Read_Value(false, engine_index_, option.c_str(), type, size, data) &&
        (type == VAK_TYPE_BOOLEAN || type == VAK_TYPE_INTEGER) && data && size >= 1) {
      // Only the first byte is kept, which is where a boolean and a small little-endian integer
      // hold their value.
      participation_[size_t(kind)] = *static_cast<const uint8_t*>(data);
    } else if (language_ != Msg_ENGLISH_361()) {
      participation_[size_t(kind)] = 0;
    }
  }
}

// Exceptions are swallowed because one that left a destructor would end the program.
TReference_Work_Info::~TReference_Work_Info() {
  // An entry of a started engine gives its work object and its topic interface back; a
  // temporary entry whose work is already gone is only marked hidden.
  try {
    if (engine_work_) Destroy_Engine_Object(engine_work_);
    if (topic_interface_) topic_interface_->DestroySelf();
  } catch (...) {
  }
  // Cleared before Detach_Work runs, so that it stops at its test for a missing work and does not
  // release the same object again.
  topic_interface_ = nullptr;
  engine_work_ = nullptr;
  try {
    // Makes the decrement in Detach_Work reach zero however many users were counted.
    attach_count_ = 1;
    Detach_Work();
  } catch (...) {
  }
}

// Finds the entry by its address, so it needs no stored position that could go stale when the
// catalogue changes. An entry that is not in the catalogue gets -1.
int32_t TReference_Work_Info::Catalogue_Index() const {
  const TReference_Work_List& catalogue = Reference_Work_List();
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (catalogue.Get_Item(i) == this) return i;
  return -1;
}

// Takes ownership of the new work and releases the old one. Passing the work already held is
// harmless, because the comparison keeps it from being destroyed.
void TReference_Work_Info::Set_Engine_Work(Treference_work_api* work) {
  if (engine_work_ && engine_work_ != work) Destroy_Engine_Object(engine_work_);
  engine_work_ = work;
}

std::string TReference_Work_Info::Engine_Short_Name() const {
  return engine_work_ ? text_of(engine_work_->api_short_name()) : std::string();
}

// Only the name changes. The language, the relations and the sort weight that Create derived from
// the earlier short name are not worked out again.
void TReference_Work_Info::Set_Short_Name(const std::string& name) {
  if (engine_work_) engine_work_->api_set_short_name(name.c_str());
  short_name_ = name;
}

std::string TReference_Work_Info::Full_Name() const {
  return engine_work_ ? text_of(engine_work_->api_full_name()) : std::string();
}

std::string TReference_Work_Info::Work_Name() const { return Full_Name(); }

std::string TReference_Work_Info::Author() const { return up_to_zero(general_item(0)); }

std::string TReference_Work_Info::Short_Copyright() const { return up_to_zero(general_item(2)); }

std::string TReference_Work_Info::File_Name() const {
  return engine_work_ ? text_of(engine_work_->api_get_file_name()) : std::string();
}

std::string TReference_Work_Info::Group_Name() const {
  if (!engine_work_) return std::string();
  uint32_t size = 0;
  // The first call passes no buffer and only asks for the size; the second fills a buffer that has
  // room for the terminator.
  engine_work_->api_group_name(nullptr, &size);
  if (size == 0 || size > LARGEST_ITEM) return std::string();
  std::vector<char> buffer(size + 1, '\0');
  uint32_t length = size + 1;
  engine_work_->api_group_name(buffer.data(), &length);
  buffer.back() = '\0';
  return std::string(buffer.data());
}

// The three leading bytes are the parts of the version: 4, 0 and 12 read as "4.0.12". The casts
// keep a part above 127 from printing as negative.
std::string TReference_Work_Info::Version_Text() const {
  const std::string version = general_item(32);
  if (version.size() < 3) return std::string();
  return std::to_string(uint8_t(version[0])) + "." + std::to_string(uint8_t(version[1])) + "." +
         std::to_string(uint8_t(version[2]));
}

bool TReference_Work_Info::Is_Active() const { return engine_work_ && engine_work_->api_is_active(); }

// A temporary entry counts as read-only whatever the engine says about its file.
bool TReference_Work_Info::Is_Read_Only() const {
  return temporary_ || (engine_work_ && engine_work_->api_read_only());
}

// Judges the file on disk by its owner-write permission alone, unlike Is_Read_Only, which asks the
// engine. A file that is absent or cannot be examined is not writable.
bool TReference_Work_Info::Is_File_Writable() const {
  if (!engine_work_) return false;
  std::error_code error;
  const auto status = std::filesystem::status(platform::native_path(File_Name()), error);
  if (error || !std::filesystem::exists(status)) return false;
  return (status.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

// The gate for the section reads below: a missing work or INVALID_SECTION is answered here,
// without a call to the engine.
bool TReference_Work_Info::Has_Section(uint32_t section) const {
  return engine_work_ && section != uint32_t(INVALID_SECTION) && engine_work_->api_has_section(section);
}

bool TReference_Work_Info::Has_Data_Of(uint32_t section, uint32_t key) const {
  return Has_Section(section) && engine_work_->api_has_data(section, key);
}

// NO_KEY means there is no such section, so callers must test for it before they count or compare
// keys.
uint32_t TReference_Work_Info::First_Key_Of(uint32_t section) const {
  return Has_Section(section) ? engine_work_->api_first_key(section) : NO_KEY;
}

uint32_t TReference_Work_Info::Last_Key_Of(uint32_t section) const {
  return Has_Section(section) ? engine_work_->api_last_key(section) : NO_KEY;
}

uint32_t TReference_Work_Info::Next_Key_Of(uint32_t section, uint32_t key) const {
  return Has_Section(section) ? engine_work_->api_next_key(section, key) : NO_KEY;
}

uint32_t TReference_Work_Info::Data_Size_Of(uint32_t section, uint32_t key) const {
  return Has_Data_Of(section, key) ? engine_work_->api_data_size(section, key) : 0;
}

// Returns the whole item or nothing. An absent item, an empty one, one above LARGEST_ITEM and a
// failed read all give the empty string, so callers cannot tell these cases apart.
std::string TReference_Work_Info::Read_Data(uint32_t section, uint32_t key) const {
  if (!Has_Data_Of(section, key)) return std::string();
  const uint32_t size = engine_work_->api_data_size(section, key);
  if (size == 0 || size > LARGEST_ITEM) return std::string();
  std::string bytes(size, '\0');
  if (!engine_work_->api_read(section, key, bytes.data(), size)) return std::string();
  return bytes;
}

// Callers must check the length before they index into the result, since a missing item comes back
// empty.
std::string TReference_Work_Info::general_item(uint32_t key) const { return Read_Data(SECTION_GENERAL_DATA, key); }

uint32_t TReference_Work_Info::kind_section(uint8_t kind) const { return uint32_t(Data_Kind_Section(kind)); }

// Commentary is spread over three sections, and having one of them is enough. The high bit is
// masked off for this test only, so DK_Commentary with that bit set is also recognized; other
// kinds go to the section lookup unchanged.
bool TReference_Work_Info::Has_Kind(uint8_t kind) const {
  if ((kind & 0x7F) == DK_Commentary)
    return Has_Section(SECTION_VERSE_RANGE_COMMENTARY) || Has_Section(SECTION_BOOK_COMMENTARY) ||
           Has_Section(SECTION_CHAPTER_COMMENTARY);
  return Has_Section(kind_section(kind));
}

bool TReference_Work_Info::Has_Data(uint8_t kind, uint32_t key) const { return Has_Data_Of(kind_section(kind), key); }

uint32_t TReference_Work_Info::First_Key(uint8_t kind) const { return First_Key_Of(kind_section(kind)); }

// The program's timeline keys run one below the engine's: if the engine's last key is 9, the
// program's is 8. NO_KEY is passed on before the subtraction, which would otherwise turn it into
// an ordinary key.
uint32_t TReference_Work_Info::Last_Key(uint8_t kind) const {
  const uint32_t last = Last_Key_Of(kind_section(kind));
  return kind == DK_Timeline && last != NO_KEY ? last - 1 : last;
}

uint32_t TReference_Work_Info::Next_Key(uint8_t kind, uint32_t key) const { return Next_Key_Of(kind_section(kind), key); }

uint32_t TReference_Work_Info::Prior_Key(uint8_t kind, uint32_t key) const {
  return engine_work_ && Has_Kind(kind) ? engine_work_->api_prior_key(kind_section(kind), key) : NO_KEY;
}

// Turns the program's timeline key back into the engine's, so timeline key 3 renders engine key 4.
void TReference_Work_Info::Render_Key(uint8_t kind, uint32_t key, Trender_interface_api* renderer, bool flag) const {
  if (!engine_work_) return;
  engine_work_->api_render(kind_section(kind), kind == DK_Timeline ? key + 1 : key, renderer, flag);
}

// Takes the engine's own keys: nothing is shifted here, not even for the timeline's section.
void TReference_Work_Info::Render_Section_Key(uint32_t section, uint32_t key, Trender_interface_api* renderer,
                                              bool flag) const {
  if (!engine_work_) return;
  engine_work_->api_render(section, key, renderer, flag);
}

// Item 15 starts with a section number, which is mapped to its data kind; 0 means that the work
// names none. Key_Of_Text uses the answer to decide whether marker names count as dictionary keys.
uint8_t TReference_Work_Info::Main_Data_Kind() const {
  const std::string item = general_item(15);
  return item.size() < 4 ? uint8_t(0) : uint8_t(Section_Data_Kind(u32_at(item, 0)));
}

bool TReference_Work_Info::General_Flag() const {
  const std::string item = general_item(38);
  return !item.empty() && item[0] != 0;
}

std::string TReference_Work_Info::Startup_Text() const {
  const std::string item = general_item(24);
  return item.size() < 2 ? std::string() : up_to_zero(item);
}

bool TReference_Work_Info::Has_Install_Information(uint32_t key) const {
  return Has_Data_Of(SECTION_INSTALL_INFORMATION, key);
}

uint32_t TReference_Work_Info::Install_Information_Count() const {
  const uint32_t last = Last_Key_Of(SECTION_INSTALL_INFORMATION);
  // Keys count from 0, so a last key of 4 means five entries. Both special values are tested
  // first, because adding one to them would give a false count.
  return last == NO_KEY || last == PAST_LAST_KEY ? 0 : last + 1;
}

// Copies the names out so that the engine's table can be released before returning. A null name
// becomes an empty string and is not skipped, which keeps each position equal to its index in the
// table.
std::vector<std::string> TReference_Work_Info::Name_Table(uint32_t section) const {
  std::vector<std::string> names;
  if (!Has_Section(section)) return names;
  Tstring_table_api_base* table = engine_work_->api_string_table(section);
  if (!table) return names;
  try {
    if (!table->is_empty()) {
      // last_index is inclusive, hence the separate test for an empty table and the <= in the
      // loop. LARGEST_ITEM also bounds the loop should the index be damaged.
      const uint32_t last = table->last_index();
      for (uint32_t i = 0; i <= last && i < LARGEST_ITEM; ++i) names.push_back(text_of(table->address(i)));
    }
  } catch (...) {
    // The table is released on this path too before the exception travels on.
    Destroy_Engine_Object(table);
    throw;
  }
  Destroy_Engine_Object(table);
  return names;
}

int32_t TReference_Work_Info::Name_Index(uint32_t section, const std::string& text) const {
  if (!Has_Section(section)) return -1;
  Tstring_table_api_base* table = engine_work_->api_string_table(section);
  if (!table) return -1;
  const uint32_t index = table->index(text.c_str());
  Destroy_Engine_Object(table);
  return index == NO_KEY ? -1 : int32_t(index);
}

std::vector<std::string> TReference_Work_Info::Map_Names() const { return Name_Table(SECTION_MAP_NAMES); }
std::vector<std::string> TReference_Work_Info::Photo_Names() const { return Name_Table(SECTION_PHOTO_NAMES); }
std::vector<std::string> TReference_Work_Info::Song_Names() const { return Name_Table(SECTION_SONG_NAMES); }
std::vector<std::string> TReference_Work_Info::Timeline_Names() const { return Name_Table(SECTION_TIMELINE_NAMES); }
std::vector<std::string> TReference_Work_Info::Marker_Names() const { return Name_Table(SECTION_MARKER_NAMES); }
std::vector<std::string> TReference_Work_Info::Dictionary_Entries() const {
  return Name_Table(SECTION_DICTIONARY_ENTRIES);
}
std::vector<std::string> TReference_Work_Info::Bitmap_Names() const { return Name_Table(SECTION_BITMAP_NAMES); }

// Turns text into a key of the given kind, with -1 for text that names nothing. What the key means
// depends on the kind: a verse, an outline node, a position in a name table or a Strong's number.
int32_t TReference_Work_Info::Key_Of_Text(const std::string& text, uint8_t kind) const {
  switch (kind) {
    case DK_Bible:
    case DK_Commentary:
    case DK_Interlinear:
    case DK_Treasury: return int32_t(Parse_Bible_Reference(text));
    // Book and chapter notes are keyed by the book's number and the chapter's key, which is what
    // Key_As_Text reads back: the first verse of the text names them.
    case DK_Commentary_Book:
    case DK_Commentary_Chapter: {
      // The text must parse as a reference before the book or chapter key is asked for.
      if (int32_t(Parse_Bible_Reference(text)) == -1) return -1;
      return int32_t(kind == DK_Commentary_Book ? Bible_Info().Book_As_Key(text) : Bible_Info().Chapter_As_Key(text));
    }
    case DK_Commentary_Verse: return Verse_Key(text);
    case DK_Book: {
      if (!engine_work_) return -1;
      Toutline outline(engine_index_);
      uint32_t id = NO_KEY;
      return outline.outline && outline.outline->api_get_id(text.c_str(), id) ? int32_t(id) : -1;
    }
    case DK_Dictionary: {
      const int32_t index = Name_Index(SECTION_DICTIONARY_ENTRIES, text);
      // Marker names are tried only when the entry is not found and the dictionary is the work's
      // main kind.
      if (index >= 0 || Main_Data_Kind() != DK_Dictionary) return index;
      const int32_t marker = Name_Index(SECTION_MARKER_NAMES, text);
      // Markers share the key range with entries by being negative: marker 3 becomes -4, and
      // Key_As_Text turns -4 back into 3.
      return marker >= 0 ? -1 - marker : -1;
    }
    case DK_Encyclopedia: return Name_Index(SECTION_TOPIC_NAMES, text);
    case DK_Englishmans:
    case DK_Lexicon: {
      Tstrongs_number_api* number = Get_Engine().strongs_num_from_string(text.c_str());
      if (!number) return -1;
      // Both kinds are keyed by the Strong's number. The key is copied out before the number
      // object is released.
      const uint32_t key = number->api_as_key();
      number->DestroySelf();
      return int32_t(key);
    }
    // The timeline's names run with the engine's keys, whose first (key 0) is the whole timeline
    // (Render_Timeline); the program's timeline key k is the engine's key k + 1.
    case DK_Timeline: {
      const int32_t index = Name_Index(SECTION_TIMELINE_NAMES, text);
      // Name 0 is the whole timeline and has no program key, so it gives -1 just as a missing name
      // does. Name 5 becomes key 4.
      return index <= 0 ? -1 : index - 1;
    }
    default:
      if (is_map_kind(kind)) return Name_Index(SECTION_MAP_NAMES, text);
      if (is_photo_kind(kind)) return Name_Index(SECTION_PHOTO_NAMES, text);
      if (is_song_kind(kind)) return Name_Index(SECTION_SONG_NAMES, text);
      return -1;
  }
}

// Goes the opposite way to Key_Of_Text. The variant matters only for DK_Book, where a nonzero
// value asks for the node's path and zero for its title.
std::string TReference_Work_Info::Key_As_Text(uint8_t kind, int32_t key, int32_t variant) const {
  if (key == -1 || kind == 0) return std::string();
  switch (kind) {
    case DK_Bible:
    case DK_Interlinear:
    case DK_Treasury: return Bible_Reference_Text(uint32_t(key));
    case DK_Commentary_Book: return Bible_Book_Text(uint32_t(key));
    case DK_Commentary_Chapter: return Bible_Chapter_Text(uint32_t(key));
    case DK_Commentary_Verse: return Verse_Range_Text(uint32_t(key));
    case DK_Book: return engine_work_ ? Toutline(engine_index_).text(uint32_t(key), variant != 0) : std::string();
    default: break;
  }
  if (kind == DK_Dictionary && key < -1) {
    const std::vector<std::string> markers = Marker_Names();
    // Undoes the marker coding: key -4 gives index 3. Key -1 has already been answered above as no
    // key.
    const int32_t index = -(key + 1);
    if (size_t(index) < markers.size()) return markers[size_t(index)];
  }
  // An encyclopedia's keys are positions in its topic names, as Key_Of_Text gives them.
  if (kind == DK_Encyclopedia && Has_Section(SECTION_TOPIC_NAMES)) return name_at(Topic_Names(), key);
  if (kind == DK_Timeline && Has_Section(SECTION_TIMELINE_NAMES))
    return key < 0 ? std::string() : name_at(Timeline_Names(), key + 1);
  if (is_map_kind(kind) && Has_Section(SECTION_MAP_NAMES)) return name_at(Map_Names(), key);
  if (is_photo_kind(kind) && Has_Section(SECTION_PHOTO_NAMES)) return name_at(Photo_Names(), key);
  if (is_song_kind(kind) && Has_Section(SECTION_SONG_NAMES)) return name_at(Song_Names(), key);
  // Reached by kinds without a case above and by named kinds whose name table is absent: the
  // engine's own reference writes the text.
  if (!engine_work_) return std::string();
  try {
    // An Englishman's key is a Strong's number, so it is written as a lexicon reference.
    std::unique_ptr<TVLDR_Reference> reference(
        New_Reference(kind == DK_Englishmans ? uint8_t(DK_Lexicon) : kind, uint32_t(key), uint32_t(key)));
    return reference->As_String(Bible_Info().Default_Abbreviation_Style());
  } catch (const std::exception&) {
    // A key the engine cannot express gives the empty text, as an unknown key does in the name
    // tables.
    return std::string();
  } catch (const Xlarkmoor&) {
    return std::string();
  }
}

std::string TReference_Work_Info::Outline_Path_Range(uint32_t first, uint32_t last) const {
  if (!engine_work_) return std::string();
  Toutline outline(engine_index_);
  // Both ends must be valid nodes, or the whole range gives the empty text.
  if (!outline.outline || !outline.outline->api_is_valid(first) || !outline.outline->api_is_valid(last))
    return std::string();
  std::string text = outline.text(first, true);
  if (last != first) {
    const std::string end = outline.text(last, true);
    // The second path loses its first character: paths "xAB" and "xCD" join as "xAB - CD". The
    // test for empty is needed because substr(1) throws on an empty string.
    text += " - " + (end.empty() ? end : end.substr(1));
  }
  return text;
}

// Tries the text as it stands, then completes it to a first verse. "John" does not end in a digit
// and becomes "John 1:1"; "John 3" becomes "John 3:1". Text with a colon already names a verse and
// is not tried again.
int32_t TReference_Work_Info::Verse_Key(const std::string& text) const {
  if (!engine_work_) return -1;
  int32_t key = int32_t(engine_work_->api_verse_range_key(text.c_str()));
  if (key != -1 || text.find(':') != std::string::npos) return key;
  const bool bare_book = text.empty() || !(text.back() >= '0' && text.back() <= '9');
  const std::string retry = text + (bare_book ? " 1:1" : ":1");
  return int32_t(engine_work_->api_verse_range_key(retry.c_str()));
}

std::string TReference_Work_Info::Verse_Range_Text(uint32_t key) const {
  if (!engine_work_) return std::string();
  std::vector<char> buffer(512, '\0');
  engine_work_->api_verse_range_as_text(key, buffer.data(), uint32_t(buffer.size()));
  // The last byte is set to zero so that the text ends within the buffer even if the engine fills
  // it.
  buffer.back() = '\0';
  return std::string(buffer.data());
}

// The caller owns the returned value and must delete it; Key_As_Text holds it in a unique_ptr.
TVLDR_Reference* TReference_Work_Info::New_Reference(uint8_t kind, uint32_t first, uint32_t last) const {
  Tcreator& engine = Get_Engine();
  Tkey_offset_api* first_key = engine.key_offset_key_only(first);
  Tkey_offset_api* last_key = engine.key_offset_key_only(last);
  Tgeneric_reference_api* reference =
      engine.full_generic_reference(engine_work_, uint32_t(Data_Kind_Section(kind)), first_key, last_key);
  // The two keys are needed only for the call, and they are released before the null test so that
  // the throw does not leak them.
  Destroy_Engine_Object(first_key);
  Destroy_Engine_Object(last_key);
  if (!reference) throw EApi("The engine could not make a reference");
  // The value owns the reference it was made for: nobody else holds it.
  return TVLDR_Reference::Create_Owning(reference);
}

// An integer entry is accepted as well as a boolean one. A missing value, another type or an empty
// one gives the default, so a caller cannot tell a damaged option from an absent one.
bool TReference_Work_Info::Read_Option_Boolean(const std::string& name, bool default_value) const {
  int32_t type = 0, size = 0;
  void* data = nullptr;
  if (!persistent_data().Read_Value(false, engine_index_, name.c_str(), type, size, data)) return default_value;
  if ((type != VAK_TYPE_BOOLEAN && type != VAK_TYPE_INTEGER) || !data || size < 1) return default_value;
  return *static_cast<const uint8_t*>(data) != 0;
}

int32_t TReference_Work_Info::Read_Option_Integer(const std::string& name, int32_t default_value) const {
  int32_t type = 0, size = 0;
  void* data = nullptr;
  if (!persistent_data().Read_Value(false, engine_index_, name.c_str(), type, size, data)) return default_value;
  if (type != VAK_TYPE_INTEGER || !data || size < 1) return default_value;
  uint32_t value = 0;
  // At most four bytes are copied into a zeroed number, so a shorter value leaves the remaining
  // bytes zero. Copying also avoids reading through a pointer that may not be aligned for an
  // integer.
  std::memcpy(&value, data, size_t(std::min(size, 4)));
  return int32_t(value);
}

std::string TReference_Work_Info::Read_Option_String(const std::string& name, const std::string& default_value) const {
  int32_t type = 0, size = 0;
  void* data = nullptr;
  if (!persistent_data().Read_Value(false, engine_index_, name.c_str(), type, size, data)) return default_value;
  if (type != VAK_TYPE_STRING || !data || size < 0) return default_value;
  // The text ends at its first zero or at the stored size, whichever comes first. A stored text of
  // size 0 gives the empty string and not the default.
  return up_to_zero(std::string(static_cast<const char*>(data), size_t(size)));
}

// Zeros inside the value are kept, unlike in Read_Option_String. There is no default: a missing or
// mistyped value gives the empty string.
std::string TReference_Work_Info::Read_Option_Binary(const std::string& name) const {
  int32_t type = 0, size = 0;
  void* data = nullptr;
  if (!persistent_data().Read_Value(false, engine_index_, name.c_str(), type, size, data)) return std::string();
  if (type != VAK_TYPE_BINARY || !data || size <= 0) return std::string();
  return std::string(static_cast<const char*>(data), size_t(size));
}

// The false together with the engine index addresses this work's own options; the program-wide
// participation list is written with true and NO_KEY instead.
void TReference_Work_Info::Write_Option_Boolean(const std::string& name, bool value) const {
  persistent_data().api_write_boolean(false, uint32_t(engine_index_), name.c_str(), value);
}

void TReference_Work_Info::Write_Option_Integer(const std::string& name, int32_t value) const {
  persistent_data().api_write_integer(false, uint32_t(engine_index_), name.c_str(), uint32_t(value));
}

void TReference_Work_Info::Write_Option_String(const std::string& name, const std::string& value) const {
  persistent_data().api_write_string(false, uint32_t(engine_index_), name.c_str(), value.c_str());
}

void TReference_Work_Info::Write_Option_Binary(const std::string& name, const std::string& bytes) const {
  persistent_data().api_write_binary(false, uint32_t(engine_index_), name.c_str(), bytes.data(),
                                     uint32_t(bytes.size()));
}

void TReference_Work_Info::Delete_Option(const std::string& name) const {
  persistent_data().api_delete_entry(false, uint32_t(engine_index_), name.c_str());
}

bool TReference_Work_Info::Option_Exists(const std::string& name) const {
  return persistent_data().api_value_exists(false, uint32_t(engine_index_), name.c_str());
}

void TReference_Work_Info::Set_Hidden(bool hidden) {
  if (hidden == hidden_) return;
  // Stored before the field changes, so if the write throws the field keeps its old value and a
  // second call tries again.
  Write_Option_Boolean("Hidden", hidden);
  hidden_ = hidden;
}

// Since the option is negated and read as false when absent, switching on deletes it and only
// switching off leaves an entry.
void TReference_Work_Info::Set_Auto_Highlight(bool on) {
  if (on == auto_highlight_) return;
  auto_highlight_ = on;
  if (on)
    Delete_Option("No_Autohighlight");
  else
    Write_Option_Boolean("No_Autohighlight", true);
}

// Kinds compatible with DK_Commentary share its one byte. The raw byte is returned, so 255 can
// come back for a kind with nothing recorded; a kind out of range gives 0.
uint8_t TReference_Work_Info::Participation_Byte(uint8_t kind) const {
  const uint8_t k = Kinds_Compatible(kind, DK_Commentary) ? uint8_t(DK_Commentary) : kind;
  return k < DATA_KIND_COUNT ? participation_[k] : uint8_t(0);
}

void TReference_Work_Info::Set_Participation(uint8_t kind, bool flag) {
  const uint8_t k = Kinds_Compatible(kind, DK_Commentary) ? uint8_t(DK_Commentary) : kind;
  if (k >= DATA_KIND_COUNT || participation_[k] == uint8_t(flag)) return;
  const std::string& name = Kind_Names(k);
  // Without a name or an engine object there is nowhere to store the choice, but the byte below
  // still changes, so it holds for as long as the entry lives.
  if (!name.empty() && Has_Engine_Object()) Write_Option_Boolean("Participation\\" + name, flag);
  participation_[k] = uint8_t(flag);
}

// Rebuilds the shared list from the flags of the whole catalogue, because the program's option and
// the engine's list cover all works at once. Only the last write in finish concerns this work
// alone.
void TReference_Work_Info::Set_Commentary_Participation(bool flag) {
  if (flag == commentary_participation_) return;
  // Set before the catalogue is walked, so that this entry is counted with its new choice.
  commentary_participation_ = flag;
  Tuint_array_api_base* works = Get_Engine().uint_array1(0, 16);
  if (!works) throw EApi("The engine could not make an integer array");
  std::string names;
  const TReference_Work_List& catalogue = Reference_Work_List();
  // Publishes what has been gathered, releases the array and stores this work's choice. Both the
  // normal path and the failing one run it once.
  auto finish = [&] {
    persistent_data().api_write_string(true, NO_KEY, COMMENTARY_PARTICIPATION, names.c_str());
    try {
      Commentary_Manager().Set_Participation_List(works);
    } catch (...) {
      Destroy_Engine_Object(works);
      throw;
    }
    Destroy_Engine_Object(works);
    VAK_Write_Integer(participation_path(Full_Name()), flag ? 1 : 0);
  };
  try {
    for (int32_t i = 0; i < catalogue.Count(); ++i) {
      const TReference_Work_Info& entry = *catalogue.Get_Item(i);
      if (!entry.commentary_participation_ || !entry.engine_work_) continue;
      names += PARTICIPATION_DELIMITER + entry.Full_Name();
      if (!(!entry.Has_Kind(DK_Commentary) && Is_Read_Only())) works->append(uint32_t(i));
    }
  } catch (...) {
    // A failure during the walk still publishes the names gathered so far and releases the array
    // before the exception goes on.
    finish();
    throw;
  }
  finish();
}

// Keeps the names in capitals with a separator on both sides: adding "Maps" to an empty text gives
// ";MAPS;", and then "Books" gives ";MAPS;BOOKS;".
void TReference_Work_Info::Add_Category(const std::string& name) {
  if (categories_.empty() || categories_.back() != ';') categories_ += ';';
  categories_ += upper(name) + ";";
}

bool TReference_Work_Info::In_Category(const std::string& name) const {
  // The separators around the name make it match whole names only, so "MAP" is not found in
  // ";MAPS;". Letter case does not matter for a to z.
  return categories_.find(";" + upper(name) + ";") != std::string::npos;
}

std::string TReference_Work_Info::First_Category() const {
  if (categories_.empty()) return std::string();
  // Skips the leading separator and cuts at the next: ";MAPS;BOOKS;" gives "MAPS", and a lone ";"
  // gives the empty text.
  const std::string rest = categories_.substr(1);
  return rest.substr(0, rest.find(';'));
}

// The index is a catalogue position and must be valid. The relation runs one way: this work's list
// names the other, which need not name this one.
bool TReference_Work_Info::Is_Related_To(int32_t index) const {
  const std::string name = Reference_Work_List().Get_Item(index)->Work_Name();
  return std::find(related_works_.begin(), related_works_.end(), name) != related_works_.end();
}

// Looks for the opposite relation: the first visible, permanent entry whose own list names this
// work. The result is a catalogue position, or -1. Either exclusion list may be null.
int32_t TReference_Work_Info::Find_Related_Work(const std::vector<int32_t>* exclude1,
                                                const std::vector<int32_t>* exclude2) const {
  const TReference_Work_List& catalogue = Reference_Work_List();
  const int32_t self = Catalogue_Index();
  auto excluded = [](const std::vector<int32_t>* list, int32_t i) {
    return list && std::find(list->begin(), list->end(), i) != list->end();
  };
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    if (i == self || excluded(exclude1, i) || excluded(exclude2, i)) continue;
    const TReference_Work_Info& entry = *catalogue.Get_Item(i);
    if (entry.hidden_ || entry.temporary_) continue;
    // An entry outside the catalogue has no position to be asked about, so it finds nothing.
    if (self >= 0 && entry.Is_Related_To(self)) return i;
  }
  return -1;
}

// Item 29 holds a four-byte index into the work's table of reference works. The name found there
// is looked up, and -1 comes back when the item is short or the index lies outside the table.
int32_t TReference_Work_Info::Associated_Work() const {
  const std::string item = general_item(29);
  if (item.size() < 4) return -1;
  const std::string name = name_at(Name_Table(SECTION_REFERENCE_WORKS), int32_t(u32_at(item, 0)));
  return name.empty() ? -1 : Find_Reference_Work(name);
}

void TReference_Work_Info::Startup_Record(int32_t number, TStartup_Record& record) {
  // The interface is made on first use and then shared with Startup_Record_Count.
  if (!startup_) startup_ = std::make_unique<TStartup_Interface>(engine_index_, this);
  startup_->Get_Record(number, record);
  // A writable, active work that has no script class of its own and only the bare separator as its
  // categories is presented as a commentary, with its full name as the menu text.
  if (record.Script_Class == 0 && Is_Active() && !Is_Read_Only() && categories_ == ";") {
    record.Category = Msg_COMMENTARIES_945();
    record.Script_Class = Find_Script_Class_By_Name("Commentary");
    record.Placement = 0;
    record.Window_Type = 3;
    record.Menu_Text = Full_Name();
  } else if (record.Script_Class != 0 && record.Window_Type == 11) {
    record.Script_Class = Find_Script_Class_By_Name("Strongs Enhanced");
  }
}

int32_t TReference_Work_Info::Startup_Record_Count() {
  if (!startup_) startup_ = std::make_unique<TStartup_Interface>(engine_index_, this);
  return startup_->Record_Count();
}

// The mark is text such as "3|12". The bar keeps kind 1 with number 23 apart from kind 12 with
// number 3, and adding a mark twice leaves one.
void TReference_Work_Info::Add_Kind_Mark(uint8_t kind, int32_t number) {
  const std::string mark = std::to_string(kind) + "|" + std::to_string(number);
  if (!Has_Kind_Mark(kind, number)) kind_marks_.push_back(mark);
}

void TReference_Work_Info::Remove_Kind_Entry(uint8_t kind, int32_t number) {
  const std::string mark = std::to_string(kind) + "|" + std::to_string(number);
  kind_marks_.erase(std::remove(kind_marks_.begin(), kind_marks_.end(), mark), kind_marks_.end());
}

bool TReference_Work_Info::Has_Kind_Mark(uint8_t kind, int32_t number) const {
  const std::string mark = std::to_string(kind) + "|" + std::to_string(number);
  return std::find(kind_marks_.begin(), kind_marks_.end(), mark) != kind_marks_.end();
}

// Gives up one use of the entry. Only a temporary entry whose count has reached zero goes further:
// it is hidden, its work released and uninstalled, and its scratch file deleted.
void TReference_Work_Info::Detach_Work() {
  --attach_count_;
  if (attach_count_ > 0 || !temporary_) return;
  Set_Hidden(true);
  if (!engine_work_) return;
  // Read now, because the name comes from the engine work that the next line destroys.
  const std::string file = File_Name();
  Destroy_Engine_Object(engine_work_);
  // Cleared at once, so that the destructor does not release the work a second time.
  engine_work_ = nullptr;
  if (Treference_work_manager_api_base* manager = Get_Engine().get_reference_work_manager_global())
    manager->api_uninstall(uint32_t(engine_index_));
  // Only a file of the program's own temporary folder is the scratch work's to delete.
  if (!file.empty() && in_temporary_folder(file)) {
    // A deletion that fails is ignored: the work is already uninstalled, and only the file stays
    // behind.
    std::error_code ignored;
    std::filesystem::remove(platform::native_path(file), ignored);
  }
}

}  // namespace app_core
