#pragma once

#include <utility>
#include <vector>

/// The player's placing through one race, sampled as it goes, and the figures read
/// from it afterwards: from which second the player led to the finish line, and the
/// placing at given shares of the race time (up to the finish line).
class PlacingTimeline {
public:
    /// The placing at race second `t`; samples come in time order.
    void Add(double t, int placing);
    /// The race second the player crossed the finish line (or the race ended).
    void End(double t) { end_ = t; }

    /// Race second from which the placing was 1 up to the end; -1 when it was not 1 at the end.
    double LeadFrom() const;
    /// The placing at `share` (0..1) of the race time; 9 before any sample.
    int PlacingAt(double share) const;

private:
    std::vector<std::pair<double, int>> samples_;
    double end_ = 0.0;
};
