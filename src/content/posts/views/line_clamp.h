#pragma once

#include "views/link_span.h"

#include <QFont>
#include <QList>
#include <QString>

namespace oravel {

// The part of a linked text that a LinkTextView shows within a number of
// lines at a given width: the text up to the end of the last allowed line,
// that line shortened to leave room for "…", and the spans cut to match.
struct LineClamp {
    QString text;
    QList<LinkSpan> spans;
    bool cut = false;

    static inline const QChar ellipsis = QChar(0x2026);

    // Lays the text out as the view's rich text (same font, same wrapping)
    // at `width` and keeps at most `maxLines` lines.
    static LineClamp fit(const QString& text, const QList<LinkSpan>& spans, const QFont& font, int width, int maxLines);
};

}  // namespace oravel
