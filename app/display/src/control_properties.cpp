/*
 * Keeps form properties that Qt widgets lack as dynamic properties on the widget itself, so they
 * live and die with it. A property never set reads as zero or false.
 */
#include "app_display/control_properties.h"

#include <QVariant>

#include "app_core/help.h"

namespace display {

namespace {

constexpr const char* kAlign = "Align";
constexpr const char* kHelpContext = app_core::HELP_CONTEXT_PROPERTY;
constexpr const char* kTag = "Tag";
constexpr const char* kShowHint = "ShowHint";

}  // namespace

TAlign Control_Align(const QWidget* control) {
  const int32_t align = control->property(kAlign).toInt();
  // Numbers outside alNone to alClient, which any code could store under this name, read as
  // alNone.
  return align >= alNone && align <= alClient ? TAlign(align) : alNone;
}

void Set_Control_Align(QWidget* control, TAlign align) { control->setProperty(kAlign, int32_t(align)); }

int32_t Control_Help_Context(const QWidget* control) { return control->property(kHelpContext).toInt(); }

void Set_Control_Help_Context(QWidget* control, int32_t context) { control->setProperty(kHelpContext, context); }

intptr_t Control_Tag(const QWidget* control) { return intptr_t(control->property(kTag).toLongLong()); }

void Set_Control_Tag(QWidget* control, intptr_t tag) { control->setProperty(kTag, qlonglong(tag)); }

bool Control_Show_Hint(const QWidget* control) { return control->property(kShowHint).toBool(); }

void Set_Control_Show_Hint(QWidget* control, bool show) { control->setProperty(kShowHint, show); }

bool Control_Visible(const QWidget* control) {
  if (control->isWindow() || !control->parentWidget()) return !control->isHidden();
  // Asks whether the control would show if its parent did, so a control on a hidden form still
  // counts as visible.
  return control->isVisibleTo(control->parentWidget());
}

}  // namespace display
