#pragma once

#include <string_view>
#include <vector>

#include "core/SingletonBehaviour.h"

/// Owns the player's progress at run time. For now: the purchase flags of car
/// models and paint colours and their stored form.
class GameManager : public SingletonBehaviour<GameManager> {
public:
    /// Owned car models, one flag per model (the first is owned from the start).
    std::vector<bool> skinBought;
    /// Owned paint colours, one flag per colour (the first is owned from the start).
    std::vector<bool> colorBought;

    /// Stores every flag of `skinBought` as "SaveSkinBought<i>"; flushed with the next save.
    void SaveSkinBought();
    /// Reads every flag of `skinBought`; a flag without a stored key keeps its value.
    void LoadSkinBought();
    /// As SaveSkinBought, over `colorBought` and "SaveColorBought<i>".
    void SaveColorBought();
    /// As LoadSkinBought, over `colorBought` and "SaveColorBought<i>".
    void LoadColorBought();

private:
    static void SaveFlags(const std::vector<bool>& flags, std::string_view prefix);
    static void LoadFlags(std::vector<bool>& flags, std::string_view prefix);
};
