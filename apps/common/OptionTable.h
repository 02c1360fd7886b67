// A command line as a table: one entry per option, from which both the parsing and the help's
// list of options come. The simulator and the desktop game each keep one.
#pragma once

#include "apps/common/HelpText.h"
#include "apps/common/Quote.h"

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

template <typename Options> struct OptionEntry {
    const char* name;  ///< "--seed"
    const char* alias; ///< another spelling ("-h"), or nullptr
    const char* value; ///< the value's word in the help ("N"); nullptr for an option without a value
    const char* needs; ///< what a missing value is, for the error ("a folder"); nullptr: "a value"
    const char* help;  ///< what it does, for the help (wrapped there)
    /// Takes the value into the options ("" for an option without one); throws
    /// std::invalid_argument naming the option.
    void (*apply)(Options& o, const std::string& option, const std::string& value);
};

/// Applies `args` to `o` through `table`; std::invalid_argument for an option the table does not
/// know or one without its value. `notAnOption` says why a word that is no option at all (it does
/// not start with '-') is wrong; nullptr: it is an unknown option like any other.
template <typename Options>
void ApplyOptions(std::span<const OptionEntry<Options>> table, const std::vector<std::string>& args,
                  Options& o, const char* notAnOption = nullptr) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionEntry<Options>* entry = nullptr;
        for (const OptionEntry<Options>& e : table)
            if (a == e.name || (e.alias && a == e.alias)) entry = &e;
        if (!entry) {
            if (notAnOption && a.rfind('-', 0) != 0)
                throw std::invalid_argument(Quote(a) + " " + notAnOption);
            throw std::invalid_argument("unknown option " + Quote(a));
        }
        if (entry->value && i + 1 >= args.size())
            throw std::invalid_argument(a + ": needs " + (entry->needs ? entry->needs : "a value"));
        entry->apply(o, a, entry->value ? args[++i] : std::string());
    }
}

/// "Options:" and an entry for each option of `table`, in its order.
template <typename Options> std::string OptionsHelp(std::span<const OptionEntry<Options>> table) {
    std::string out = "Options:\n";
    for (const OptionEntry<Options>& e : table)
        out += HelpEntry(std::string(e.name) + (e.alias ? std::string(", ") + e.alias : "") +
                             (e.value ? std::string(" ") + e.value : ""),
                         e.help);
    return out;
}

} // namespace game
