// The catalogue entry's edits of its work and the questions it forwards to the engine's work,
// its general texts compiled through the engine, and its topics.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app_core/engine_bridge.h"
#include "app_core/program_broadcasts.h"
#include "app_core/reference_work_info.h"
#include "app_core/search_hit_list.h"
#include "app_core/topic_list.h"
#include "app_core/vldr_logger.h"
#include "engine_api/creator.h"
#include "engine_api/string_table_api.h"
#include "engine_store/reference_work.h"
#include "foundation/data_kinds.h"
#include "engine_api/work_service_api.h"
#include "engine_refs/sections.h"
#include "kvtopic/topics.h"
#include "platform/ui/drawing.h"
#include "rwapi/reference_work_api.h"
#include "section_ids/section_ids.h"

namespace app_core {

namespace {

using namespace foundation;

std::string text_of(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

void TReference_Work_Info::Set_Author(const std::string& text) {
  if (engine_work_) engine_work_->api_set_author(text.c_str());
}

void TReference_Work_Info::Set_Full_Name(const std::string& text) {
  if (engine_work_) engine_work_->api_set_full_name(text.c_str());
}

void TReference_Work_Info::Set_Short_Copyright(const std::string& text) {
  if (engine_work_) engine_work_->api_set_short_copyright(text.c_str());
}

bool TReference_Work_Info::Publisher_View() const { return engine_work_ && engine_work_->api_get_publisher_view(); }

void TReference_Work_Info::Set_Publisher_View(bool value) {
  if (engine_work_) engine_work_->api_set_publisher_view(value);
}

void TReference_Work_Info::Set_Read_Only(bool flag) {
  if (engine_work_) engine_work_->api_set_read_only(flag);
}

uint32_t TReference_Work_Info::Add_Verse_Range(const std::string& text) {
  return engine_work_ ? engine_work_->api_add_verse_range(text.c_str()) : NO_KEY;
}

void TReference_Work_Info::Link_Footnote_To_Set(uint32_t footnote, uint32_t set) {
  if (engine_work_) engine_work_->link_footnote_to_set(footnote, set);
}

bool TReference_Work_Info::Set_Symbol(const std::string& name, const std::string& value) {
  return engine_work_ && engine_work_->api_set_symbol(name.c_str(), value.c_str());
}

bool TReference_Work_Info::Kind_Allowed(uint8_t kind) const { return kind != DK_Photo; }

int32_t TReference_Work_Info::Compare_Keys(uint8_t kind, uint32_t key1, uint32_t key2) const {
  return engine_work_ && Has_Kind(kind) ? engine_work_->api_compare_keys(kind_section(kind), key1, key2) : 0;
}

uint32_t TReference_Work_Info::Data_Size(uint8_t kind, uint32_t key) const { return Data_Size_Of(kind_section(kind), key); }

uint32_t TReference_Work_Info::Key_Count(uint8_t kind, uint32_t first, uint32_t last) const {
  return engine_work_ && Has_Kind(kind) ? engine_work_->api_key_count(kind_section(kind), first, last) : 0;
}

int32_t TReference_Work_Info::Key_To_Index(uint8_t kind, uint32_t key, uint32_t base_key) const {
  return engine_work_ && Has_Kind(kind) ? engine_work_->api_key_to_index(kind_section(kind), key, base_key) : -1;
}

uint32_t TReference_Work_Info::Index_To_Key(uint8_t kind, uint32_t index, uint32_t base_key) const {
  return engine_work_ && Has_Kind(kind) ? engine_work_->api_index_to_key(kind_section(kind), index, base_key) : NO_KEY;
}

uint32_t TReference_Work_Info::Map_Scale(uint32_t key) const { return engine_work_ ? engine_work_->api_map_scale(key) : 0; }

bool TReference_Work_Info::Timeline_Horizontal() const {
  return engine_work_ && engine_work_->api_timeline_horizontal();
}

std::string TReference_Work_Info::Read_Key_Data(uint8_t kind, uint32_t key) const {
  return Read_Data(kind_section(kind), key);
}

bool TReference_Work_Info::Has_Help(int32_t number) const {
  int32_t key = number;
  if (Has_Section(SECTION_HELP_NAMES)) {
    key = Name_Index(SECTION_HELP_NAMES, "@" + std::to_string(number));
    if (key < 0) return false;
  }
  return key >= 0 && Has_Data(DK_Help, uint32_t(key));
}

std::string TReference_Work_Info::Symbol_Value(const std::string& name) const {
  const int32_t key = Name_Index(SECTION_SYMBOL_NAMES, name);
  if (key < 0) return std::string();
  const std::string record = Read_Data(SECTION_SYMBOLS, uint32_t(key));
  return record.size() < 2 ? std::string() : record.substr(0, record.find('\0'));
}

std::string TReference_Work_Info::Symbol_Text(uint32_t key) const {
  if (!Has_Section(SECTION_SYMBOL_NAMES)) return std::string();
  const std::string record = Read_Data(SECTION_SYMBOLS, key);
  return record.size() < 2 ? std::string() : record.substr(0, record.find('\0'));
}

void TReference_Work_Info::set_general_text(uint32_t key, const std::string& text) {
  const TUEC result = Get_Engine().compile_key(uint32_t(engine_index_), SECTION_GENERAL_TEXT, key, text.c_str(),
                                               uint32_t(text.size()), &Application_Logger());
  last_compile_result_[0] = int32_t(result.Facility);
  last_compile_result_[1] = int32_t(result.Code);
}

bool TReference_Work_Info::Compile_Key(uint8_t kind, uint32_t key, const std::string& text, TLogger* logger) {
  const TUEC result = Get_Engine().compile_key(uint32_t(engine_index_), kind_section(kind), key, text.c_str(),
                                               uint32_t(text.size()), logger ? logger : &Application_Logger());
  last_compile_result_[0] = int32_t(result.Facility);
  last_compile_result_[1] = int32_t(result.Code);
  if (result.Code != 0) return false;
  Broadcast_Reload_RSK(uint32_t(engine_index_), kind, key, key);
  embedded_content_.reset();
  return true;
}

bool TReference_Work_Info::Delete_Key(uint8_t kind, uint32_t key) {
  if (!engine_work_ || !Has_Kind(kind) || !engine_work_->api_delete_key(kind_section(kind), key)) return false;
  Remove_Kind_Entry(kind, int32_t(key));
  embedded_content_.reset();
  return true;
}

void TReference_Work_Info::Set_General_Text(const std::string& text) { set_general_text(0, text); }

void TReference_Work_Info::Set_General_Text_1(const std::string& text) { set_general_text(1, text); }

std::vector<std::string> TReference_Work_Info::Help_Names() const { return Name_Table(SECTION_HELP_NAMES); }
std::vector<std::string> TReference_Work_Info::Topic_Names() const { return Name_Table(SECTION_TOPIC_NAMES); }
std::vector<std::string> TReference_Work_Info::Symbol_Names() const { return Name_Table(SECTION_SYMBOL_NAMES); }
std::vector<std::string> TReference_Work_Info::Footnote_Set_Names() const {
  return Name_Table(SECTION_FOOTNOTE_SET_NAMES);
}

Ttopic_interface_base& TReference_Work_Info::topic_interface() {
  if (!topic_interface_) topic_interface_ = Get_Engine().topic_interface(uint32_t(engine_index_));
  if (!topic_interface_) throw EApi("The engine has no topics for the work");
  return *topic_interface_;
}

int32_t TReference_Work_Info::Topic_Index(const std::string& name) {
  std::vector<char> text(name.begin(), name.end());
  text.push_back('\0');
  Ttopic_interface_base& topics = topic_interface();
  const uint32_t index = topics.api_index(text.data());
  return topics.api_is_valid(index) ? int32_t(index) : -1;
}

std::string TReference_Work_Info::Topic_Name(uint32_t topic) { return text_of(topic_interface().api_name(topic)); }

bool TReference_Work_Info::Topic_Is_Valid(uint32_t topic) { return topic_interface().api_is_valid(topic); }

bool TReference_Work_Info::Topic_Has_Text(uint32_t topic) { return topic_interface().api_has_text(topic); }

bool TReference_Work_Info::Topic_Name_Has_Text(const std::string& name) {
  const int32_t topic = Topic_Index(name);
  return topic != -1 && Topic_Has_Text(uint32_t(topic));
}

uint32_t TReference_Work_Info::Define_Topic(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  std::vector<char> text(upper.begin(), upper.end());
  text.push_back('\0');
  return topic_interface().api_define(text.data());
}

int32_t TReference_Work_Info::Add_Launch(const std::string& entry) {
  if (!engine_work_ || entry.empty()) return -1;
  Tstring_table_api_base* table = engine_work_->api_string_table(SECTION_LAUNCH_PROGRAM_NAMES);
  if (!table) return -1;
  uint32_t index = NO_KEY;
  try {
    if (!table->includes(entry.c_str())) table->add(entry.c_str());
    index = table->index(entry.c_str());
  } catch (...) {
    Destroy_Engine_Object(table);
    throw;
  }
  Destroy_Engine_Object(table);
  return index == NO_KEY || index > uint32_t(INT32_MAX) ? -1 : int32_t(index);
}

Tsection_iterator_api* TReference_Work_Info::Section_Iterator(uint8_t kind) const {
  const uint32_t section = kind_section(kind);
  if (!Has_Section(section)) return nullptr;
  Tcreator& engine = Get_Engine();
  Tsection_api* about = engine.section(section);
  if (!about) return nullptr;
  const bool text = about->api_is_text();
  Destroy_Engine_Object(about);
  return text ? engine.section_iterator(uint32_t(engine_index_), section) : nullptr;
}

void TReference_Work_Info::Set_Startup_Records() { throw std::logic_error("Cannot set startup records"); }

TTopic_List* TReference_Work_Info::Topic_List(uint8_t list_kind) const {
  const int32_t index = Catalogue_Index();
  if (index < 0) throw EApi("The work is not in the catalogue");
  return TTopic_List::Create_For_Work(index, list_kind);
}

TTopic_List* TReference_Work_Info::Sorted_Topic_List(uint8_t list_kind) const {
  TTopic_List* list = Topic_List(list_kind);
  list->Sort_Topics();
  return list;
}

platform::ui::GdiObject* TReference_Work_Info::Load_Bitmap(int32_t number) const {
  platform::ui::GdiHandle bitmap = nullptr;
  if (engine_work_ && number >= 0) {
    if (Tex_image_api* bytes = Get_Engine().ex_image(uint32_t(engine_index_), uint32_t(number))) {
      if (bytes->get_data_buff() && bytes->get_length() > 0)
        bitmap = platform::ui::load_bitmap(bytes->get_data_buff(), bytes->get_length());
      Destroy_Engine_Object(bytes);
    }
  }
  if (bitmap) return bitmap;
  // The placeholder: white, framed in red from (0, 0) to (9, 9).
  constexpr uint32_t WHITE = 0x00FFFFFF, RED = 0x000000FF;
  bitmap = platform::ui::create_bitmap(10, 10, WHITE);
  for (int32_t i = 0; i < 10; ++i) {
    platform::ui::set_bitmap_pixel(bitmap, i, 0, RED);
    platform::ui::set_bitmap_pixel(bitmap, i, 9, RED);
    platform::ui::set_bitmap_pixel(bitmap, 0, i, RED);
    platform::ui::set_bitmap_pixel(bitmap, 9, i, RED);
  }
  return bitmap;
}

platform::ui::GdiObject* TReference_Work_Info::Reference_Work_Bitmap(const std::string& name) const {
  const int32_t index = Name_Index(SECTION_BITMAP_NAMES, name);
  return index < 0 ? nullptr : Load_Bitmap(index);
}

}  // namespace app_core
