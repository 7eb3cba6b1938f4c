#include "app_core/engine_accessor.h"

#include "app_core/engine_bridge.h"
#include "app_core/reference_work_list.h"
#include "engine_api/creator.h"
#include "engine_store/reference_work.h"

namespace app_core {

namespace {

uint32_t engine_id(int32_t catalogue_index) { return uint32_t(Engine_Work_Id(catalogue_index)); }

}  // namespace

int32_t Engine_Work_Id(int32_t catalogue_index) {
  if (catalogue_index < 0) return catalogue_index;
  const TReference_Work_List& catalogue = Reference_Work_List();
  if (catalogue.Count() == 0) return catalogue_index;
  return catalogue.Get_Item(catalogue_index)->Engine_Index();
}

int32_t Catalogue_Index_Of_Engine_Id(int32_t engine_id) {
  const TReference_Work_List& catalogue = Reference_Work_List();
  if (catalogue.Count() == 0) return engine_id < 0 ? -1 : engine_id;
  for (int32_t i = 0; i < catalogue.Count(); ++i)
    if (catalogue.Get_Item(i)->Engine_Index() == engine_id) return i;
  return -1;
}

Tbible_verse_api* TVLDR_Kavrel_Interface::Bible_Verse(uint32_t key) { return Get_Engine().bible_verse(key); }

Tattachment_list_api* TVLDR_Kavrel_Interface::Chapter_Attachment_List(uint32_t priority) {
  return Get_Engine().chapter_attachment_list(priority);
}

uint32_t TVLDR_Kavrel_Interface::Engine_Compare_Date_Ranges(const std::string& first, const std::string& second) {
  return Get_Engine().compare_date_ranges(first.c_str(), second.c_str());
}

std::string TVLDR_Kavrel_Interface::Date_String(int32_t work, uint32_t index) {
  const char* text = Get_Engine().date_string(engine_id(work), index);
  return text ? std::string(text) : std::string();
}

void TVLDR_Kavrel_Interface::Dll_Version(uint32_t& major, uint32_t& minor, uint32_t& build) {
  Get_Engine().dll_version(&major, &minor, &build);
}

Tgeneric_reference_api* TVLDR_Kavrel_Interface::New_Empty_Reference() { return Get_Engine().empty_generic_reference(); }

Tex_image_api* TVLDR_Kavrel_Interface::Ex_Image(int32_t work, uint32_t image) {
  return Get_Engine().ex_image(engine_id(work), image);
}

Tgeneric_reference_api* TVLDR_Kavrel_Interface::New_Full_Reference(int32_t work, uint32_t section,
                                                                   Tkey_offset_api* start, Tkey_offset_api* end) {
  Tcreator& engine = Get_Engine();
  // The engine takes the work object's id; the object is released once the reference is made.
  Treference_work_api* engine_work = engine.reference_work(engine_id(work));
  Tgeneric_reference_api* reference = engine.full_generic_reference(engine_work, section, start, end);
  Destroy_Engine_Object(engine_work);
  return reference;
}

Tkey_offset_api* TVLDR_Kavrel_Interface::Key_Offset(uint32_t key, uint32_t offset) {
  return Get_Engine().key_offset(key, offset);
}

Tinterlinear_interface_api* TVLDR_Kavrel_Interface::Interlinear_Interface(int32_t interlinear, int32_t transliterated,
                                                                          int32_t strongs, int32_t alternate,
                                                                          int32_t parsings) {
  return Get_Engine().interlinear_interface(engine_id(interlinear), engine_id(transliterated), engine_id(strongs),
                                            engine_id(alternate), engine_id(parsings));
}

Tinstall_interface_api* TVLDR_Kavrel_Interface::Install_Interface(int32_t work) {
  return Get_Engine().install_interface(engine_id(work));
}

Tparagraph_style_api* TVLDR_Kavrel_Interface::New_Paragraph_Style() { return Get_Engine().paragraph_style(); }

Tqa_interface_api* TVLDR_Kavrel_Interface::QA_Interface(int32_t work, uint32_t value) {
  return Get_Engine().qa_interface(engine_id(work), value);
}

uint32_t TVLDR_Kavrel_Interface::Repair_Study_Note(int32_t work) {
  return Get_Engine().repair_study_note(engine_id(work));
}

Tattachment_list_api* TVLDR_Kavrel_Interface::Engine_Search_Attachment_List(uint32_t position,
                                                                            Tsection_hits_api* hits) {
  return Get_Engine().search_attachment_list(position, hits);
}

Tsection_iterator_api* TVLDR_Kavrel_Interface::Section_Iterator(int32_t work, uint32_t section) {
  return Get_Engine().section_iterator(engine_id(work), section);
}

Tstrongs_number_api* TVLDR_Kavrel_Interface::Strongs_Num(uint32_t key) { return Get_Engine().strongs_num(key); }

Tstrongs_number_api* TVLDR_Kavrel_Interface::Strongs_Num_From_String(const std::string& text) {
  return Get_Engine().strongs_num_from_string(text.c_str());
}

Tparagraph_type_api* TVLDR_Kavrel_Interface::Paragraph_Type(int32_t work, const std::string& name, bool flag) {
  return Get_Engine().paragraph_type(engine_id(work), name.c_str(), flag);
}

Tbible_reference_list_api* TVLDR_Kavrel_Interface::Bible_Reference_List() { return Get_Engine().bible_reference_list(); }

Ttab_set_api* TVLDR_Kavrel_Interface::New_Tab_Set() { return Get_Engine().tab_set(); }

Ttext_type_api* TVLDR_Kavrel_Interface::Text_Type(int32_t work, const std::string& style_name, bool flag) {
  return Get_Engine().text_type(engine_id(work), style_name.c_str(), flag);
}

Ttopic_list_api* TVLDR_Kavrel_Interface::Topic_List() { return Get_Engine().topic_list(); }

Tattachment_list_api* TVLDR_Kavrel_Interface::Verse_Attachment_List(uint32_t position) {
  return Get_Engine().verse_attachment_list(position);
}

TVLDR_Kavrel_Interface& Get_Kavrel_Interface() {
  static TVLDR_Kavrel_Interface accessor;
  return accessor;
}

Tex_image_api* Engine_Image(int32_t catalogue_index, int32_t image) {
  return Get_Kavrel_Interface().Ex_Image(catalogue_index, uint32_t(image));
}

}  // namespace app_core
