#pragma once
// The engine's commentary manager in catalogue indexes: it knows the study notes and commentary
// entries of the works and which works take part in the commentary notes. Work arguments are
// catalogue indexes, turned into engine ids (Engine_Work_Id); note lists are engine generic
// reference lists that the engine fills. The engine's manager belongs to the engine.
#include <cstdint>
#include <string>

class Tcommentary_manager_api;
class Tgeneric_reference_list_api;
class Tuint_array_api_base;

namespace app_core {

class TCommentary_Manager {
 public:
  // Over the engine's manager (Tcreator commentary_manager).
  TCommentary_Manager();
  virtual ~TCommentary_Manager() = default;
  TCommentary_Manager(const TCommentary_Manager&) = delete;
  TCommentary_Manager& operator=(const TCommentary_Manager&) = delete;

  // The notes of every participating work for the reference.
  virtual void Note_List(const std::string& reference, Tgeneric_reference_list_api* notes);
  virtual void Work_Note_List(int32_t work, const std::string& reference, Tgeneric_reference_list_api* notes);
  virtual void Verse_Range_Note_List(int32_t work, const std::string& reference,
                                     Tgeneric_reference_list_api* notes);
  virtual void Chapter_Note_List(int32_t work, const std::string& chapter, Tgeneric_reference_list_api* notes);
  virtual void Book_Note_List(int32_t work, const std::string& book, Tgeneric_reference_list_api* notes);
  virtual bool Has_Multiple_Notes(uint32_t verse_key);
  // Appends to the engine array the engine ids of the search-list works that have notes of the
  // data kind's section for the reference.
  virtual void Work_List(const std::string& reference, uint8_t kind, Tuint_array_api_base* ids);
  // A new engine array of the participating works' catalogue indexes (-1 for a work that no
  // catalogue entry has); the caller releases it.
  virtual Tuint_array_api_base* Participation_List();
  // The works of the catalogue indexes, in order, become the participating works.
  virtual void Set_Participation_List(Tuint_array_api_base* works);
  // A new engine array of the search list's works as catalogue indexes, as Participation_List
  // gives them; the caller releases it.
  virtual Tuint_array_api_base* Search_List();
  // The engine array of ids as it stands becomes the search list, the work first.
  virtual void Set_Search_List(Tuint_array_api_base* ids, int32_t work);
  // The key of the range note nearest to the reference; found tells whether there is one.
  virtual uint32_t Find_Nearest_Key(int32_t work, const std::string& reference, bool& found);

 private:
  // A new engine array that the engine fills with the participating works (or the search list),
  // turned into catalogue indexes.
  Tuint_array_api_base* works_as_catalogue_indexes(bool participation);

  Tcommentary_manager_api* manager_;
};

}  // namespace app_core
