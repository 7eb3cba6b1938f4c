#pragma once
// The reference-work manager: the engine's registry of open works. The index of a work in the
// registry is its id, the number a Treference_work handle holds; ids are dense, 0 to count - 1, in
// registration order, and closing any but the last work renumbers the later ones.
//
// Registration reads a work's full and short names (general-data items 7 and 22), gives both the
// number " (n)" together while either collides with a registered name (letter case ignored),
// refuses a work that needs a newer engine (item 33, log kind 8) and a switched-off work, and
// keeps the work's publisher-view flag in the persistent data.
//
// A static work (without a hybrid half) whose registration the cache keeps for the file as it
// stands is registered at the start from that record and opened when it is first used (get): a
// start opens only the works it reads. Such a work that cannot be opened then is reported as the
// start reports a work it leaves out (log kind 7, the engine's start-up log), and every use of it
// raises Xinvalid_data naming its file and the reason; its id stays, so the ids of the works
// after it do not move.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine_api/exceptions.h"
#include "engine_api/tapi.h"
#include "dbapi/kavrel_db.h"
#include "engine_store/abstract_reference_work.h"
#include "engine_store/cache.h"
#include "engine_store/file_list.h"
#include "kvpdm/pdm.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/loader.h"
#include "rwapi/manager_api.h"

class Treference_work;

// One registry entry (a value: the registry keeps copies).
struct Treference_work_data {
  std::string file_name;
  std::string full_name;
  bool is_static_ref_work = false;
  bool open = false;
  Tabstract_reference_work_base* rw = nullptr;  // owned by the registry
  std::string short_name;
  Treference_work_install install_info{false};
  platform::LibraryHandle dll_handle = nullptr;
  // A work registered from the cache's record, not opened yet (open is false): the record, and
  // the presearch index to open it with ("" when none).
  std::shared_ptr<const Twork_registration> registration;
  std::string presearch_file;
  // Why the work could not be opened when it was first used ("" while it has not failed).
  std::string refusal;
};

// Codes of the manager's last error (facility 40).
enum : uint32_t {
  RWM_FACILITY = 40,
  RWM_SUCCESS = 0,
  RWM_CONVERSION_NOT_CREATED = 1,
  RWM_CONVERSION_NOT_OPENED = 2,
  RWM_INSTALL_FAILED = 4,
  RWM_CREATE_FAILED = 5,
};

// Log kinds of the manager.
enum : uint32_t {
  LOG_NOTICE = 1,
  LOG_CREATE_FAILURE = 6,
  LOG_OPEN_FAILURE = 7,
  LOG_NEWER_ENGINE = 8,
  LOG_DUPLICATE_LEGACY_FULL_NAME = 9,
  LOG_DUPLICATE_LEGACY_SHORT_NAME = 10,
};

// Why a static file is not opened: the reader refuses a file whose header or tables do not hold
// together, or that it cannot read.
constexpr const char* UNREADABLE_STATIC_WORK =
    "The file cannot be read as a static work: it is cut short or damaged, or cannot be read.";

// The database library of the system's own dynamic formats (.KDR, .KAR, .KXR).
constexpr const char* KVDB_LIBRARY = "kvdb.dll";

class ENGINE_INTERFACE Treference_work_manager : public Treference_work_manager_api_base {
 public:
  Treference_work_manager();
  ~Treference_work_manager() override;
  Treference_work_manager(const Treference_work_manager&) = delete;
  Treference_work_manager& operator=(const Treference_work_manager&) = delete;

  // The manager is a static object: these do nothing.
  void api_destroy() override {}
  void api_attach() override {}
  void api_detach() override {}

  Tuint_array_api_base* api_all_reference_works_with_section(uint32_t section) override;
  uint32_t api_count() override { return count(); }
  void api_create_reference_work(const char* file_name, const char* author,
                                 const char* short_copyright, const char* full_name,
                                 const char* short_name, const char* startup, char* extension,
                                 uint32_t extension_size) override;
  uint32_t api_default_path(char* buffer, uint32_t size) override;
  void api_full_name(char* buffer, uint32_t size, uint32_t id) override;
  uint32_t api_find(const char* name) override { return index(name); }
  uint32_t api_install_reference_work(const char* file_name) override;
  void api_short_name(char* buffer, uint32_t size, uint32_t id) override;
  void api_uninstall(uint32_t id) override { uninstall(id); }
  void api_close_all_reference_works() override { close_all_reference_works(); }
  void api_init_settings() override { init_settings(); }
  const char* api_create_reference_work_ex(const char* file_name, const char* author,
                                           const char* short_copyright, const char* full_name,
                                           const char* short_name, const char* startup,
                                           char* extension, uint32_t extension_size) override;

  virtual void close_all_reference_works();
  virtual uint32_t count() const { return uint32_t(ref_work_data.size()); }
  // Creates a new dynamic work and gives its path, "" on failure (last_error tells why).
  virtual const char* create_reference_work(const char* file_name, const char* author,
                                            const char* short_copyright, const char* full_name,
                                            const char* short_name, const char* startup,
                                            char kind, int32_t size);
  // The first registered database extension, "" when none.
  virtual const char* default_db_extension();
  virtual const char* default_path();
  // The full name into the caller's buffer, cut to size and terminated.
  virtual void full_name(char* buffer, uint32_t size, uint32_t id);
  virtual const char* full_name(uint32_t id);
  virtual bool get_publisher_view(uint32_t id);
  // The start of the engine: the search path from the persistent data and, unless standalone,
  // every work found along it opened, the treasury's database half and the settings work made
  // when missing, and the settings brought up to date.
  virtual void initialize(bool standalone);
  // Finds the settings work, creating it in the default directory when there is none; raises
  // Xinvalid_operation when it is static.
  virtual void init_settings();
  // Raises Xfatal when the study-notes work is missing; then makes the settings work know every
  // text and paragraph type of every work.
  virtual void update_settings();
  // The first id whose full or short name equals the name, letter case ignored; 0xFFFFFFFF.
  virtual uint32_t index(const char* name);
  // Opens the file as a work and registers it; *handle receives the id (0xFFFFFFFF when the
  // work was not registered). Failures are in last_error and the log.
  virtual void install(const char* file_name, Treference_work* handle, bool batch,
                       const char* hybrid_file, const char* presearch_file, int32_t size);
  virtual bool is_dynamic(const char* file_name);
  // The database half of a hybrid work: ".KXR", or a registered code followed by "x".
  bool is_hybrid(const char* file_name);
  virtual bool is_reference_work_valid(uint32_t id);
  virtual bool is_static_reference_work(uint32_t id);
  // Keeps the flag with the work's install information and has the type managers forget every
  // type they resolved, since the work's types may resolve otherwise now.
  virtual void set_publisher_view(uint32_t id, bool flag);
  virtual void short_name(char* buffer, uint32_t size, uint32_t id);
  virtual const char* short_name(uint32_t id);
  virtual void uninstall(uint32_t id);
  virtual void update_full_name(const char* text, uint32_t id);
  virtual void update_short_name(const char* text, uint32_t id);
  // The work of the id, opened when this is its first use.
  virtual Tabstract_reference_work_base* get(uint32_t id);
  // Whether the id's work is registered but not opened yet, and its registration says it holds no
  // topic names (so the topic database need not open it at the start).
  bool listed_without_topics(uint32_t id) const;

  // Registers an open work read from file_name; the id, or 0xFFFFFFFF when the work is not
  // registered (the caller then destroys it).
  uint32_t load_cache(Tabstract_reference_work_base* work, const char* file_name);
  // Whether the pair of names is one of the legacy titles compiled into the engine.
  static bool Legacy_RW(const char* full_name, const char* short_name);

  TUEC get_last_error() const { return last_error; }
  void set_last_error(uint32_t code) { last_error = TUEC{RWM_FACILITY, code}; }
  const Treference_work_data& entry(uint32_t id);
  // The search path (element 0 is the default directory).
  std::vector<std::string>& search_directories() { return search_path; }
  // Fills the library table once from the persistent data's "Installed Components" (its first
  // character separates the elements "library,code"); a filled table never changes.
  void load_dlls_and_extensions();
  // The library registered for the two characters after the file's dot, "" when none.
  std::string get_dll_name(const char* file_name);
  void set_dll_handle(uint32_t id, platform::LibraryHandle handle);

  // The scan of the search path (see manager_startup.cpp).
  void build_file_lists();
  // Adds the files of one folder that match the mask to the list.
  void get_files(const std::string& directory, const std::string& mask, Tfile_list& list);
  // The entries of the folder (with a separator) that match the pattern; false when there are
  // none; raises Xio, naming the mask, when the folder cannot be read for another reason.
  static bool read_folder(const std::string& folder, const std::string& pattern,
                          const std::string& mask, std::vector<platform::FindData>& entries);
  // Adds the entries read from the folder that match the mask to the list.
  void add_files(const std::string& folder, const std::string& mask,
                 const std::vector<platform::FindData>& entries, Tfile_list& list);
  static bool find_file(const std::string& name, const Tfile_list& list, uint32_t* index = nullptr);
  // The first search folder that holds a file matching the name; its path with a separator.
  bool file_exists(const std::string& name, std::string& directory);
  static bool rw_exists(const std::string& path);
  static bool is_directory(const std::string& path);
  void load_all_reference_works();
  // Makes the settings work know the types that a work names in section 25 or 33.
  void find_new_types(const Treference_work& work, uint32_t section);
  const Tfile_list& reference_files() const { return reference_work_files; }
  const Tfile_list& presearch_files() const { return presearch_index_files; }
  const Tfile_list& hybrid_files() const { return hybrid_extension_files; }
  const Tfile_list& additional_files() const { return additional_extension_files; }

  // Copies an old dynamic file into the format of the default database library, beside it;
  // false when no conversion was done (no library registered, the new file exists already, or
  // it failed: last_error tells which). Keys of text sections that could not be read are not
  // copied; their sections and keys are appended to the arrays.
  bool convert_to_default_dynamic(const std::string& old_file, std::string& new_file,
                                  platform::LibraryHandle& handle,
                                  std::vector<uint32_t>& bad_sections,
                                  std::vector<uint32_t>& bad_keys);
  // Opens the file through the library (loaded into handle unless it is set); null with the
  // reason when the file is missing, the library cannot be loaded or the open fails.
  TKavrel_DB* get_kavrel_rw(const std::string& library, const std::string& file_name,
                            platform::LibraryHandle& handle, std::string& reason, uint32_t flags);
  // Log "file|reason" with kind 6 (a file that cannot be made) or 7 (one that cannot be opened),
  // and keep the reason as that of a work left out (left_out).
  void file_create_error(const std::string& reason, const std::string& file_name);
  void file_open_error(const std::string& reason, const std::string& file_name);
  // Keeps the reason why the file was not opened or registered and writes "file|reason" to the
  // engine's start-up log; the caller logs it with the client's logger in the form of its kind.
  void left_out(const std::string& file_name, const std::string& reason);
  // The reason kept for the file, "" when none.
  std::string left_out_reason(const std::string& file_name) const;
  // Makes the file through the library unless it exists; false with the reason when it fails.
  bool create_kavrel_rw(const std::string& library, const std::string& file_name,
                        std::string& reason, int32_t size);

 private:
  void close_reference_work(uint32_t id);
  void check_id(uint32_t id) const;
  // The path of a new file in the default directory: search-path element 0 with a separator,
  // the base name, and ".K" + kind + "R" or "." + the default code + kind.
  std::string default_directory_file(const std::string& base, char kind);
  // Opens the work of a static file, with its hybrid half or presearch index when given.
  Tabstract_reference_work_base* open_static(const std::string& file, const char* hybrid,
                                             const char* presearch, bool batch,
                                             std::string& registered_file,
                                             platform::LibraryHandle& module);
  // Opens the work of any other file.
  Tabstract_reference_work_base* open_dynamic(std::string& file, bool batch, int32_t size,
                                              platform::LibraryHandle& module);
  // Writes the text "Possible corruption of this key in past." into each bad key of the work.
  void mark_bad_keys(uint32_t id, const std::vector<uint32_t>& bad_sections,
                     const std::vector<uint32_t>& bad_keys);

  // Registers a static file of the scan from the cache's registration record, unopened; false
  // when the cache keeps no registration for the file as it stands.
  bool register_unopened(const std::string& file, const std::string& presearch);
  // Registers an entry under the names and engine version read from its work (or its record):
  // the checks of load_cache. The id, or 0xFFFFFFFF when it is not registered.
  uint32_t register_entry(Treference_work_data& e, const std::string& read_full,
                          const std::string& read_short, bool has_required,
                          const uint8_t required[3]);
  // Opens the work of an entry registered unopened; raises Xinvalid_data when it cannot.
  void open_registered(uint32_t id);
  // Whether the id's work is not opened yet and the settings work knows every text and paragraph
  // type that its registration names.
  bool types_known_unopened(uint32_t id);
  // Has the cache keep the registration of a static work just registered whole.
  void keep_registration(uint32_t id);
  // Installs one file of the scan; a file that is not registered is logged with its reason
  // (the reason given where it was refused, or one saying that it could not be opened).
  void install_listed(const std::string& file, const std::string& hybrid,
                      const std::string& presearch);
  // Makes a new dynamic work whole or not at all: under a passing name beside the path (which a
  // later start removes when this one is killed), renamed into place once written. The path, or
  // "" (last_error and the log tell why).
  std::string make_work_whole(const std::string& path, const char* full_name,
                              const char* short_name, char kind);
  // Raises Xfatal naming the settings work's file and what is wrong with it: empty; in use by
  // another program or not to be opened (the fault given, from opening it); else not holding the
  // settings work's names.
  [[noreturn]] void settings_unusable(const std::string& file, const std::string& fault);
  // Completes in each search folder the installs that killed installers left half done and
  // removes the pieces that killed writers left there (dead_pieces.h).
  void remove_dead_pieces();
  // The extensions of work files, with their dots: the system's own and those of the
  // registered database libraries.
  std::vector<std::string> work_file_extensions();

  std::vector<std::string> dlls;
  std::vector<std::string> extensions;
  TUEC last_error{RWM_FACILITY, RWM_SUCCESS};
  std::vector<Treference_work_data> ref_work_data;
  std::vector<std::string> search_path;
  Tfile_list reference_work_files;
  Tfile_list presearch_index_files;
  Tfile_list hybrid_extension_files;
  Tfile_list additional_extension_files;
  // The keys that the conversion of the file being installed could not copy.
  std::vector<uint32_t> converted_bad_sections;
  std::vector<uint32_t> converted_bad_keys;
  // Why files were left out, by file name as opened; whether the install under way kept one.
  std::map<std::string, std::string> left_out_reasons;
  bool reason_kept = false;
  // The size of each file the scan listed, by its listed path (the memory budget reads these).
  std::unordered_map<std::string, uint64_t> scanned_sizes;
  // The lock on the first search folder, held through the start (and while the settings work is
  // made), so that engines of several processes make and read the files there in turn.
  platform::FolderLock first_folder_lock;
};

// The elements of a separated text: its first character separates them (";C:\A;C:\B" gives
// C:\A and C:\B).
std::vector<std::string> separated_elements(const std::string& text);
// Whether the file name is that of a static work (extension ".KSR", letter case ignored).
bool is_static_file(const std::string& file_name);
// The extension from the last "." of the name's last component, with its dot; "" when none.
std::string file_extension(const std::string& file_name);
// The name with its extension replaced (or added when it has none).
std::string with_extension(const std::string& file_name, const std::string& extension);
