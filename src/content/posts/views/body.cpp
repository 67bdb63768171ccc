#include "content/posts/views/body.h"

#include "content/helpers/handle_linkable_element.h"
#include "helpers/fire_and_forget.h"
#include "platform/l10n/localization.h"

#include "theme/theme.h"

#include <QEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

namespace oravel {

Body::Body(const Content& content, bool translate, std::optional<int> maxLines, QWidget* parent)
    : LinkTextView(parent)
    , body_(content.body)
    , bodyTranslated_(content.bodyTranslated)
    , translate_(translate)
    , maxLines_(maxLines.value_or(noLimit))
{
    setObjectName(QStringLiteral("Body"));
    connect(this, &LinkTextView::spanTapped, this, &Body::openLink);
    // The theme sets the line height the heights were measured with.
    connect(&Theme::instance(), &Theme::changed, this, [this] { measures_.clear(); });
    retranslate();
}

QString Body::textFor(const QString& body, const std::optional<Translated>& translated, bool translate)
{
    if (translate)
        return translated ? getTranslation(*translated) : i18n("content.noTranslationAvailable");
    return body.isEmpty() ? i18n("content.noContentFound") : body;
}

void Body::setTranslate(bool translate)
{
    translate_ = translate;
    retranslate();
}

void Body::showContent(const Content& content)
{
    if (content.body == body_ && content.bodyTranslated == bodyTranslated_)
        return;
    body_ = content.body;
    bodyTranslated_ = content.bodyTranslated;
    retranslate();
    updateGeometry();
}

void Body::retranslate()
{
    linked_ = LinkedText::of(textFor(body_, bodyTranslated_, translate_));
    forgetMeasures();
    clamp();
}

LineClamp Body::fitFor(int width) const
{
    const int margins = contentsMargins().left() + contentsMargins().right();
    return LineClamp::fit(linked_.text, linked_.spans, font(), width - margins, maxLines_);
}

bool Body::clamp()
{
    ensurePolished();  // the style sheet decides the font the text is drawn in
    const int width = contentsRect().width();
    if (width == clampedWidth_)
        return false;
    clampedWidth_ = width;
    const auto measured = measures_.constFind(this->width());
    const LineClamp shown = measured != measures_.cend() ? measured->fit : fitFor(this->width());
    cut_ = shown.cut;
    // Links are the only thing in a body the keyboard can reach.
    setFocusPolicy(shown.spans.isEmpty() ? Qt::ClickFocus : Qt::StrongFocus);
    if (shown.text == plainText() && shown.spans == spans())
        return false;
    setContent(shown.text, shown.spans);
    return true;
}

int Body::heightForWidth(int width) const
{
    if (const auto known = measures_.constFind(width); known != measures_.cend())
        return known->height;
    const_cast<Body*>(this)->ensurePolished();
    LineClamp fit = fitFor(width);
    const bool shown = fit.text == plainText() && fit.spans == spans();
    const int height = shown ? LinkTextView::heightForWidth(width) : heightOf(fit, width);
    if (measures_.size() > 4)
        measures_.clear();  // a few widths at a time are asked for
    measures_.insert(width, {std::move(fit), height});
    return height;
}

QSize Body::minimumSizeHint() const
{
    const_cast<Body*>(this)->ensurePolished();
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    return {4 * metrics.averageCharWidth() + 2 * margin() + margins.left() + margins.right(),
            metrics.lineSpacing() + 2 * margin() + margins.top() + margins.bottom()};
}

QSize Body::sizeHint() const
{
    const QSize least = minimumSizeHint();
    return {qMax(least.width(), qMin(80 * fontMetrics().averageCharWidth(), maximumWidth())), least.height()};
}

// The label's own sum for rich, word-wrapped text: its document (no margin,
// the view's font, wrapped at the width less the margins) plus the margins.
// A document made for the question and dropped after it costs far less than
// a second view with a document of its own kept per body.
int Body::heightOf(const LineClamp& fit, int width) const
{
    int horizontalExtra = 2 * margin();
    int verticalExtra = horizontalExtra;
    int indent = this->indent();
    if (indent < 0 && frameWidth())
        indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin();
    if (indent > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            horizontalExtra += indent;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            verticalExtra += indent;
    }
    const QMargins margins = contentsMargins();
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(font());
    QTextOption option = document.defaultTextOption();
    option.setAlignment(alignment());
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
    document.setHtml(LinkTextView::themedHtml(fit.text, fit.spans));
    document.setTextWidth(qMax(width - horizontalExtra - margins.left() - margins.right(), 0));
    const int height = qCeil(document.size().height()) + verticalExtra + margins.top() + margins.bottom();
    return qMax(height, minimumHeight());
}

void Body::forgetMeasures()
{
    measures_.clear();
    clampedWidth_ = -1;
}

void Body::resizeEvent(QResizeEvent* event)
{
    LinkTextView::resizeEvent(event);
    clamp();
}

void Body::changeEvent(QEvent* event)
{
    LinkTextView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        forgetMeasures();  // lines hold a different amount of text now
        clamp();
    }
}

void Body::openLink(const LinkSpan& span)
{
    // A cut span keeps its start, so the start names the link.
    for (qsizetype i = 0; i < linked_.spans.size(); ++i) {
        if (linked_.spans[i].start == span.start) {
            fireAndForget(this, handleLinkableElement(this, linked_.links[i]));
            return;
        }
    }
}

}  // namespace oravel
