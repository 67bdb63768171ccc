#pragma once

#include <QString>

#include <stdexcept>

namespace oravel {

// No title came back from the completions service. The message is for the
// log: it never holds the key, and the member sees a translated notice instead.
class TitleGenerationError : public std::runtime_error {
public:
    explicit TitleGenerationError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    static inline const QString failed = QStringLiteral("Failed to generate title");
};

}  // namespace oravel
