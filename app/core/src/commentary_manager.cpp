#include "app_core/commentary_manager.h"

#include "app_core/engine_accessor.h"
#include "app_core/engine_bridge.h"
#include "engine_api/creator.h"
#include "engine_api/reference_service_api.h"
#include "foundation/data_kinds.h"
#include "kvutil/intset.h"

namespace app_core {

namespace {

uint32_t engine_id(int32_t catalogue_index) { return uint32_t(Engine_Work_Id(catalogue_index)); }

// A new, empty engine integer array; the engine's failure to make one raises.
Tuint_array_api_base* new_engine_array() {
  Tuint_array_api_base* array = Get_Engine().uint_array1(0, 16);
  if (!array) throw EApi("The engine could not make an integer array");
  return array;
}

}  // namespace

TCommentary_Manager::TCommentary_Manager() : manager_(Get_Engine().commentary_manager()) {
  if (!manager_) throw ENo_Engine();
}

void TCommentary_Manager::Note_List(const std::string& reference, Tgeneric_reference_list_api* notes) {
  manager_->get_note_list(reference.c_str(), notes);
}

void TCommentary_Manager::Work_Note_List(int32_t work, const std::string& reference,
                                         Tgeneric_reference_list_api* notes) {
  manager_->refwork_get_note_list(engine_id(work), reference.c_str(), notes);
}

void TCommentary_Manager::Verse_Range_Note_List(int32_t work, const std::string& reference,
                                                Tgeneric_reference_list_api* notes) {
  manager_->get_verse_range_note_list(engine_id(work), reference.c_str(), notes);
}

void TCommentary_Manager::Chapter_Note_List(int32_t work, const std::string& chapter,
                                            Tgeneric_reference_list_api* notes) {
  manager_->get_chapter_note_list(engine_id(work), chapter.c_str(), notes);
}

void TCommentary_Manager::Book_Note_List(int32_t work, const std::string& book, Tgeneric_reference_list_api* notes) {
  manager_->get_book_note_list(engine_id(work), book.c_str(), notes);
}

bool TCommentary_Manager::Has_Multiple_Notes(uint32_t verse_key) { return manager_->has_multiple_notes(verse_key); }

void TCommentary_Manager::Work_List(const std::string& reference, uint8_t kind, Tuint_array_api_base* ids) {
  manager_->refwork_list(reference.c_str(), uint32_t(foundation::Data_Kind_Section(kind)), ids);
}

Tuint_array_api_base* TCommentary_Manager::works_as_catalogue_indexes(bool participation) {
  Tuint_array_api_base* works = new_engine_array();
  try {
    if (participation)
      manager_->get_participation_list(works);
    else
      manager_->get_rw_search_list(works);
    for (uint32_t i = 0; i < works->get_count(); ++i)
      works->set_element(i, uint32_t(Catalogue_Index_Of_Engine_Id(int32_t(works->get_element(i)))));
  } catch (...) {
    Destroy_Engine_Object(works);
    throw;
  }
  return works;
}

Tuint_array_api_base* TCommentary_Manager::Participation_List() { return works_as_catalogue_indexes(true); }

void TCommentary_Manager::Set_Participation_List(Tuint_array_api_base* works) {
  Tuint_array_api_base* ids = new_engine_array();
  try {
    for (uint32_t i = 0; works && i < works->get_count(); ++i) ids->append(engine_id(int32_t(works->get_element(i))));
    manager_->set_participation_list(ids);
  } catch (...) {
    Destroy_Engine_Object(ids);
    throw;
  }
  Destroy_Engine_Object(ids);
}

Tuint_array_api_base* TCommentary_Manager::Search_List() { return works_as_catalogue_indexes(false); }

void TCommentary_Manager::Set_Search_List(Tuint_array_api_base* ids, int32_t work) {
  manager_->set_rw_search_list(ids, engine_id(work));
}

uint32_t TCommentary_Manager::Find_Nearest_Key(int32_t work, const std::string& reference, bool& found) {
  return manager_->find_nearest_key(engine_id(work), reference.c_str(), &found);
}

}  // namespace app_core
