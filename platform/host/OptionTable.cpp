/*
 * Keeps a list of options with their callbacks, matches arguments against it and prints the help
 * from the same list. Parse applies each option as it reaches it, so when it fails the arguments
 * before the bad one have already taken effect.
 */
#include "platform/host/OptionTable.h"

#include <algorithm>

void OptionTable::AddFlag(std::string name, std::string help, std::function<void()> set) {
    Option option;
    option.name = std::move(name);
    option.help = std::move(help);
    option.setFlag = std::move(set);
    options_.push_back(std::move(option));
}

void OptionTable::AddValue(std::string name, std::string valueName, std::string help, ValueSetter set) {
    Option option;
    option.name = std::move(name);
    option.valueName = std::move(valueName);
    option.help = std::move(help);
    option.setValue = std::move(set);
    options_.push_back(std::move(option));
}

void OptionTable::AddHelpLines(std::string lines) {
    // The text is added to the usage as it stands, so it must bring its own indentation and line
    // ends. Before any option is added it is dropped.
    if (!options_.empty()) options_.back().moreHelp += lines;
}

bool OptionTable::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later bad argument still makes Parse fail.
            helpAsked_ = true;
            continue;
        }
        // The whole argument must equal the name, so "--frames=10" is unknown. If two options
        // share a name, the first added wins.
        auto option = std::find_if(options_.begin(), options_.end(), [&](const Option& o) { return o.name == arg; });
        if (option == options_.end()) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (option->valueName.empty()) {
            option->setFlag();
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // Stepping i here consumes the value, so one that looks like an option is not read as one.
        if (!option->setValue(args[++i], error)) return false;
    }
    return true;
}

std::string OptionTable::Usage() const {
    std::string text = "usage: downhill [options]\n";
    auto line = [&text](const std::string& head, const std::string& help) {
        // The help lines start in one column unless the name and value run up to it.
        constexpr size_t kColumn = 20;
        text += "  " + head;
        // "--headless" has 10 characters and gets 10 spaces; a head longer than 18 gets just 2.
        text += std::string(head.size() + 2 <= kColumn ? kColumn - head.size() : 2, ' ');
        text += help + "\n";
    };
    for (const Option& option : options_) {
        line(option.valueName.empty() ? option.name : option.name + " " + option.valueName, option.help);
        text += option.moreHelp;
    }
    line("--help", "this text");
    return text;
}
