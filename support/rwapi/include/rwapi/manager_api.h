#pragma once
// The api face of the engine's reference-work manager (the registry of open works) and of its
// cache, as the support libraries see them.
#include <cstdint>

#include "kvutil/apibase.h"
#include "kvutil/blob.h"
#include "kvutil/intset.h"

class TTopic_Database;

class KVUTIL_INTERFACE Treference_work_manager_api_base : public Tapi_base {
 public:
  // A new uint array api object of the ids of the works that have the section.
  virtual Tuint_array_api_base* api_all_reference_works_with_section(uint32_t section) = 0;
  // Number of open works; ids run from 0 to the count - 1.
  virtual uint32_t api_count() = 0;
  virtual void api_create_reference_work(const char* file_name, const char* author,
                                         const char* short_copyright, const char* full_name,
                                         const char* short_name, const char* startup,
                                         char* extension, uint32_t extension_size) = 0;
  // The default directory into the buffer; gives its length + 1.
  virtual uint32_t api_default_path(char* buffer, uint32_t size) = 0;
  virtual void api_full_name(char* buffer, uint32_t size, uint32_t id) = 0;
  // The id of the work with that full or short name (letter case ignored), 0xFFFFFFFF when none.
  virtual uint32_t api_find(const char* name) = 0;
  virtual uint32_t api_install_reference_work(const char* file_name) = 0;
  virtual void api_short_name(char* buffer, uint32_t size, uint32_t id) = 0;
  virtual void api_uninstall(uint32_t id) = 0;
  virtual void api_close_all_reference_works() = 0;
  virtual void api_init_settings() = 0;
  virtual const char* api_create_reference_work_ex(const char* file_name, const char* author,
                                                   const char* short_copyright,
                                                   const char* full_name, const char* short_name,
                                                   const char* startup, char* extension,
                                                   uint32_t extension_size) = 0;

 protected:
  Treference_work_manager_api_base() = default;
  ~Treference_work_manager_api_base() override = default;
};

// The reference-work cache as the topic database and the static works reach it. A cache id
// names one cached work file.
class KVUTIL_INTERFACE Tcache_base {
 public:
  virtual void DestroySelf() = 0;
  // Opens the cache when it is not open yet; gives the topic-name database (null when it could
  // not be made) and the last seeded global topic id.
  virtual void get_topic_info(TTopic_Database*& database, uint32_t& last_seeded) = 0;
  virtual bool is_valid(uint32_t id) = 0;
  // A cached general-data item of the work with that cache id (the section is not used).
  virtual bool read(uint32_t id, uint32_t section, uint32_t key, Tblob_base* blob) = 0;
  virtual bool read(uint32_t id, uint32_t section, uint32_t key, void* buffer, uint32_t size) = 0;
  virtual uint32_t size(uint32_t id, uint32_t section, uint32_t key) = 0;

 protected:
  Tcache_base() = default;
  virtual ~Tcache_base() = default;
};
