#pragma once

namespace oravel::testing {

// The bundled fonts and translations in English and the light theme, as the
// app shows them at start on an English desktop; put back when it goes.
class BundledLook {
public:
    BundledLook();
    ~BundledLook();
};

}  // namespace oravel::testing
