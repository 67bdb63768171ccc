#pragma once

#include "app_services.h"
#include "bundled_look.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace oravel {
class ThemeScope;
}

namespace oravel::testing {

// What every screen test starts from: the bundled fonts and translations in
// English, the app's real services on a fresh embedded backend (or, for
// fixtures that ask for it, the servers the emulator variables name), the theme
// scope, and an offscreen window (a column without margins, shown and
// exposed before the test runs). Tear-down puts the process-wide state back
// (language, theme, kept profile, root navigator, log printer), so the next
// test in the same process starts clean.
class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(AppServices::Backend backend = AppServices::Backend::Embedded);
    ~ScreenTest() override;

    void SetUp() override;
    void TearDown() override;

    // Puts a screen into the window, filling it.
    template <class Screen>
    Screen* place(Screen* screen)
    {
        addToWindow(screen);
        return screen;
    }

    BundledLook look;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<ThemeScope> themeScope;
    std::unique_ptr<QWidget> window;

private:
    void addToWindow(QWidget* screen);
};

}  // namespace oravel::testing
