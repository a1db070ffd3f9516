#pragma once

#include <functional>
#include <string>
#include <vector>

/// The program's command-line options, offered by the parts that read them (the
/// engine's launch options, the bot, the test scenes): each option is a name, a
/// help line and what it does to its part's own settings.
///
///   OptionTable table;
///   AddLaunchOptions(table, launch);
///   AutoplayOptions::AddTo(table, autoplay);
///   if (!table.Parse(args, error)) ... print error and table.Usage() ...
class OptionTable {
public:
    /// Applies a value; false with `error` set when the value is not one it takes.
    using ValueSetter = std::function<bool(const std::string& value, std::string& error)>;

    /// `--name` alone.
    void AddFlag(std::string name, std::string help, std::function<void()> set);
    /// `--name VALUE`: the next argument is the value, whatever it reads.
    void AddValue(std::string name, std::string valueName, std::string help, ValueSetter set);
    /// Lines that go under the previous option's help line.
    void AddHelpLines(std::string lines);

    /// Applies every argument in order; false with `error` on an unknown option, a
    /// missing value or a value its option refuses. `--help` (or `-h`) is always known.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    /// --help was given.
    bool helpAsked() const { return helpAsked_; }
    /// The usage text: one line per option, in the order they were added, then --help.
    std::string Usage() const;

private:
    struct Option {
        std::string name;
        std::string valueName;  // empty: a flag
        std::string help;
        std::string moreHelp;
        std::function<void()> setFlag;
        ValueSetter setValue;
    };
    std::vector<Option> options_;
    bool helpAsked_ = false;
};
