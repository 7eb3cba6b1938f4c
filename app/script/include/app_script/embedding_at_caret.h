#pragma once
// Carrying out the tag at an editor's caret, as the activation key and the pane's open-tag
// commands do.
#include <QWidget>
#include <cstdint>

#include "app_script/embedding_activation.h"
#include "engine_api/tag.h"

namespace app_script {

// The data kinds of the panes in the control's document window (its top-level window).
TWindow_Kind_Flags Window_Kind_Flags(QWidget* control);

// When the control is the program's editor: the tag just before its caret carried out
// (Activate_Embedding at the caret, with the window's kind flags and the two dispatch kinds);
// answers the data kind it led to and sets the tag's type. Any other control: 0 and TAG_INVALID.
uint8_t Activate_Embedding_At_Caret(QWidget* control, uint8_t first_kind, uint8_t second_kind, Ttag_type& type);

}  // namespace app_script
