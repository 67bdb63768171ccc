#include "theme/system_color_scheme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>
#include <QtGlobal>

namespace oravel {

namespace {

bool looksDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

}  // namespace

SystemColorScheme::SystemColorScheme(QObject* parent)
    : QObject(parent)
{
    dark_ = probe();
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this] { refresh(); });
#else
    if (qApp)
        qApp->installEventFilter(this);
#endif
}

bool SystemColorScheme::probe() const
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    if (!qApp)
        return false;
    // The app palette is the theme's own once a theme is applied; a palette
    // with nothing set resolves to the platform's, which tells the scheme.
    const QPalette applied = QGuiApplication::palette();
    if (!QCoreApplication::testAttribute(Qt::AA_SetPalette))
        return looksDark(applied);
    QPalette platformOnly(Qt::black);
    platformOnly.setResolveMask(0);
    QGuiApplication::setPalette(platformOnly);
    const bool dark = looksDark(QGuiApplication::palette());
    QGuiApplication::setPalette(applied);
    return dark;
}

void SystemColorScheme::refresh()
{
    const bool dark = probe();
    if (dark == dark_)
        return;
    dark_ = dark;
    emit changed(dark_);
}

bool SystemColorScheme::eventFilter(QObject* watched, QEvent* event)
{
    // Sent to every window when the desktop theme changes; refresh() only
    // reports an actual change of scheme.
    if (event->type() == QEvent::ThemeChange && watched->isWindowType())
        refresh();
    return QObject::eventFilter(watched, event);
}

}  // namespace oravel
