#include "core/GameManager.h"

#include <string>

#include "core/PlayerPrefsExt.h"

void GameManager::SaveFlags(const std::vector<bool>& flags, std::string_view prefix) {
    for (size_t i = 0; i < flags.size(); ++i) PlayerPrefsExt::SetBool(std::string(prefix) + std::to_string(i), flags[i]);
}

void GameManager::LoadFlags(std::vector<bool>& flags, std::string_view prefix) {
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = PlayerPrefsExt::GetBool(std::string(prefix) + std::to_string(i), flags[i]);
}

void GameManager::SaveSkinBought() { SaveFlags(skinBought, "SaveSkinBought"); }
void GameManager::LoadSkinBought() { LoadFlags(skinBought, "SaveSkinBought"); }
void GameManager::SaveColorBought() { SaveFlags(colorBought, "SaveColorBought"); }
void GameManager::LoadColorBought() { LoadFlags(colorBought, "SaveColorBought"); }
