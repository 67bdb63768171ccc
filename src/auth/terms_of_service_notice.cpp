/*
 * Shows one sentence with two tappable spans and opens the matching page of the site on a tap. The
 * sentence is joined from four translated parts and the spans are measured on those parts, so
 * retext() rebuilds both together, at construction and on a language change.
 */
#include "auth/terms_of_service_notice.h"

#include "oravel/build_config.h"
#include "platform/l10n/localization.h"
#include "platform/system/url_opener.h"
#include "views/link_text_view.h"

#include <QEvent>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int margin = 10;

}  // namespace

TermsOfServiceNotice::TermsOfServiceNotice(QWidget* parent)
    : QWidget(parent)
    , text_(new LinkTextView(this))
{
    text_->setObjectName(QStringLiteral("termsOfServiceNotice"));
    text_->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(text_);
    connect(text_, &LinkTextView::spanTapped, this, [](const LinkSpan& span) { UrlOpener::openWithRegistered(sitePage(span.value)); });
    retext();
}

QUrl TermsOfServiceNotice::sitePage(const QString& path)
{
    // Trailing slashes are cut because the path brings its own: a base ending in "//" and the path
    // "/tos" still meet with a single slash.
    QString base = QString::fromUtf8(build_config::siteUrl).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

void TermsOfServiceNotice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retext();
    QWidget::changeEvent(event);
}

void TermsOfServiceNotice::retext()
{
    // The translated parts carry their own spaces; none are added here.
    const QString intro = i18n("auth.byContinuingYouAgree");
    const QString terms = i18n("auth.termsOfService");
    const QString joiner = i18n("auth.and");
    const QString privacy = i18n("auth.privacyPolicy");
    const QString text = intro + terms + joiner + privacy;
    // Starts and lengths follow the translated text. With an intro of 10 characters, terms of 5
    // and a joiner of 3, the first span starts at 10 and the second at 10 + 5 + 3 = 18.
    const QList<LinkSpan> spans{
        {int(intro.size()), int(terms.size()), QStringLiteral("url"), QStringLiteral("/tos")},
        {int(intro.size() + terms.size() + joiner.size()), int(privacy.size()), QStringLiteral("url"),
         QStringLiteral("/pp")},
    };
    text_->setContent(text, spans);
    text_->setAccessibleName(text);
}

}  // namespace oravel
