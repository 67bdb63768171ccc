/*
 * Shows a centred, wrapping invitation and, when asked for, a button that goes to the story form.
 * The constructor creates the widgets without words and ends with retranslate, which a language
 * change calls again, so both paths set the same texts.
 */
#include "content/posts/views/first_story_invitation.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int wideMargin = 48;

}  // namespace

FirstStoryInvitation::FirstStoryInvitation(Button button, QWidget* parent)
    : QWidget(parent)
    , label_(new QLabel(this))
{
    setObjectName(QStringLiteral("yourFirstStory"));
    label_->setObjectName(QStringLiteral("yourFirstStoryText"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(wideMargin, wideMargin, wideMargin, wideMargin);
    column->setSpacing(Spacing::md);
    column->addWidget(label_);
    // With Button::Omitted write_ stays null, so its users must check it first, as retranslate
    // does.
    if (button == Button::Shown) {
        write_ = new QPushButton(this);
        write_->setObjectName(QStringLiteral("writeFirstStory"));
        setButtonRole(write_, ButtonRole::Outlined);
        write_->setCursor(Qt::PointingHandCursor);
        connect(write_, &QPushButton::clicked, this, [] { Navigator::go(Routes::postFormForStories()); });
        column->addWidget(write_, 0, Qt::AlignHCenter);
    }
    // Takes up the spare height, which keeps the text and the button at the top.
    column->addStretch(1);
    retranslate();
}

QString FirstStoryInvitation::text()
{
    // The button's label goes in as an argument from the same key the button uses, so the two
    // cannot disagree in any language.
    return i18n("posts.yourFirstStory", i18n("posts.fabForStory"));
}

void FirstStoryInvitation::retranslate()
{
    label_->setText(text());
    if (write_) {
        write_->setText(i18n("posts.fabForStory"));
        write_->setAccessibleName(write_->text());
    }
}

void FirstStoryInvitation::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

}  // namespace oravel
