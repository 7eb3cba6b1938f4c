#pragma once
// The key translator's debug listings: one line per definition, "Sequence " n ": " and the text
// of its first key ("..." after it when the sequence is longer); each opens the definition's
// listing of two lines, "Key count = " with the sequence's length and "Commands", which opens
// one line per command: its index, ": " and the command number.
#include "app_display/debug_iterator.h"
#include "app_display/key_translator.h"

namespace display {

class TKey_Translator_Debug_Iterator : public TField_Listing {
 public:
  explicit TKey_Translator_Debug_Iterator(const TKey_Translator& translator) : translator_(translator) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  const TKey_Translator& translator_;
};

class TTranslation_Debug_Iterator : public TField_Listing {
 public:
  explicit TTranslation_Debug_Iterator(const TKey_Translator::TDefinition& definition) : definition_(definition) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  // A copy: the listing may outlive a change of the translator.
  TKey_Translator::TDefinition definition_;
};

class TKey_Translation_Commands_Debug_Iterator : public TField_Listing {
 public:
  explicit TKey_Translation_Commands_Debug_Iterator(std::vector<int32_t> commands) : commands_(std::move(commands)) {}

 protected:
  std::vector<TField> Fields() override;

 private:
  std::vector<int32_t> commands_;
};

}  // namespace display
