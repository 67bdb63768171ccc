#pragma once

#include "platform/l10n/text_key.h"

#include <QHash>
#include <QJsonObject>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QTranslator;

namespace oravel {

class PreferenceStore;

// The localization facility: keyed interface texts per language, read from one
// JSON file per language (nested objects, dotted keys, ICU MessageFormat with
// positional arguments and plural forms), the current language and the saved
// choice. Changing the language re-texts every widget through Qt's
// LanguageChange event, so screens keep their state.
class Localization : public QObject {
    Q_OBJECT
public:
    static Localization& instance();

    // The supported interface languages, in order.
    static const QStringList& locales();
    // The preference key under which the chosen language is kept.
    static inline const QString savedLanguageKey = QStringLiteral("languageCode");

    // The language to start in: the saved choice, else the device's language,
    // matched to a supported language by its (canonical) language code alone;
    // English when nothing matches.
    static QString startLanguage(const std::optional<QString>& saved, const QLocale& device);

    // The language subtag of a locale name with deprecated codes replaced
    // ("iw" gives "he"); other codes pass unchanged.
    static QString canonicalLanguageCode(const QString& localeName);

    // Where the translation files are read from; ":/translations" by default.
    void setTranslationsDir(const QString& dir);

    // Reads the saved choice and the device language, then loads the start
    // language. The preference store must outlive the facility's use of it.
    void initialize(PreferenceStore* preferences, const QLocale& device = QLocale::system());

    QString currentLanguage() const { return current_; }
    // The canonical code of the current interface language, for choosing
    // stored translations.
    QString canonicalCurrentLanguage() const { return canonicalLanguageCode(current_); }
    Qt::LayoutDirection layoutDirection() const;

    // Makes `code` current, saves the choice and re-texts every widget.
    // Unsupported codes are refused (returns false).
    bool setLanguage(const QString& code);

    // The text for a key in the current language, with positional arguments
    // ({0}, {1}, ...; numbers select plural forms). A key missing in the
    // current language falls back to English, then to the key itself, and a
    // warning is logged once per language and key.
    QString text(const QString& key, const QVariantList& args = {}) const;
    bool hasKey(const QString& key, const QString& language) const;

    // From start-up step 5 on, the facility logs only warnings and errors.
    void restrictLogToWarnings(bool restricted) { logRestricted_ = restricted; }
    bool isLogRestricted() const { return logRestricted_; }

signals:
    void languageChanged(const QString& code);

private:
    Localization();
    ~Localization() override;

    const QHash<QString, QString>& table(const QString& language) const;
    void installQtTranslations(const QString& language);
    QString format(const QString& pattern, const QString& language, const QVariantList& args) const;

    QString translationsDir_ = QStringLiteral(":/translations");
    QString current_ = QStringLiteral("en");
    PreferenceStore* preferences_ = nullptr;
    bool logRestricted_ = false;
    mutable QHash<QString, QHash<QString, QString>> tables_;  // language -> flattened key -> pattern
    mutable QSet<QString> warnedMissing_;
    std::unique_ptr<QTranslator> qtTranslator_;
    std::unique_ptr<QTranslator> qtBaseTranslator_;
};

// Shorthands used by every screen.
QString i18n(const char* key);
QString i18n(const char* key, const QVariantList& args);
template <class... Args>
QString i18n(const char* key, const Args&... args)
{
    return i18n(key, QVariantList{QVariant::fromValue(args)...});
}
// The same for a key kept as a TextKey.
inline QString i18n(TextKey key)
{
    return i18n(key.c_str());
}
inline QString i18n(TextKey key, const QVariantList& args)
{
    return i18n(key.c_str(), args);
}
template <class... Args>
QString i18n(TextKey key, const Args&... args)
{
    return i18n(key.c_str(), QVariantList{QVariant::fromValue(args)...});
}

}  // namespace oravel
