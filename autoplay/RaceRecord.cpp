/*
 * Writes one loop's record as a single JSON line, its keys in the order assigned, which
 * ordered_json keeps.
 */
#include "autoplay/RaceRecord.h"

#include <cmath>
#include <nlohmann/json.hpp>

std::string RaceRecord::ToJsonLine() const {
    nlohmann::ordered_json j;
    j["loop"] = loop;
    j["stage"] = stage;
    j["shortcut"] = shortcut;
    j["placing"] = placing;
    j["coins"] = coins;
    // Widened before rounding, so that 1.2f prints as 1.2 and not 1.2000000476837158.
    j["multiplier"] = std::round(static_cast<double>(multiplier) * 1000.0) / 1000.0;
    j["reward"] = reward;
    j["moneyBefore"] = moneyBefore;
    j["moneyAfter"] = moneyAfter;
    j["levelBefore"] = levelBefore;
    j["levelAfter"] = levelAfter;
    j["raceSeconds"] = std::round(raceSeconds * 1000.0) / 1000.0;
    j["stopZ"] = std::round(static_cast<double>(stopZ) * 1000.0) / 1000.0;
    j["destroyed"] = destroyed;
    // -1 leaves the key out, while id 0 is a real item and is written.
    if (boughtCar >= 0) j["boughtCar"] = boughtCar;
    if (boughtColor >= 0) j["boughtColor"] = boughtColor;
    if (selectedCar >= 0) j["selectedCar"] = selectedCar;
    if (selectedColor >= 0) j["selectedColor"] = selectedColor;
    if (residentMB > 0.0) j["residentMB"] = std::round(residentMB * 10.0) / 10.0;
    return j.dump();
}
