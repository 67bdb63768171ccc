#pragma once

#include <QVariant>

namespace oravel {

// A page that hands its pusher a value when the reader goes back (Escape,
// Alt+Left, the mouse's back button), as its own close control would.
class BackResult {
public:
    virtual ~BackResult() = default;
    virtual QVariant backResult() const = 0;
};

}  // namespace oravel
