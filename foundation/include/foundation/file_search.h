#pragma once
// File search: one call takes a pattern and then hands back one matching path per call.
// A pattern may hold several alternatives separated by "," and a folder component "..." that
// stands for any depth of folders ("C:\Notes\...\*.TXT" lists the deeper matches first, then
// those of Notes itself).
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/export.h"
#include "foundation/files.h"

namespace foundation {

class TWildcard;

// The caller's search state.
struct FOUNDATION_API TFind_Record {
  char Separator = ',';
  std::string Alternatives;        // the alternatives still to search
  TWildcard* Level = nullptr;      // the top level, or none
  TFile_System* Device = nullptr;  // the device of the search, or none
  bool Check_Path_Pattern = false;  // the current alternative holds "..."
  std::string Pattern;              // the current alternative
  // The matched entry.
  std::string Path;       // as the pattern names it ("C:\Data\X.DIC")
  std::string Full_Name;  // the entry's path as the device searched it
  std::string Name;       // the entry's name
  uint32_t Attributes = 0;  // layer bit layout
  TSearch_Data Data;        // the system search of this record

  TFind_Record() = default;
  TFind_Record(const TFind_Record&) = delete;
  TFind_Record& operator=(const TFind_Record&) = delete;
  ~TFind_Record();
};

// One level of a search.
class FOUNDATION_API TWildcard {
 public:
  TWildcard(TFile_System* device, TWildcard* parent, std::string folder);
  ~TWildcard();
  TWildcard(const TWildcard&) = delete;
  TWildcard& operator=(const TWildcard&) = delete;

  // First step of a level with its pattern; the first match, or "".
  std::string Start(std::string_view pattern, TFind_Record& out);
  // The next match, or "".
  std::string Next(TFind_Record& out);

  uint32_t Object_Id() const { return object_id_; }

 private:
  bool read_entry(platform::FindData& entry);

  uint32_t object_id_;
  TFile_System* device_;
  TWildcard* parent_;
  TWildcard* child_ = nullptr;
  std::string folder_;      // the folder that this level searches in ("" = current)
  std::string drive_part_;  // the drive or root that the first component carries
  std::string component_;   // the level's pattern component (without drive part)
  std::string rest_;        // the pattern below it
  std::string entry_name_;  // the current entry at this level
  char separator_ = '\\';
  bool descending_ = false;
  bool dots_ = false;       // the component is "..."
  bool started_ = false;
  bool matched_once_ = false;
  bool exhausted_ = false;
  TFind_Record search_;     // the level's own system search
};

// Clears a record: no level, no device, empty search data, separator ",".
FOUNDATION_API void Find_Init(TFind_Record& find);
// A non-empty pattern starts a new search and gives its first match; an empty pattern gives
// the next match. An empty path means there are no more.
FOUNDATION_API void Find_First(std::string_view pattern, TFind_Record& find, std::string& path);
// Ends the search held in the record.
FOUNDATION_API void Find_Close(TFind_Record& find);

// The rule for "..." patterns (case-insensitive): the pattern's text before "..." equals the
// path's start, and the path's trailing components match what follows "...".
FOUNDATION_API bool Path_Pattern_Match(std::string_view pattern, std::string_view path);

}  // namespace foundation
