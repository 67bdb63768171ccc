#pragma once

#include <QString>

namespace oravel {

// The key of the title completions service: OPENAI_API_KEY from the app's
// environment file, or else from a ".env" in the member's configuration
// folder (where a member keeps a key of their own). Never logged or shown.
class CompletionsKey {
public:
    static inline const QString name = QStringLiteral("OPENAI_API_KEY");

    // Empty when neither file names one.
    static QString read();
    // The ".env" of the member's configuration folder (the folder of the
    // preference file).
    static QString userFilePath();
};

}  // namespace oravel
