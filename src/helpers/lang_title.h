#pragma once

#include <QString>

namespace oravel {

// The native name of a language by its code ("ar" gives "العربية"); any code
// without a name gives "English".
QString getLangTitle(const QString& code);

}  // namespace oravel
