#pragma once
// "Did you mean": the valid name nearest to what the user typed, for the hint of an error.
#include <string>
#include <vector>

namespace lumatide_host {

// The candidate nearest to word by edits (a letter added, dropped, changed, or two swapped),
// without regard to case; "" when none is near enough to be a likely slip: a word shorter by
// a third of its letters is another word, not a typing slip.
std::string NearestName(const std::string& word, const std::vector<std::string>& candidates);

// "did you mean NAME?", or "" when name is empty.
std::string DidYouMean(const std::string& name);

}  // namespace lumatide_host
