/*
 * Looks up interface texts by key and fills in their arguments with ICU. JSON files are flattened
 * into one table per language, read on first need and then cached, and text() searches the current
 * language before English. initialize() picks the start language and remembers the preference
 * store that setLanguage() later writes to. A language switch updates the current code first, then
 * Qt's own translators and the layout direction, and announces the change last. The tables, the
 * set of warned keys and the current code are shared without a lock.
 */
#include "platform/l10n/localization.h"

#include "platform/log/named_logger.h"
#include "platform/preferences/preference_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QTranslator>

#include <unicode/locid.h>
#include <unicode/msgfmt.h>

#include <vector>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("Localization"));
}

// Joins nested keys with dots: {"save": {"_": "Save", "all": "Save all"}} gives save = "Save" and
// save.all = "Save all". A "_" at the top level has no group to name, so it stays an ordinary key.
// Values that are neither objects nor strings are ignored.
void flatten(const QJsonObject& object, const QString& prefix, QHash<QString, QString>& out)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A key that is both a text and a group keeps its own text under "_".
        const bool ownText = it.key() == QLatin1String("_") && !prefix.isEmpty();
        const QString key = ownText ? prefix : prefix.isEmpty() ? it.key() : prefix + QLatin1Char('.') + it.key();
        if (it->isObject())
            flatten(it->toObject(), key, out);
        else if (it->isString())
            out.insert(key, it->toString());
    }
}

icu::UnicodeString toIcu(const QString& text)
{
    // Both libraries hold UTF-16, so the code units are passed across without conversion; the
    // length is explicit.
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Formattable toFormattable(const QVariant& value)
{
    // The number types must reach ICU as numbers, because plural forms are chosen by numeric
    // value. Other types are passed as their string form.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return icu::Formattable(int64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return icu::Formattable(value.toDouble());
    default:
        return icu::Formattable(toIcu(value.toString()));
    }
}

}  // namespace

Localization& Localization::instance()
{
    static auto* facility = new Localization;  // lives as long as the process
    return *facility;
}

Localization::Localization() = default;
Localization::~Localization() = default;

const QStringList& Localization::locales()
{
    static const QStringList codes{
        QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("hi"), QStringLiteral("ja"), QStringLiteral("nl"),
        QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("sw"), QStringLiteral("zh")};
    return codes;
}

QString Localization::canonicalLanguageCode(const QString& localeName)
{
    QString name = localeName;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    // Only the part before the first separator counts: "pt-BR" becomes "pt_BR" and then "pt".
    const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
    if (language.isEmpty())
        return language;
    // ICU carries the registry's replacements of deprecated codes (iw -> he).
    const icu::Locale canonical = icu::Locale::createCanonical(language.toLatin1().constData());
    const QString replaced = QString::fromLatin1(canonical.getLanguage());
    return replaced.isEmpty() ? language : replaced;
}

QString Localization::startLanguage(const std::optional<QString>& saved, const QLocale& device)
{
    // The device is consulted only when nothing was saved. A saved code that is not supported
    // leads to English, not to the device's language: saved "it" on a German device gives "en".
    const QString wanted = canonicalLanguageCode(saved.value_or(device.name()));
    return locales().contains(wanted) ? wanted : QStringLiteral("en");
}

void Localization::setTranslationsDir(const QString& dir)
{
    translationsDir_ = dir;
    // Cached tables came from the old directory; dropping them makes the next lookup read from the
    // new one.
    tables_.clear();
}

void Localization::initialize(PreferenceStore* preferences, const QLocale& device)
{
    preferences_ = preferences;
    const std::optional<QString> saved = preferences_ ? preferences_->getString(savedLanguageKey) : std::nullopt;
    current_ = startLanguage(saved, device);
    // The result is unused: the call fills the cache, so the English fallback is in memory before
    // the first lookup and a file problem is logged at start-up.
    table(QStringLiteral("en"));
    table(current_);
    installQtTranslations(current_);
    QGuiApplication::setLayoutDirection(layoutDirection());
    if (!logRestricted_)
        logger().info(QStringLiteral("Interface language: ") + current_);
}

Qt::LayoutDirection Localization::layoutDirection() const
{
    return current_ == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
}

bool Localization::setLanguage(const QString& code)
{
    if (!locales().contains(code))
        return false;
    // Saved before the comparison below, so choosing the language that is already current still
    // records it; from then on it outranks the device's language at start-up.
    if (preferences_)
        preferences_->setString(savedLanguageKey, code);
    if (code == current_)
        return true;
    // Must come before the translators are swapped: Qt raises LanguageChange events of its own
    // when they are installed or removed, and handlers that call text() need the new code by then.
    current_ = code;
    table(current_);
    installQtTranslations(current_);
    QGuiApplication::setLayoutDirection(layoutDirection());
    // Every widget re-texts itself on LanguageChange and keeps its state.
    if (auto* app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(QEvent::LanguageChange));
    // Emitted at once, whereas the event posted above waits for the event loop, so slots connected
    // directly run before widgets handle that posted event.
    emit languageChanged(current_);
    return true;
}

// Returns a reference into tables_, so don't hold it across a call that may load another language
// or across setTranslationsDir(), as either can invalidate it.
const QHash<QString, QString>& Localization::table(const QString& language) const
{
    auto it = tables_.find(language);
    if (it != tables_.end())
        return *it;
    QHash<QString, QString> flat;
    QFile file(QDir(translationsDir_).filePath(language + QStringLiteral(".json")));
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (document.isObject())
            flatten(document.object(), QString(), flat);
        else
            logger().error(QStringLiteral("Translation file %1 is not valid JSON: %2").arg(file.fileName(), error.errorString()));
    } else {
        logger().warning(QStringLiteral("No translation file for ") + language);
    }
    // An empty table is stored even when the file was missing or unusable, so it is not opened
    // again on each lookup and its keys fall through to English.
    return *tables_.insert(language, std::move(flat));
}

bool Localization::hasKey(const QString& key, const QString& language) const
{
    return table(language).contains(key);
}

QString Localization::text(const QString& key, const QVariantList& args) const
{
    QString language = current_;
    auto pattern = table(language).constFind(key);
    if (pattern == table(language).constEnd()) {
        const QString warnKey = language + QLatin1Char(':') + key;
        if (!warnedMissing_.contains(warnKey)) {
            warnedMissing_.insert(warnKey);
            logger().warning(QStringLiteral("Missing translation for \"%1\" in %2").arg(key, language));
        }
        // Switching the language along with the pattern makes format() apply English plural rules
        // to the English text.
        language = QStringLiteral("en");
        pattern = table(language).constFind(key);
        // The bare key is returned without going through ICU, so the arguments are ignored here.
        if (pattern == table(language).constEnd())
            return key;
    }
    return format(*pattern, language, args);
}

QString Localization::format(const QString& pattern, const QString& language, const QVariantList& args) const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::MessageFormat message(toIcu(pattern), icu::Locale(language.toLatin1().constData()), status);
    if (U_FAILURE(status)) {
        logger().error(QStringLiteral("Translation is not a valid message: ") + pattern);
        return pattern;
    }
    std::vector<icu::Formattable> values;
    values.reserve(size_t(args.size()));
    // Order is kept: the first argument fills {0}, the second {1}.
    for (const QVariant& arg : args)
        values.push_back(toFormattable(arg));
    icu::UnicodeString result;
    icu::FieldPosition position;
    message.format(values.data(), int32_t(values.size()), result, position, status);
    if (U_FAILURE(status)) {
        logger().error(QStringLiteral("Translation could not be formatted: ") + pattern);
        // A failed message shows its raw pattern, placeholders included, rather than an empty
        // text.
        return pattern;
    }
    return fromIcu(result);
}

void Localization::installQtTranslations(const QString& language)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    // The old translators are taken out of the application before they are destroyed, and both
    // slots end up empty even if nothing is loaded below.
    for (auto* slot : {&qtTranslator_, &qtBaseTranslator_}) {
        if (*slot) {
            QCoreApplication::removeTranslator(slot->get());
            slot->reset();
        }
    }
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale locale(language);
    auto load = [&](std::unique_ptr<QTranslator>& slot, const QString& name) {
        auto translator = std::make_unique<QTranslator>();
        // Searches for names such as qt_de in Qt's translation directory. If none is found the
        // slot stays empty and Qt's built-in texts show.
        if (translator->load(locale, name, QStringLiteral("_"), dir)) {
            QCoreApplication::installTranslator(translator.get());
            slot = std::move(translator);
        }
    };
    load(qtTranslator_, QStringLiteral("qt"));
    load(qtBaseTranslator_, QStringLiteral("qtbase"));
}

QString i18n(const char* key)
{
    return Localization::instance().text(QString::fromUtf8(key));
}

QString i18n(const char* key, const QVariantList& args)
{
    return Localization::instance().text(QString::fromUtf8(key), args);
}

}  // namespace oravel
