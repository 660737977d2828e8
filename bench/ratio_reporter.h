#pragma once
// A console reporter that, after the runs, prints the time of each measured benchmark as a
// ratio to its baseline from the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // measured / baseline by benchmark name (as reported, with arguments), with a target.
  struct Pair {
    std::string measured, baseline;
    double target;
  };
  explicit RatioReporter(std::vector<Pair> pairs) : pairs(std::move(pairs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the mean stands for the benchmark; without, its one run.
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
        times[run.run_name.str()] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && run.repetitions <= 1) {
        times[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Pair& p : pairs) {
      auto m = times.find(p.measured), b = times.find(p.baseline);
      if (m == times.end() || b == times.end() || b->second <= 0) continue;
      const double ratio = m->second / b->second;
      std::printf("ratio %s / %s = %.3f (target <= %.2f)%s\n", p.measured.c_str(),
                  p.baseline.c_str(), ratio, p.target, ratio <= p.target ? "" : "  OVER TARGET");
    }
  }

 private:
  std::vector<Pair> pairs;
  std::map<std::string, double> times;
};

// Runs the registered benchmarks with the reporter; the body of a benchmark program's main.
inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Pair> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
