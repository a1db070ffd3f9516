#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/SingletonBehaviour.h"

/// The rival racers' names shown on the leaderboard. Reads the text resource
/// "Name" (one name per line) once, when the manager is created.
class NameManager : public SingletonBehaviour<NameManager> {
public:
    /// Usable names in the order of the resource; a name written twice stays twice.
    std::vector<std::string> name;

    void Awake() override;

    /// The pieces of `text` split at line feeds (only U+000A; a carriage return
    /// stays part of its name) that are 2 to 9 UTF-16 units long.
    static std::vector<std::string> UsableNames(std::string_view text);
    /// Length of UTF-8 text in UTF-16 units: 2 for a character beyond U+FFFF,
    /// 1 for every other character and for every byte that is not valid UTF-8.
    static int Utf16Length(std::string_view text);

    static constexpr int MIN_NAME_LENGTH = 2;
    static constexpr int MAX_NAME_LENGTH = 9;

private:
    void LoadStage();
};
