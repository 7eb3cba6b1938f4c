#pragma once
/*
 * The configuration store library (libvak32.so, loaded as "VAK32.DLL").
 *
 * A store is one file of entries addressed by names joined with "\" (a leading "\" is
 * optional, names compare case-insensitively in ASCII and keep the case they were made with).
 * An entry is a key (type 1), which holds other entries, or a value:
 *   2 string (its bytes without a terminating NUL), 3 integer (4 bytes, little-endian),
 *   4 boolean, 5 float (8-byte double), 6 binary.
 * "\Users\<name>" and "\Groups\<name>" hold users and groups; "\Alarms\<path>" holds the alarm
 * letters (R, W, D, C) of a value.
 *
 * The store object is a table of operations, called with the object first. Every operation but
 * Close_Store fills a status pair {Facility, Code}; Code 0 is success. Texts are NUL-terminated.
 *
 * User operations address "\Users\<user>\<path>"; an empty user addresses the common part.
 * Reads for a user fall back to the common entry when the user has none of that path; writes
 * create the user's own entry (and the user's key when it is missing). A user name must not hold
 * "\" or "/" and must not be "." or "..".
 *
 * Several processes may use one store file at once: every change is one transaction.
 * Reads between Begin_Read and End_Read share one read transaction (one snapshot of the store),
 * so that a start reading some hundreds of entries pays for locking the file once.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VAK_FACILITY 22

/* Codes of facility 22. */
enum {
  VAK_SUCCESS = 0,
  VAK_NOT_OPEN = 1,          /* no store is open */
  VAK_NOT_FOUND = 2,         /* the entry does not exist */
  VAK_EXISTS = 3,            /* the entry exists already */
  VAK_INVALID_PATH = 4,      /* empty path, a "." or ".." name, a bad user name or pattern */
  VAK_NOT_A_KEY = 5,         /* a value stands where a key is needed, or a key with entries would become a value */
  VAK_NO_PARENT = 6,         /* the entry's parent key is missing */
  VAK_NOT_EMPTY = 7,         /* the key still holds entries */
  VAK_STORE_ERROR = 8,       /* the store file cannot be opened, read or written, or is damaged */
  VAK_INVALID_ARGUMENT = 9,  /* a bad type, a negative length or a missing buffer */
  VAK_LINK_REFUSED = 10,     /* the store file's name (or its journal's) is a symbolic link or no regular file */
};

/* Entry types. */
enum {
  VAK_TYPE_KEY = 1,
  VAK_TYPE_STRING = 2,
  VAK_TYPE_INTEGER = 3,
  VAK_TYPE_BOOLEAN = 4,
  VAK_TYPE_FLOAT = 5,
  VAK_TYPE_BINARY = 6,
};

/* Enumeration selectors: -1 every entry, 0 values only, 1 keys only, 2..6 values of that type. */
enum { VAK_SELECT_ALL = -1, VAK_SELECT_VALUES = 0, VAK_SELECT_KEYS = 1 };

typedef struct VAK_Status {
  int32_t Facility;
  int32_t Code;
} VAK_Status;

typedef struct VAK_Interface VAK_Interface;
typedef struct VAK_Logger VAK_Logger;

/* A logger receives each path that Delete_Tree removes. */
typedef struct VAK_Logger_Operations {
  void (*Log_Path)(VAK_Logger* logger, const char* path);
} VAK_Logger_Operations;

struct VAK_Logger {
  const VAK_Logger_Operations* ops;
};

/* The store object's table of operations; the comment gives each one's position. */
typedef struct VAK_Operations {
  /* 0: opens the common store of the installation (VAK.DAT in the Windows folder). */
  void (*Open_Default_Store)(VAK_Interface* self, VAK_Status* status);
  /* 1: closes the store; the object stays usable. */
  void (*Close_Store)(VAK_Interface* self);
  /* 2: opens (creating when missing) a store file; an empty name opens the common store. */
  void (*Open_Store_File)(VAK_Interface* self, VAK_Status* status, const char* file_name);
  /* 3: ten times the store's version. */
  int32_t (*Store_Version)(VAK_Interface* self, VAK_Status* status);
  /* 4: replaces the data of an existing value. */
  void (*Write_Data)(VAK_Interface* self, VAK_Status* status, const char* path, const void* data,
                     int32_t length);
  /* 5: copies up to length bytes of the value into buffer; returns the count copied. */
  int32_t (*Read_Data)(VAK_Interface* self, VAK_Status* status, const char* path, void* buffer,
                       int32_t length);
  /* 6: the value's size in bytes; 0 for a key, -1 when the entry does not exist. */
  int32_t (*Data_Size)(VAK_Interface* self, VAK_Status* status, const char* path);
  /* 7: the entry's type 1..6; -1 when it does not exist. */
  int32_t (*Entry_Type)(VAK_Interface* self, VAK_Status* status, const char* path);
  /* 8: whether a key or value is there. */
  int32_t (*Entry_Exists)(VAK_Interface* self, VAK_Status* status, const char* path);
  /* 9: the same test. */
  int32_t (*Entry_Present)(VAK_Interface* self, VAK_Status* status, const char* path);
  /* 10: the full path (with a leading "\") of the first entry matching the pattern, or null.
     An empty pattern gives the next match of the running enumeration. "K\*.*" matches the
     entries directly under K, "K\...\*.*" every entry below K; names may hold "*" and "?", and
     a "..." name stands for any number of levels. The first call's selector governs. The text
     stays valid until the next Enumerate call on this object. */
  const char* (*Enumerate)(VAK_Interface* self, VAK_Status* status, const char* pattern,
                           int32_t selector);
  /* 11: deletes the entry and everything below it. */
  void (*Delete_Entry)(VAK_Interface* self, VAK_Status* status, const char* path);
  /* 12: creates an entry of the type (1 makes a key) with no data; VAK_EXISTS when it is there,
     VAK_NO_PARENT when its parent key is missing. */
  void (*Create_Entry)(VAK_Interface* self, VAK_Status* status, const char* path, int32_t type);
  /* 13: creates or overwrites a value of the type with the data (type 1 makes a key and keeps
     no data); the parent key must exist. */
  void (*Set_Value)(VAK_Interface* self, VAK_Status* status, const char* path, int32_t type,
                    const void* data, int32_t length);
  /* 14: moves an entry, with everything below it, to a new full path. */
  void (*Rename_Entry)(VAK_Interface* self, VAK_Status* status, const char* old_path,
                       const char* new_path);
  /* 15..22: the user's forms of Write_Data, Read_Data, Data_Size, Entry_Type, Entry_Exists,
     Delete_Entry (a value or an empty key only), Create_Entry and Set_Value. */
  void (*User_Write_Data)(VAK_Interface* self, VAK_Status* status, const char* user,
                          const char* path, const void* data, int32_t length);
  int32_t (*User_Read_Data)(VAK_Interface* self, VAK_Status* status, const char* user,
                            const char* path, void* buffer, int32_t length);
  int32_t (*User_Data_Size)(VAK_Interface* self, VAK_Status* status, const char* user,
                            const char* path);
  int32_t (*User_Entry_Type)(VAK_Interface* self, VAK_Status* status, const char* user,
                             const char* path);
  int32_t (*User_Entry_Exists)(VAK_Interface* self, VAK_Status* status, const char* user,
                               const char* path);
  void (*User_Delete_Entry)(VAK_Interface* self, VAK_Status* status, const char* user,
                            const char* path);
  void (*User_Create_Entry)(VAK_Interface* self, VAK_Status* status, const char* user,
                            const char* path, int32_t type);
  void (*User_Set_Value)(VAK_Interface* self, VAK_Status* status, const char* user,
                         const char* path, int32_t type, const void* data, int32_t length);
  /* 23: the status of the last open. */
  void (*Open_Status)(VAK_Interface* self, VAK_Status* status);
  /* 24: type, size and data of an entry of the user ("" = common). The data belongs to the
     object and stays valid until the next Query_Value or Close_Store; null for a key or an
     empty value. */
  void (*Query_Value)(VAK_Interface* self, VAK_Status* status, const char* user,
                      const char* path, int32_t* type, int32_t* size, const void** data);
  /* 25: deletes the entry and everything below it, handing each deleted path (deepest first)
     to the logger when one is given. */
  void (*Delete_Tree)(VAK_Interface* self, VAK_Status* status, const char* path,
                      VAK_Logger* logger);
  /* 26: begins a batch of reads: from the batch's first read on, the reads of the object see one
     snapshot of the store, taken in one read transaction, until the batch ends. Batches nest;
     the outermost End_Read ends the snapshot. A change made during a batch is still its own
     transaction, committed and synced before it returns; the reads after it see it. A batch
     lasts over a Close_Store and an open (the next read takes a snapshot of the store then open). */
  void (*Begin_Read)(VAK_Interface* self, VAK_Status* status);
  /* 27: ends the innermost batch of reads; VAK_INVALID_ARGUMENT when no batch is running. */
  void (*End_Read)(VAK_Interface* self, VAK_Status* status);
} VAK_Operations;

struct VAK_Interface {
  const VAK_Operations* ops;
};

/* A new store object with no store open; null when it cannot be made. */
__attribute__((visibility("default"))) VAK_Interface* Create_VAK_Interface(void);
/* Closes the object's store and frees it. */
__attribute__((visibility("default"))) void Free_VAK_Interface(VAK_Interface* vak);

typedef VAK_Interface* (*Create_VAK_Interface_Function)(void);
typedef void (*Free_VAK_Interface_Function)(VAK_Interface* vak);

#ifdef __cplusplus
}
#endif
