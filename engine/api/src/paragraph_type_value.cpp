/*
 * Implements the paragraph type interface on top of the engine's Tparagraph_type and supplies the
 * creator functions that return it as an interface pointer. A creator builds an engine type by
 * default, from a reference work, from a blob or from a text, and wraps it in an object that owns
 * one engine type on the heap. Calls on the interface are then forwarded to that held type, which
 * is the object's whole state. Where another object comes in, by adding or assigning, its held
 * type is unwrapped first and passed on in its place. The object's life ends with DestroySelf.
 */
#include "engine_api/paragraph_type_value.h"

#include <string>

#include "creator_guard.h"
#include "engine_store/reference_work.h"
#include "kvutil/blob.h"

// The concrete class behind the interface: holds its own type and forwards to it.
class Cparagraph_type final : public Tparagraph_type_base {
 public:
  Cparagraph_type();
  explicit Cparagraph_type(const Tparagraph_type& type);
  Cparagraph_type(const Cparagraph_type& other);
  // The object owns its type through a raw pointer, so a memberwise assignment would leave two
  // objects deleting the same type. Values are carried over with assign instead.
  Cparagraph_type& operator=(const Cparagraph_type&) = delete;

  bool get_alignment(Talignment* out) const override { return pParatype->get_alignment(out); }
  bool get_direction(Ttext_direction* out) const override { return pParatype->get_direction(out); }
  bool get_first(uint32_t* out) const override { return pParatype->get_first(out); }
  bool get_margin_bottom(uint32_t* out) const override { return pParatype->get_margin_bottom(out); }
  bool get_margin_left(uint32_t* out) const override { return pParatype->get_margin_left(out); }
  bool get_margin_right(uint32_t* out) const override { return pParatype->get_margin_right(out); }
  bool get_margin_top(uint32_t* out) const override { return pParatype->get_margin_top(out); }
  bool get_margin_units(Tmargin_units* out) const override { return pParatype->get_margin_units(out); }
  bool get_tabs(Ttab_set_base* out) const override { return pParatype->get_tabs(out); }
  bool get_text_type(const char** out) const override { return pParatype->get_text_type(out); }
  void reset_alignment(bool valid) override { pParatype->reset_alignment(valid); }
  void reset_direction(bool valid) override { pParatype->reset_direction(valid); }
  void reset_first(bool valid) override { pParatype->reset_first(valid); }
  void reset_margin_bottom(bool valid) override { pParatype->reset_margin_bottom(valid); }
  void reset_margin_left(bool valid) override { pParatype->reset_margin_left(valid); }
  void reset_margin_right(bool valid) override { pParatype->reset_margin_right(valid); }
  void reset_margin_top(bool valid) override { pParatype->reset_margin_top(valid); }
  void reset_margin_units(bool valid) override { pParatype->reset_margin_units(valid); }
  void reset_tabs(bool valid) override { pParatype->reset_tabs(valid); }
  void reset_text_type(bool valid) override { pParatype->reset_text_type(valid); }
  void set_alignment(const Talignment* value) override { pParatype->set_alignment(value); }
  void set_direction(const Ttext_direction* value) override { pParatype->set_direction(value); }
  void set_first(const uint32_t* value) override { pParatype->set_first(value); }
  void set_margin_bottom(const uint32_t* value) override { pParatype->set_margin_bottom(value); }
  void set_margin_left(const uint32_t* value) override { pParatype->set_margin_left(value); }
  void set_margin_right(const uint32_t* value) override { pParatype->set_margin_right(value); }
  void set_margin_top(const uint32_t* value) override { pParatype->set_margin_top(value); }
  void set_margin_units(const Tmargin_units* value) override { pParatype->set_margin_units(value); }
  void set_tabs(const Ttab_set_base* value) override { pParatype->set_tabs(value); }
  void set_text_type(const char* value) override { pParatype->set_text_type(value); }
  // The other's held type is added when the other is one of these objects.
  Tparagraph_style_base& operator+=(const Tparagraph_style_base& other) override;
  Talignment alignment() const override { return pParatype->alignment(); }
  Ttext_direction direction() const override { return pParatype->direction(); }
  uint32_t first() const override { return pParatype->first(); }
  // The returned number is the held type's own result, passed on unchanged, so position has the
  // meaning that Tparagraph_type::load gives it.
  uint32_t load(const Tblob_base* blob, uint32_t position) override {
    return pParatype->load(blob, position);
  }
  uint32_t margin_bottom() const override { return pParatype->margin_bottom(); }
  uint32_t margin_left() const override { return pParatype->margin_left(); }
  uint32_t margin_right() const override { return pParatype->margin_right(); }
  uint32_t margin_top() const override { return pParatype->margin_top(); }
  Tmargin_units margin_units() const override { return pParatype->margin_units(); }
  void reset() override { pParatype->reset(); }
  // Does nothing.
  void set(const Tparagraph_style_base&) override {}
  void set_default() override { pParatype->set_default(); }
  void set_instance_name(const char* name) override { pParatype->set_instance_name(name); }
  // Does nothing.
  void set_over(const Tparagraph_style_base&) override {}
  void set_undefined() override { pParatype->set_undefined(); }
  // The type's stored record (the style, then its based-on name); a null *blob receives a new
  // blob that the caller destroys. The pair of the held type's store.
  TUEC store(Tblob_base** blob) const override;
  const char* instance_name() const override { return pParatype->instance_name(); }
  const Ttab_set_base* tabs() const override { return pParatype->tabs(); }
  const char* text_type() const override { return pParatype->text_type(); }
  // Deletes the object itself, so it must have been made with new, as the creators do, and must
  // not be used after the call.
  void DestroySelf() override { delete this; }
  void assign(const Tparagraph_type_base& other) override;
  const char* based_on_name() const override { return pParatype->based_on_name().c_str(); }
  const char* name() const override { return pParatype->name().c_str(); }
  // A null name is stored as an empty one, so the held type is not handed a null pointer here.
  void set_based_on(const char* name) override { pParatype->set_based_on(name ? name : ""); }
  void set_normal() override { pParatype->set_normal(); }
  void update_cache() override { pParatype->update_cache(); }
  virtual ~Cparagraph_type();

  // Gives access to the engine type without copying it; the reference is good for as long as this
  // object lives. held_style and assign use it to reach inside another object.
  const Tparagraph_type& held() const { return *pParatype; }

 private:
  // Owned: each constructor allocates it, the destructor deletes it, and no method replaces the
  // pointer. It is therefore not null in a constructed object, which is why the forwarding methods
  // do not check it.
  Tparagraph_type* pParatype;
};

namespace {

// The paragraph style behind another object of the family: the held type of one of these
// objects, the object itself otherwise.
const Tparagraph_style_base& held_style(const Tparagraph_style_base& other) {
  // The pointer form of dynamic_cast gives null for a foreign style instead of throwing, so such a
  // style falls through and is used as it is. The result refers into the argument and must not
  // outlive it.
  if (const auto* value = dynamic_cast<const Cparagraph_type*>(&other)) return value->held();
  return other;
}

// A null work is allowed and stands for no particular work: its id becomes NO_REFERENCE_WORK.
// Otherwise just the id is taken from the api object, which is not kept.
Treference_work work_of(Treference_work_api_base* rw) {
  return Treference_work(rw ? rw->api_id() : NO_REFERENCE_WORK);
}

}  // namespace

Cparagraph_type::Cparagraph_type() : pParatype(new Tparagraph_type()) {}

// Copies the type, so the caller's object may be a temporary, as it is in the creators below.
Cparagraph_type::Cparagraph_type(const Tparagraph_type& type) : pParatype(new Tparagraph_type(type)) {}

// A deep copy: the new object gets a type of its own, and later changes to either object do not
// reach the other.
Cparagraph_type::Cparagraph_type(const Cparagraph_type& other)
    : Tparagraph_type_base(other), pParatype(new Tparagraph_type(*other.pParatype)) {}

Cparagraph_type::~Cparagraph_type() { delete pParatype; }

Tparagraph_style_base& Cparagraph_type::operator+=(const Tparagraph_style_base& other) {
  *pParatype += held_style(other);
  // The result is this wrapper and not the held type, so chained additions keep going through the
  // interface.
  return *this;
}

TUEC Cparagraph_type::store(Tblob_base** blob) const {
  // Without a place for the blob pointer nothing can be stored or handed back, so this is answered
  // with an error code, whereas a failed allocation below throws.
  if (!blob) return TUEC{FACILITY_BLOB, 1};
  // A blob supplied by the caller is used as it is; one is created just for a null *blob. The new
  // pointer is written to the caller's variable before the record is stored, so the caller already
  // holds it if storing fails.
  if (!*blob) *blob = _create_blob(0, 1024);
  if (!*blob) throw Xlarkmoor("Out of memory.");
  return pParatype->store(*blob);
}

void Cparagraph_type::assign(const Tparagraph_type_base& other) {
  // Another implementation of the interface has no held type to copy from; in that case the call
  // leaves this object unchanged and reports nothing.
  if (const auto* value = dynamic_cast<const Cparagraph_type*>(&other))
    pParatype->assign(value->held());
}

Tparagraph_type_base* _create_paratype_default() {
  return creator_detail::guarded<Tparagraph_type_base*>(nullptr,
                                                        [] { return new Cparagraph_type(); });
}

Tparagraph_type_base* _create_paratype_RW(Treference_work_api_base* pRW) {
  // The engine type is a temporary that is copied into the new object and destroyed at the end of
  // the statement.
  return creator_detail::guarded<Tparagraph_type_base*>(
      nullptr, [&] { return new Cparagraph_type(Tparagraph_type(work_of(pRW))); });
}

Tparagraph_type_base* _create_paratype_blob(const Tblob_base* pBlob) {
  return creator_detail::guarded<Tparagraph_type_base*>(nullptr, [&]() -> Tparagraph_type_base* {
    // A null blob is not an error: the result is the same default type that
    // _create_paratype_default makes.
    if (!pBlob) return new Cparagraph_type();
    return new Cparagraph_type(Tparagraph_type(pBlob));
  });
}

Tparagraph_type_base* _create_paratype_pchar(Treference_work_api_base* pRW, const char* text,
                                             bool val) {
  return creator_detail::guarded<Tparagraph_type_base*>(nullptr, [&] {
    // Constructing a std::string from a null pointer is undefined, so a null text is turned into
    // an empty one first.
    return new Cparagraph_type(Tparagraph_type(work_of(pRW), std::string(text ? text : ""), val));
  });
}
