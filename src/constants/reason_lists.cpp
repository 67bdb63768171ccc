/*
 * Turns two fixed tables of keys into the reason lists that dialogs show. The first call for a
 * list translates its whole table and caches the result, and later calls return a reference to
 * that same list. The plain value lists read the tables directly and neither fill nor need the
 * cache. Emptying the caches destroys the lists, so a reference taken earlier must not be used
 * afterwards.
 */
#include "constants/reason_lists.h"

#include "platform/l10n/localization.h"

#include <optional>

namespace oravel {

namespace {

struct Entry {
    const char* value;
    TextKey title;
    TextKey explanation;
};

// The order of the rows is the order of the reasons in report() and of the keys in reportValues().
constexpr Entry reportEntries[] = {
    {"notAnomalyRelated", i18nKey("reportReasons.notAnomalyRelated"), i18nKey("reportExplanations.notAnomalyRelated")},
    {"spamming", i18nKey("reportReasons.spamming"), i18nKey("reportExplanations.spamming")},
    {"toxicity", i18nKey("reportReasons.toxicity"), i18nKey("reportExplanations.toxicity")},
    {"personal", i18nKey("reportReasons.personal"), i18nKey("reportExplanations.personal")},
};

constexpr Entry collapseEntries[] = {
    {"lackingValue", i18nKey("collapseReasons.lackingValue"), i18nKey("collapseExplanations.lackingValue")},
    {"notAnomalyRelated", i18nKey("collapseReasons.notAnomalyRelated"),
     i18nKey("collapseExplanations.notAnomalyRelated")},
    {"spamming", i18nKey("collapseReasons.spamming"), i18nKey("collapseExplanations.spamming")},
    {"toxicity", i18nKey("collapseReasons.toxicity"), i18nKey("collapseExplanations.toxicity")},
    {"personal", i18nKey("collapseReasons.personal"), i18nKey("collapseExplanations.personal")},
};

// Taking the table by reference lets the compiler deduce n, so a row can be added without changing
// a count. Each reason starts unticked, since selected is left at its default.
template <class Reason, std::size_t n>
QList<Reason> made(const Entry (&entries)[n])
{
    QList<Reason> reasons;
    for (const Entry& entry : entries) {
        Reason reason;
        reason.value = QString::fromLatin1(entry.value);
        reason.label = i18n(entry.title);
        reason.explanation = i18n(entry.explanation);
        reasons.append(reason);
    }
    return reasons;
}

template <std::size_t n>
QStringList valuesOf(const Entry (&entries)[n])
{
    QStringList values;
    for (const Entry& entry : entries)
        values.append(QString::fromLatin1(entry.value));
    return values;
}

// An empty optional means "not built yet". The static sits inside a function so that it is
// constructed on first use, whatever the initialisation order of other files.
std::optional<QList<ReportReason>>& reportList()
{
    static std::optional<QList<ReportReason>> list;
    return list;
}

std::optional<QList<CollapseReason>>& collapseList()
{
    static std::optional<QList<CollapseReason>> list;
    return list;
}

}  // namespace

const QList<ReportReason>& ReasonLists::report()
{
    if (!reportList())
        reportList() = made<ReportReason>(reportEntries);
    return *reportList();
}

const QList<CollapseReason>& ReasonLists::collapse()
{
    if (!collapseList())
        collapseList() = made<CollapseReason>(collapseEntries);
    return *collapseList();
}

QStringList ReasonLists::reportValues()
{
    return valuesOf(reportEntries);
}

QStringList ReasonLists::collapseValues()
{
    return valuesOf(collapseEntries);
}

void ReasonLists::forget()
{
    // Only the cached lists go; the next report() or collapse() finds its optional empty and
    // translates the table again.
    reportList().reset();
    collapseList().reset();
}

}  // namespace oravel
