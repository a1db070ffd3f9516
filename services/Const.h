#pragma once

#include <cstdint>
#include <string>

/// Resource path prefixes and counts that the loaders build their paths from. A
/// path is a prefix followed by a name or a number, with no separator added
/// ("Prefabs/UI/" + "Shop", "Prefabs/Stages/Stage" + 12).
class Const {
public:
    static inline const std::string UI_PATH = "Prefabs/UI/";
    static inline const std::string SFX_PATH = "Audio/SFX/";
    /// The music tracks: the menu's and one per theme.
    static inline const std::string MUSIC_PATH = "Audio/Music/";
    static inline const std::string BGM_PATH = "Audio/BGM/";
    static inline const std::string PARTICLE_PATH = "Prefabs/VFX/";
    static inline const std::string STAGE_PATH = "Prefabs/Stages/Stage";
    static inline const std::string ENVIRONMENT_PATH_BEACH = "Prefabs/Shortcut/Shortcut_Beach_0";
    static inline const std::string ENVIRONMENT_PATH_DESERT = "Prefabs/Shortcut/Shortcut_Desert_0";
    static inline const std::string ENVIRONMENT_PATH_JUNGLE = "Prefabs/Shortcut/Shortcut_Jungle_0";
    static inline const std::string ENVIRONMENT_PATH_MOUNTAIN = "Prefabs/Shortcut/Shortcut_Mountain_0";
    static inline const std::string ENVIRONMENT_PATH_SNOW = "Prefabs/Shortcut/Shortcut_Snow_0";
    static inline const std::string ITEM_PATH = "Prefabs/Items/";
    static inline const std::string BASE_PATH = "Prefabs/Bases/";
    static inline const std::string FOOD_VISUAL_PATH = "Visual/";

    static constexpr int32_t TOTAL_SFX = 16;
    static constexpr int32_t TOTAL_BGM = 2;
    /// Above this level the stages are drawn at random.
    static constexpr int32_t TOTAL_LEVEL = 50;
    static constexpr int32_t SAMPLE_SIZE = 1024;
    static constexpr int32_t TOTAL_BGCOLOR = 6;
    static constexpr int32_t TOTAL_COLOR = 8;
    static constexpr int32_t MAX_ENVIRONMENT = 30;
};
