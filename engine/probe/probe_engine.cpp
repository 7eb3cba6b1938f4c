// The probe's engine start-up.
#include "probe_engine.h"

#include "engine_refs/startup.h"
#include "engine_render/range.h"
#include "engine_render/style_settings.h"

Tprobe_engine::~Tprobe_engine() {
  if (converter_) converter_->DestroySelf();
  if (shared_) shared_->DestroySelf();
}

bool Tprobe_engine::start(std::string& error) {
  pdm_ = create_pdm(&directory_, "");
  if (!pdm_) {
    error = "the persistent data manager cannot be made";
    return false;
  }
  const TUEC started = initialize_references(pdm_);
  if (started.Code != 0) {
    error = "the installation's kavrel.dat cannot be read (error " + std::to_string(started.Facility) +
            "," + std::to_string(started.Code) + "); run vldr_setup";
    return false;
  }
  const void* image = pdm_->shared_words_table();
  shared_ = image ? _create_shared(image) : nullptr;
  if (!shared_) {
    error = "kavrel.dat holds no shared words";
    return false;
  }
  converter_ = _create_uintconv(shared_->count());
  set_style_settings(pdm_);
  Trange::initialize();
  return converter_ != nullptr;
}
