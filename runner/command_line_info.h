#pragma once

#include <optional>

namespace oravel {

// Answers `--help` and `--version` before any window or display is needed,
// so both work in a terminal without a desktop session. Every other argument
// is left to Qt (-platform, -style, ...).
class CommandLineInfo
{
public:
    // The exit code when an informational option was given and answered.
    static std::optional<int> answer(int argc, char* argv[]);
};

}  // namespace oravel
