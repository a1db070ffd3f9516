/*
 * Passes the game's messages to the engine log behind one switch, and forwards stored booleans
 * unchanged to PlayerPrefsExt.
 */
#include "services/DevLog.h"

#include "platform/base/Log.h"
#include "services/PlayerPrefsExt.h"

bool DevLog::isDebugBuild = true;
bool DevLog::enabled = true;

void DevLog::Write(int severity, std::string_view message) {
    if (!enabled) return;
    switch (severity) {
        case 0: ::Log::Debug(message); break;
        case 1: ::Log::Warning(message); break;
        // LogError's severity 2 ends up here, as would any number other than 0 and 1.
        default: ::Log::Error(message); break;
    }
}

void DevLog::SetBool(std::string_view name, bool booleanValue) { PlayerPrefsExt::SetBool(name, booleanValue); }
bool DevLog::GetBool(std::string_view name) { return PlayerPrefsExt::GetBool(name); }
bool DevLog::GetBool(std::string_view name, bool defaultValue) { return PlayerPrefsExt::GetBool(name, defaultValue); }
