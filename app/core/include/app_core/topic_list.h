#pragma once
// Two program classes over one engine object each, in catalogue terms:
//
// TTopic_List, a list of topic names backed by an engine topic list (itself an engine string
// table), for the list boxes that show the topics of one work or of all works. Work arguments
// are catalogue indexes, turned into engine ids (Engine_Work_Id). The engine list belongs to the
// TTopic_List and is released with it.
//
// TVLDR_Reference, a reference value (work, section, key range, tag) backed by an engine generic
// reference. One made by Create or Create_For_Kind owns its engine reference and releases it;
// one made by Create_Over leaves it to its owner. Data kinds go to and from the engine's
// sections with the foundation's maps.
#include <cstdint>
#include <string>

class Tgeneric_reference_api;
class Tkey_offset_api;
class Ttopic_list_api;
class Treference_work_api;

namespace app_core {

class TTopic_List {
 public:
  // An empty list.
  TTopic_List();
  // The topics of a work (only those with text when list_kind is not 0).
  static TTopic_List* Create_For_Work(int32_t work, uint8_t list_kind);
  // Every topic (only those with text when value is set).
  static TTopic_List* Create_All_Topics(bool value);
  ~TTopic_List();
  TTopic_List(const TTopic_List&) = delete;
  TTopic_List& operator=(const TTopic_List&) = delete;

  int32_t Count();
  std::string Strings(int32_t index);
  // The first position of the name; -1 when none.
  int32_t Index_Of(const std::string& name);

  // The work's topics added to the list; a work that has an engine object is answered as it is
  // (true) and nothing is added.
  bool Add_Work_Topics(int32_t work, bool value);
  void Add_Topic_And_Aliases(uint32_t topic);
  void Eliminate_Work(int32_t work);
  void Eliminate_Without_Text();
  void All_Topics(int32_t work, bool value);
  void Extracted_Topics(const std::string& text);
  uint32_t Work_Topic_Id(int32_t work, uint32_t topic);
  bool Has_Topic_Text(int32_t work, uint32_t topic);
  uint32_t Topic_Id(const std::string& name);
  void Sort_Topics();
  uint32_t Key_Of_Topic(int32_t work, const std::string& name);
  std::string Name_Of_Topic(int32_t work, uint32_t topic);
  std::string Topic_String_Of(uint32_t topic);

  Ttopic_list_api* Engine_List() const { return list_; }

 private:
  explicit TTopic_List(Ttopic_list_api* list);
  Ttopic_list_api* list_;
};

class TVLDR_Reference {
 public:
  // Over a new empty engine reference, owned.
  TVLDR_Reference();
  // Over an existing engine reference, not owned.
  static TVLDR_Reference* Create_Over(Tgeneric_reference_api* reference);
  // Over a new engine reference that nobody else holds, owned (the catalogue's New_Reference).
  static TVLDR_Reference* Create_Owning(Tgeneric_reference_api* reference);
  // Over a new reference without a work, of the kind's section and the two keys, owned.
  static TVLDR_Reference* Create_For_Kind(uint8_t kind, Tkey_offset_api* first, Tkey_offset_api* last);
  ~TVLDR_Reference();
  TVLDR_Reference(const TVLDR_Reference&) = delete;
  TVLDR_Reference& operator=(const TVLDR_Reference&) = delete;

  // The engine id of the reference's work.
  uint32_t Get_Reference_Work();
  // The work of a catalogue entry.
  void Set_Reference_Work(int32_t work);

  std::string As_String(uint32_t format);
  uint32_t Get_First_Key();
  uint32_t Get_Last_Key();
  bool Is_Qualified();
  bool Is_Valid();
  void Reset();
  uint8_t Get_Data_Kind();
  // Sets work (an engine work object or none), section of the kind, and both keys.
  void Set_All(Treference_work_api* work, uint8_t kind, Tkey_offset_api* first, Tkey_offset_api* last);
  void Set_Tag(uint32_t tag);
  uint32_t Get_Tag();
  uint32_t Stored_Size();

  Tgeneric_reference_api* Engine_Reference() const { return reference_; }

 private:
  TVLDR_Reference(Tgeneric_reference_api* reference, bool owns);
  Tgeneric_reference_api* reference_;
  bool owns_;
};

}  // namespace app_core
