#pragma once
// A console reporter that also keeps each finished run's adjusted real time by benchmark name,
// so that a benchmark program can print the ratios of its pairs when all runs are done.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class Ratio_Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};
