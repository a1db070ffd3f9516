/*
 * Passes each written line first to standard error, if its level reaches the console's, then to
 * the registered sinks, lowest id first. The console level, the sinks and the next id live in one
 * state object that the static calls share. A LogCapture is itself a sink: it registers when
 * built, keeps its own copy of each line it is handed, and unregisters when destroyed.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <map>

namespace {

struct LogState {
    LogLevel consoleLevel = LogLevel::Info;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

// Built on the first call, so code that logs during static initialisation of another source file
// still finds a ready state.
LogState& State() {
    static LogState state;
    return state;
}

const char* Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Off is the highest level, so a message written at Off would pass the first test; the second
    // keeps a switched-off console silent.
    if (level >= state.consoleLevel && state.consoleLevel != LogLevel::Off) {
        std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(message.size()), message.data());
    }
    // A sink may remove itself while we call it: walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(state.sinks.size());
    for (const auto& entry : state.sinks) ids.push_back(entry.first);
    for (int id : ids) {
        // Looked up afresh, since a sink called earlier in this loop may have removed this one. A
        // sink added meanwhile waits for the next message.
        auto it = state.sinks.find(id);
        if (it != state.sinks.end()) it->second(level, message);
    }
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
LogLevel Log::ConsoleLevel() { return State().consoleLevel; }

int Log::AddSink(Sink sink) {
    LogState& state = State();
    int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back(Line{level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

int LogCapture::Count(std::string_view fragment) const {
    int count = 0;
    for (const Line& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

int LogCapture::IndexOf(std::string_view fragment) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}
