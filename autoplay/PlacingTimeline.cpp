/*
 * Stores only changes of placing, so the last entry dates the current one.
 */
#include "autoplay/PlacingTimeline.h"

void PlacingTimeline::Add(double t, int placing) {
    if (!samples_.empty() && samples_.back().second == placing) return;
    samples_.emplace_back(t, placing);
}

double PlacingTimeline::LeadFrom() const {
    if (samples_.empty() || samples_.back().second != 1) return -1.0;
    return samples_.back().first;
}

int PlacingTimeline::PlacingAt(double share) const {
    const double t = end_ * share;
    int placing = 9;
    // Changes to 5 at 0 s and 1 at 30 s, ending at 40 s: share 0.5 gives 5.
    for (const auto& [at, p] : samples_) {
        if (at > t) break;
        placing = p;
    }
    return placing;
}
