#pragma once
// A catalogue entry with no engine work behind it: the panes that combine other works (the
// interlinear view, the parsings view, the Strong's works made at start-up) still need an entry
// with names, data kinds, participation settings and options. The code that registers such a work
// makes the entry, then sets its names, claimed kinds and source works.
//
// Names, flags and the general text come from the entry's own fields; the full name is the first
// non-empty one of the full name, the name and the short name. Data questions go to up to two
// source works (catalogue indices): has-data and has-kind ask source 0, then source 1, and answer
// the first true. A source of -1, or an index the catalogue no longer holds, answers nothing: no
// other entry is read in its place. Has-kind is true at once for a kind other than DK_Unknown that
// equals one of the two claimed kinds.
//
// The entry has no keys (-1), no key data, no tables and renders nothing; an index and a key
// convert by adding or taking away the first key. Compiling, deleting keys, adding topics or verse
// ranges and map scales are refused with a TFake_Work_Refusal naming the operation.
//
// Options: every option of the work lives in the program's settings (Option_Store) under the
// application key (1), the entry's engine index as the second key and the value name
// "Non Kavrel RWs\<name>\<option>", where <name> is the work's name. Read-only is true when the
// entry is temporary or the read-only byte is set; while the read-only lock is set, setting
// read-only stores 1 whatever was asked. The commentary kinds share one participation byte of
// the entry; the other kinds keep their participation in the work's options.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app_core/reference_work_info.h"

namespace display {

class TFake_Iterator;

class TFake_Work_Refusal : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The folder of every option of the program's own works.
inline constexpr const char* FAKE_WORK_OPTION_FOLDER = "Non Kavrel RWs\\";

class TFake_Reference_Work : public app_core::TReference_Work_Info {
 public:
  // No engine work (-1); both source works -1, no kind claimed.
  TFake_Reference_Work();

  // Source work i (0 or 1); any other i reads -1 and is not stored.
  int32_t Source_Work(int32_t i) const;
  void Set_Source_Work(int32_t i, int32_t work);
  // Claimed kind i (0 or 1).
  uint8_t Claimed_Kind(int32_t i) const;
  void Set_Claimed_Kind(int32_t i, uint8_t kind);

  const std::string& Name() const { return name_; }
  // Stores the name, then takes the hidden state from the integer option "Hidden" (0 when none).
  void Set_Name(const std::string& name);
  void Set_Active(bool active) { active_ = active; }
  void Set_Read_Only_Lock(bool lock) { read_only_lock_ = lock; }
  bool Read_Only_Lock() const { return read_only_lock_; }
  bool Stored_Read_Only() const { return read_only_ != 0; }
  // The value name of an option of this work.
  std::string Option_Path(const std::string& option) const;

  // A new in-memory iterator for the kind; the caller owns it.
  TFake_Iterator* Create_Iterator(uint8_t kind) const;

  // Names and texts.
  std::string Engine_Short_Name() const override { return name_; }
  std::string Full_Name() const override;
  std::string Author() const override { return author_; }
  std::string Short_Copyright() const override { return short_copyright_; }
  std::string File_Name() const override { return std::string(); }
  std::string Startup_Text() const override { return general_text_; }
  void Set_Author(const std::string& text) override { author_ = text; }
  void Set_Full_Name(const std::string& text) override { full_name_ = text; }
  void Set_Short_Copyright(const std::string& text) override { short_copyright_ = text; }
  void Set_General_Text(const std::string& text) override { general_text_ = text; }

  // Whether text can be searched for with Find in the work's panes (a work whose text is only
  // what other works hold answers false).
  virtual bool Can_Find() const { return true; }

  // Flags.
  bool Is_Active() const override { return active_ != 0; }
  bool Publisher_View() const override { return publisher_view_ != 0; }
  void Set_Publisher_View(bool value) override { publisher_view_ = uint8_t(value); }
  bool Is_Read_Only() const override;
  void Set_Read_Only(bool flag) override;
  uint8_t Participation_Byte(uint8_t kind) const override;
  void Set_Participation(uint8_t kind, bool flag) override;
  bool Has_Engine_Object() const override { return true; }

  // Data and kinds, from the source works.
  bool Has_Kind(uint8_t kind) const override;
  bool Has_Data(uint8_t kind, uint32_t key) const override;

  // No keys, no data, nothing rendered.
  uint32_t First_Key(uint8_t) const override;
  uint32_t Last_Key(uint8_t) const override;
  uint32_t Next_Key(uint8_t, uint32_t) const override;
  uint32_t Prior_Key(uint8_t, uint32_t) const override;
  int32_t Key_Of_Text(const std::string&, uint8_t) const override { return -1; }
  uint32_t Index_To_Key(uint8_t, uint32_t index, uint32_t first) const override { return index + first; }
  int32_t Key_To_Index(uint8_t, uint32_t key, uint32_t first) const override { return int32_t(key - first); }
  // Negative, zero or positive as the first key is below, equal to or above the second.
  int32_t Compare_Keys(uint8_t, uint32_t key1, uint32_t key2) const override;
  uint32_t Key_Count(uint8_t, uint32_t, uint32_t) const override { return 0; }
  uint32_t Data_Size(uint8_t, uint32_t) const override { return 0; }
  std::string Read_Key_Data(uint8_t, uint32_t) const override { return std::string(); }
  bool Read_Key(uint8_t, uint32_t, void*, uint32_t) const override { return false; }
  void Render_Key(uint8_t, uint32_t, Trender_interface_api*, bool) const override {}
  int32_t Search(uint8_t, uint32_t, uint32_t, const std::string&, bool, app_core::TSearch_Hit_List&,
                 uint32_t) const override {
    return 0;
  }
  bool Kind_Allowed(uint8_t) const override { return true; }
  // No Bible references: nullptr.
  Tbible_reference_list_api* Reference_List(uint8_t, uint32_t, const Ttag&) const override { return nullptr; }
  // No cross-reference hits of its own: nullptr (the interlinear entry answers from its sides).
  app_core::TSearch_Hit_List* Cross_References(Tbible_reference_list_api*, uint8_t) const override {
    return nullptr;
  }
  // A reference over this entry's engine index, the kind's section and the two keys.
  app_core::TVLDR_Reference* New_Reference(uint8_t kind, uint32_t first, uint32_t last) const override;

  // Refused: "Call to Add_Topic in fake reference work", "Call to Add_Verse_Range in fake
  // reference work", "Call to TFake_Reference_Work.Compile", "Call to TFake_Reference_Work.Delete_Key",
  // "Call to TFake_Reference_Work.Map_Scale".
  uint32_t Define_Topic(const std::string& name) override;
  uint32_t Add_Verse_Range(const std::string& text) override;
  bool Compile_Key(uint8_t kind, uint32_t key, const std::string& text, TLogger* logger = nullptr) override;
  bool Delete_Key(uint8_t kind, uint32_t key) override;
  uint32_t Map_Scale(uint32_t key) const override;

  // Options, in the program's settings (see above).
  bool Read_Option_Boolean(const std::string& name, bool default_value) const override;
  int32_t Read_Option_Integer(const std::string& name, int32_t default_value) const override;
  std::string Read_Option_String(const std::string& name, const std::string& default_value) const override;
  std::string Read_Option_Binary(const std::string& name) const override;
  void Write_Option_Boolean(const std::string& name, bool value) const override;
  void Write_Option_Integer(const std::string& name, int32_t value) const override;
  void Write_Option_String(const std::string& name, const std::string& value) const override;
  void Write_Option_Binary(const std::string& name, const std::string& bytes) const override;
  void Delete_Option(const std::string& name) const override;
  bool Option_Exists(const std::string& name) const override;

 protected:
  // The catalogue entry of source work i; nullptr for -1 or an index outside the catalogue.
  app_core::TReference_Work_Info* Source_Entry(int32_t i) const;

 private:
  // Reads the option's stored type and bytes; false when it does not exist.
  bool read_option(const std::string& name, int32_t& type, std::string& bytes) const;

  std::string author_;
  uint8_t active_ = 0;
  uint8_t read_only_lock_ = 0;
  std::string full_name_;
  std::string name_;
  uint8_t read_only_ = 0;
  uint8_t commentary_participation_ = 0;
  uint8_t publisher_view_ = 0;
  std::array<int32_t, 2> source_works_ = {-1, -1};
  std::string short_copyright_;
  std::string general_text_;
  std::array<uint8_t, 2> claimed_kinds_ = {0, 0};
};

}  // namespace display
