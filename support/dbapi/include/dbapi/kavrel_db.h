#pragma once
// The record database object and the exports of a database library.
//
// A record database keeps byte strings addressed by (section, key), two signed 32-bit numbers.
// The engine never links a database library: it loads one by file name ("Kvx.DLL", "kvdb.dll")
// and looks up `Open_DB` and `Create_DB` (and, for Kvx, `Version`) by name. Every library that
// serves records implements `TKavrel_DB` and exports those functions with the signatures below.
//
// Results that can fail are error pairs `TUEC` {Facility, Code}; Code 0 is success whatever the
// facility. No C++ exception crosses this interface.
#include <cstdint>

// The system's error pair {Facility, Code} (two 32-bit fields, Code 0 is success).
#include "kvutil/uec.h"

// Debug interface of the program foundation (a tree of text nodes); `TKavrel_DB::Debugger`
// answers one, or null when the library has none.
namespace foundation {
class TDebug_Interface;
}

// Facilities reported by the database libraries.
enum : uint32_t {
  KVDB_FACILITY_IO = 1,          // run-time I/O result of probing or creating a Kvx file
  KVDB_FACILITY_FS = 3,          // Kvx file system in a heap file
  KVDB_FACILITY_FILE_HEAP = 5,   // Kvx file heap
  KVDB_FACILITY_KVX = 17,        // Kvx database object and Kvx Create_DB
  KVDB_FACILITY_KVDB_OPEN = 26,  // kvdb Open_DB
  KVDB_FACILITY_KVDB_CREATE = 30,  // kvdb Create_DB
  KVDB_FACILITY_KVDB = 39,       // kvdb database object
};

// Codes of facility 17 (Kvx).
enum : uint32_t {
  KVX_SUCCESS = 0,
  KVX_INVALID_RECORD_SIZE = 1,
  KVX_RECORD_EXISTS = 2,
  KVX_RECORD_NOT_FOUND = 3,
  KVX_CANNOT_EXTEND = 4,
  KVX_ADVANCED_VERSION = 5,
  KVX_INVALID_FILE_FORMAT = 6,
  KVX_CANNOT_INITIALIZE = 7,
  KVX_REALLOCATION_FAILED = 8,
};

// Codes of facility 26 (kvdb Open_DB).
enum : uint32_t {
  KVDB_OPENED = 0,
  KVDB_NOT_MADE = 1,
};

// Codes of facility 30 (kvdb Create_DB).
enum : uint32_t {
  KVDB_CREATED = 0,
  KVDB_NOT_CREATED = 6,
};

// Codes of facility 39 (kvdb database object).
enum : uint32_t {
  KVDB_SUCCESS = 0,
  KVDB_NO_DATABASE = 2,
  KVDB_ADD_FAILED = 3,
  KVDB_DELETE_FAILED = 4,
  KVDB_READ_FAILED = 5,
};

// Flag bits of Open_DB. Kvx reads only the low byte.
enum : uint32_t {
  OPEN_DB_RESET_HEAP_OPTIONS = 1,  // Kvx: reset the option bits of its file heap
  OPEN_DB_WRITABLE = 2,            // kvdb: open the file with writing enabled
};

// What Kvx's `Version` export answers.
constexpr int32_t KVX_LIBRARY_VERSION = 11;

// Export names, as looked up in a loaded database library.
constexpr const char* OPEN_DB_EXPORT = "Open_DB";
constexpr const char* CREATE_DB_EXPORT = "Create_DB";
constexpr const char* VERSION_EXPORT = "Version";

// The database object. Its 22 operations are listed in their fixed order. The object returned
// by Open_DB belongs to the caller, who ends it with Terminate (never with delete); after
// Terminate the object is not used again. Buffers passed to Add, Update and Read stay the caller's.
class TKavrel_DB {
 public:
  // Adds a record of length bytes (Kvx: the record must not exist yet).
  virtual TUEC Add(int32_t section, int32_t key, const void* data, int32_t length) = 0;
  // A debugger that lists the database's state; null when the library has none.
  virtual foundation::TDebug_Interface* Debugger() = 0;
  virtual TUEC Delete(int32_t section, int32_t key) = 0;
  // Lowest key in use in the section, -1 when there is none.
  virtual int32_t First_Key(int32_t section) = 0;
  // Lowest section in use.
  virtual int32_t First_Section() = 0;
  // Highest key in use in the section, -1 when there is none.
  virtual int32_t Last_Key(int32_t section) = 0;
  // Highest section in use.
  virtual int32_t Last_Section() = 0;
  // Copies the record's first min(length, record size) bytes into buffer; a negative length
  // reads the whole record in Kvx (the caller's buffer must hold Record_Size bytes).
  virtual TUEC Read(int32_t section, int32_t key, void* buffer, int32_t length) = 0;
  virtual bool Record_Exists(int32_t section, int32_t key) = 0;
  // The record's length in bytes; -1 when it does not exist.
  virtual int32_t Record_Size(int32_t section, int32_t key) = 0;
  virtual int32_t Stats_Error_Count() = 0;
  virtual int32_t Stats_Add_Count() = 0;
  virtual int32_t Stats_Delete_Count() = 0;
  virtual int32_t Stats_Read_Count() = 0;
  virtual int32_t Stats_Update_Count() = 0;
  virtual int32_t Stats_Bytes_Written() = 0;
  virtual int32_t Stats_Bytes_Read() = 0;
  virtual int32_t Stats_Extension_Count() = 0;
  virtual int32_t Stats_Cache_Hits() = 0;
  // Writes what is pending, closes the file and ends the object.
  virtual void Terminate() = 0;
  // Replaces an existing record (Kvx fails on a missing one).
  virtual TUEC Update(int32_t section, int32_t key, const void* data, int32_t length) = 0;
  virtual int32_t Version() = 0;

 protected:
  TKavrel_DB() = default;
  TKavrel_DB(const TKavrel_DB&) = delete;
  TKavrel_DB& operator=(const TKavrel_DB&) = delete;
  ~TKavrel_DB() = default;  // objects end through Terminate
};

// Library exports, as found by name in a loaded database library (C linkage).
// Open_DB: opens the database at file_name (a NUL-terminated path); fills *status. Kvx always
// answers an object, also on failure; the caller ends any object it gets with Terminate.
using TOpen_DB = TKavrel_DB* (*)(const char* file_name, uint32_t flags, TUEC* status);
// Create_DB: makes a new, empty database file at file_name, replacing any file of that name;
// size is the number of bytes to make room for (Kvx; 0 or less: none).
using TCreate_DB = void (*)(TUEC* status, const char* file_name, int32_t size);
// Version: Kvx only.
using TVersion = int32_t (*)();
