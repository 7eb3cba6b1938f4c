// Opening a file as a work and registering it, and creating new works: not available yet; both
// report that nothing was opened or created.
#include "engine_store/reference_work.h"
#include "engine_store/reference_work_manager.h"

void Treference_work_manager::install(const char*, Treference_work*, bool, const char*,
                                      const char*, int32_t) {
  set_last_error(RWM_INSTALL_FAILED);
}

const char* Treference_work_manager::create_reference_work(const char*, const char*, const char*,
                                                           const char*, const char*, const char*,
                                                           char, int32_t) {
  set_last_error(RWM_CREATE_FAILED);
  return "";
}

uint32_t Treference_work_manager::api_install_reference_work(const char* file_name) {
  Treference_work handle;
  install(file_name, &handle, false, nullptr, nullptr, 0);
  return last_error.Code != 0 ? NO_REFERENCE_WORK : handle.id();
}

void Treference_work_manager::api_create_reference_work(const char* file_name, const char* author,
                                                        const char* short_copyright,
                                                        const char* full_name,
                                                        const char* short_name,
                                                        const char* startup, char* extension,
                                                        uint32_t extension_size) {
  api_create_reference_work_ex(file_name, author, short_copyright, full_name, short_name, startup,
                               extension, extension_size);
}

const char* Treference_work_manager::api_create_reference_work_ex(
    const char* file_name, const char* author, const char* short_copyright, const char* full_name,
    const char* short_name, const char* startup, char*, uint32_t) {
  return create_reference_work(file_name, author, short_copyright, full_name, short_name, startup,
                               'L', 0);
}
