#pragma once
// Two small value containers that panes and commands pass around:
//
// TSearch_Hit_List, the program's handle on an engine section-hit list (search results, cross
// references, Pathmark hits), shared by reference count: the first Attach makes the counter, and
// the Detach that takes the last reference frees the list. A list that made its engine list
// itself releases it when freed; one made over a given engine list leaves it to its owner.
//
// TRSK_List, a list of records that name a place in a reference work (work, data kind, key).
// Each record is 16 bytes, zeroed before it is filled:
//   offset 0  int32  Work   catalogue index of the work (signed)
//   offset 4  uint8  Kind   data kind
//   offset 5  3 bytes zero
//   offset 8  uint32 Key    key in the kind's section
//   offset 12 uint32 First  a second value: the key again for a record made from a key alone,
//                           the hit's first offset for one made from a search hit
// The records live in memory only (the layout is what callers copy and compare).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Tattachment_list_api;
class Tsection_hits_api;
class Tsection_hit_base;

namespace foundation {
class TEmancipated_Object;
}

namespace app_core {

class TSearch_Hit_List {
 public:
  // A list over a new empty engine list, which it owns.
  TSearch_Hit_List();
  // A list over the engine list given, which stays its owner's.
  static TSearch_Hit_List* Create_On_Hits(Tsection_hits_api* hits);
  virtual ~TSearch_Hit_List();
  TSearch_Hit_List(const TSearch_Hit_List&) = delete;
  TSearch_Hit_List& operator=(const TSearch_Hit_List&) = delete;

  // Takes one reference (the first call makes the counter).
  TSearch_Hit_List* Attach();
  // Gives one back; the last frees the list. Only an attached list may be detached.
  void Detach();
  // The references held; 0 before the first Attach.
  int32_t Reference_Count() const;

  // A new engine hit that the caller releases.
  Tsection_hit_base* Get_Hit(uint32_t index);
  // The hit's key as the program names it: a timeline's section starts with its header (key 0),
  // which no period is, so period k is the section's key k + 1 and a hit on the header names
  // none (-1). -1 too for an index outside the list.
  int32_t Hit_Key(uint32_t index);
  // The catalogue index of the hits' work (-1 when no entry has it).
  int32_t Reference_Work();
  uint8_t Data_Kind();
  void Set_Hit(uint32_t index, const Tsection_hit_base* hit);
  void Set_Reference_Work(int32_t work);
  void Set_Data_Kind(uint8_t kind);
  std::string Hit_Text(uint32_t index, uint32_t style);
  // A new engine attachment list for the hits: for Englishman's hits the Englishman's list over
  // the Hebrew interlinear work when the hits' work is "BHS (Strong's)", else the Greek one;
  // otherwise the search attachment list. The caller releases it.
  Tattachment_list_api* Attachment_List(uint32_t value);
  Tattachment_list_api* Englishmans_Attachment_List(int32_t work, uint32_t value);
  void Clear();
  uint32_t Count();
  bool Has_Data();
  bool Is_Empty();
  void Append(const Tsection_hit_base* hit);
  // Appends the other list's hits; an empty list also takes the other's work and section. The
  // other list's engine hits reach the engine through its wrapper.
  void Combine(TSearch_Hit_List& other);

  Tsection_hits_api* Hits() const { return hits_; }
  int32_t Serial() const { return serial_; }
  int32_t Hebrew_Interlinear() const { return hebrew_interlinear_; }
  int32_t Greek_Interlinear() const { return greek_interlinear_; }
  int32_t Hebrew_Strongs() const { return hebrew_strongs_; }
  bool Owns_Hits() const { return owns_hits_; }
  // The query whose hits these are ("" for hits of no query).
  const std::string& Query_Text() const { return query_text_; }
  void Set_Query_Text(const std::string& text) { query_text_ = text; }

 private:
  TSearch_Hit_List(Tsection_hits_api* hits, bool owns);

  Tsection_hits_api* hits_;
  foundation::TEmancipated_Object* counter_ = nullptr;
  int32_t serial_;
  int32_t hebrew_interlinear_;
  int32_t greek_interlinear_;
  int32_t hebrew_strongs_;
  bool owns_hits_;
  std::string query_text_;
};

struct TRSK_Record {
  int32_t Work;
  uint8_t Kind;
  uint8_t Reserved[3];
  uint32_t Key;
  uint32_t First;
};
static_assert(sizeof(TRSK_Record) == 16, "an RSK record is 16 bytes");

class TRSK_List {
 public:
  TRSK_List() = default;
  TRSK_List(const TRSK_List&) = delete;
  TRSK_List& operator=(const TRSK_List&) = delete;

  int32_t Count() const { return int32_t(records_.size()); }
  // Copies the record at the index; outside the list raises foundation::EList_Error.
  void Get_Record(int32_t index, TRSK_Record& record) const;
  // Replaces the record at the index by a zeroed copy of the record given.
  void Put_Record(int32_t index, const TRSK_Record& record);
  // Appends a copy; its index.
  int32_t Add_Record(const TRSK_Record& record);
  // Appends (work, kind, key, key); its index.
  int32_t Add(int32_t work, uint8_t kind, uint32_t key);
  void Clear() { records_.clear(); }

 private:
  std::vector<std::unique_ptr<TRSK_Record>> records_;
};

// Fills the record with the four values, its reserved bytes zero.
void Make_RSK(int32_t work, uint8_t kind, uint32_t key, uint32_t first, TRSK_Record& record);

// The text of a command number in the diagnostic log: the names of the notification commands
// 65527 .. 65535 ("CBCOMMAND_Scroll" for 65530, ...), any other number in decimal.
std::string Command_Number_Text(uint32_t number);

// A hit list taken over for one open: attached on entry (unless the caller attached it) and
// detached on every way out, which frees it unless a pane took a reference of its own. hand_on
// gives the hold up to a callee that lets go of the list itself.
class TSearch_Hit_Hold {
 public:
  explicit TSearch_Hit_Hold(TSearch_Hit_List* list) : list_(list) {
    if (list_ && list_->Reference_Count() == 0) list_->Attach();
  }
  ~TSearch_Hit_Hold() {
    if (list_) list_->Detach();
  }
  TSearch_Hit_Hold(const TSearch_Hit_Hold&) = delete;
  TSearch_Hit_Hold& operator=(const TSearch_Hit_Hold&) = delete;
  TSearch_Hit_List* get() const { return list_; }
  TSearch_Hit_List* hand_on() {
    TSearch_Hit_List* list = list_;
    list_ = nullptr;
    return list;
  }
  // Lets go of the list and holds the other one instead.
  void replace(TSearch_Hit_List* other) {
    if (list_) list_->Detach();
    list_ = other;
    if (list_ && list_->Reference_Count() == 0) list_->Attach();
  }

 private:
  TSearch_Hit_List* list_;
};

}  // namespace app_core
