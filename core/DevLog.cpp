/*
 * Passes each message to the platform log, with severities other than 0 and 1 as errors, unless
 * `enabled` is off.
 */
#include "core/DevLog.h"

#include "platform/Log.h"

bool DevLog::isDebugBuild = true;
bool DevLog::enabled = true;

void DevLog::Write(int severity, std::string_view message) {
    if (!enabled) return;
    switch (severity) {
        case 0: ::Log::Debug(message); break;
        case 1: ::Log::Warning(message); break;
        default: ::Log::Error(message); break;
    }
}
