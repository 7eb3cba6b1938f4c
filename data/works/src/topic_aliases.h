#pragma once
// Topics of an encyclopedia that are other names of one of its topics. An entry whose whole text
// sends the reader to one other topic ("-> See NEBO" under ABARIM) names no subject of its own:
// its topic is an alias of the topic it sends to, so that the two are offered together and a work
// that has an article on either is found for both. An entry that says more, or sends to several
// topics, is a topic of its own.
#include <string>
#include <vector>

namespace works {

// The topic that the converted lines of an entry send to when they are nothing but "See", after
// an optional arrow "->", and one link to a topic (a closing "." allowed); "" otherwise, and for a
// link back to the entry itself.
std::string alias_target(const std::string& name, const std::vector<std::string>& lines);

}  // namespace works
