/*
 * Wraps the engine's topic lists and references in classes that take the program's work numbers
 * and give back std::string. Work numbers pass through engine_id on their way to the engine, and
 * null texts from a topic list become empty strings. A TTopic_List destroys its engine list when
 * it goes, while a TVLDR_Reference does so only if it was made as the owner. Where the engine is
 * asked for a new object and gives none, EApi is thrown.
 */
#include "app_core/topic_list.h"

#include <vector>

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "engine_api/topic_list_api.h"
#include "engine_refs/generic_reference.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"

namespace app_core {

namespace {

uint32_t engine_id(int32_t work) { return uint32_t(Engine_Work_Id(work)); }

std::string text_of(const char* text) { return text ? std::string(text) : std::string(); }

// Checking before construction means that no TTopic_List is ever built here over a null list.
Ttopic_list_api* checked(Ttopic_list_api* list) {
  if (!list) throw EApi("The engine could not make a topic list");
  return list;
}

}  // namespace

TTopic_List::TTopic_List() : TTopic_List(checked(Get_Engine().topic_list())) {}

// Takes the list over: the destructor destroys it, so nobody else may.
TTopic_List::TTopic_List(Ttopic_list_api* list) : list_(list) {}

// The caller owns the returned object and must delete it; the same holds for the other Create
// functions.
TTopic_List* TTopic_List::Create_For_Work(int32_t work, uint8_t list_kind) {
  return new TTopic_List(checked(Get_Engine().topic_list_with_reference_work(engine_id(work), list_kind != 0)));
}

TTopic_List* TTopic_List::Create_All_Topics(bool value) {
  return new TTopic_List(checked(Get_Engine().topic_list_with_all_topics(value)));
}

TTopic_List::~TTopic_List() { Destroy_Engine_Object(list_); }

// The engine reports the last index, not a count, so a last index of 4 means 5 topics. An empty
// list is answered before that index is asked for.
int32_t TTopic_List::Count() { return list_->is_empty() ? 0 : int32_t(list_->last_index() + 1); }

std::string TTopic_List::Strings(int32_t index) {
  // Negative numbers are refused before the cast, which would turn -1 into 4294967295. An index
  // outside the list gives an empty string.
  return index >= 0 && list_->has_index(uint32_t(index)) ? text_of(list_->address(uint32_t(index))) : std::string();
}

int32_t TTopic_List::Index_Of(const std::string& name) {
  const uint32_t index = list_->index(name.c_str());
  // The engine's marker for an unknown name becomes -1, which Strings in turn answers with an
  // empty string.
  return index == Ttopic_list_api::NO_TOPIC ? -1 : int32_t(index);
}

// The result tells whether the work answers for itself: true means nothing was added, false that
// its topics were handed to this list.
bool TTopic_List::Add_Work_Topics(int32_t work, bool value) {
  // A work with an engine object answers for itself; only the others are added here.
  if (Reference_Work_List().Get_Item(work)->Has_Engine_Work()) return true;
  list_->add_topics(engine_id(work), value);
  return false;
}

void TTopic_List::Add_Topic_And_Aliases(uint32_t topic) { list_->add_topic_and_aliases(topic); }
void TTopic_List::Eliminate_Work(int32_t work) { list_->eliminate(engine_id(work)); }
void TTopic_List::Eliminate_Without_Text() { list_->eliminate_all_without_text(); }
void TTopic_List::All_Topics(int32_t work, bool value) { list_->get_all_topics(engine_id(work), value); }
void TTopic_List::Extracted_Topics(const std::string& text) { list_->get_extracted(text.c_str()); }
uint32_t TTopic_List::Work_Topic_Id(int32_t work, uint32_t topic) {
  return list_->get_reference_work_topic_id(engine_id(work), topic);
}
bool TTopic_List::Has_Topic_Text(int32_t work, uint32_t topic) { return list_->has_text(engine_id(work), topic); }
uint32_t TTopic_List::Topic_Id(const std::string& name) { return list_->id(name.c_str()); }
void TTopic_List::Sort_Topics() { list_->sort_list(); }
uint32_t TTopic_List::Key_Of_Topic(int32_t work, const std::string& name) {
  return list_->topic_key(engine_id(work), name.c_str());
}
std::string TTopic_List::Name_Of_Topic(int32_t work, uint32_t topic) {
  return text_of(list_->topic_name(engine_id(work), topic));
}
std::string TTopic_List::Topic_String_Of(uint32_t topic) { return text_of(list_->topic_string(topic)); }

TVLDR_Reference::TVLDR_Reference() : TVLDR_Reference(Get_Engine().empty_generic_reference(), true) {
  if (!reference_) throw EApi("The engine could not make a reference");
}

// With owns false the reference is only borrowed and the destructor leaves it alone.
TVLDR_Reference::TVLDR_Reference(Tgeneric_reference_api* reference, bool owns) : reference_(reference), owns_(owns) {}

// The engine reference must outlive the returned wrapper, which uses it on every call.
TVLDR_Reference* TVLDR_Reference::Create_Over(Tgeneric_reference_api* reference) {
  return new TVLDR_Reference(reference, false);
}

// From here on the wrapper destroys the reference, so the caller must not do so as well.
TVLDR_Reference* TVLDR_Reference::Create_Owning(Tgeneric_reference_api* reference) {
  return new TVLDR_Reference(reference, true);
}

TVLDR_Reference* TVLDR_Reference::Create_For_Kind(uint8_t kind, Tkey_offset_api* first, Tkey_offset_api* last) {
  Tgeneric_reference_api* reference =
      Get_Engine().unqualified_generic_reference(uint32_t(foundation::Data_Kind_Section(kind)), first, last);
  if (!reference) throw EApi("The engine could not make a reference");
  return new TVLDR_Reference(reference, true);
}

TVLDR_Reference::~TVLDR_Reference() {
  if (owns_) Destroy_Engine_Object(reference_);
}

// This is the engine's id for the work, not converted back, whereas Set_Reference_Work takes the
// program's number.
uint32_t TVLDR_Reference::Get_Reference_Work() { return reference_->api_reference_work(); }

void TVLDR_Reference::Set_Reference_Work(int32_t work) { reference_->api_set_reference_work(engine_id(work)); }

std::string TVLDR_Reference::As_String(uint32_t format) {
  // A Strong's number is written in two forms only (0: with its testament prefix, "NT:26"; 1: the
  // number alone); the engine refuses any other. A Bible abbreviation style (the reader's choice,
  // often above 1) means nothing for it: the number is written in its full form.
  const uint8_t kind = Get_Data_Kind();
  // For these two kinds a format of 5 becomes 0, while 0 and 1 pass unchanged; other kinds keep
  // the format they were given.
  if ((kind == foundation::DK_Lexicon || kind == foundation::DK_Englishmans) && format > 1) format = 0;
  // Leaves room for 512 characters and a closing zero. As the buffer starts zeroed, the string is
  // empty if the engine writes nothing.
  std::vector<char> buffer(513, '\0');
  reference_->api_as_string(format, buffer.data(), uint32_t(buffer.size()));
  return std::string(buffer.data());
}

uint32_t TVLDR_Reference::Get_First_Key() { return reference_->api_first_key(); }
uint32_t TVLDR_Reference::Get_Last_Key() { return reference_->api_last_key(); }
bool TVLDR_Reference::Is_Qualified() { return reference_->api_is_qualified(); }
bool TVLDR_Reference::Is_Valid() { return reference_->api_is_valid(); }
void TVLDR_Reference::Reset() { reference_->api_reset(); }
uint8_t TVLDR_Reference::Get_Data_Kind() { return foundation::Section_Data_Kind(reference_->api_section()); }

void TVLDR_Reference::Set_All(Treference_work_api* work, uint8_t kind, Tkey_offset_api* first, Tkey_offset_api* last) {
  // The id comes straight from the engine object, so engine_id is not applied. A null work leaves
  // the reference tied to no work.
  const uint32_t id = work ? work->api_id() : NO_REFERENCE_WORK;
  reference_->api_set_all(id, uint32_t(foundation::Data_Kind_Section(kind)), first, last);
}

void TVLDR_Reference::Set_Tag(uint32_t tag) { reference_->api_set_tag(tag); }
uint32_t TVLDR_Reference::Get_Tag() { return reference_->api_tag(); }
uint32_t TVLDR_Reference::Stored_Size() { return reference_->api_stored_size(); }

}  // namespace app_core
