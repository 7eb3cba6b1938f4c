/*
 * Implements the text type interface on top of the engine's Ttext_type and supplies the creator
 * functions for it. A creator builds an engine type by default, from a blob, from a reference work
 * or from a text, and returns an object that owns one such type. Most calls are forwarded to it
 * directly; the single-value resets and the style operators go through style(), which views the
 * same type as a plain character style. A style that comes in from outside is unwrapped by
 * held_style first, so that the engine gets the held type and not the wrapper.
 */
#include "engine_api/text_type_value.h"

#include <string>

#include "creator_guard.h"
#include "engine_store/reference_work.h"
#include "kvutil/blob.h"

// The concrete class behind the interface: holds its own type and forwards to it.
class Ctext_type final : public Ttext_type_base {
 public:
  Ctext_type();
  explicit Ctext_type(const Ttext_type& type);
  Ctext_type(const Ctext_type& other);
  // With this overload deleted, assigning one Ctext_type directly to another does not compile, and
  // the owned pointer cannot be copied by accident. The assignment from a Tcharacter_style_base
  // remains for styles, and assign for whole text types.
  Ctext_type& operator=(const Ctext_type&) = delete;

  bool get_background(Tcolor_base* out) const override { return pTexttype->get_background(out); }
  bool get_bold(bool* out) const override { return pTexttype->get_bold(out); }
  bool get_font(const char** out) const override { return pTexttype->get_font(out); }
  bool get_foreground(Tcolor_base* out) const override { return pTexttype->get_foreground(out); }
  bool get_italic(bool* out) const override { return pTexttype->get_italic(out); }
  bool get_size(int32_t* out) const override { return pTexttype->get_size(out); }
  bool get_script(Tscript_type* out) const override { return pTexttype->get_script(out); }
  bool get_strikethru(bool* out) const override { return pTexttype->get_strikethru(out); }
  bool get_underline(Tunderline* out) const override { return pTexttype->get_underline(out); }
  void set_auto_foreground() override { pTexttype->set_auto_foreground(); }
  void set_auto_background() override { pTexttype->set_auto_background(); }
  void set_background(const Tcolor_base* value) override { pTexttype->set_background(value); }
  void set_bold(const bool* value) override { pTexttype->set_bold(value); }
  void set_font(const char* value) override { pTexttype->set_font(value); }
  void set_foreground(const Tcolor_base* value) override { pTexttype->set_foreground(value); }
  void set_italic(const bool* value) override { pTexttype->set_italic(value); }
  void set_size(const int32_t* value) override { pTexttype->set_size(value); }
  void set_script(const Tscript_type* value) override { pTexttype->set_script(value); }
  void set_strikethru(const bool* value) override { pTexttype->set_strikethru(value); }
  void set_underline(const Tunderline* value) override { pTexttype->set_underline(value); }
  // The resets with a bool are the effective ones. They are called on the plain character style,
  // unlike the setters above, which are called on the text type itself.
  void reset_background(bool valid) override { style().reset_background(valid); }
  void reset_bold(bool valid) override { style().reset_bold(valid); }
  void reset_font(bool valid) override { style().reset_font(valid); }
  void reset_foreground(bool valid) override { style().reset_foreground(valid); }
  void reset_italic(bool valid) override { style().reset_italic(valid); }
  void reset_size(bool valid) override { style().reset_size(valid); }
  void reset_script(bool valid) override { style().reset_script(valid); }
  void reset_strikethru(bool valid) override { style().reset_strikethru(valid); }
  void reset_underline(bool valid) override { style().reset_underline(valid); }
  // Takes the values that the style has set (a text type of these objects: its held type's).
  Tcharacter_style_base& operator+=(const Tcharacter_style_base& style) override;
  // Takes all values of the style.
  Tcharacter_style_base& operator=(const Tcharacter_style_base& style) override;
  // Returns the held type's own colour pointer; it leads into this object's type, so it should not
  // be used after DestroySelf.
  Tcolor_base* background() override { return pTexttype->background(); }
  const char* font() const override { return pTexttype->font(); }
  Tcolor_base* foreground() override { return pTexttype->foreground(); }
  bool bold() const override { return pTexttype->bold(); }
  bool italic() const override { return pTexttype->italic(); }
  bool strikethru() const override { return pTexttype->strikethru(); }
  Tunderline underline() const override { return pTexttype->underline(); }
  int32_t size() const override { return pTexttype->size(); }
  Tscript_type script() const override { return pTexttype->script(); }
  // The position and the returned number are those of the held type's load; nothing is added or
  // checked on the way.
  uint32_t load(const Tblob_base* blob, uint32_t position) override {
    return pTexttype->load(blob, position);
  }
  void reset() override { pTexttype->reset(); }
  // Does nothing.
  void set(const Tcharacter_style_base&) override {}
  void set_default() override { pTexttype->set_default(); }
  // Does nothing.
  void set_over(const Tcharacter_style_base&) override {}
  void set_undefined() override { pTexttype->set_undefined(); }
  // Writes the type's stored record (the style, then its based-on name); a null *blob receives
  // a new blob that the caller destroys.
  void store(Tblob_base** blob) const override;
  uint32_t flags() const override { return pTexttype->flags(); }
  bool set_all_flags(uint32_t flags) override { return pTexttype->set_all_flags(flags); }
  bool flag_is_set(int32_t bit) const override { return pTexttype->flag_is_set(bit); }
  bool set_flag(int32_t bit, bool on) override { return pTexttype->set_flag(bit, on); }
  bool toggle_flag(int32_t bit) override { return pTexttype->toggle_flag(bit); }
  // Deletes the object itself, which therefore must have been made with new and must not be
  // touched afterwards.
  void DestroySelf() override { delete this; }
  void assign(const Ttext_type_base& other) override;
  const char* based_on_name() const override { return pTexttype->based_on_name().c_str(); }
  // A null name is passed on as an empty one.
  void set_based_on(const char* name) override { pTexttype->set_based_on(name ? name : ""); }
  void set_normal() override { pTexttype->set_normal(); }
  // This overload and the eight below satisfy the interface and change nothing. The argument's
  // type decides which one runs: on a Ctext_type, reset_bold(true) reaches the held style, while
  // reset_bold(1u) ends here. A plain int such as 1 converts equally well to both and does not
  // compile.
  void reset_background(uint32_t) override {}
  void reset_bold(uint32_t) override {}
  void reset_font(uint32_t) override {}
  void reset_foreground(uint32_t) override {}
  void reset_italic(uint32_t) override {}
  void reset_size(uint32_t) override {}
  void reset_script(uint32_t) override {}
  void reset_strikethru(uint32_t) override {}
  void reset_underline(uint32_t) override {}
  void update_cache() override { pTexttype->update_cache(); }
  virtual ~Ctext_type();

  // Lends out the engine type without copying it, for held_style and assign; the reference is good
  // as long as this object lives.
  const Ttext_type& held() const { return *pTexttype; }

 private:
  // The held type as a plain character style (its resets of one flag).
  Tcharacter_style& style() { return *pTexttype; }

  // Owned and not null once construction is done: each constructor allocates it, the destructor
  // deletes it, and no method points it elsewhere. The forwarding methods rely on this and do not
  // check it.
  Ttext_type* pTexttype;
};

namespace {

// The character style behind another style: the held type of one of these objects, the style
// itself otherwise.
const Tcharacter_style_base& held_style(const Tcharacter_style_base& other) {
  // For a style of another class the cast gives null and the style itself is returned. The result
  // is a reference into the argument, so it must not be kept longer than the argument lives.
  if (const auto* value = dynamic_cast<const Ctext_type*>(&other)) return value->held();
  return other;
}

// Just the id is read from the api object. A null pointer gives a work with the id
// NO_REFERENCE_WORK, so the creators accept a missing work.
Treference_work work_of(Treference_work_api_base* rw) {
  return Treference_work(rw ? rw->api_id() : NO_REFERENCE_WORK);
}

}  // namespace

Ctext_type::Ctext_type() : pTexttype(new Ttext_type()) {}

// The given type is copied, which lets the creators pass temporaries.
Ctext_type::Ctext_type(const Ttext_type& type) : pTexttype(new Ttext_type(type)) {}

// Copies the held type and not the pointer, so the two objects can be changed and destroyed
// independently.
Ctext_type::Ctext_type(const Ctext_type& other)
    : Ttext_type_base(other), pTexttype(new Ttext_type(*other.pTexttype)) {}

Ctext_type::~Ctext_type() { delete pTexttype; }

Tcharacter_style_base& Ctext_type::operator+=(const Tcharacter_style_base& other) {
  // Adding goes through the character style view. When other is itself a text type of this class,
  // its held type takes its place as the source.
  style() += held_style(other);
  return *this;
}

Tcharacter_style_base& Ctext_type::operator=(const Tcharacter_style_base& other) {
  // The target is cast to the interface so that the operator= taking a Tcharacter_style_base is
  // the one chosen; the source is known just by that type. Writing through the cast reference
  // changes the held type in place, and pTexttype keeps pointing at the same object.
  static_cast<Tcharacter_style_base&>(style()) = held_style(other);
  return *this;
}

void Ctext_type::store(Tblob_base** blob) const {
  // A null blob argument makes the call do nothing. As the method returns void, the caller gets no
  // sign of it.
  if (!blob) return;
  // A blob is made just when the caller has none. Its pointer lands in the caller's variable
  // before the record is written, so the caller can destroy it even if writing throws.
  if (!*blob) *blob = _create_blob(0, 1024);
  if (!*blob) throw Xlarkmoor("Out of memory.");
  pTexttype->store(*blob);
}

void Ctext_type::assign(const Ttext_type_base& other) {
  // Works between objects of this class. For any other implementation of the interface the cast
  // gives null and this object keeps its values, without an error.
  if (const auto* value = dynamic_cast<const Ctext_type*>(&other)) pTexttype->assign(value->held());
}

Ttext_type_base* _create_texttype_default() {
  return creator_detail::guarded<Ttext_type_base*>(nullptr, [] { return new Ctext_type(); });
}

Ttext_type_base* _create_texttype_blob(const Tblob_base* pBlob) {
  return creator_detail::guarded<Ttext_type_base*>(nullptr, [&]() -> Ttext_type_base* {
    // A null blob leads to a default type, the same as from _create_texttype_default.
    if (!pBlob) return new Ctext_type();
    return new Ctext_type(Ttext_type(pBlob));
  });
}

Ttext_type_base* _create_texttype_rw(Treference_work_api_base* pRW) {
  // The lambda captures by reference, which is fine as long as guarded runs it during this call
  // and does not store it.
  return creator_detail::guarded<Ttext_type_base*>(
      nullptr, [&] { return new Ctext_type(Ttext_type(work_of(pRW))); });
}

Ttext_type_base* _create_texttype_pchar(Treference_work_api_base* pRW, const char* text, bool val) {
  return creator_detail::guarded<Ttext_type_base*>(nullptr, [&] {
    // The null test comes before the std::string is built, since building one from a null pointer
    // is undefined. The temporary Ttext_type is copied into the new object and then destroyed.
    return new Ctext_type(Ttext_type(work_of(pRW), std::string(text ? text : ""), val));
  });
}
