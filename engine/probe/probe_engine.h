#pragma once
// The engine as the probe starts it from an installation: the engine's global objects (the
// persistent data manager over the installation's settings, the reference-work manager), the
// Bible canon, section tables and Strong's numbers it reads from kavrel.dat, the frozen shared
// words with the unsigned-integer converter over them, the renderer behind the work handle's
// render, and a settings work in memory that defines the text types of the Greek and Hebrew fonts
// (until the project makes the real Settings work).
#include <string>

#include "engine_store/reference_work.h"
#include "kvutil/shared.h"
#include "kvutil/uintconv.h"

class Tprobe_engine {
 public:
  Tprobe_engine() = default;
  // Closes every work and frees the engine's objects.
  ~Tprobe_engine();
  Tprobe_engine(const Tprobe_engine&) = delete;
  Tprobe_engine& operator=(const Tprobe_engine&) = delete;

  // False, with one line of reason, when the installation cannot give what the engine needs.
  // The settings store is the one beside the program's folder, or the one named.
  bool start(std::string& error, const std::string& store = "");
  Ishared* shared_words() const;
  Tuint_converter_base* converter() const;
  // Opens a work file through the reference-work manager; a handle on no work when it cannot.
  Treference_work install(const std::string& file) const;
};
