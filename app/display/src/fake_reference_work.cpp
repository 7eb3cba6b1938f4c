/*
 * Implements a catalogue entry that has no content of its own and stands in front of up to two
 * other works, its sources. Questions about kinds and data are answered by looking the sources up
 * in the catalogue and asking them, while walks over keys find nothing and calls that would edit
 * or compile content throw. Its settings live in the program's option store under a path built
 * from the entry's name, so the name has to be set before options are read or written.
 */
#include "app_display/fake_reference_work.h"

#include <memory>

#include "app_core/engine_bridge.h"
#include "app_core/kind_relations.h"
#include "app_core/option_store.h"
#include "app_core/reference_work_list.h"
#include "app_core/topic_list.h"
#include "app_display/fake_iterator.h"
#include "engine_api/creator.h"
#include "engine_api/reference_service_api.h"
#include "engine_refs/key_offset.h"
#include "foundation/data_kinds.h"
#include "rwapi/reference_work_api.h"

namespace display {

namespace {

bool is_commentary_kind(uint8_t kind) { return app_core::Kinds_Compatible(kind, foundation::DK_Commentary); }

// There are two slots, 0 and 1. The getters answer -1 or 0 for another index and the setters
// ignore it, so callers may pass an index unchecked.
bool valid_index(int32_t i) { return i == 0 || i == 1; }

}  // namespace

TFake_Reference_Work::TFake_Reference_Work() : TReference_Work_Info(-1) {}

int32_t TFake_Reference_Work::Source_Work(int32_t i) const { return valid_index(i) ? source_works_[size_t(i)] : -1; }

void TFake_Reference_Work::Set_Source_Work(int32_t i, int32_t work) {
  if (valid_index(i)) source_works_[size_t(i)] = work;
}

uint8_t TFake_Reference_Work::Claimed_Kind(int32_t i) const { return valid_index(i) ? claimed_kinds_[size_t(i)] : 0; }

void TFake_Reference_Work::Set_Claimed_Kind(int32_t i, uint8_t kind) {
  if (valid_index(i)) claimed_kinds_[size_t(i)] = kind;
}

void TFake_Reference_Work::Set_Name(const std::string& name) {
  name_ = name;
  // Must follow the assignment: the option path is built from name_, so reading earlier would
  // fetch the "Hidden" setting stored under the former name.
  Keep_Hidden(Read_Option_Integer("Hidden", 0) != 0);
}

std::string TFake_Reference_Work::Option_Path(const std::string& option) const {
  // For the name "A" and the option "Hidden" the path is the folder followed by A\Hidden. Options
  // don't move with a rename: what was written under the old name isn't found under the new one.
  return FAKE_WORK_OPTION_FOLDER + name_ + "\\" + option;
}

// Nothing here keeps the new iterator, so the caller has to free it.
TFake_Iterator* TFake_Reference_Work::Create_Iterator(uint8_t kind) const { return new TFake_Iterator(nullptr, kind); }

std::string TFake_Reference_Work::Full_Name() const {
  if (!full_name_.empty()) return full_name_;
  if (!name_.empty()) return name_;
  return Short_Name();
}

bool TFake_Reference_Work::Is_Read_Only() const { return Temporary() || read_only_ != 0; }

// While read_only_lock_ is set, even a call with false stores 1, so the lock can't be undone
// through this setter.
void TFake_Reference_Work::Set_Read_Only(bool flag) { read_only_ = read_only_lock_ ? 1 : uint8_t(flag); }

// Kinds compatible with commentary share a single byte here and the rest use the base class.
// Set_Participation splits them by the same test; change both together, or a value would be
// written in one place and read from the other.
uint8_t TFake_Reference_Work::Participation_Byte(uint8_t kind) const {
  return is_commentary_kind(kind) ? commentary_participation_ : TReference_Work_Info::Participation_Byte(kind);
}

void TFake_Reference_Work::Set_Participation(uint8_t kind, bool flag) {
  if (is_commentary_kind(kind))
    commentary_participation_ = uint8_t(flag);
  else
    TReference_Work_Info::Set_Participation(kind, flag);
}

// Looked up afresh on each call, so no pointer into the catalogue is held between calls. Null
// means that the slot is unset or its index lies outside the catalogue, and callers must test for
// it.
app_core::TReference_Work_Info* TFake_Reference_Work::Source_Entry(int32_t i) const {
  const int32_t work = Source_Work(i);
  const app_core::TReference_Work_List& catalogue = app_core::Reference_Work_List();
  if (work < 0 || work >= catalogue.Count()) return nullptr;
  return catalogue.Get_Item(work);
}

bool TFake_Reference_Work::Has_Kind(uint8_t kind) const {
  // A claimed kind counts even if neither source has it. DK_Unknown is left out, so a slot holding
  // that value claims nothing, though the sources are still asked about it.
  if (kind != foundation::DK_Unknown && (kind == claimed_kinds_[0] || kind == claimed_kinds_[1])) return true;
  for (int32_t i = 0; i < 2; ++i)
    if (const app_core::TReference_Work_Info* source = Source_Entry(i); source && source->Has_Kind(kind)) return true;
  return false;
}

// Claimed kinds don't count here: Has_Kind can be true for a kind for which this finds no data
// under any key.
bool TFake_Reference_Work::Has_Data(uint8_t kind, uint32_t key) const {
  for (int32_t i = 0; i < 2; ++i)
    if (const app_core::TReference_Work_Info* source = Source_Entry(i); source && source->Has_Data(kind, key))
      return true;
  return false;
}

// With NO_KEY from all four methods, a walk over this entry's own keys ends before it begins, even
// where Has_Data finds something in a source.
uint32_t TFake_Reference_Work::First_Key(uint8_t) const { return NO_KEY; }
uint32_t TFake_Reference_Work::Last_Key(uint8_t) const { return NO_KEY; }
uint32_t TFake_Reference_Work::Next_Key(uint8_t, uint32_t) const { return NO_KEY; }
uint32_t TFake_Reference_Work::Prior_Key(uint8_t, uint32_t) const { return NO_KEY; }

int32_t TFake_Reference_Work::Compare_Keys(uint8_t, uint32_t key1, uint32_t key2) const {
  // Compared rather than subtracted because keys are unsigned: for 1 and 0xFFFFFFFF this gives -1,
  // while the 32-bit difference would wrap to 2 and reverse the order.
  return key1 < key2 ? -1 : key1 > key2 ? 1 : 0;
}

app_core::TVLDR_Reference* TFake_Reference_Work::New_Reference(uint8_t kind, uint32_t first, uint32_t last) const {
  Tcreator& engine = app_core::Get_Engine();
  // The unique_ptr frees the reference should a later step throw. At the end release() hands it to
  // the caller, who must free it; the two key objects are temporary and are destroyed here.
  auto reference = std::make_unique<app_core::TVLDR_Reference>();
  Tkey_offset_api* first_key = engine.key_offset_key_only(first);
  Tkey_offset_api* last_key = engine.key_offset_key_only(last);
  reference->Set_All(nullptr, kind, first_key, last_key);
  app_core::Destroy_Engine_Object(first_key);
  app_core::Destroy_Engine_Object(last_key);
  reference->Engine_Reference()->api_set_reference_work(uint32_t(Engine_Index()));
  return reference.release();
}

uint32_t TFake_Reference_Work::Define_Topic(const std::string&) {
  // Refusal is an exception, not a return value, so code that may meet such an entry must catch
  // TFake_Work_Refusal or avoid the call. The same holds for the methods down to Map_Scale.
  throw TFake_Work_Refusal("Call to Add_Topic in fake reference work");
}

uint32_t TFake_Reference_Work::Add_Verse_Range(const std::string&) {
  throw TFake_Work_Refusal("Call to Add_Verse_Range in fake reference work");
}

bool TFake_Reference_Work::Compile_Key(uint8_t, uint32_t, const std::string&, TLogger*) {
  throw TFake_Work_Refusal("Call to TFake_Reference_Work.Compile");
}

bool TFake_Reference_Work::Delete_Key(uint8_t, uint32_t) {
  throw TFake_Work_Refusal("Call to TFake_Reference_Work.Delete_Key");
}

uint32_t TFake_Reference_Work::Map_Scale(uint32_t) const {
  throw TFake_Work_Refusal("Call to TFake_Reference_Work.Map_Scale");
}

// Options: typed reads take a value only of the expected stored type, as the program's settings
// read theirs (persistent_data_manager.h).

bool TFake_Reference_Work::read_option(const std::string& name, int32_t& type, std::string& bytes) const {
  // Reports the stored type without judging it; each typed reader below decides which types it
  // accepts.
  return app_core::Option_Store().Read_Value(app_core::APPLICATION_OPTIONS, Engine_Index(), Option_Path(name), type,
                                             bytes);
}

bool TFake_Reference_Work::Read_Option_Boolean(const std::string& name, bool default_value) const {
  int32_t type = 0;
  std::string bytes;
  if (!read_option(name, type, bytes) || (type != app_core::STORED_BOOLEAN && type != app_core::STORED_INTEGER))
    return default_value;
  // A stored value without bytes reads as false, not as default_value; the default is for a
  // missing option or a wrong type.
  return !bytes.empty() && bytes[0] != 0;
}

int32_t TFake_Reference_Work::Read_Option_Integer(const std::string& name, int32_t default_value) const {
  int32_t type = 0;
  std::string bytes;
  if (!read_option(name, type, bytes) || type != app_core::STORED_INTEGER || bytes.empty()) return default_value;
  uint32_t value = 0;
  // The lowest byte comes first: the bytes 2C 01 give 0x2C + (0x01 << 8) = 300. Missing high bytes
  // count as zero and bytes after the fourth are ignored. The cast to uint8_t keeps a byte such as
  // 0x80 from being sign-extended over the higher bits.
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
  return int32_t(value);
}

std::string TFake_Reference_Work::Read_Option_String(const std::string& name, const std::string& default_value) const {
  int32_t type = 0;
  std::string bytes;
  if (!read_option(name, type, bytes) || type != app_core::STORED_TEXT) return default_value;
  // A stored empty text is returned as it is; it doesn't fall back to the default.
  return bytes;
}

// A missing option, a wrong type and an empty value all give an empty string; Option_Exists tells
// a missing option from the others.
std::string TFake_Reference_Work::Read_Option_Binary(const std::string& name) const {
  int32_t type = 0;
  std::string bytes;
  if (!read_option(name, type, bytes) || type != app_core::STORED_BINARY) return std::string();
  return bytes;
}

void TFake_Reference_Work::Write_Option_Boolean(const std::string& name, bool value) const {
  app_core::Option_Store().Write_Boolean(app_core::APPLICATION_OPTIONS, Engine_Index(), Option_Path(name), value);
}

void TFake_Reference_Work::Write_Option_Integer(const std::string& name, int32_t value) const {
  app_core::Option_Store().Write_Integer(app_core::APPLICATION_OPTIONS, Engine_Index(), Option_Path(name), value);
}

void TFake_Reference_Work::Write_Option_String(const std::string& name, const std::string& value) const {
  app_core::Option_Store().Write_String(app_core::APPLICATION_OPTIONS, Engine_Index(), Option_Path(name), value);
}

void TFake_Reference_Work::Write_Option_Binary(const std::string& name, const std::string& bytes) const {
  app_core::Option_Store().Write_Binary(app_core::APPLICATION_OPTIONS, Engine_Index(), Option_Path(name), bytes);
}

void TFake_Reference_Work::Delete_Option(const std::string& name) const {
  app_core::Option_Store().Delete_Value(app_core::APPLICATION_OPTIONS, Engine_Index(), Option_Path(name));
}

// A value of any type counts, so this can be true while a typed read of the same name still
// returns its default.
bool TFake_Reference_Work::Option_Exists(const std::string& name) const {
  int32_t type = 0;
  std::string bytes;
  return read_option(name, type, bytes);
}

}  // namespace display
