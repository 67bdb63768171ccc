/*
 * Reads the gallery's command line into GalleryOptions, checking theme, language, overlay and size
 * in that order. An empty result means success; an error or the requested help text comes back in
 * the same string. Fields are written as the checks proceed, so after an error the options may be
 * partly changed.
 */
#include "gallery_options.h"

#include "platform/l10n/localization.h"

#include <QCommandLineParser>

namespace oravel::gallery {

QString GalleryOptions::parse(const QStringList& arguments, GalleryOptions& options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows every control of the Oravel widget kit."));
    parser.addHelpOption();
    // The values already in options serve as defaults, so a missing flag leaves theme and language
    // as they were; they still go through the checks below.
    const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("light, dark or system"), QStringLiteral("mode"),
                                   options.theme);
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("interface language code"), QStringLiteral("code"),
                                  options.language);
    const QCommandLineOption shot(QStringLiteral("screenshot"), QStringLiteral("render the window to this PNG and exit"),
                                  QStringLiteral("file"));
    const QCommandLineOption open(QStringLiteral("open"), QStringLiteral("open an overlay: drawer, sheet, dialog or menu"),
                                  QStringLiteral("overlay"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("window size, WIDTHxHEIGHT"), QStringLiteral("size"));
    parser.addOptions({theme, lang, shot, open, size});
    // parse() leaves errors to the caller, where process() would show them and end the program.
    // The first argument is taken as the program name.
    if (!parser.parse(arguments))
        return parser.errorText();
    if (parser.isSet(QStringLiteral("help")))
        return parser.helpText();

    options.theme = parser.value(theme);
    if (!QStringList{QStringLiteral("light"), QStringLiteral("dark"), QStringLiteral("system")}.contains(options.theme))
        return QStringLiteral("Unknown theme \"%1\": use light, dark or system.").arg(options.theme);
    options.language = parser.value(lang);
    if (!Localization::locales().contains(options.language))
        return QStringLiteral("Unsupported language \"%1\": use one of %2.")
            .arg(options.language, Localization::locales().join(QStringLiteral(", ")));
    options.screenshot = parser.value(shot);
    options.open = parser.value(open);
    if (!options.open.isEmpty()
        && !QStringList{QStringLiteral("drawer"), QStringLiteral("sheet"), QStringLiteral("dialog"), QStringLiteral("menu")}
                .contains(options.open))
        return QStringLiteral("Unknown overlay \"%1\".").arg(options.open);
    if (parser.isSet(size)) {
        const QStringList parts = parser.value(size).split(QLatin1Char('x'));
        // value() gives an empty text for a missing part and toInt() gives 0 for a non-number, so
        // "800" and "800xhigh" fail the minimum of 320. "800x600x2" has good numbers but three
        // parts, hence the count.
        const int w = parts.value(0).toInt();
        const int h = parts.value(1).toInt();
        if (parts.size() != 2 || w < 320 || h < 320)
            return QStringLiteral("Bad size \"%1\": use WIDTHxHEIGHT, each at least 320.").arg(parser.value(size));
        options.size = QSize(w, h);
    }
    return {};
}

}  // namespace oravel::gallery
