#pragma once

namespace oravel {

// Whether the desktop asks applications to keep still: GNOME's "enable
// animations" switch (the desktop Debian installs by default), or
// ORAVEL_REDUCE_MOTION=1 for any other desktop. Read once; a desktop without
// the setting asks nothing.
class DesktopMotion {
public:
    static bool reduced();
};

}  // namespace oravel
