#pragma once

#include <QString>

namespace oravel {

// Where the app's on-disk assets live (the .env file among them). Bundled,
// non-secret assets such as translations and fonts are compiled in as Qt
// resources instead; secrets must never be.
class AssetLocator {
public:
    // ORAVEL_ASSETS_DIR when set, otherwise "assets" beside the executable.
    static QString assetsDir();
    static QString path(const QString& relative);
};

}  // namespace oravel
