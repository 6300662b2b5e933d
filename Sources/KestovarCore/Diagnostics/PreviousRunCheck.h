#pragma once

#include "KestovarCore/Diagnostics/CrashReportFile.h"

#include <chrono>
#include <variant>

// What the launch check of the previous run found.
struct PreviousRunCheck {
    // No report date was remembered yet: remember `markSeen`, report nothing.
    struct FirstRun {
        std::chrono::system_clock::time_point markSeen;
        bool operator==(const FirstRun&) const = default;
    };
    // A report newer than the remembered date: report it.
    struct Crashed {
        CrashReportFile report;
        bool operator==(const Crashed&) const = default;
    };
    struct NothingNew {
        bool operator==(const NothingNew&) const = default;
    };

    std::variant<FirstRun, Crashed, NothingNew> outcome;

    static PreviousRunCheck firstRun(std::chrono::system_clock::time_point markSeen) {
        return {FirstRun{markSeen}};
    }
    static PreviousRunCheck crashed(CrashReportFile report) { return {Crashed{std::move(report)}}; }
    static PreviousRunCheck nothingNew() { return {NothingNew{}}; }

    bool operator==(const PreviousRunCheck&) const = default;
};
