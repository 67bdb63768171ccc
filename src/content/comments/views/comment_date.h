#pragma once

#include "content/models/content.h"

#include <QString>

namespace oravel {

// The date line of a comment in local time, "yyyy MMM dd, hh:mm" (the hour
// on the 12-hour clock, no marker): the published date alone, or
// "pub <published> / mod <modified>" once it was edited.
QString formatCommentDate(const Content& comment);

}  // namespace oravel
