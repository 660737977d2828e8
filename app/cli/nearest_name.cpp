#include "app/cli/nearest_name.h"

#include <algorithm>
#include "standin/base/lower_case.h"

namespace lumatide_host {

namespace {
// Edits from a to b, a swap of two neighbours counting as one.
std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}
}  // namespace

std::string NearestName(const std::string& word, const std::vector<std::string>& candidates) {
  // Long input is no slip of one name; it also bounds the work.
  constexpr std::size_t LONGEST_SLIP = 64;
  if (word.empty() || word.size() > LONGEST_SLIP) return "";
  const std::string typed = standin::LowerCase(word);
  std::string best;
  // A slip is one edit in three letters at most, dashes before an option's name not counted.
  const std::size_t letters = typed.size() - std::min(typed.find_first_not_of('-'), typed.size());
  std::size_t bestDistance = std::max<std::size_t>(1, letters / 3) + 1;
  for (const std::string& c : candidates) {
    const std::size_t d = Distance(typed, standin::LowerCase(c));
    if (d < bestDistance) bestDistance = d, best = c;
  }
  return best;
}

std::string DidYouMean(const std::string& name) {
  return name.empty() ? "" : "did you mean " + name + "?";
}

}  // namespace lumatide_host
