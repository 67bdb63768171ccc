/*
 * Switches one comment between two panels in the same column: the shown one with the body and
 * extras, and the collapsed one with the reasons and a link. setShown() is the single place that
 * switches; start(), the link and a status change all go through it. It builds the panel it needs,
 * toggles both, renews the texts and then moves the focus. Either panel may still be missing, so
 * the other methods check its pointers before using them.
 */
#include "content/comments/views/comment_detail.h"

#include "constants/reason_lists.h"
#include "content/posts/views/body.h"
#include "core/schema.h"
#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/scaled_font.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int collapsedPx = 12;

// The stored reason values ("lackingValue, spamming") in the reader's words,
// listed as the reader's script lists them; a value this app does not know is shown as stored.
QString reasonsText(const QString& stored)
{
    const QStringList known = ReasonLists::collapseValues();
    QStringList words;
    // "lackingValue, spamming" splits into "lackingValue" and " spamming"; trimming drops the
    // space, without which the second part would not match a known value. A known "spamming" is
    // then looked up as "collapseReasons.spamming".
    for (const QString& part : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString value = part.trimmed();
        words << (known.contains(value) ? Localization::instance().text(QStringLiteral("collapseReasons.") + value) : value);
    }
    return words.join(i18n("general.listSeparator"));
}

}  // namespace

// The comment is copied, but texts is kept by reference and must outlive the view. No panel is
// built yet: that waits for start().
CommentDetail::CommentDetail(const Content& comment, bool published, bool translate, const CommentTexts& texts,
                             QWidget* parent)
    : QWidget(parent)
    , comment_(comment)
    , texts_(texts)
    , visible_(published)
    , translate_(translate)
    , column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(Spacing::xs);
}

// Building the shown panel calls the virtual addExtras(). From the base constructor that call
// would not reach a subclass's override, so the subclass starts the view once its own members are
// ready.
void CommentDetail::start()
{
    setShown(visible_);
}

// Each part is built the first time it is needed and kept: folding a comment
// and showing it again keeps its replies as the reader left them.
void CommentDetail::setShown(bool shown)
{
    visible_ = shown;
    if (shown && !shown_)
        buildShown();
    if (!shown && !collapsed_)
        buildCollapsed();
    // Asked before the panels are toggled, because hiding the focused widget takes the focus away
    // from it. A reader who clicks the link then lands on the body, while a change that comes from
    // elsewhere does not steal the focus.
    const bool hadFocus = QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget());
    if (shown_)
        shown_->setVisible(shown);
    if (collapsed_)
        collapsed_->setVisible(!shown);
    retext();
    if (!hadFocus)
        return;
    if (shown)
        body_->setFocus(Qt::OtherFocusReason);
    else
        showLink_->setFocus(Qt::OtherFocusReason);
}

void CommentDetail::buildCollapsed()
{
    collapsed_ = new QWidget;
    collapsed_->setObjectName(QStringLiteral("collapsedComment"));
    auto* column = new QVBoxLayout(collapsed_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xxs);
    collapsedLine_ = new QLabel;
    collapsedLine_->setObjectName(QStringLiteral("collapsedFor"));
    collapsedLine_->setWordWrap(true);
    collapsedLine_->setTextFormat(Qt::PlainText);
    QFont small = collapsedLine_->font();
    small.setPixelSize(DisplayPreferences::px(collapsedPx));
    collapsedLine_->setFont(small);
    ScaledFont::apply(collapsedLine_, collapsedPx);
    showLink_ = new QPushButton;
    showLink_->setObjectName(QStringLiteral("showCommentLink"));
    setButtonRole(showLink_, ButtonRole::Text);
    showLink_->setFlat(true);
    showLink_->setCursor(Qt::PointingHandCursor);
    showLink_->setFont(small);
    ScaledFont::apply(showLink_, collapsedPx);
    connect(showLink_, &QPushButton::clicked, this, &CommentDetail::showComment);
    column->addWidget(collapsedLine_);
    column->addWidget(showLink_, 0, Qt::AlignLeading);
    // Index 0 keeps the collapsed panel first in the column, whichever panel was built first.
    column_->insertWidget(0, collapsed_);
}

void CommentDetail::showComment()
{
    if (!visible_)
        setShown(true);
}

void CommentDetail::buildShown()
{
    shown_ = new QWidget;
    shown_->setObjectName(QStringLiteral("shownComment"));
    auto* column = new QVBoxLayout(shown_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    body_ = new Body(comment_, translate_, std::nullopt);
    body_->setObjectName(QStringLiteral("commentBody"));
    column->addWidget(body_);
    addExtras(column);
    column_->addWidget(shown_);
}

void CommentDetail::setComment(const Content& comment)
{
    // Only a move into or out of the published status counts as a change, and it is worked out
    // before comment_ is overwritten. If a reader has opened a hidden comment and a newer version
    // is still hidden, both sides are false and the comment stays open.
    const auto published = [](const Content& c) { return c.status == QString(schema::status::kPublished); };
    const bool statusChanged = published(comment) != published(comment_);
    comment_ = comment;
    // Without a body there is nothing to renew: buildShown() will read the new comment_ when it is
    // needed.
    if (body_)
        body_->showContent(comment_);
    if (statusChanged)
        setShown(published(comment_));
    else
        retext();
}

void CommentDetail::setTranslate(bool translate)
{
    translate_ = translate;
    if (body_)
        body_->setTranslate(translate);
}

void CommentDetail::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retext();
    QWidget::changeEvent(event);
}

void CommentDetail::retext()
{
    // The link and the line are built together, so this one check covers both.
    if (!collapsedLine_)
        return;
    collapsedLine_->setText(i18n(texts_.collapsedFor) + QStringLiteral(": ") + reasonsText(comment_.statusContext) +
                            QLatin1Char('.'));
    showLink_->setText(i18n(texts_.readHidden));
    showLink_->setAccessibleName(showLink_->text());
}

}  // namespace oravel
