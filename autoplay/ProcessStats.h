#pragma once

#include <cstddef>

/// Figures about this process that the benchmark reports.
class ProcessStats {
public:
    /// Real seconds since the program started (its static initialisation, after
    /// the system loader has mapped the libraries).
    static double SecondsSinceStart();
    /// The most resident memory the process has held so far, in bytes (0 when the
    /// platform cannot tell).
    static size_t PeakResidentBytes();
    /// The resident memory now, in bytes (0 when the platform cannot tell).
    static size_t ResidentBytes();
};
