#pragma once
// The file layer: the file processor, devices (file systems), path recognizers, device
// factories and file objects.
//
// The processor resolves a path to a device, which does the work by handle. One device
// exists here, the disk device TBlock_Device; every path ends there. Failures are recorded in
// the device or the file object as error pairs:
//   Facility 0  a Windows error number (setting file attributes),
//   Facility 1  the DOS code of a directory search (18 = no more files) or of making a folder,
//   Facility 2  the I/O result of the last file operation (2 file not found, 3 path not found,
//               5 access denied, 100 disk read error, 103 file not open ...; 0 = success),
//   Facility 59 the layer's own codes (FS_...).
// A file operation's failure is also reported to the error master with severity 3; directory
// searches and making a folder only record it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/counted.h"
#include "foundation/debug.h"
#include "foundation/error_master.h"
#include "foundation/export.h"
#include "foundation/lists.h"
#include "platform/files.h"

namespace foundation {

inline constexpr uint32_t FILE_LAYER_FACILITY = 59;
inline constexpr uint32_t IO_RESULT_FACILITY = 2;
inline constexpr uint32_t DOS_FACILITY = 1;
inline constexpr uint32_t WINDOWS_FACILITY = 0;

// The layer's own codes (Facility 59).
enum : uint32_t {
  FS_SUCCESS = 0,
  FS_BAD_HANDLE = 1,           // handle outside 1 .. the number of table entries
  FS_NOT_OPEN = 2,             // handle not in use, or file not open
  FS_NOT_SUPPORTED = 3,        // operation not supported by this device
  FS_PAST_END = 4,             // position beyond the end of the file, or end of data
  FS_NOT_TEXT = 5,             // needs a text file, or not supported by this object
  FS_BUFFER_ORDER = 6,         // buffer indices out of order
  FS_BAD_NUMBER = 7,           // a number failed to convert
  FS_LINE_TOO_LONG = 8,        // line longer than 1,073,741,823 characters
  FS_NO_COLON = 10,            // a drive name without ":"
  FS_BAD_DRIVE = 11,           // not a drive letter A to Z, or no such drive
  FS_SECTOR_FAILED = 12,       // raw sector access failed
  FS_ALREADY_MOUNTED = 13,     // name already mounted
};

// Open modes: the low two bits choose how the file is opened.
enum : uint32_t {
  FSOM_Open_Or_Create = 0,  // open an existing file; create it when it is not found
  FSOM_Append = 1,          // open an existing file and position at its end
  FSOM_Input = 2,           // open an existing file
  FSOM_Output = 3,          // create the file, or empty an existing one
  FSOM_Text = 4,            // text file: lines, numbers and words
  FSOM_Read_Only = 8,       // read-only access; otherwise reading and writing
  FSOM_Share_Read = 16,     // kept with the file; not used by the disk device
  FSOM_Share_Write = 32,    // kept with the file; not used by the disk device
};

// File attributes in the layer's bit layout.
enum : uint32_t {
  FA_Directory = 1,
  FA_Hidden = 256,
  FA_Read_Only = 2048,
  FA_System = 4096,
  FA_Volume_Label = 8192,
  FA_Archive = 16384,
};
// Conversion to and from the system's attribute bits (directory 16, hidden 2, read-only 1,
// system 4, volume label 8, archive 32).
FOUNDATION_API uint32_t To_System_Attributes(uint32_t layer_attributes);
FOUNDATION_API uint32_t From_System_Attributes(uint32_t system_attributes);

// The text of an open mode set: "[FSOM_Input,FSOM_Output,FSOM_Text]".
FOUNDATION_API std::string Open_Mode_Text(uint32_t mode);

class TFile;
struct TFind_Record;

// The system's file record behind a handle.
struct FOUNDATION_API TSystem_File_Record {
  platform::File File;
  std::string Name;
  int32_t Record_Size = 1;
  uint32_t Mode = 0;
};

// The system search state of a find record: the entries of one directory scan.
struct TSearch_Data {
  std::vector<platform::FindData> Entries;
  size_t Next = 0;
  bool Open = false;
  uint32_t Wanted = 0;             // the system attribute bits asked for
  std::string Folder;              // the folder part of the searched pattern
  platform::FindData Current;      // the entry last found
};

// A device: the file system that a path resolves to. Operations that take a handle first
// check it: a handle outside the table gives (59, 1), an empty entry (59, 2).
class FOUNDATION_API TFile_System : public TCounted_Object {
 public:
  virtual const char* Type_Name() const = 0;
  virtual void Close(int32_t handle) = 0;
  // Creates (or empties) the file, then opens it; the handle, or 0.
  virtual int32_t Create(std::string_view name, uint32_t mode) = 0;
  virtual void Erase(std::string_view name) = 0;
  virtual void Name(int32_t handle, std::string& name) = 0;
  virtual TSystem_File_Record* File_Record(int32_t handle) = 0;
  virtual uint32_t Handle_Attributes(int32_t handle) = 0;
  // A new, closed file object on this device (owned by the caller, ended with Done).
  virtual TFile* New_File_Object(uint32_t mode) = 0;
  // The file's size in its records, or -1 for a bad handle.
  virtual int64_t File_Size(int32_t handle) = 0;
  virtual void Flush(int32_t handle) = 0;
  // Opens an existing file; the handle, or 0.
  virtual int32_t Open(std::string_view name, uint32_t mode) = 0;
  // Reads up to records records at the record number; count is what was read.
  virtual void Read(int32_t handle, int64_t record, int32_t& count, void* buffer,
                    int32_t records) = 0;
  virtual void Rename(std::string_view old_name, std::string_view new_name) = 0;
  virtual void Set_Handle_Attributes(int32_t handle, uint32_t attributes) = 0;
  virtual void Set_Size(int32_t handle, int64_t records) = 0;
  virtual void Write(int32_t handle, int64_t record, int32_t& count, const void* buffer,
                     int32_t records) = 0;
  virtual void Get_Error(TError_Pair& pair) = 0;
  virtual int64_t Disk_Size(std::string_view path) = 0;
  virtual int64_t Disk_Free(std::string_view path) = 0;
  virtual int32_t Make_Directory(std::string_view path) = 0;
  virtual uint32_t Get_Attributes(std::string_view name) = 0;
  virtual void Set_Attributes(std::string_view name, uint32_t attributes) = 0;
  // Directory entries (see file_search.h); false when there is none (more).
  virtual bool First_Entry(std::string_view pattern, uint32_t attributes, TFind_Record& find) = 0;
  virtual bool Next_Entry(TFind_Record& find) = 0;
  virtual void Close_Search(TFind_Record& find) = 0;
  // The prefix that the device's paths need ("" for disk paths).
  virtual void Root_Text(std::string& text) = 0;

  // Operations with a behaviour of their own that file systems keep.
  // Deletes an open file through the handle's name.
  virtual void Erase_Handle(int32_t handle);
  // Sets an attribute of an open file through the handle's name.
  virtual void Set_Handle_Attribute_By_Name(int32_t handle, uint32_t attributes);
  // "\".
  virtual char Path_Separator() const;
};

// The disk device: every path of the program ends here.
class FOUNDATION_API TBlock_Device : public TFile_System {
 public:
  TBlock_Device();
  ~TBlock_Device() override;

  // Closes every handle, last first, and frees the table.
  void Done() override;
  const char* Type_Name() const override;
  void Close(int32_t handle) override;
  int32_t Create(std::string_view name, uint32_t mode) override;
  void Erase(std::string_view name) override;
  void Name(int32_t handle, std::string& name) override;
  TSystem_File_Record* File_Record(int32_t handle) override;
  uint32_t Handle_Attributes(int32_t handle) override;
  TFile* New_File_Object(uint32_t mode) override;
  int64_t File_Size(int32_t handle) override;
  void Flush(int32_t handle) override;
  int32_t Open(std::string_view name, uint32_t mode) override;
  void Read(int32_t handle, int64_t record, int32_t& count, void* buffer,
            int32_t records) override;
  void Rename(std::string_view old_name, std::string_view new_name) override;
  void Set_Handle_Attributes(int32_t handle, uint32_t attributes) override;
  void Set_Size(int32_t handle, int64_t records) override;
  void Write(int32_t handle, int64_t record, int32_t& count, const void* buffer,
             int32_t records) override;
  void Get_Error(TError_Pair& pair) override;
  // Bytes of the drive named by a "X:" path (or of the folder of a native path); the current
  // folder's drive otherwise. -1 when unknown.
  int64_t Disk_Size(std::string_view path) override;
  // Free bytes; -1 when the path names no drive (and is no native absolute path).
  int64_t Disk_Free(std::string_view path) override;
  // Records (1, code) without a report; answers the code.
  int32_t Make_Directory(std::string_view path) override;
  uint32_t Get_Attributes(std::string_view name) override;
  // On success (59, 0), else (0, the Windows error).
  void Set_Attributes(std::string_view name, uint32_t attributes) override;
  bool First_Entry(std::string_view pattern, uint32_t attributes, TFind_Record& find) override;
  bool Next_Entry(TFind_Record& find) override;
  void Close_Search(TFind_Record& find) override;
  void Root_Text(std::string& text) override;

  uint32_t Object_Id() const { return object_id_; }
  // The number of table entries (open or empty).
  int32_t Table_Count() const { return static_cast<int32_t>(table_.size()); }

 private:
  // Checks a handle; records (59, 1) or (59, 2) and answers nullptr when it is bad.
  TSystem_File_Record* checked(int32_t handle);
  void record_error(TError_Pair pair);
  void fill_entry(TFind_Record& find, const platform::FindData& entry);

  uint32_t object_id_;
  std::vector<TSystem_File_Record*> table_;
  TError_Pair error_;
};

// A path recognizer: finds the volume that a path runs through and cuts its root off.
class FOUNDATION_API TPath_Recognizer : public TCounted_Object {
 public:
  // Answers a volume (a file object, owned by the caller) and the recognized root, or nullptr.
  virtual TFile* Recognize(std::string_view path, std::string& root) = 0;
};

// A device factory (file-system class): gives a device for a volume.
class FOUNDATION_API TDevice_Factory : public TCounted_Object {
 public:
  // A device for the volume, or nullptr. The factory may keep the volume; it answers whether
  // it did through keeps_volume (otherwise the caller ends it).
  virtual TFile_System* Mount(TFile* volume, bool writing, bool& keeps_volume) = 0;
  // Creates a volume at the path with a label; clears and fills status.
  virtual bool Create_Volume(std::string_view path, std::string_view label, TError_Pair& status,
                             uint32_t flags) = 0;
};

// The disk path recognizer: a root of "X:" or "X:\" gives a drive volume; any other root that
// opens as an existing file gives that file as the volume.
class FOUNDATION_API TDisk_Recognizer : public TPath_Recognizer {
 public:
  TFile* Recognize(std::string_view path, std::string& root) override;
};

// The disk device's factory: the disk device for a volume whose type name is "TBlock_Device".
class FOUNDATION_API TDisk_Factory : public TDevice_Factory {
 public:
  TFile_System* Mount(TFile* volume, bool writing, bool& keeps_volume) override;
  bool Create_Volume(std::string_view path, std::string_view label, TError_Pair& status,
                     uint32_t flags) override;
};

// The root of a path: the longest leading part that is a drive root or opens as an existing
// file (after cutting the path at its first wildcard and back to its last separator).
FOUNDATION_API std::string Find_Path_Root(std::string_view path);

// A mount record of the processor.
struct FOUNDATION_API TFS_Record {
  std::string Name;
  TFile_System* Device = nullptr;
  int32_t Use_Count = 0;
  TFS_Record* Next = nullptr;
  TDevice_Factory* Factory = nullptr;  // the file-system class that mounted the device
};

// The file processor (one per process).
class FOUNDATION_API TFile_Processor : public TCounted_Object {
 public:
  // A second processor writes "TFile_Processor is a singleton object" to the standard output
  // and ends the program.
  TFile_Processor();
  ~TFile_Processor() override;

  // Releases every mount record's device, frees the lists and clears the singleton flag.
  void Done() override;
  // The directory search (file_search.h).
  void Find(std::string_view pattern, TFind_Record& find, std::string& path);
  // Opens a file object for the path according to the mode's low two bits; nullptr on
  // failure, with the pair in error.
  TFile* Open(std::string_view path, uint32_t mode, TError_Pair& error);
  void Create_Volume(std::string_view name, std::string_view label, TError_Pair& status,
                     uint32_t flags);
  // Through the mounted device; -1 when no mount name matches.
  int64_t Disk_Size(std::string_view path);
  int64_t Disk_Free(std::string_view path);
  int32_t Make_Directory(std::string_view path);
  // Subtracts one use; at 0 the record leaves the chain and its device is ended.
  void Unmount(std::string_view name);
  // The device for a name (see the file layer's notes); nullptr when none serves it.
  TFile_System* Mount(std::string_view name, uint32_t mode, TError_Pair& error);
  bool Is_Mounted(std::string_view name);
  void Add_Factory(TDevice_Factory* factory);
  // Takes a file-system class back: every volume it mounted is ended first, so that a library
  // that registered the class can be unloaded without leaving devices behind.
  void Remove_Factory(TDevice_Factory* factory);
  void Add_Recognizer(TPath_Recognizer* recognizer);

  // The mount name that a path starts with, and the rest of the path; false when none.
  bool Lookup_Mount(std::string_view path, std::string& name, std::string& rest);
  // The device that serves a path (the disk device unless a mount name matches), attached
  // once for the caller, and the path the device sees.
  TFile_System* Device_For(std::string_view path, std::string& device_path);

  TFS_Record* Mounts() const { return mounts_; }
  bool Active() const { return active_; }

 private:
  bool active_ = true;
  TError_Pair error_;
  TFS_Record* mounts_ = nullptr;
  TList factories_;
  TList recognizers_;
};

// The file layer's objects (made when the file layer's unit starts).
FOUNDATION_API TFile_Processor* File_Processor();
FOUNDATION_API TBlock_Device* Disk_Device();
FOUNDATION_API void Files_Initialize_Unit();
FOUNDATION_API void Files_Finalize_Unit();

// A file object: an open file on a device, reached by handle. It reads and writes records of
// a fixed size or, as a text file, lines, words and numbers through a 128-byte buffer. No
// operation raises an error; each leaves its outcome in the error pair.
class FOUNDATION_API TFile : public TCounted_Object {
 public:
  static constexpr int32_t BUFFER_SIZE = 128;
  static constexpr int64_t MAX_LINE = 1073741823;

  TFile(TFile_System* device, uint32_t mode, int32_t record_size);
  ~TFile() override;

  // Closes the file when open, detaches the device and destroys the object.
  void Done() override;

  // Seek to the record, then read / write; answers the records done.
  int32_t Read_Records(void* buffer, int64_t record, TError_Pair& error, int32_t count);
  int32_t Write_Records(const void* buffer, int64_t record, TError_Pair& error, int32_t count);
  int32_t Get_Record_Size() const { return record_size_; }
  // Extends the file by records records and answers how many were added; 0 gives -1 when the
  // file may not grow, else 0.
  int64_t Skip(int64_t records);
  TDebug_Interface* Debugger();
  TCounted_Object* Get_Link() const { return link_; }
  // Releases the old linked object and attaches the new one; the same object does nothing.
  void Set_Link(TCounted_Object* object);
  // True: the heaps built on file objects copy this flag into their options.
  bool Option_Flag() const { return true; }
  void Seek_And_Report(int64_t record, TError_Pair& error);

  // Empty name: seek to record 0. Otherwise closes the file if open and opens the name through
  // the device with the stored mode.
  virtual void Open(std::string_view name);
  void Create(std::string_view name);
  void Append(std::string_view name);
  void Close();
  // Beyond the file's size gives (59, 4); one past the last record is allowed.
  void Seek_Record(int64_t record);
  int32_t Read_Integer();
  double Read_Real();
  void Read_Text(std::string& text);
  void Write_Text(std::string_view text);
  void Read_Line(std::string& text);
  void Write_Line(std::string_view text);
  // Reads / writes records at the current position through the device and advances.
  void Read_Block_At(void* buffer, int32_t count, int32_t& done);
  void Write_Block_At(const void* buffer, int32_t count, int32_t& done);
  bool End_Of_File();
  bool End_Of_Line();
  int64_t Get_Position() const;
  virtual int64_t Get_Size();
  // -1 means the end.
  void Seek(int64_t records);
  void Flush();
  // Erases the named file, or this object's own file when the name is empty.
  void Erase(std::string_view name);
  void Get_Name(std::string& name);
  bool Seek_End_Of_File();
  bool Line_Empty();
  // Reads and fills through the caller's buffer of size bytes from now on; size 0 gives (2, 9).
  void Set_Buffer(char* buffer, int32_t size);
  void Set_Extendable(bool flag);
  bool Extendable() const { return extendable_; }
  // Shortens the file to that many records when it holds more.
  void Truncate(int64_t records);
  virtual const char* Type_Name() const;
  bool Is_Open() const { return handle_ != 0; }

  // Sizes in bytes, and setting the size in bytes with a status pair.
  int64_t Get_Size64();
  void Set_Size64(int64_t bytes, TError_Pair& status);

  // State for callers and the debugger.
  TError_Pair Error() const { return error_; }
  uint32_t Mode() const { return mode_; }
  void Set_Mode(uint32_t mode) { mode_ = mode; }
  bool Text_File() const { return text_file_; }
  int32_t Handle() const { return handle_; }
  uint32_t Object_Id() const { return object_id_; }
  const std::string& File_Name() const { return name_; }
  // The buffer's bytes (BUFFER_SIZE of them for the own buffer).
  const char* Buffer_Bytes() const { return buffer_; }
  int32_t Buffer_Size() const { return buffer_size_; }

 protected:
  void record_error(TError_Pair pair);
  bool need_open();
  bool need_text();
  void empty_buffer();
  // Refills an empty buffer; false at the end of data or on an error.
  bool fill_buffer();
  // Reads a line into text; stops after CR, LF or Ctrl-Z. False when nothing could be read.
  bool read_line_text(std::string& text, bool consume_end);
  // The number text of the line text, as Read_Integer and Read_Real take it.
  bool next_number_word(std::string& word);
  // Reads the next number word and converts it; (59, bad number) when it is no number.
  template <typename T>
  T read_number(bool (*convert)(const std::string& word, T& value));
  // Gives back the unread part of the buffer before a write or a seek.
  void drop_read_ahead();
  // Opens or creates the named file through the device and starts at its beginning; an
  // empty name seeks to record 0.
  void open_through_device(std::string_view name, bool create);
  // Checks a transfer of count records at the current position and gives back the read-ahead;
  // false (done 0, error recorded) when the transfer may not run.
  bool begin_block(int32_t count, int32_t& done);
  // Takes the device's outcome of a transfer of bytes and advances past what was done.
  void end_block(int32_t bytes, int32_t& done);

  uint32_t object_id_;
  TFile_System* device_;
  TCounted_Object* link_ = nullptr;
  int32_t handle_ = 0;
  uint32_t mode_;
  int32_t record_size_;
  bool text_file_;
  bool extendable_ = true;
  int64_t position_ = 0;  // bytes
  char own_buffer_[BUFFER_SIZE] = {};
  char* buffer_ = own_buffer_;
  int32_t buffer_size_ = BUFFER_SIZE;
  int32_t next_ = BUFFER_SIZE + 1;  // 1-based index of the next unread byte
  int32_t last_ = 0;                // 1-based index of the last valid byte
  std::string line_text_;
  std::string name_;
  TError_Pair error_;
  bool volume_ = false;  // a whole drive: no text, names, attributes or raw sectors
};

// A whole drive as a file object ("X:"): its size is the drive's size in bytes; text
// operations, names, attributes and raw sector access give (59, 5).
class FOUNDATION_API TDrive_Volume : public TFile {
 public:
  static constexpr int32_t SECTOR_SIZE = 512;
  explicit TDrive_Volume(TFile_System* device);
  const char* Type_Name() const override;  // "TBlock_Device"
  // Opens a drive name "X:": (59, 10) without ":", (59, 11) for no such drive.
  void Open(std::string_view name) override;
  int64_t Get_Size() override;
  int32_t Drive() const { return drive_; }
  int64_t Drive_Size();

 private:
  int32_t drive_ = 0;
  std::string root_;
};

// The file object's debug companion: eight lines about the file.
class FOUNDATION_API TFile_Debugger : public TText_Debugger {
 public:
  explicit TFile_Debugger(TFile* file);
  int32_t Child_Count() override;  // 8
  TDebug_Interface* Child(int32_t index) override;

 private:
  TFile* file_;
  std::string scratch_;
};

}  // namespace foundation
