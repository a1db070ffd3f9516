#include "platform/fx/EffectBudget.h"

#include <algorithm>
#include <cmath>

namespace {

/// A kept particle standing in for `1 / kept` of its kind: as opaque as that many
/// layers of it were together (premultiplied colour, so all four bytes scale alike);
/// an additive one, whose alpha byte is 0, as bright as they were.
uint32_t StandIn(uint32_t packed, float kept) {
    const float a = static_cast<float>(packed >> 24) / 255.0f;
    float gain = 1.0f / kept;
    if (a > 0.0f) gain = (1.0f - std::pow(1.0f - std::min(a, 0.999f), 1.0f / kept)) / a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float byte = static_cast<float>((packed >> shift) & 0xffu) * gain;
        out |= static_cast<uint32_t>(std::min(byte + 0.5f, 255.0f)) << shift;
    }
    return out;
}

/// The largest cap in [0, hi] at which `cost(cap)` stays within `budget`, found by halving
/// (`cost` grows with the cap).
template <class Cost>
float LargestCapWithin(float hi, float budget, const Cost& cost) {
    float lo = 0.0f;
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (lo + hi);
        (cost(mid) > budget ? hi : lo) = mid;
    }
    return lo;
}

}  // namespace

EffectBudget::Screens EffectBudget::Hold(float screenBudget, uint32_t systems, std::vector<EffectQuad>& quads,
                                         std::vector<EffectVertex>& vertices) {
    float trails = 0.0f, particles = 0.0f;
    systemCover_.assign(systems, 0.0f);
    for (const EffectQuad& k : quads) {
        if (k.phase < 0.0f) {
            trails += k.cover;
        } else {
            particles += k.cover;
            systemCover_[k.system] += k.cover;
        }
    }
    const float budget = std::max(screenBudget - trails, 0.0f);
    if (particles <= budget) return {trails + particles, trails + particles};

    // The particles of each system by their own random phase: whichever are left out,
    // an even share of the burst goes, and the same ones from frame to frame.
    byPhase_.clear();
    for (uint32_t i = 0; i < quads.size(); ++i) {
        if (quads[i].phase >= 0.0f) byPhase_.push_back(i);
    }
    std::sort(byPhase_.begin(), byPhase_.end(), [&quads](uint32_t a, uint32_t b) {
        const EffectQuad &ka = quads[a], &kb = quads[b];
        return ka.system != kb.system ? ka.system < kb.system : ka.phase < kb.phase;
    });

    // First fewer in the systems that cover the most (a fire, a flash; not the sparks and
    // the debris, which cost little), each kept one as dense as the ones it stands for,
    // none below kLeastShare of its area. Each system's share: what it covers, held to the
    // cap that meets the budget, found by halving.
    // A system that covers little of the budget (sparks, debris) is left as it is.
    const float small = kSmallSystem * budget;
    auto shareUnder = [this, small](float cap, size_t system) {
        const float cover = systemCover_[system];
        return cover <= small ? cover : std::max(std::min(cover, cap), kLeastShare * cover);
    };
    const float cap = LargestCapWithin(particles, budget, [this, &shareUnder](float capTried) {
        float sum = 0.0f;
        for (size_t system = 0; system < systemCover_.size(); ++system) sum += shareUnder(capTried, system);
        return sum;
    });
    float drawn = 0.0f;
    for (size_t from = 0; from < byPhase_.size();) {
        const uint32_t system = quads[byPhase_[from]].system;
        size_t to = from;
        while (to < byPhase_.size() && quads[byPhase_[to]].system == system) ++to;
        const float wanted = systemCover_[system];
        const float share = shareUnder(cap, system);
        if (share < wanted) {
            float kept = 0.0f;
            for (size_t at = from; at < to; ++at) {
                EffectQuad& key = quads[byPhase_[at]];
                // A system keeps one at least (a lone shock ring): the next steps make room for it.
                if (at > from && kept + key.cover > share) {
                    key.cover = -1.0f;  // left out
                    continue;
                }
                kept += key.cover;
            }
            const float keptShare = std::max(kept / wanted, kLeastShare * 0.5f);
            for (size_t at = from; at < to; ++at) {
                const EffectQuad& key = quads[byPhase_[at]];
                if (key.cover < 0.0f) continue;
                EffectVertex* corner = vertices.data() + static_cast<size_t>(key.index) * 4;
                for (int c = 0; c < 4; ++c) corner[c].color = StandIn(corner[c].color, keptShare);
            }
            drawn += kept;
        } else {
            drawn += wanted;
        }
        from = to;
    }
    // Then smaller: each one's area is held to a cap (the largest shrink), none below
    // kLeastScale of its size. The cap that meets the budget, by halving.
    if (drawn > budget) {
        constexpr float kLeastArea = kLeastScale * kLeastScale;
        wantedCover_ = systemCover_;
        auto isSmall = [this, small](uint32_t system) { return wantedCover_[system] <= small; };
        auto areaUnder = [this, &isSmall, &quads](float areaCap) {
            float sum = 0.0f;
            for (const uint32_t i : byPhase_) {
                const float cover = quads[i].cover;
                if (cover < 0.0f) continue;
                sum += isSmall(quads[i].system) ? cover : std::max(std::min(cover, areaCap), kLeastArea * cover);
            }
            return sum;
        };
        const float areaCap = areaUnder(0.0f) < budget ? LargestCapWithin(1.0f, budget, areaUnder) : 0.0f;
        for (const uint32_t i : byPhase_) {
            EffectQuad& key = quads[i];
            if (key.cover < 0.0f || isSmall(key.system)) continue;
            const float area = std::max(std::min(key.cover, areaCap), kLeastArea * key.cover);
            if (area >= key.cover) continue;
            const float scale = std::sqrt(area / key.cover);
            EffectVertex* corner = vertices.data() + static_cast<size_t>(key.index) * 4;
            const Vec3 centre = (corner[0].position + corner[1].position + corner[2].position + corner[3].position) * 0.25f;
            for (int c = 0; c < 4; ++c) corner[c].position = centre + (corner[c].position - centre) * scale;
            key.cover = area;
        }
        // Last, if even that is too much, more are left out, from the systems that cover the
        // most and their highest phases first: the budget always holds.
        systemCover_.assign(systems, 0.0f);
        drawn = 0.0f;
        for (const uint32_t i : byPhase_) {
            if (quads[i].cover < 0.0f) continue;
            systemCover_[quads[i].system] += quads[i].cover;
            drawn += quads[i].cover;
        }
        while (drawn > budget) {
            const auto most = static_cast<uint32_t>(
                std::max_element(systemCover_.begin(), systemCover_.end()) - systemCover_.begin());
            if (systemCover_[most] <= 0.0f) {
                drawn = 0.0f;  // nothing left but rounding
                break;
            }
            for (size_t at = byPhase_.size(); at-- > 0 && drawn > budget;) {
                EffectQuad& key = quads[byPhase_[at]];
                if (key.system != most || key.cover < 0.0f) continue;
                drawn -= key.cover;
                key.cover = -1.0f;
            }
            systemCover_[most] = 0.0f;  // all of it gone, or the budget met
        }
    }
    quads.erase(std::remove_if(quads.begin(), quads.end(), [](const EffectQuad& k) { return k.cover < 0.0f; }),
                quads.end());
    return {trails + particles, trails + drawn};
}

