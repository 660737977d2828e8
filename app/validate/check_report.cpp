/*
 * Turns the list of checks and the results of a run into text: aligned lines with a closing
 * verdict, JSON, or JUnit XML. Outcomes, counts and the verdict come from the run it is given;
 * here they are only laid out. The printing methods write to an open stream, while the others
 * return the whole document as a string.
 */
#include "app/validate/check_report.h"

#include <nlohmann/json.hpp>

#include "app/validate/check_registry.h"

namespace lumatide_host {

namespace {
using nlohmann::json;

// The check's group: its id up to the first dot.
std::string Group(const Check& c) {
  const std::string id = c.id;
  // "library.exports.present" gives "library"; an id without a dot is its own group, since find
  // then returns npos.
  return id.substr(0, id.find('.'));
}

// Makes text fit for an attribute in double quotes or for element content. The test on the
// unsigned value lets bytes from 0x80 up through, so UTF-8 letters survive where char is signed.
std::string Xml(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters have no place in XML 1.0; the text is a plug-in's, escaped already.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\n' || ch == '\t') out += ch;
    }
  }
  return out;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}
}  // namespace

void CheckReport::PrintList(std::FILE* out) {
  std::fprintf(out, "%-32s %5s %7s  %s\n", "id", "level", "timeout", "what it checks");
  for (const Check& c : CheckRegistry::All()) {
    std::fprintf(out, "%-32s %5d %6ds  %s\n", c.id, c.level, c.timeoutSeconds, c.description);
  }
}

std::string CheckReport::ListJson() {
  json checks = json::array();
  for (const Check& c : CheckRegistry::All()) {
    checks.push_back({{"id", c.id}, {"level", c.level}, {"timeout_seconds", c.timeoutSeconds}, {"description", c.description}});
  }
  return json{{"checks", checks}}.dump(2) + "\n";
}

void CheckReport::PrintLine(std::FILE* out, const CheckLine& line) {
  // ReadReport in check_child.cpp looks for this exact form: the outcome, two spaces, the id, then
  // nothing or a colon and a space. The two must change together. The padding adds nothing to the
  // words it reads, which all have four letters.
  std::fprintf(out, "%-4s  %s", OutcomeName(line.result.outcome), line.check->id);
  if (!line.result.detail.empty()) std::fprintf(out, ": %s", line.result.detail.c_str());
  std::fputc('\n', out);
}

void CheckReport::PrintResult(std::FILE* out, const CheckRunResult& run, bool werror) {
  std::fprintf(out, "level: %d (%d checks above it not taken)\n", run.level, run.aboveLevel);
  std::fprintf(out, "seed: %llu\n", static_cast<unsigned long long>(run.input.seed));
  const int warned = run.Count(Outcome::WARN);
  // Warnings are named in either verdict, but only when there are some: 2 give ", 2 warned".
  const std::string warnings = warned ? ", " + std::to_string(warned) + " warned" : "";
  const int passed = run.Count(Outcome::PASS);
  if (run.Passed(werror)) {
    std::fprintf(out, "RESULT: PASS (%d passed, %d skipped%s)\n", passed, run.Count(Outcome::SKIP), warnings.c_str());
    return;
  }
  std::fprintf(out, "RESULT: FAIL (%d failed, %d crashed, %d timed out, %d passed, %d skipped%s)\n",
               run.Count(Outcome::FAIL), run.Count(Outcome::CRASH), run.Count(Outcome::TIMEOUT), passed,
               run.Count(Outcome::SKIP), warnings.c_str());
}

std::string CheckReport::Json(const CheckRunResult& run, bool werror) {
  json checks = json::array();
  for (const CheckLine& line : run.lines) {
    checks.push_back({{"id", line.check->id},
                      {"level", line.check->level},
                      {"outcome", OutcomeName(line.result.outcome)},
                      {"detail", line.result.detail},
                      {"seconds", line.seconds}});
  }
  json counts = json::object();
  // Walks the enum by number, so OUTCOMES must equal its count of values; an outcome no check had
  // still gets its key.
  for (int o = 0; o < OUTCOMES; ++o) counts[OutcomeName(static_cast<Outcome>(o))] = run.Count(static_cast<Outcome>(o));
  const json report{{"plugins", run.input.paths},
                    {"level", run.level},
                    {"not_taken", run.aboveLevel},
                    {"seed", run.input.seed},
                    {"werror", werror},
                    {"checks", checks},
                    {"counts", counts},
                    {"result", run.Passed(werror) ? "PASS" : "FAIL"}};
  // Paths and details may hold bytes that are not UTF-8, on which dump throws by default; replace
  // writes U+FFFD for them instead.
  return report.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string CheckReport::Junit(const CheckRunResult& run) {
  double total = 0.0;
  for (const CheckLine& line : run.lines) total += line.seconds;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // Crashes and timeouts together are the errors: 2 and 1 give 3. A WARN is counted in tests
  // alone, so it does not fail the suite.
  xml += "<testsuites>\n  <testsuite name=\"lumatide-host validate\" tests=\"" + std::to_string(run.lines.size()) +
         "\" failures=\"" + std::to_string(run.Count(Outcome::FAIL)) + "\" errors=\"" +
         std::to_string(run.Count(Outcome::CRASH) + run.Count(Outcome::TIMEOUT)) + "\" skipped=\"" +
         std::to_string(run.Count(Outcome::SKIP)) + "\" time=\"" + Seconds(total) + "\">\n";
  xml += "    <properties>\n      <property name=\"seed\" value=\"" + std::to_string(run.input.seed) +
         "\"/>\n      <property name=\"level\" value=\"" + std::to_string(run.level) + "\"/>\n    </properties>\n";
  for (const CheckLine& line : run.lines) {
    const std::string detail = Xml(line.result.detail);
    xml += "    <testcase classname=\"" + Group(*line.check) + "\" name=\"" + line.check->id + "\" time=\"" +
           Seconds(line.seconds) + "\"";
    switch (line.result.outcome) {
      // The continue belongs to the for loop: a PASS closes its own element and must skip the
      // closing tag written after the switch.
      case Outcome::PASS: xml += "/>\n"; continue;
      case Outcome::FAIL: xml += ">\n      <failure message=\"" + detail + "\"/>\n"; break;
      case Outcome::CRASH:
      case Outcome::TIMEOUT:
        xml += ">\n      <error type=\"" + std::string(OutcomeName(line.result.outcome)) + "\" message=\"" + detail + "\"/>\n";
        break;
      case Outcome::SKIP: xml += ">\n      <skipped message=\"" + detail + "\"/>\n"; break;
      case Outcome::WARN: xml += ">\n      <system-out>WARN: " + detail + "</system-out>\n"; break;
    }
    xml += "    </testcase>\n";
  }
  xml += "  </testsuite>\n</testsuites>\n";
  return xml;
}

}  // namespace lumatide_host
