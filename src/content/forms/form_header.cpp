/*
 * Builds a fixed-height bar whose title and mode name are labels driven by text keys, while the
 * close button holds plain translated strings. A press on that button calls Navigator::pop() and
 * then emits closed(). The constructor and setMode() both pick the mode's wording through
 * modeKey(), and recolor() gives the icon and both labels the same foreground colour.
 */
#include "content/forms/form_header.h"

#include "app/navigator.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/icons.h"
#include "views/keyed_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace oravel {

namespace {

TextKey modeKey(FormMode mode)
{
    return mode == FormMode::Reviewing ? i18nKey("posts.reviewingMode") : i18nKey("posts.focusingMode");
}

}  // namespace

FormHeader::FormHeader(TextKey title, FormMode mode, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
    , close_(new QToolButton(this))
    , title_(new KeyedLabel(title, this))
    , modeName_(new KeyedLabel(modeKey(mode), this))
{
    setObjectName(QStringLiteral("FormHeader"));
    setSurfaceRole(this, SurfaceRole::TopBar);
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(headerHeight);

    close_->setObjectName(QStringLiteral("formClose"));
    setButtonRole(close_, ButtonRole::Icon);
    close_->setFocusPolicy(Qt::StrongFocus);
    close_->setIconSize({24, 24});
    close_->setAccessibleName(i18n("buttons.close"));
    close_->setToolTip(i18n("buttons.close"));
    connect(close_, &QToolButton::clicked, this, [this] {
        Navigator::pop();
        emit closed();
    });

    title_->setObjectName(QStringLiteral("formTitle"));
    setTextRole(title_, TextRole::TitleLarge);
    modeName_->setObjectName(QStringLiteral("formModeName"));
    setTextRole(modeName_, TextRole::LabelLarge);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing::sm, 0, Spacing::lg, 0);
    row->setSpacing(Spacing::md);
    row->addWidget(close_, 0, Qt::AlignVCenter);
    // The title has the one stretch factor, so it takes the spare width and keeps the mode name at
    // the right end.
    row->addWidget(title_, 1, Qt::AlignVCenter);
    row->addWidget(modeName_, 0, Qt::AlignVCenter);

    connect(&Theme::instance(), &Theme::changed, this, &FormHeader::recolor);
    recolor();
}

// Emits no signal, so a caller that shows the mode elsewhere has to update that place too.
void FormHeader::setMode(FormMode mode)
{
    mode_ = mode;
    modeName_->setKey(modeKey(mode));
}

void FormHeader::recolor()
{
    const QColor foreground = Theme::tokens().topBarForeground;
    // The icon is made for one colour and has to be created again for each theme change.
    close_->setIcon(Icons::icon(QStringLiteral("close"), foreground, 24));
    const QString color = QStringLiteral("color: %1;").arg(foreground.name());
    title_->setStyleSheet(color);
    modeName_->setStyleSheet(color);
}

void FormHeader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // These strings were translated when they were set, so they are looked up again for the
        // new language.
        close_->setAccessibleName(i18n("buttons.close"));
        close_->setToolTip(i18n("buttons.close"));
    }
    QWidget::changeEvent(event);
}

}  // namespace oravel
