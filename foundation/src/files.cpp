// The file layer: processor, disk device, recognizer and factory, drive volumes.
#include "foundation/files.h"


#include <cstdio>
#include <cstdlib>
#include <memory>

#include "foundation/file_search.h"
#include "foundation/paths.h"
#include "foundation/text_filter.h"
#include "foundation/trace.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace foundation {
namespace {

// System attribute bits (as the platform gives them).
constexpr uint32_t SYS_READONLY = 0x01, SYS_HIDDEN = 0x02, SYS_SYSTEM = 0x04, SYS_VOLUME = 0x08,
                   SYS_DIRECTORY = 0x10, SYS_ARCHIVE = 0x20;

// Stored under DOS_FACILITY both when a search finds nothing and when it has run out.
constexpr uint32_t NO_MORE_FILES = 18;

bool has_drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string drive_root(char letter) { return std::string(1, letter) + ":\\"; }

// A result of -1 means the size is unknown, so callers must test for it before they calculate.
int64_t total_bytes(const std::string& path) {
  uint64_t total = platform::total_space(path);
  return total == UINT64_MAX ? -1 : static_cast<int64_t>(total);
}

// The device of the mount whose name the path starts with, and the rest of the path after
// that name; none when no mount matches or the mount has no device.
TFile_System* mounted_device(TFile_Processor& processor, std::string_view path, std::string& rest) {
  // The device comes back without a new count; a caller that hands it on for keeping must attach,
  // as Device_For does.
  std::string name;
  if (!processor.Lookup_Mount(path, name, rest)) return nullptr;
  for (TFS_Record* r = processor.Mounts(); r; r = r->Next)
    if (r->Name == name && r->Device) return r->Device;
  return nullptr;
}

// Set by the constructor and cleared by Done, so it also covers a processor built outside
// Files_Initialize_Unit.
bool file_processor_exists = false;
TFile_Processor* the_processor = nullptr;
TBlock_Device* the_disk = nullptr;
TDisk_Recognizer* the_recognizer = nullptr;
TDisk_Factory* the_factory = nullptr;

}  // namespace

// Each file attribute bit with the system's bit for it.
constexpr struct {
  uint32_t file, system;
} ATTRIBUTE_BITS[] = {{FA_Directory, SYS_DIRECTORY}, {FA_Hidden, SYS_HIDDEN},
                      {FA_Read_Only, SYS_READONLY},  {FA_System, SYS_SYSTEM},
                      {FA_Volume_Label, SYS_VOLUME}, {FA_Archive, SYS_ARCHIVE}};

// Bits without a pair in the table are dropped, here and in From_System_Attributes.
uint32_t To_System_Attributes(uint32_t a) {
  uint32_t s = 0;
  for (const auto& bit : ATTRIBUTE_BITS)
    if (a & bit.file) s |= bit.system;
  return s;
}

uint32_t From_System_Attributes(uint32_t s) {
  uint32_t a = 0;
  for (const auto& bit : ATTRIBUTE_BITS)
    if (s & bit.system) a |= bit.file;
  return a;
}

std::string Open_Mode_Text(uint32_t mode) {
  static const struct {
    uint32_t mask;
    const char* name;
  } flags[] = {{1, "FSOM_Append"},     {2, "FSOM_Input"},         {3, "FSOM_Output"},
               {4, "FSOM_Text"},       {8, "FSOM_Read_Only"},     {16, "FSOM_Share_Read"},
               {32, "FSOM_Share_Write"}};
  // Names follow the table order: mode 24 holds 8 and 16 and gives
  // "[FSOM_Read_Only,FSOM_Share_Read]", and mode 0 gives "[]".
  std::string text = "[";
  bool first = true;
  for (const auto& f : flags) {
    if (!(mode & f.mask)) continue;
    if (!first) text += ',';
    text += f.name;
    first = false;
  }
  return text + "]";
}

// ---- the abstract device ----

void TFile_System::Erase_Handle(int32_t handle) {
  // Turns the handle into a name and erases by name. Name must leave a zero code on success, as
  // the disk device does, or an older error would stop the erase.
  std::string name;
  Name(handle, name);
  TError_Pair e;
  Get_Error(e);
  if (e.Code == 0) Erase(name);
}

void TFile_System::Set_Handle_Attribute_By_Name(int32_t handle, uint32_t attributes) {
  std::string name;
  Name(handle, name);
  TError_Pair e;
  Get_Error(e);
  if (e.Code == 0) Set_Attributes(name, attributes);
}

char TFile_System::Path_Separator() const { return '\\'; }

// ---- the disk device ----

TBlock_Device::TBlock_Device() : object_id_(Next_Object_Id()) {}

TBlock_Device::~TBlock_Device() { Done(); }

// Deletes the records of handles that are still open; slots of closed handles hold null, which
// delete ignores. The table ends empty, so a second call does nothing.
void TBlock_Device::Done() {
  while (!table_.empty()) {
    delete table_.back();
    table_.pop_back();
  }
}

const char* TBlock_Device::Type_Name() const { return "TBlock_Device"; }

// Stores successes as well as failures but reports failures only. Get_Attributes, Make_Directory
// and the search calls set error_ directly, so a miss there, such as an absent file, is stored
// without a report.
void TBlock_Device::record_error(TError_Pair pair) {
  error_ = pair;
  if (pair.Code != 0) Report_Error(pair, "", SEVERITY_ERROR);
}

// Handles are table positions counted from 1, which leaves 0 free as the failure result of Open
// and Create. On failure the error is already recorded, so callers can simply return.
TSystem_File_Record* TBlock_Device::checked(int32_t handle) {
  if (handle < 1 || handle > static_cast<int32_t>(table_.size())) {
    record_error({FILE_LAYER_FACILITY, FS_BAD_HANDLE});
    return nullptr;
  }
  TSystem_File_Record* record = table_[static_cast<size_t>(handle - 1)];
  // A null slot belongs to a handle that was closed while a higher one was still open.
  if (!record || !record->File.is_open()) {
    record_error({FILE_LAYER_FACILITY, FS_NOT_OPEN});
    return nullptr;
  }
  return record;
}

void TBlock_Device::Close(int32_t handle) {
  TSystem_File_Record* record = checked(handle);
  if (!record) return;
  record->File.close();
  record_error({IO_RESULT_FACILITY, 0});
  // The slot is emptied, not erased, so that higher handles keep their numbers. With handles 1 to
  // 3 open, closing 2 leaves a gap; closing 3 then trims both slots, and the next Open returns 2.
  delete record;
  table_[static_cast<size_t>(handle - 1)] = nullptr;
  while (!table_.empty() && !table_.back()) table_.pop_back();
}

int32_t TBlock_Device::Create(std::string_view name, uint32_t mode) {
  platform::File file;
  uint32_t err = 0;
  // CREATE_ALWAYS empties a file that already exists. Write access is needed here even if mode has
  // FSOM_Read_Only; the file is then closed so that Open, the one place that adds to the table,
  // can apply the mode.
  if (!file.open(name, platform::ACCESS_READ_WRITE, platform::SHARE_READ_WRITE,
                 platform::CREATE_ALWAYS, &err)) {
    // A failure without a system code is stored as ERR_GEN_FAILURE, because a code of 0 would read
    // as success.
    record_error({IO_RESULT_FACILITY, err ? err : platform::ERR_GEN_FAILURE});
    return 0;
  }
  file.close();
  return Open(name, mode);
}

void TBlock_Device::Erase(std::string_view name) {
  uint32_t err = 0;
  bool ok = platform::delete_file(name, &err);
  record_error({IO_RESULT_FACILITY, ok ? 0 : (err ? err : platform::ERR_GEN_FAILURE)});
}

void TBlock_Device::Name(int32_t handle, std::string& name) {
  name.clear();
  if (TSystem_File_Record* record = checked(handle)) {
    name = record->Name;
    error_ = {IO_RESULT_FACILITY, 0};
  }
}

TSystem_File_Record* TBlock_Device::File_Record(int32_t handle) { return checked(handle); }

uint32_t TBlock_Device::Handle_Attributes(int32_t handle) {
  TSystem_File_Record* record = checked(handle);
  // 0 can mean a failure or a file without known bits; the stored error tells them apart.
  return record ? Get_Attributes(record->Name) : 0;
}

// The caller owns the new object; this layer gives such objects up with Done.
TFile* TBlock_Device::New_File_Object(uint32_t mode) { return new TFile(this, mode, 1); }

int64_t TBlock_Device::File_Size(int32_t handle) {
  TSystem_File_Record* record = checked(handle);
  if (!record) return -1;
  uint32_t err = 0;
  uint64_t size = record->File.size(&err);
  if (size == UINT64_MAX) {
    record_error({IO_RESULT_FACILITY, err ? err : platform::ERR_GEN_FAILURE});
    return -1;
  }
  record_error({IO_RESULT_FACILITY, 0});
  // Only whole records count: 10 bytes with a Record_Size of 4 give 2.
  return static_cast<int64_t>(size) / record->Record_Size;
}

void TBlock_Device::Flush(int32_t handle) {
  TSystem_File_Record* record = checked(handle);
  if (!record) return;
  uint32_t err = 0;
  bool ok = record->File.flush(&err);
  record_error({IO_RESULT_FACILITY, ok ? 0 : (err ? err : platform::ERR_GEN_FAILURE)});
}

int32_t TBlock_Device::Open(std::string_view name, uint32_t mode) {
  // The unique_ptr frees the record when the open fails; on success the table takes it over at
  // release().
  auto record = std::make_unique<TSystem_File_Record>();
  // FSOM_Read_Only is the only mode bit that changes how the system file is opened; the full mode
  // is kept in the record.
  uint32_t access =
      (mode & FSOM_Read_Only) ? platform::ACCESS_READ : platform::ACCESS_READ_WRITE;
  uint32_t err = 0;
  if (!record->File.open(name, access, platform::SHARE_READ_WRITE, platform::OPEN_EXISTING,
                         &err)) {
    record_error({IO_RESULT_FACILITY, err ? err : platform::ERR_GEN_FAILURE});
    return 0;
  }
  record->Name = name;
  record->Record_Size = 1;
  record->Mode = mode;
  table_.push_back(record.release());
  record_error({IO_RESULT_FACILITY, 0});
  // The new record is the last one, so the table size is its handle. Gaps left by Close are not
  // filled.
  return static_cast<int32_t>(table_.size());
}

void TBlock_Device::Read(int32_t handle, int64_t record_number, int32_t& count, void* buffer,
                         int32_t records) {
  // Cleared before any check, so a failed read reports no records.
  count = 0;
  TSystem_File_Record* record = checked(handle);
  if (!record) return;
  if (records < 0 || record_number < 0 || (records > 0 && !buffer)) {
    record_error({IO_RESULT_FACILITY, platform::ERR_INVALID_PARAMETER});
    return;
  }
  // Positions and lengths are given in records: with a Record_Size of 4, record 5 starts at byte
  // 20.
  const uint64_t size = static_cast<uint64_t>(record->Record_Size);
  size_t done = 0;
  uint32_t err = 0;
  if (!record->File.read_at(static_cast<uint64_t>(record_number) * size, buffer,
                            static_cast<size_t>(records) * size, &done, &err)) {
    record_error({IO_RESULT_FACILITY, err ? err : platform::ERR_READ_FAULT});
    return;
  }
  // A partial record at the end is not counted: 10 bytes read at 4 bytes per record give 2.
  count = static_cast<int32_t>(done / size);
  record_error({IO_RESULT_FACILITY, 0});
}

void TBlock_Device::Rename(std::string_view old_name, std::string_view new_name) {
  uint32_t err = 0;
  bool ok = platform::rename_file(old_name, new_name, &err);
  record_error({IO_RESULT_FACILITY, ok ? 0 : (err ? err : platform::ERR_GEN_FAILURE)});
}

void TBlock_Device::Set_Handle_Attributes(int32_t handle, uint32_t attributes) {
  if (TSystem_File_Record* record = checked(handle)) Set_Attributes(record->Name, attributes);
}

void TBlock_Device::Set_Size(int32_t handle, int64_t records) {
  TSystem_File_Record* record = checked(handle);
  if (!record) return;
  if (records < 0) {
    record_error({IO_RESULT_FACILITY, platform::ERR_INVALID_PARAMETER});
    return;
  }
  // The size is given in records, so 3 records of 4 bytes make a file of 12 bytes.
  uint32_t err = 0;
  bool ok = record->File.resize(static_cast<uint64_t>(records) *
                                    static_cast<uint64_t>(record->Record_Size),
                                &err);
  record_error({IO_RESULT_FACILITY, ok ? 0 : (err ? err : platform::ERR_WRITE_FAULT)});
}

void TBlock_Device::Write(int32_t handle, int64_t record_number, int32_t& count,
                          const void* buffer, int32_t records) {
  count = 0;
  TSystem_File_Record* record = checked(handle);
  if (!record) return;
  if (records < 0 || record_number < 0 || (records > 0 && !buffer)) {
    record_error({IO_RESULT_FACILITY, platform::ERR_INVALID_PARAMETER});
    return;
  }
  const uint64_t size = static_cast<uint64_t>(record->Record_Size);
  uint32_t err = 0;
  // Writing zero records succeeds without a call to the system. The count is either the full
  // request or 0, never something between.
  if (records > 0 && !record->File.write_at(static_cast<uint64_t>(record_number) * size, buffer,
                                            static_cast<size_t>(records) * size, &err)) {
    record_error({IO_RESULT_FACILITY, err ? err : platform::ERR_WRITE_FAULT});
    return;
  }
  count = records;
  record_error({IO_RESULT_FACILITY, 0});
}

void TBlock_Device::Get_Error(TError_Pair& pair) { pair = error_; }

// A drive path is measured at the root of the drive and a path starting with '/' as given; other
// paths are measured at the current directory.
int64_t TBlock_Device::Disk_Size(std::string_view path) {
  if (has_drive(path)) return total_bytes(drive_root(path[0]));
  if (!path.empty() && path[0] == '/') return total_bytes(std::string(path));
  return total_bytes(platform::current_directory());
}

// A relative path names no place to measure here and gives -1.
int64_t TBlock_Device::Disk_Free(std::string_view path) {
  std::string where;
  if (has_drive(path))
    where = drive_root(path[0]);
  else if (!path.empty() && path[0] == '/')
    where = path;
  else
    return -1;
  uint64_t free = platform::free_space(where);
  return free == UINT64_MAX ? -1 : static_cast<int64_t>(free);
}

// Returns the same code that it stores, 0 for success, so the caller need not ask Get_Error.
int32_t TBlock_Device::Make_Directory(std::string_view path) {
  uint32_t err = 0;
  bool ok = platform::create_directory(path, &err);
  uint32_t code = ok ? 0 : (err ? err : platform::ERR_GEN_FAILURE);
  error_ = {DOS_FACILITY, code};
  return static_cast<int32_t>(code);
}

// A failure returns 0, and so does a file without known bits; only Get_Error separates the two.
uint32_t TBlock_Device::Get_Attributes(std::string_view name) {
  uint32_t err = 0;
  uint32_t a = platform::file_attributes(name, &err);
  if (a == platform::ATTR_INVALID) {
    error_ = {WINDOWS_FACILITY, err ? err : platform::ERR_FILE_NOT_FOUND};
    return 0;
  }
  error_ = {FILE_LAYER_FACILITY, FS_SUCCESS};
  return From_System_Attributes(a);
}

void TBlock_Device::Set_Attributes(std::string_view name, uint32_t attributes) {
  uint32_t err = 0;
  if (platform::set_file_attributes(name, To_System_Attributes(attributes), &err))
    record_error({FILE_LAYER_FACILITY, FS_SUCCESS});
  else
    record_error({WINDOWS_FACILITY, err ? err : platform::ERR_GEN_FAILURE});
}

// Data.Current keeps the raw system bits, which TWildcard copies and tests for folders, while
// Attributes holds the translated ones.
void TBlock_Device::fill_entry(TFind_Record& find, const platform::FindData& entry) {
  find.Data.Current = entry;
  find.Full_Name = find.Data.Folder + entry.name;
  find.Name = entry.name;
  find.Attributes = From_System_Attributes(entry.attributes);
}

bool TBlock_Device::First_Entry(std::string_view pattern, uint32_t attributes,
                                TFind_Record& find) {
  // Drops what an earlier search left behind, so one record can serve several searches in a row.
  Close_Search(find);
  const uint32_t wanted = To_System_Attributes(attributes);
  std::string folder, name, extension;
  Split_Path(pattern, folder, name, extension);
  find.Data.Folder = folder;
  find.Data.Wanted = wanted;
  uint32_t err = 0;
  // All matches are read at once and Next_Entry only steps through the list, so files created or
  // erased later do not change a running search.
  std::vector<platform::FindData> entries = platform::find_files(pattern, &err);
  // Entries with hidden, system, volume or folder bits come only when asked for.
  const uint32_t special = SYS_HIDDEN | SYS_SYSTEM | SYS_VOLUME | SYS_DIRECTORY;
  // With only FA_Directory wanted, a hidden folder (0x12) has bit 0x02 left over and is dropped. A
  // file with just the archive bit (0x20) has nothing left from special and is kept, so callers
  // must still test for folders.
  for (const platform::FindData& e : entries)
    if ((e.attributes & ~wanted & special) == 0) find.Data.Entries.push_back(e);
  if (find.Data.Entries.empty()) {
    // Codes that only say nothing was found become NO_MORE_FILES. Another code survives only if
    // the system gave no entries at all; entries dropped by the filter count as nothing found.
    uint32_t code = entries.empty() && err && err != platform::ERR_NO_MORE_FILES &&
                            err != platform::ERR_FILE_NOT_FOUND
                        ? err
                        : NO_MORE_FILES;
    // A name without wildcards that opens all the same counts as found.
    if (code == NO_MORE_FILES && pattern.find_first_of("*?") == std::string_view::npos &&
        File_Openable(pattern)) {
      // Also reached when the filter dropped the match, so a hidden file asked for by its exact
      // name is found if File_Openable accepts it. This entry carries a name but no attributes
      // read from the system.
      platform::FindData entry;
      size_t cut = std::string_view(pattern).find_last_of(":\\/");
      entry.name = std::string(cut == std::string_view::npos ? pattern : pattern.substr(cut + 1));
      platform::File probe;
      uint32_t open_err = 0;
      // Windows refuses to open a folder as a plain file with access denied, so that code is taken
      // as the sign of a folder.
      if (!probe.open(pattern, platform::ACCESS_READ, platform::SHARE_READ_WRITE,
                      platform::OPEN_EXISTING, &open_err) &&
          open_err == platform::ERR_ACCESS_DENIED)
        entry.attributes = SYS_DIRECTORY;
      find.Data.Entries.push_back(entry);
    } else {
      error_ = {DOS_FACILITY, code};
      return false;
    }
  }
  find.Data.Next = 0;
  find.Data.Open = true;
  // The first match takes the same way as later ones, so the record and the error are filled in
  // one place.
  return Next_Entry(find);
}

bool TBlock_Device::Next_Entry(TFind_Record& find) {
  if (!find.Data.Open || find.Data.Next >= find.Data.Entries.size()) {
    error_ = {DOS_FACILITY, NO_MORE_FILES};
    return false;
  }
  fill_entry(find, find.Data.Entries[find.Data.Next++]);
  error_ = {DOS_FACILITY, 0};
  return true;
}

// May run on a record that never started a search, as ~TWildcard does. Data.Current and the names
// stay, so the last match can still be read.
void TBlock_Device::Close_Search(TFind_Record& find) {
  find.Data.Entries.clear();
  find.Data.Next = 0;
  find.Data.Open = false;
}

void TBlock_Device::Root_Text(std::string& text) { text.clear(); }

// ---- recognizer and factory ----

std::string Find_Path_Root(std::string_view path) {
  // Finds the drive or file that a path leads into. The text is cut at the first wildcard or "..."
  // and then back to the last separator, so "c:\a\disk.img\*.txt" leaves "c:\a\disk.img\" to look
  // at.
  size_t cut = path.find_first_of("*?");
  size_t dots = path.find("...");
  if (dots != std::string_view::npos && (cut == std::string_view::npos || dots < cut)) cut = dots;
  std::string text = Edit_Text(path.substr(0, cut == std::string_view::npos ? path.size() : cut),
                               ES_DROP_CONTROLS | ES_DROP_LEADING | ES_DROP_TRAILING);
  size_t last = text.find_last_of("\\/");
  text = last == std::string::npos ? std::string() : text.substr(0, last + 1);
  std::string resolved = text.empty() ? std::string() : Locate_File(text);
  if (resolved.empty()) resolved = text;
  if (resolved.size() == 3 && has_drive(resolved) && (resolved[2] == '\\' || resolved[2] == '/'))
    return std::string(path.substr(0, 3));
  // The longest leading part that opens as an existing file.
  std::string part = resolved;
  // "c:\a\disk.img\x\" is tried as "c:\a\disk.img\x", then as "c:\a\disk.img", and so on upwards
  // until something opens.
  while (!part.empty()) {
    while (!part.empty() && (part.back() == '\\' || part.back() == '/')) part.pop_back();
    // Only separators were left, as for "/".
    if (part.empty()) break;
    platform::File file;
    if (file.open(part, platform::ACCESS_READ, platform::SHARE_READ_WRITE,
                  platform::OPEN_EXISTING))
      return part;
    size_t sep = part.find_last_of("\\/");
    if (sep == std::string::npos) break;
    part.resize(sep);
  }
  return "";
}

// On success the caller gets an open object that it must end with Done. Roots that do not begin
// with a letter are refused, so a path starting with '/' is not recognized. The root text is
// filled even when the result is null.
TFile* TDisk_Recognizer::Recognize(std::string_view path, std::string& root) {
  root = Find_Path_Root(path);
  if (root.empty() || !((root[0] >= 'A' && root[0] <= 'Z') || (root[0] >= 'a' && root[0] <= 'z')))
    return nullptr;
  // A drive is opened by its two-character name, "c:" for "c:\"; any other root is opened as a
  // file.
  if ((root.size() == 2 || root.size() == 3) && has_drive(root)) {
    auto* volume = new TDrive_Volume(Disk_Device());
    volume->Open(root.substr(0, 2));
    if (volume->Error().Code != 0) {
      volume->Done();
      return nullptr;
    }
    return volume;
  }
  TFile* file = Disk_Device()->New_File_Object(FSOM_Open_Or_Create);
  file->Open(root);
  if (file->Error().Code != 0) {
    file->Done();
    return nullptr;
  }
  return file;
}

TFile_System* TDisk_Factory::Mount(TFile* volume, bool, bool& keeps_volume) {
  keeps_volume = false;
  // Volumes are told apart by the text of their type name; one that does not fit is left to the
  // next factory.
  if (!volume || std::string_view(volume->Type_Name()) != "TBlock_Device") return nullptr;
  TBlock_Device* disk = Disk_Device();
  // The disk device is shared, so each mount takes a count of its own, which is given back when
  // the mount record goes.
  disk->Counted_Attach();
  return disk;
}

bool TDisk_Factory::Create_Volume(std::string_view, std::string_view, TError_Pair& status,
                                  uint32_t) {
  // The false result lets TFile_Processor::Create_Volume go on to the next factory.
  status = {FILE_LAYER_FACILITY, FS_NOT_SUPPORTED};
  return false;
}

// ---- the processor ----

TFile_Processor::TFile_Processor() {
  // A second processor beside a live one ends the whole program with exit code 1.
  if (file_processor_exists) {
    std::fputs("TFile_Processor is a singleton object\n", stdout);
    std::fflush(stdout);
    std::exit(1);
  }
  file_processor_exists = true;
}

TFile_Processor::~TFile_Processor() { Done(); }

void TFile_Processor::Done() {
  // The destructor calls Done again after an explicit call; this test keeps the counts from being
  // given back twice.
  if (!active_) return;
  while (mounts_) {
    TFS_Record* record = mounts_;
    mounts_ = record->Next;
    if (record->Device) record->Device->Counted_Release();
    delete record;
  }
  // These loops give back the counts taken by Add_Factory and Add_Recognizer, so they must run
  // before the lists are cleared.
  for (int32_t i = 0; i < factories_.Count(); ++i)
    static_cast<TDevice_Factory*>(factories_.Get_Item(i))->Counted_Release();
  for (int32_t i = 0; i < recognizers_.Count(); ++i)
    static_cast<TPath_Recognizer*>(recognizers_.Get_Item(i))->Counted_Release();
  factories_.Clear();
  recognizers_.Clear();
  active_ = false;
  file_processor_exists = false;
}

bool TFile_Processor::Lookup_Mount(std::string_view path, std::string& name, std::string& rest) {
  // Mount names are stored in upper case, so the path is raised for the comparison, while rest is
  // cut from the caller's text and keeps its case. The cut relies on Upper_Text keeping the
  // length. The first fitting record in list order wins.
  const std::string upper = Upper_Text(path);
  for (TFS_Record* r = mounts_; r; r = r->Next) {
    const std::string& n = r->Name;
    if (n.empty() || upper.compare(0, n.size(), n) != 0) continue;
    // The name must end at a boundary: "C:\DISK.IMG" fits "c:\disk.img\x" with the rest "\x", but
    // not "c:\disk.img2". A name ending in a backslash or colon is its own boundary, so "C:\" fits
    // "c:\a" with the rest "a".
    if (upper.size() == n.size() || upper[n.size()] == ':' || upper[n.size()] == '\\' ||
        n.back() == '\\' || n.back() == ':') {
      name = n;
      rest = std::string(path.substr(n.size()));
      return true;
    }
  }
  return false;
}

TFile_System* TFile_Processor::Device_For(std::string_view path, std::string& device_path) {
  std::string rest;
  TFile_System* device = mounted_device(*this, path, rest);
  // A path that is just the mount name has an empty rest and goes to the disk device. Both ways
  // the device is returned with a count for the caller, which Find_Close gives back for searches.
  if (device && !rest.empty()) {
    device->Counted_Attach();
    // The disk device needs no root prefix: it keeps seeing the whole path.
    device_path = device == Disk_Device() ? std::string(path) : rest;
    return device;
  }
  device_path = path;
  TBlock_Device* disk = Disk_Device();
  disk->Counted_Attach();
  return disk;
}

void TFile_Processor::Find(std::string_view pattern, TFind_Record& find, std::string& path) {
  Find_First(pattern, find, path);
}

TFile* TFile_Processor::Open(std::string_view path, uint32_t mode, TError_Pair& error) {
  std::string name, rest;
  TFile* file = nullptr;
  std::string file_path(path);
  bool mounted = false;
  if (Lookup_Mount(path, name, rest) && !rest.empty()) {
    TError_Pair mount_error;
    // The extra use keeps the mount record until the file has been opened; the Unmount at the end
    // gives it back.
    if (TFile_System* device = Mount(name, mode, mount_error)) {
      mounted = true;
      file = device->New_File_Object(mode);
      // The disk device needs no root prefix: it keeps seeing the whole path.
      if (device != Disk_Device()) file_path = rest;
    }
  }
  if (!file) file = Disk_Device()->New_File_Object(mode);
  file->Set_Mode(mode);
  // The two low bits of the mode choose one of four ways to open; the other bits do not matter
  // here.
  switch (mode & 3) {
    case FSOM_Open_Or_Create:
      file->Open(file_path);
      // Only a plain not-found leads to Create. Other errors, such as denied access, must stand,
      // because Create on the disk device would empty an existing file.
      if (file->Error() == TError_Pair{IO_RESULT_FACILITY, platform::ERR_FILE_NOT_FOUND})
        file->Create(file_path);
      break;
    case FSOM_Append: file->Append(file_path); break;
    case FSOM_Input: file->Open(file_path); break;
    case FSOM_Output: file->Create(file_path); break;
  }
  error = file->Error();
  // The error is copied before this point because the file object is given up here. The caller
  // gets either an open file or null with a nonzero code.
  if (error.Code != 0) {
    file->Done();
    file = nullptr;
  }
  if (mounted) Unmount(name);
  return file;
}

void TFile_Processor::Create_Volume(std::string_view name, std::string_view label,
                                    TError_Pair& status, uint32_t flags) {
  status = {};
  if (Is_Mounted(name)) {
    status = {FILE_LAYER_FACILITY, FS_ALREADY_MOUNTED};
    return;
  }
  std::string root = Find_Path_Root(name);
  // Refuses names that are little more than a drive. With the root "c:\", the name "c:\abc" is 3
  // characters longer and is refused, while "c:\disk.img" is 8 longer and goes to the factories.
  if (root.size() >= 1 && root.size() <= 3 && name.size() - root.size() <= 3) {
    status = {FILE_LAYER_FACILITY, FS_NOT_SUPPORTED};
    return;
  }
  for (int32_t i = 0; i < factories_.Count(); ++i) {
    auto* factory = static_cast<TDevice_Factory*>(factories_.Get_Item(i));
    if (factory->Create_Volume(name, label, status, flags)) return;
  }
}

// Answers only for paths inside a mount and gives -1 for others, without turning to the disk
// device. The device gets the whole path, not the rest. Disk_Free and Make_Directory work the same
// way.
int64_t TFile_Processor::Disk_Size(std::string_view path) {
  std::string rest;
  TFile_System* device = mounted_device(*this, path, rest);
  return device ? device->Disk_Size(path) : -1;
}

int64_t TFile_Processor::Disk_Free(std::string_view path) {
  std::string rest;
  TFile_System* device = mounted_device(*this, path, rest);
  return device ? device->Disk_Free(path) : -1;
}

int32_t TFile_Processor::Make_Directory(std::string_view path) {
  std::string rest;
  TFile_System* device = mounted_device(*this, path, rest);
  return device ? device->Make_Directory(path) : -1;
}

void TFile_Processor::Unmount(std::string_view name) {
  // Mount and Is_Mounted edit names with the same 188; the three must stay alike or a mounted name
  // would not be found.
  const std::string key = Edit_Text(name, 188);
  TFS_Record** link = &mounts_;
  while (*link) {
    TFS_Record* r = *link;
    if (r->Name == key) {
      // The device is released only with the last use. Walking by link removes the first record in
      // the same way as a later one.
      if (--r->Use_Count <= 0) {
        *link = r->Next;
        if (r->Device) r->Device->Counted_Release();
        delete r;
      }
      return;
    }
    link = &r->Next;
  }
}

TFile_System* TFile_Processor::Mount(std::string_view name_in, uint32_t, TError_Pair& error) {
  error = {};
  // An empty name gives the disk device without a record, so there is nothing to unmount. In no
  // case does the caller get a count of its own; the mount record holds it.
  if (name_in.empty()) return Disk_Device();
  std::string name(name_in);
  // A bare name is placed under the current directory, in the slash style which that directory
  // uses.
  if (name.find_first_of(":\\/") == std::string::npos) {
    std::string current = platform::current_directory();
    name = current + (current.find('\\') != std::string::npos ? "\\" : "/") + name;
  }
  name = Edit_Text(name, 188);
  for (TFS_Record* r = mounts_; r; r = r->Next)
    if (r->Name == name) {
      ++r->Use_Count;
      return r->Device;
    }
  for (int32_t i = 0; i < recognizers_.Count(); ++i) {
    std::string root;
    TFile* volume = static_cast<TPath_Recognizer*>(recognizers_.Get_Item(i))->Recognize(name, root);
    if (!volume) continue;
    TFile_System* device = nullptr;
    TDevice_Factory* maker = nullptr;
    // The first factory that makes a device wins, and maker stays on it. A factory that keeps the
    // volume becomes its owner; otherwise the volume is ended after the loop.
    for (int32_t k = 0; k < factories_.Count() && !device; ++k) {
      bool keeps = false;
      maker = static_cast<TDevice_Factory*>(factories_.Get_Item(k));
      device = maker->Mount(volume, true, keeps);
      if (device && keeps) volume = nullptr;
    }
    if (volume) volume->Done();
    // The first recognizer that yields a volume decides; later ones are not asked even if no
    // factory takes it.
    if (!device) return nullptr;
    root = Upper_Text(root);
    // Records are stored under the root, not the requested name, so the root may be mounted
    // although the lookup above missed. That record already has its count, so the one the factory
    // just took is given back.
    for (TFS_Record* r = mounts_; r; r = r->Next)
      if (r->Name == root) {
        ++r->Use_Count;
        device->Counted_Release();
        return r->Device;
      }
    // The record takes over the factory's count on the device and starts with one use. It also
    // keeps the maker, by which Remove_Factory finds its mounts.
    auto* record = new TFS_Record{root, device, 1, nullptr, maker};
    TFS_Record** link = &mounts_;
    while (*link) link = &(*link)->Next;
    *link = record;
    return device;
  }
  return nullptr;
}

bool TFile_Processor::Is_Mounted(std::string_view name) {
  const std::string key = Edit_Text(name, 188);
  for (TFS_Record* r = mounts_; r; r = r->Next)
    if (r->Name == key) return true;
  return false;
}

void TFile_Processor::Add_Factory(TDevice_Factory* factory) {
  if (!factory) return;
  factory->Counted_Attach();
  factories_.Add_Item(factory);
}

void TFile_Processor::Remove_Factory(TDevice_Factory* factory) {
  if (!factory || factories_.Index_Of_Item(factory) < 0) return;
  TFS_Record** link = &mounts_;
  // Mounts made by this factory go whatever their Use_Count is, so device pointers that Mount
  // returned for them lose the count behind them. The factory's own count is given back last,
  // since that may free it.
  while (*link) {
    TFS_Record* r = *link;
    if (r->Factory == factory) {
      *link = r->Next;
      if (r->Device) r->Device->Counted_Release();
      delete r;
    } else {
      link = &r->Next;
    }
  }
  factories_.Remove_Item(factory);
  factory->Counted_Release();
}

void TFile_Processor::Add_Recognizer(TPath_Recognizer* recognizer) {
  if (!recognizer) return;
  recognizer->Counted_Attach();
  recognizers_.Add_Item(recognizer);
}

// ---- the unit ----

TFile_Processor* File_Processor() { return the_processor; }

TBlock_Device* Disk_Device() {
  // Made on first use, so Find_First can work before Files_Initialize_Unit. Device_For and Open
  // compare devices with this pointer, so there must be just one.
  if (!the_disk) {
    the_disk = new TBlock_Device();
    the_disk->Counted_Attach();  // the layer's own use: the disk device lives for the whole run
  }
  return the_disk;
}

void Files_Initialize_Unit() {
  // Without this test a second call would build another TFile_Processor, which ends the program.
  if (the_processor) return;
  the_processor = new TFile_Processor();
  Disk_Device();
  the_recognizer = new TDisk_Recognizer();
  the_factory = new TDisk_Factory();
  the_processor->Add_Recognizer(the_recognizer);
  the_processor->Add_Factory(the_factory);
}

// Because the_processor stays set, the next Files_Initialize_Unit returns at once.
void Files_Finalize_Unit() {
  // The objects live for the whole run; a restart of the units keeps them.
}

}  // namespace foundation
