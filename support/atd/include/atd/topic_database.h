#pragma once
// The topic-name database library (libatd.so, loaded by the name "atd.dll"): the engine-wide
// list of topic names and their global topic ids. The reference-work cache makes one database
// when it opens, fills it with the seeded topics and the names of every work's topics, hands it
// to the topic database of the kvtopic library, and writes its names back to cache.dat at the end;
// the database itself keeps nothing on disk (it lives in memory: its names found through a hash
// table of their folded form, and put in name order only when an operation walks that order).
//
// Contract:
// - Ids run from 0 to Count() - 1 in the order in which names were first given; an id never
//   changes while the database lives.
// - Names compare without regard to the case of the ASCII letters a-z (other bytes compare as
//   they are); a name keeps the case it was first given with. The empty name and null are no
//   names.
// - "Name order" is the order of the names folded to upper case, compared bytewise as unsigned
//   bytes; Find_Wildcard, Next and Sort follow it.
// - Records handed out belong to the database and stay valid until it is deleted.
// - No operation throws; the database is used by one thread at a time.
#include <cstdint>

#include "kvutil/numarray.h"
#include "platform/export.h"

class TTopic_Record {
 public:
  virtual uint32_t Get_ID() const = 0;
  // The name as it was first given.
  virtual const char* Get_Name() const = 0;

 protected:
  ~TTopic_Record() = default;
};

class TTopic_Database {
 public:
  // Number of names; ids run from 0 to Count() - 1.
  virtual uint32_t Count() = 0;
  // The id of the name: the existing one when the name is known, else a new id (Count() before
  // the call). 0xFFFFFFFF for no name or when the name cannot be stored.
  virtual uint32_t New_Topic(const char* name) = 0;
  // The id of the name, -1 when it is not known.
  virtual int32_t Find(const char* name) = 0;
  // The id of the first name in name order that begins with the prefix, -1 when none does.
  virtual int32_t Find_Wildcard(const char* prefix) = 0;
  // The record of an id, null for an id that is not below Count().
  virtual TTopic_Record* Fast_Get_ID(uint32_t id) = 0;
  // The record that follows the given one in name order, null at the end or for null.
  virtual TTopic_Record* Next(const TTopic_Record* record) = 0;
  // Reorders the ids of the array by their names (name order, then id); ids that name no topic
  // go last in their given order.
  virtual void Sort(Tnumeric_array_base* ids) = 0;

 protected:
  ~TTopic_Database() = default;
};

// Library exports, found by name in the loaded library.
VELDARO_EXPORT TTopic_Database* Create_DB();
VELDARO_EXPORT void Delete_DB(TTopic_Database* database);
using TCreate_Topic_DB = TTopic_Database* (*)();
using TDelete_Topic_DB = void (*)(TTopic_Database*);
