/*
 * Turns the text of an environment file into a name-to-value map and answers lookups from it. A
 * call to load() must have succeeded before value() or contains() is used, since both go through
 * checkedValues(), which throws until the initialised flag is set. A load that throws leaves the
 * map empty and the flag down, so the values of an earlier load are gone too.
 */
#include "platform/config/dot_env.h"

#include <QFile>
#include <QRegularExpression>

namespace oravel {

namespace {

QString unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Both ends must carry the same mark, and the size check keeps a lone quote from counting
        // as its own closing one.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool isValidName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return pattern.match(name).hasMatch();
}

}  // namespace

DotEnv& DotEnv::instance()
{
    static DotEnv env;
    return env;
}

QHash<QString, QString> DotEnv::parse(const QString& text, QList<int>* skippedLines)
{
    QHash<QString, QString> result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also drops the carriage return of Windows line endings, which the split leaves
        // behind.
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("export ")))
            line = line.mid(7).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without "=", or starting with it, gets an empty name, which isValidName refuses.
        const QString name = eq > 0 ? line.left(eq).trimmed() : QString();
        if (!isValidName(name)) {
            if (skippedLines)
                skippedLines->append(int(i + 1));
            continue;
        }
        QString value = line.mid(eq + 1).trimmed();
        const bool quoted = value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''));
        if (quoted) {
            value = unquoted(value);
        } else {
            // An unquoted value may carry a trailing comment: KEY=value # note
            const qsizetype hash = value.indexOf(QLatin1String(" #"));
            // The space belongs to the marker: a#b stays whole, while "a #b" becomes a.
            if (hash >= 0)
                value = value.left(hash).trimmed();
        }
        // A name given twice keeps its last value.
        result.insert(name, value);
    }
    return result;
}

void DotEnv::load(const QString& path)
{
    values_.clear();
    initialized_ = false;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("The environment file .env cannot be read");
        const QString text = QString::fromUtf8(file.readAll());
        if (text.trimmed().isEmpty())
            throw EmptyFile();
        values_ = parse(text);
    }
    initialized_ = true;
}

const QHash<QString, QString>& DotEnv::checkedValues() const
{
    if (!initialized_)
        throw NotInitialized();
    return values_;
}

QString DotEnv::value(const QString& name) const
{
    return checkedValues().value(name);
}

bool DotEnv::contains(const QString& name) const
{
    return checkedValues().contains(name);
}

void DotEnv::reset()
{
    values_.clear();
    initialized_ = false;
}

}  // namespace oravel
