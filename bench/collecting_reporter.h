// SPDX-License-Identifier: MIT
#pragma once
// A console reporter that also keeps each benchmark's mean wall time in milliseconds, by the
// benchmark's name without its options, so that a program can print its BENCH and RATIO lines.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_ms[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                run.GetAdjustedRealTime();
    }
    std::map<std::string, double> m_ms;
};
