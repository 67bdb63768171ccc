#pragma once

#include "views/link_span.h"

#include <QLabel>
#include <QList>

namespace oravel {

// A wrapped text in which link spans are drawn in the theme's link colour and
// can be tapped (pointing-hand cursor over them); emits the tapped span.
class LinkTextView : public QLabel {
    Q_OBJECT
public:
    explicit LinkTextView(QWidget* parent = nullptr);

    // Spans must not overlap; ones that do, or fall outside the text, are dropped.
    void setContent(const QString& text, const QList<LinkSpan>& spans);
    QString plainText() const { return text_; }
    const QList<LinkSpan>& spans() const { return spans_; }
    // Grows with each new content, so views of the spans know to refresh.
    int contentVersion() const { return contentVersion_; }

    // Taps a span as a pointer or the keyboard would (for assistive technology).
    void activateSpan(int index);
    // Where a span is drawn, in this view's coordinates (its first to its
    // last line when it wraps).
    QRect spanRect(int index) const;

    // The rich text for a content (exposed for tests and for measuring).
    static QString toHtml(const QString& text, const QList<LinkSpan>& spans, const QColor& link, int lineHeightPx);
    // The rich text the view shows for a content in the current theme.
    static QString themedHtml(const QString& text, const QList<LinkSpan>& spans);

signals:
    void spanTapped(const oravel::LinkSpan& span);

private:
    void render();

    QString text_;
    QList<LinkSpan> spans_;
    int contentVersion_ = 0;
};

}  // namespace oravel
