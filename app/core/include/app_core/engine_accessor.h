#pragma once
// The engine accessor: the engine objects the program makes, asked for in catalogue indexes.
//
// Every operation of TVLDR_Kavrel_Interface asks the engine root object (Get_Engine) for the
// object or value named in its comment and answers it as the engine gives it. Catalogue indexes
// are turned into the engine's work ids on the way (Engine_Work_Id); other arguments pass
// unchanged. What an operation answers as a new engine object belongs to the caller, who
// releases it with Destroy_Engine_Object (a Strong's number with its DestroySelf).
#include <cstdint>
#include <string>

class Tattachment_list_api;
class Tbible_reference_list_api;
class Tbible_verse_api;
class Tex_image_api;
class Tgeneric_reference_api;
class Tinstall_interface_api;
class Tinterlinear_interface_api;
class Tkey_offset_api;
class Tparagraph_style_api;
class Tparagraph_type_api;
class Tqa_interface_api;
class Tsection_hits_api;
class Tsection_iterator_api;
class Tstrongs_number_api;
class Ttab_set_api;
class Ttext_type_api;
class Ttopic_list_api;

namespace app_core {

// The engine's work id of a catalogue entry: a negative index is its own id (-1 names the
// engine's settings work); otherwise the entry's engine index. Until the catalogue holds the
// entry (before the catalogue load), the catalogue index is the engine's: the catalogue lists
// the engine's works in the engine's order. An index past a loaded catalogue raises
// foundation::EList_Error.
int32_t Engine_Work_Id(int32_t catalogue_index);
// The first catalogue index whose entry has that engine index, -1 when none. Until the catalogue
// is loaded, the engine's id is the catalogue index.
int32_t Catalogue_Index_Of_Engine_Id(int32_t engine_id);

class TVLDR_Kavrel_Interface {
 public:
  // bible_verse
  Tbible_verse_api* Bible_Verse(uint32_t key);
  // chapter_attachment_list
  Tattachment_list_api* Chapter_Attachment_List(uint32_t priority);
  // compare_date_ranges: 0 before, 1 overlapping the start, 2 inside, 3 overlapping the end,
  // 4 after, 5 invalid or containing.
  uint32_t Engine_Compare_Date_Ranges(const std::string& first, const std::string& second);
  // date_string: the date range at that position of the work's date-key table.
  std::string Date_String(int32_t work, uint32_t index);
  // dll_version
  void Dll_Version(uint32_t& major, uint32_t& minor, uint32_t& build);
  // empty_generic_reference
  Tgeneric_reference_api* New_Empty_Reference();
  // ex_image: picture number `image` of the work.
  Tex_image_api* Ex_Image(int32_t work, uint32_t image);
  // full_generic_reference of the work, the section and the two key offsets.
  Tgeneric_reference_api* New_Full_Reference(int32_t work, uint32_t section, Tkey_offset_api* start,
                                             Tkey_offset_api* end);
  // key_offset
  Tkey_offset_api* Key_Offset(uint32_t key, uint32_t offset);
  // interlinear_interface of the interlinear, transliterated, Strong's, alternate and parsings
  // works.
  Tinterlinear_interface_api* Interlinear_Interface(int32_t interlinear, int32_t transliterated,
                                                    int32_t strongs, int32_t alternate,
                                                    int32_t parsings);
  // install_interface
  Tinstall_interface_api* Install_Interface(int32_t work);
  // paragraph_style
  Tparagraph_style_api* New_Paragraph_Style();
  // qa_interface
  Tqa_interface_api* QA_Interface(int32_t work, uint32_t value);
  // repair_study_note: the number of empty verse-range notes removed.
  uint32_t Repair_Study_Note(int32_t work);
  // search_attachment_list
  Tattachment_list_api* Engine_Search_Attachment_List(uint32_t position, Tsection_hits_api* hits);
  // section_iterator; nullptr when the work lacks the section.
  Tsection_iterator_api* Section_Iterator(int32_t work, uint32_t section);
  // strongs_num
  Tstrongs_number_api* Strongs_Num(uint32_t key);
  // strongs_num_from_string
  Tstrongs_number_api* Strongs_Num_From_String(const std::string& text);
  // paragraph_type
  Tparagraph_type_api* Paragraph_Type(int32_t work, const std::string& name, bool flag);
  // bible_reference_list
  Tbible_reference_list_api* Bible_Reference_List();
  // tab_set
  Ttab_set_api* New_Tab_Set();
  // text_type
  Ttext_type_api* Text_Type(int32_t work, const std::string& style_name, bool flag);
  // topic_list
  Ttopic_list_api* Topic_List();
  // verse_attachment_list
  Tattachment_list_api* Verse_Attachment_List(uint32_t position);
};

// The one accessor, made on first use and kept for the run.
TVLDR_Kavrel_Interface& Get_Kavrel_Interface();

// The picture number `image` of the work of a catalogue entry, as a new engine image object (its
// get_data_buff and get_length), or nullptr when the engine has none. The caller releases it.
Tex_image_api* Engine_Image(int32_t catalogue_index, int32_t image);

}  // namespace app_core
