/*
 * Recognises an entry that is a lone cross-reference by consuming its single line from the front,
 * piece by piece; the first piece that does not fit gives "".
 */
#include "topic_aliases.h"

#include <string_view>

#include "text_lines.h"

namespace works {

namespace {

// Shortens text only on a match, so after a false the next test starts at the same place.
bool take(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::string alias_target(const std::string& name, const std::vector<std::string>& lines) {
  if (lines.size() != 1) return std::string();
  std::string_view text = trim(lines.front());
  if (take(text, "->")) text = trim(text);
  // The link as the converter writes one to a topic: <BEGIN_HYPERTEXT><TOPIC:NAME> words<END_HYPERTEXT>.
  if (!take(text, "See ") || !take(text, "<BEGIN_HYPERTEXT><TOPIC:")) return std::string();
  const size_t end_of_name = text.find('>');
  if (end_of_name == std::string_view::npos) return std::string();
  const std::string target(trim(text.substr(0, end_of_name)));
  text.remove_prefix(end_of_name + 1);
  const size_t end_of_link = text.find("<END_HYPERTEXT>");
  // A '<' before the link's end means another tag inside its words, which rules out an alias.
  if (end_of_link == std::string_view::npos || text.substr(0, end_of_link).find('<') != std::string_view::npos)
    return std::string();
  text.remove_prefix(end_of_link + std::string_view("<END_HYPERTEXT>").size());
  text = trim(text);
  // More text after the link, such as a second link, makes the entry a topic of its own.
  if (!text.empty() && text != ".") return std::string();
  return target == name ? std::string() : target;
}

}  // namespace works
