#pragma once
// The links through which the store reaches the parts of the engine above it. The store declares
// each as an interface; the part above implements it:
//   RecordRenderer    the renderer: one record's codes through a client's render interface
//   TypeManagers      the paragraph-type and text-type managers: the types that the settings
//                     work lacks, and what a closing work or a publisher-view switch changes in
//                     what they keep
//   BadKeyWriter      the key compiler: the text of a key that a conversion could not copy
//   PathmarkQuestion  Pathmark: whether a dictionary text names the verses of keys as hidden
//                     verses
// The engine library registers every implementation when it loads, before a client can call it
// (register_engine_links); a test program registers them the same way. A call through a link
// with nothing registered raises Xinvalid_operation naming the link: no call does nothing in
// silence.
#include <cstdint>
#include <string>
#include <vector>

#include "engine_api/exceptions.h"

class Treference_work;
class Tnumeric_array_base;
class Trender_interface_api;

template <class Interface>
class Tengine_link {
 public:
  explicit constexpr Tengine_link(const char* name) : _name(name) {}
  Tengine_link(const Tengine_link&) = delete;
  Tengine_link& operator=(const Tengine_link&) = delete;

  // Registers the implementation; null takes it away again.
  void set(Interface* implementation) { _implementation = implementation; }
  Interface* registered() const { return _implementation; }
  // The registered implementation; raises Xinvalid_operation when there is none.
  Interface* operator->() const {
    if (!_implementation)
      throw Xinvalid_operation(std::string("No ") + _name + " is registered with the engine.");
    return _implementation;
  }

 private:
  const char* _name;
  Interface* _implementation = nullptr;
};

class Trecord_renderer {
 public:
  virtual ~Trecord_renderer() = default;
  // Renders the codes of one record (common values already expanded) of the work through the
  // client's render interface, in normal or view-source mode, then tells the client that the
  // render is complete.
  virtual void render_record(const Treference_work& work, Tnumeric_array_base* codes,
                             Trender_interface_api* ri, bool view_source) = 0;
};

class Ttype_managers {
 public:
  virtual ~Ttype_managers() = default;
  // Defines in the settings work a type (section 25 paragraph types, 33 text types) that the
  // work names and the settings work lacks, as the work defines it.
  virtual void add_new_type(const Treference_work& settings, const Treference_work& work,
                            uint32_t section, const char* name) = 0;
  // Writes the definitions added since into the settings work.
  virtual void update() = 0;
  // Called before the manager closes a work: the managers write their changes while the work is
  // still open and forget what they keep, since the closed work's id goes to the next work
  // opened and the ids after it move down.
  virtual void work_closing() = 0;
  // Called when a work's publisher view is switched: every type resolved so far may resolve
  // otherwise now.
  virtual void reset_resolveds() = 0;
};

class Tbad_key_writer {
 public:
  virtual ~Tbad_key_writer() = default;
  // Compiles the text into the key of the work, in place of a key that a conversion could not
  // copy.
  virtual void write(const Treference_work& work, uint32_t section, uint32_t key,
                     const char* text) = 0;
};

class Tpathmark_question {
 public:
  virtual ~Tpathmark_question() = default;
  // Whether the target work and section refers to the verses of the keys (keys of the source
  // work and section), asked in Pathmark's hidden-verse mode, which is restored afterwards.
  virtual bool hidden_verse_available(uint32_t source, uint32_t source_section,
                                      const std::vector<uint32_t>& keys, uint32_t target,
                                      uint32_t target_section) = 0;
};

extern Tengine_link<Trecord_renderer> RecordRenderer;
extern Tengine_link<Ttype_managers> TypeManagers;
extern Tengine_link<Tbad_key_writer> BadKeyWriter;
extern Tengine_link<Tpathmark_question> PathmarkQuestion;
