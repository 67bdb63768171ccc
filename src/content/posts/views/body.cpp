#include "content/posts/views/body.h"

#include "content/helpers/handle_linkable_element.h"
#include "content/posts/views/line_clamp.h"
#include "helpers/fire_and_forget.h"
#include "platform/l10n/localization.h"

#include <QEvent>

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

void Body::retranslate()
{
    linked_ = LinkedText::of(textFor(body_, bodyTranslated_, translate_));
    clampedWidth_ = -1;
    clamp();
}

bool Body::clamp()
{
    ensurePolished();  // the style sheet decides the font the text is drawn in
    const int width = contentsRect().width();
    if (width == clampedWidth_)
        return false;
    clampedWidth_ = width;
    const LineClamp shown = LineClamp::fit(linked_.text, linked_.spans, font(), width, maxLines_);
    cut_ = shown.cut;
    if (shown.text == plainText() && shown.spans == spans())
        return false;
    setContent(shown.text, shown.spans);
    return true;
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
        clampedWidth_ = -1;  // lines hold a different amount of text now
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
