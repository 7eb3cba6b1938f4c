#include "engine_store/version_interface.h"

#include "engine_api/exceptions.h"
#include "engine_store/general_data.h"
#include "section_ids/section_ids.h"

namespace {

// The version stored as item, or 3.0.0 when the work has none; exact tells whether the item is
// those three bytes and no more.
Tversion read_version(Treference_work_api_base* work, uint32_t item, bool& exact) {
  uint8_t bytes[3];
  const uint32_t size = work->api_data_size(SECTION_GENERAL_DATA, item);
  exact = false;
  if (size < 3 || !work->api_read(SECTION_GENERAL_DATA, item, bytes, 3)) return Tversion(3, 0, 0);
  exact = size == 3;
  return Tversion(bytes[0], bytes[1], bytes[2]);
}

}  // namespace

Tversion_interface::Tversion_interface(Treference_work_api_base* work) : _reference_work(work) {
  bool required_exact = false;
  _engine_used = read_version(work, GD_ENGINE_USED, _used_stored);
  _engine_required = read_version(work, GD_ENGINE_REQUIRED, required_exact);
}

Tversion_interface::~Tversion_interface() {
  try {
    if (_reference_work->api_read_only()) return;
    // A work already stamped with the running engine's version is not written again (a compiler
    // makes an interface for every key it compiles).
    if (!_used_stored || !(_engine_used == EngineVersion)) {
      const uint8_t used[3] = {EngineVersion.major, EngineVersion.minor, EngineVersion.build};
      _reference_work->api_write(SECTION_GENERAL_DATA, GD_ENGINE_USED, used, 3);
    }
    if (_dirty) {
      const uint8_t required[3] = {_engine_required.major, _engine_required.minor,
                                   _engine_required.build};
      _reference_work->api_write(SECTION_GENERAL_DATA, GD_ENGINE_REQUIRED, required, 3);
      _dirty = false;
    }
  } catch (const Xlarkmoor&) {
    // The engine error state keeps what went wrong; a destructor lets nothing out.
  }
}

void Tversion_interface::requires_version(Tversion version) {
  if (version > _engine_required) {
    _engine_required = version;
    _dirty = true;
  }
}

std::string Tversion_interface::text(Tversion version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) +
         char('a' + version.build);
}

const char* Tversion_interface::as_string(Tversion version) {
  static std::string buffer;
  buffer = text(version);
  return buffer.c_str();
}

VELDARO_EXPORT Tversion_interface_base* _create_versionint(Treference_work_api_base* work) {
  return null_on_exception([work]() -> Tversion_interface_base* {
    if (!work) throw Xinvalid_operation("No reference work.");
    return new Tversion_interface(work);
  });
}
