#pragma once
// One entry of the catalogue: everything the program asks of one installed reference work. The
// program holds the engine's work object only through its entry, which answers for the work's
// names, data kinds, keys, name tables and start-up records, keeps the work's user options (the
// engine's persistent values "Reference Work Options\<full name>\...": "Hidden", "No_Autohighlight",
// "Participation\<kind name>"), its category keywords and its participation flags, and hides the
// engine's sections behind the program's data kinds (foundation/data_kinds.h).
//
// Everything read from a work is outside input: texts are taken with their lengths checked and
// items shorter than their layout are treated as missing.
//
// The operations marked virtual are those that an entry without an engine work behind it (a work
// the program makes from other works, display/fake_reference_work.h) answers on its own.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine_api/tag.h"
#include "section_ids/section_ids.h"

class Tbible_reference_list_api;
class Tgeneric_reference_list_api;
class Ttopic_interface_base;
class Tsection_iterator_api;
class TLogger;
class Treference_work_api;
class Trender_interface_api;

namespace platform::ui {
struct GdiObject;
}
namespace foundation {
class TXFont;
}

namespace app_core {

class TRSK_List;
class TSearch_Hit_List;
class TStartup_Interface;
class TTopic_List;
class TVLDR_Reference;
struct TRSK_Record;
struct TStartup_Record;

// The lexicon family whose works, keyed by the King James Version's numbers, relate to it: a
// short name that begins with these letters ties the work to "King James Version".
inline constexpr const char* LEXICON_FAMILY_PREFIX = "Strong";
inline constexpr const char* KING_JAMES_VERSION = "King James Version";

class TReference_Work_Info {
 public:
  // A bare entry that knows only its engine index (no engine request is made); -1 is the empty
  // entry.
  explicit TReference_Work_Info(int32_t engine_index);
  // The entry of the engine's work `index`, read from the work and its options (see the .cpp).
  static TReference_Work_Info* Create(int32_t index);
  virtual ~TReference_Work_Info();
  TReference_Work_Info(const TReference_Work_Info&) = delete;
  TReference_Work_Info& operator=(const TReference_Work_Info&) = delete;

  int32_t Engine_Index() const { return engine_index_; }
  void Set_Index(int32_t engine_index) { engine_index_ = engine_index; }
  // The entry's own index in the catalogue; -1 when the catalogue does not hold it.
  int32_t Catalogue_Index() const;
  bool Has_Engine_Work() const { return engine_work_ != nullptr; }
  // Whether the entry stands for a work that keeps options (an engine work, or a work the program
  // makes itself).
  virtual bool Has_Engine_Object() const { return engine_work_ != nullptr; }
  Treference_work_api* Engine_Work() const { return engine_work_; }
  // Replaces the engine work (the entry then owns the new one; the old one is released).
  void Set_Engine_Work(Treference_work_api* work);

  // Names and facts of the work; "" or false without an engine work.
  virtual std::string Engine_Short_Name() const;
  const std::string& Short_Name() const { return short_name_; }
  void Set_Short_Name(const std::string& name);
  virtual std::string Full_Name() const;
  std::string Work_Name() const;
  virtual std::string Author() const;
  virtual std::string Short_Copyright() const;
  virtual std::string File_Name() const;
  std::string Group_Name() const;
  // The three version bytes of the work joined by "."; "" when the item is shorter.
  std::string Version_Text() const;
  virtual bool Is_Active() const;
  // True for a temporary work, else the engine's read-only flag.
  virtual bool Is_Read_Only() const;
  bool Is_File_Writable() const;
  const std::string& Language() const { return language_; }
  int32_t Sort_Weight() const { return sort_weight_; }

  // Sections and records by engine section.
  bool Has_Section(uint32_t section) const;
  bool Has_Data_Of(uint32_t section, uint32_t key) const;
  uint32_t First_Key_Of(uint32_t section) const;
  uint32_t Last_Key_Of(uint32_t section) const;
  uint32_t Next_Key_Of(uint32_t section, uint32_t key) const;
  uint32_t Data_Size_Of(uint32_t section, uint32_t key) const;
  // The record's bytes; "" when the section or the key is missing.
  std::string Read_Data(uint32_t section, uint32_t key) const;
  // The plain text of one key, rendered by the registered renderer of work texts
  // (work_text_renderer.h; raises ENo_Work_Text_Renderer without one); "" when the key has no
  // data. Render_Key_Text does the same in the kind's section.
  std::string Render_Text(uint32_t section, uint32_t key) const;
  std::string Render_Key_Text(uint8_t kind, uint32_t key) const;
  // The plain text of the work's copyright page (the general text's key 0) and of its title page
  // (key 1); "" when the work has none.
  std::string General_Text() const;
  std::string General_Text_1() const;

  // The same by data kind.
  // DK_Commentary: any of the book, chapter and verse commentary; else the kind's section.
  virtual bool Has_Kind(uint8_t kind) const;
  virtual bool Has_Data(uint8_t kind, uint32_t key) const;
  virtual uint32_t First_Key(uint8_t kind) const;
  // The engine's last key, one less for a timeline (whose keys start at the timeline's own 1).
  virtual uint32_t Last_Key(uint8_t kind) const;
  virtual uint32_t Next_Key(uint8_t kind, uint32_t key) const;
  virtual uint32_t Prior_Key(uint8_t kind, uint32_t key) const;
  // Renders the key of the kind (a timeline's key + 1) into the render interface.
  virtual void Render_Key(uint8_t kind, uint32_t key, Trender_interface_api* renderer, bool flag) const;
  // Renders the key of a section (a copyright or title page of the general texts) into the render
  // interface; nothing without an engine work.
  void Render_Section_Key(uint32_t section, uint32_t key, Trender_interface_api* renderer, bool flag) const;
  // The data kind of the section named in the work's general data; 0 when absent.
  uint8_t Main_Data_Kind() const;
  // The first byte of the work's general flag (its start-up records are install information).
  bool General_Flag() const;
  virtual std::string Startup_Text() const;
  bool Has_Install_Information(uint32_t key) const;
  uint32_t Install_Information_Count() const;

  // General-data items read as tables (every count checked against the item's bytes):
  // Range entries of items 51 and 52 are 12 bytes each (32-bit section id, value 1, value 2); an
  // index outside them gives kind 0, value 1 = -1, value 2 = 0.
  void Range_Entry_51(int32_t index, uint8_t& kind, int32_t& value1, int32_t& value2) const;
  void Range_Entry_52(int32_t index, uint8_t& kind, int32_t& value1, int32_t& value2) const;
  // Item 44: 8-byte entries (32-bit section id, value); counted for works with footnotes only.
  int32_t Table_Entry_Count() const;
  // {engine index, data kind of entry n's section, its value, the value again}; {engine index,
  // 0, 0, 0} when n is outside the item.
  void Get_Table_Entry(int32_t n, int32_t out[4]) const;
  // Entry `index` of items 42 and 43 read as 32-bit integers; -1 when missing or outside.
  int32_t Lookup_42(int32_t index) const;
  int32_t Lookup_43(int32_t index) const;
  // Entry `index` of the metrics record of the kind's section; -1 when missing or outside.
  int32_t Metric(uint8_t kind, int32_t index) const;

  // Edits and simple questions of the work, forwarded to the engine's work (nothing without one).
  virtual void Set_Author(const std::string& text);
  virtual void Set_Full_Name(const std::string& text);
  virtual void Set_Short_Copyright(const std::string& text);
  virtual bool Publisher_View() const;
  virtual void Set_Publisher_View(bool value);
  virtual void Set_Read_Only(bool flag);
  virtual uint32_t Add_Verse_Range(const std::string& text);
  void Link_Footnote_To_Set(uint32_t footnote, uint32_t set);
  bool Set_Symbol(const std::string& name, const std::string& value);
  // Every kind but photos may be opened; every work can be searched.
  virtual bool Kind_Allowed(uint8_t kind) const;
  bool Can_Search() const { return true; }
  virtual int32_t Compare_Keys(uint8_t kind, uint32_t key1, uint32_t key2) const;
  virtual uint32_t Data_Size(uint8_t kind, uint32_t key) const;
  virtual uint32_t Key_Count(uint8_t kind, uint32_t first, uint32_t last) const;
  virtual int32_t Key_To_Index(uint8_t kind, uint32_t key, uint32_t base_key) const;
  virtual uint32_t Index_To_Key(uint8_t kind, uint32_t index, uint32_t base_key) const;
  virtual uint32_t Map_Scale(uint32_t key) const;
  bool Timeline_Horizontal() const;
  // The record of the key as bytes; "" when missing.
  virtual std::string Read_Key_Data(uint8_t kind, uint32_t key) const;
  // Reads the record of the key into the buffer, at most size bytes (the engine's read); false
  // when the work, the kind or the key has none or the read fails.
  virtual bool Read_Key(uint8_t kind, uint32_t key, void* buffer, uint32_t size) const;
  // The help topic `number` ("@" + number among the help names when the work has them).
  bool Has_Help(int32_t number) const;
  // The symbol's text (its record in the symbols, at least 2 bytes); "" when none.
  std::string Symbol_Value(const std::string& name) const;
  std::string Symbol_Text(uint32_t key) const;
  // Compiles the text into the general text's key 0 (1 for _1) with the program's logger; the
  // compiler's error pair is kept as the last compile result.
  virtual void Set_General_Text(const std::string& text);
  void Set_General_Text_1(const std::string& text);
  const int32_t* Last_Compile_Result() const { return last_compile_result_; }
  // Compiles the text as key `key` of the kind (with the program's logger when none is given),
  // keeps the compiler's pair and, on success, broadcasts the reload of that key. True on success.
  virtual bool Compile_Key(uint8_t kind, uint32_t key, const std::string& text, TLogger* logger = nullptr);
  // Deletes the key of the kind; on success the kind mark of the key goes too.
  virtual bool Delete_Key(uint8_t kind, uint32_t key);

  // Searches: hits are appended to the list given (its engine list). Search runs the query over
  // the kind's keys first to last through the engine's search engine; when the search fails the
  // engine's error text is shown in the program's message box. Always 0.
  virtual int32_t Search(uint8_t kind, uint32_t first, uint32_t last, const std::string& query, bool case_sensitive,
                         TSearch_Hit_List& hits, uint32_t maximum) const;
  // The engine's Pathmarker over the kind's section of this work: whether topics extracted from
  // the text are available here; whether Pathmark is available for the keys (values) of the
  // works (catalogue indexes) and kinds given; the work's hits for keys of a source work's kind;
  // its hits for the topics extracted from a text. False when the Pathmarker cannot be made.
  bool Pathmark_Available(uint8_t kind, const std::string& text) const;
  bool Pathmark_Available_For_Type(uint8_t kind, const std::vector<uint8_t>& kinds, const std::vector<int32_t>& works,
                                   const std::vector<uint32_t>& values) const;
  bool Pathmark_Search_Work(uint8_t kind, int32_t source_work, uint8_t source_kind, const std::vector<uint32_t>& keys,
                            TSearch_Hit_List& hits, uint32_t maximum) const;
  bool Pathmark_Search_Topics(uint8_t kind, const std::string& text, TSearch_Hit_List& hits, uint32_t maximum) const;

  // A new engine list of the Bible references of a key, which the caller owns (the display's
  // TBible_Reference_List takes it over): for DK_Bible the key itself; for another kind the Bible
  // context of the range record (its offset) in the key; nullptr when that names no verse.
  virtual Tbible_reference_list_api* Reference_List(uint8_t kind, uint32_t key, const Ttag& range) const;
  // A new hit list (the caller's) of the keys of the kind in this work that the engine's cross
  // references find for the verses of the source list.
  virtual TSearch_Hit_List* Cross_References(Tbible_reference_list_api* source, uint8_t kind) const;

  // A new engine section iterator over the kind's section when that section holds text; nullptr
  // otherwise. The caller releases it.
  Tsection_iterator_api* Section_Iterator(uint8_t kind) const;
  // Start-up records are the work's own: setting them raises std::logic_error
  // "Cannot set startup records".
  [[noreturn]] void Set_Startup_Records();

  // Topics of the work (its topic interface, made on first use).
  int32_t Topic_Index(const std::string& name);
  std::string Topic_Name(uint32_t topic);
  bool Topic_Is_Valid(uint32_t topic);
  bool Topic_Has_Text(uint32_t topic);
  bool Has_Topic(const std::string& name) { return Topic_Index(name) != -1; }
  bool Topic_Name_Has_Text(const std::string& name);
  virtual uint32_t Define_Topic(const std::string& name);
  // A program-launch entry of the work ("text;address" for a link): added to the work's launch
  // names unless it is there already; its index there, the id a launch tag carries. -1 when the
  // work has no engine work or refuses it.
  int32_t Add_Launch(const std::string& entry);
  // New topic lists of the work (list kind 0 every topic, 1 those with text), unsorted or
  // sorted; the caller owns them.
  TTopic_List* Topic_List(uint8_t list_kind) const;
  TTopic_List* Sorted_Topic_List(uint8_t list_kind) const;

  // Pictures of the work, as bitmaps the caller deletes (platform::ui::delete_object).
  // Picture `number` of the work; a picture that cannot be read gives the placeholder, a white
  // 10 by 10 bitmap with a red frame.
  platform::ui::GdiObject* Load_Bitmap(int32_t number) const;
  // The picture of that name among the work's bitmap names; nullptr when the names or the name
  // are missing.
  platform::ui::GdiObject* Reference_Work_Bitmap(const std::string& name) const;
  bool Has_Bitmap_Name(const std::string& name) const { return Name_Index(SECTION_BITMAP_NAMES, name) >= 0; }

  // Notes and verses.
  // A new engine list of this work's commentary notes on the reference; the caller releases it.
  Tgeneric_reference_list_api* Commentary_Notes(const std::string& reference) const;
  // Whether the work has a book, chapter or verse note at the Bible key (-1: false); any other
  // kind raises std::invalid_argument "Invalid data kind passed to TReference_Work_Info.Has_Note".
  bool Has_Note(int32_t key, uint8_t kind) const;
  // True when the Bible text has the verse; otherwise the key becomes the nearest verse with
  // text in its book (the one before it, else the one after it), false when there is none.
  bool Find_Nearest_Verse(uint32_t& key) const;
  // Whether the work has text for the verse in the kind (for the Bible kinds the verse itself or,
  // failing that, the nearest one of its book; for verse commentary a note on it).
  bool Has_Verse_Data(uint8_t kind, uint32_t key) const;

  // Name tables of the work, copied; empty when the work lacks the section.
  std::vector<std::string> Name_Table(uint32_t section) const;
  // The position of the text in the section's name table; -1 when the table or text is missing.
  int32_t Name_Index(uint32_t section, const std::string& text) const;
  std::vector<std::string> Map_Names() const;
  std::vector<std::string> Photo_Names() const;
  std::vector<std::string> Song_Names() const;
  std::vector<std::string> Timeline_Names() const;
  std::vector<std::string> Marker_Names() const;
  std::vector<std::string> Dictionary_Entries() const;
  std::vector<std::string> Bitmap_Names() const;
  std::vector<std::string> Help_Names() const;
  std::vector<std::string> Topic_Names() const;
  std::vector<std::string> Symbol_Names() const;
  std::vector<std::string> Footnote_Set_Names() const;

  // Keys and their texts by data kind (see the .cpp); -1 / "" when they cannot be read.
  virtual int32_t Key_Of_Text(const std::string& text, uint8_t kind) const;
  std::string Key_As_Text(uint8_t kind, int32_t key, int32_t variant = 0) const;
  // The key of a verse-range text in the work's own range table, retried with " 1:1" for a bare
  // book and ":1" for a book and chapter.
  int32_t Verse_Key(const std::string& text) const;
  std::string Verse_Range_Text(uint32_t key) const;
  // The outline path of the first node; when the last differs, " - " and the last node's path
  // without its first character; "" when either node is not in the outline.
  std::string Outline_Path_Range(uint32_t first, uint32_t last) const;
  // A new reference value over the work, the kind's section and the two keys; the caller owns it.
  virtual TVLDR_Reference* New_Reference(uint8_t kind, uint32_t first, uint32_t last) const;
  // The record {catalogue index, kind, first key, last key} of a reference text: the first key is
  // Key_Of_Text of the whole text; with a "-" the last is Key_Of_Text of what follows the first
  // "-" (for DK_Bible, when that names nothing, the last key of the whole text as a Bible range),
  // else the first key again. Keys that cannot be read are -1.
  void Parse_Key_Range(const std::string& text, uint8_t kind, TRSK_Record& record) const;
  // The places that the work's embedded content names, one record (Parse_Key_Range) per key of
  // its embedded-content section in key order: the key's text through the registered renderer
  // of work texts, control characters and the blanks at either end dropped, read in the kind it
  // most likely names
  // (Guess_Reference_Kind), any Bible-related kind as DK_Bible. Built on first use and kept by
  // the entry until a key is compiled into the work or deleted from it; nullptr when the work
  // has no engine work or no embedded content.
  const TRSK_List* Embedded_Content_List();

  // Per-work options (persistent values of the engine keyed by the work).
  virtual bool Read_Option_Boolean(const std::string& name, bool default_value) const;
  virtual int32_t Read_Option_Integer(const std::string& name, int32_t default_value) const;
  virtual std::string Read_Option_String(const std::string& name, const std::string& default_value) const;
  virtual std::string Read_Option_Binary(const std::string& name) const;
  virtual void Write_Option_Boolean(const std::string& name, bool value) const;
  virtual void Write_Option_Integer(const std::string& name, int32_t value) const;
  virtual void Write_Option_String(const std::string& name, const std::string& value) const;
  virtual void Write_Option_Binary(const std::string& name, const std::string& bytes) const;
  virtual void Delete_Option(const std::string& name) const;
  virtual bool Option_Exists(const std::string& name) const;

  bool Hidden() const { return hidden_; }
  void Set_Hidden(bool hidden);
  bool Auto_Highlight() const { return auto_highlight_; }
  void Set_Auto_Highlight(bool on);
  // The participation byte of the kind (every commentary kind shares DK_Commentary's).
  virtual uint8_t Participation_Byte(uint8_t kind) const;
  bool Participates(uint8_t kind) const { return Participation_Byte(kind) != 0; }
  virtual void Set_Participation(uint8_t kind, bool flag);
  bool Commentary_Participation() const { return commentary_participation_; }
  void Set_Commentary_Participation(bool flag);

  // Category keywords: upper case, each followed by ";", the whole starting with ";".
  const std::string& Categories() const { return categories_; }
  void Add_Category(const std::string& name);
  bool In_Category(const std::string& name) const;
  std::string First_Category() const;

  // The names of the works this one is tied to.
  const std::vector<std::string>& Related_Works() const { return related_works_; }
  // The work name of catalogue entry `index` is among the related works.
  bool Is_Related_To(int32_t index) const;
  // The first other listed entry (neither hidden nor temporary, not excluded by either list)
  // related to this one; -1 when none.
  int32_t Find_Related_Work(const std::vector<int32_t>* exclude1 = nullptr,
                            const std::vector<int32_t>* exclude2 = nullptr) const;
  // The catalogue index of the work named by the associated-work item; -1.
  int32_t Associated_Work() const;

  // Start-up record `number` (see startup_records.h), filled with the default commentary record
  // for a writable active work without records and category keywords.
  void Startup_Record(int32_t number, TStartup_Record& record);
  int32_t Startup_Record_Count();

  // Marks "kind|number" of the entries being edited (a pane refuses to edit a marked entry).
  void Add_Kind_Mark(uint8_t kind, int32_t number);
  bool Has_Kind_Mark(uint8_t kind, int32_t number) const;
  void Remove_Kind_Entry(uint8_t kind, int32_t number);

  // The entries of general-data item 54: the item's first byte is their delimiter and every entry
  // follows one delimiter; empty when the item is missing.
  std::vector<std::string> Kind_Entries() const;
  // The song names sorted without regard to ASCII case (equal names keep their order); kept
  // while the work is read-only.
  std::vector<std::string> Sorted_Song_Names() const;
  // The font of the kind's text style named by general-data item (item section, item key), read
  // once per kind when the work has the kind: a new copy of it (name, size, bold, italic of the
  // engine's text type), nullptr when there is none. Kind_Font is the book's style (item 10, 49)
  // for DK_Book, nullptr for any other kind. The caller owns the copy.
  std::unique_ptr<foundation::TXFont> Kind_Font_Of(uint8_t kind, uint32_t item_section, uint32_t item_key);
  std::unique_ptr<foundation::TXFont> Kind_Font(uint8_t kind);

  // Temporary (scratch) works: read-only, never listed, uninstalled and deleted when released
  // for the last time (a file outside the program's temporary folder is never deleted).
  void Mark_Temporary() { temporary_ = true; }
  bool Temporary() const { return temporary_; }
  void Attach_Work() { ++attach_count_; }
  void Detach_Work();
  int32_t Attach_Count() const { return attach_count_; }
  bool Excluded() const { return excluded_; }
  void Set_Excluded(bool excluded) { excluded_ = excluded; }
  bool Is_Listed() const { return !hidden_ && !excluded_ && !temporary_; }

  // Forgets the engine work without releasing it (the engine is gone).
  void Forget_Engine_Work() { engine_work_ = nullptr; }

 protected:
  // Takes the hidden state as read from the work's options (nothing is written).
  void Keep_Hidden(bool hidden) { hidden_ = hidden; }

 private:
  // The bytes of general-data item `key`; "" when missing.
  std::string general_item(uint32_t key) const;
  void range_entry(uint32_t item, int32_t index, uint8_t& kind, int32_t& value1, int32_t& value2) const;
  int32_t lookup(uint32_t item, int32_t index) const;
  uint32_t kind_section(uint8_t kind) const;
  void read_participation();
  void relate_works();
  void read_language();

  std::string categories_ = ";";
  bool temporary_ = false;
  bool hidden_ = false;
  int32_t engine_index_;
  bool auto_highlight_ = false;
  std::string language_ = "ENGLISH";
  std::array<uint8_t, 38> participation_;
  int32_t sort_weight_ = 1000000000;
  Treference_work_api* engine_work_ = nullptr;
  std::vector<std::string> related_works_;
  bool commentary_participation_ = false;
  int32_t attach_count_ = 0;
  std::string short_name_;
  std::unique_ptr<TStartup_Interface> startup_;
  std::vector<std::string> kind_marks_;
  int32_t last_compile_result_[2] = {0, 0};
  Ttopic_interface_base* topic_interface_ = nullptr;
  // Per data kind: whether its font was looked for, and the font found.
  struct TKind_Font {
    bool loaded = false;
    std::unique_ptr<foundation::TXFont> font;
  };
  std::vector<TKind_Font> kind_fonts_;
  mutable std::unique_ptr<std::vector<std::string>> sorted_song_names_;
  std::unique_ptr<TRSK_List> embedded_content_;
  Ttopic_interface_base& topic_interface();
  void set_general_text(uint32_t key, const std::string& text);
  bool excluded_ = false;
};

}  // namespace app_core
