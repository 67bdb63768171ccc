/*
 * Lays out one comment's row and runs the menu and dialogs for acting on it. openMenu() picks the
 * entries from the reader's role and the comment's status; each entry opens a dialog or the edit
 * sheet, and a confirmed dialog calls one of the virtual operations that the subclass supplies.
 * The operations that return a task are started without being awaited, so the row does not change
 * here: new data comes in through updateComment(), which passes it on to the detail view. A
 * subclass must call setDetail() before that.
 */
#include "content/comments/views/comment_item.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "content/comments/views/collapse_dialog.h"
#include "content/comments/views/comment_date.h"
#include "content/comments/views/comment_detail.h"
#include "core/schema.h"
#include "helpers/alert_panel.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/scaled_font.h"
#include "views/accessible_role.h"
#include "views/icons.h"
#include "views/overlay_stack.h"
#include "views/popup_menu.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int namePx = 12;
constexpr int datePx = 10;
constexpr int menuIconPx = 16;

// Store operations outlive the item: a live list may rebuild it meanwhile.
void startUnowned(QCoro::Task<>&& task)
{
    fireAndForget(QCoreApplication::instance(), std::move(task));
}

}  // namespace

// texts is kept by reference and must outlive the item. The child widgets are created with the
// item as parent, which owns them; detail_ stays null until setDetail().
CommentItem::CommentItem(const Content& comment, bool postAuthor, const CommentTexts& texts, ColorToken rule,
                         QWidget* parent)
    : QWidget(parent)
    , comment_(comment)
    , postAuthor_(postAuthor)
    , texts_(texts)
    , ruleColor_(rule)
    , rule_(new QFrame(this))
    , author_(new QLabel(comment.author.displayName, this))
    , menuButton_(new QToolButton(this))
    , date_(new QLabel(formatCommentDate(comment), this))
{
    // One group a screen reader names by who wrote it and when (see retext),
    // so each comment's menu and reply link are told apart from the others'.
    AccessibleRole::set(this, QAccessible::Grouping);
    rule_->setObjectName(QStringLiteral("commentRule"));
    rule_->setFixedHeight(1);
    author_->setObjectName(QStringLiteral("commentAuthor"));
    author_->setTextFormat(Qt::PlainText);
    ScaledFont::apply(author_, namePx);
    date_->setObjectName(QStringLiteral("commentDate"));
    ScaledFont::apply(date_, datePx);
    menuButton_->setObjectName(QStringLiteral("commentMenuButton"));
    setButtonRole(menuButton_, ButtonRole::Icon);
    menuButton_->setAutoRaise(true);
    menuButton_->setFocusPolicy(Qt::StrongFocus);
    menuButton_->setCursor(Qt::PointingHandCursor);
    menuButton_->setIconSize({menuIconPx, menuIconPx});
    connect(menuButton_, &QToolButton::clicked, this, [this] { openMenu(); });

    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->addWidget(author_, 1);
    titleLine->addWidget(menuButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Spacing::xs, 0, Spacing::xs, Spacing::sm);
    column->setSpacing(Spacing::xxs);
    column->addWidget(rule_);
    column->addLayout(titleLine);
    column->addWidget(date_);
    // The rule's style sheet and the menu icon hold fixed colours, so a theme change has to set
    // them again.
    connect(&Theme::instance(), &Theme::changed, this, &CommentItem::restyle);
    retext();
    restyle();
}

// Adding the detail to the layout puts it below the date line and makes it a child of the item.
// That comes before setTabOrder(), which needs both widgets in the same window; the Tab key then
// goes from the menu button to the detail.
void CommentItem::setDetail(CommentDetail* detail)
{
    detail_ = detail;
    layout()->addWidget(detail);
    setTabOrder(menuButton_, detail);
}

// comment_ is replaced first because retext() reads the date and the author's name from it.
// detail_ is used without a check, so setDetail() must have run.
void CommentItem::updateComment(const Content& comment)
{
    comment_ = comment;
    author_->setText(comment_.author.displayName);
    retext();
    detail_->setComment(comment_);
}

CommentRole CommentItem::role() const
{
    return commentRoleOf(comment_.author.id, postAuthor_);
}

// Only the hidden status counts here, while the detail view folds a comment with any status other
// than published.
bool CommentItem::isHidden() const
{
    return comment_.status == QString(schema::status::kHidden);
}

Body* CommentItem::body() const
{
    return detail_ ? detail_->body() : nullptr;
}

void CommentItem::setTranslate(bool translate)
{
    if (detail_)
        detail_->setTranslate(translate);
}

// The menu is built anew at each opening, so it follows the current role and status: once an
// update brings the hidden status, the post's author finds the show entry where collapse was.
OverlayLayer* CommentItem::openMenu()
{
    auto* menu = new PopupMenu;
    menu->setObjectName(QStringLiteral("commentMenu"));
    // The entry's name becomes the object name of its button, so the button can be found by the
    // same constant in any language.
    const auto entry = [menu](const QString& name, const QString& text, const QString& icon,
                              std::function<void()> action) {
        QPushButton* item = menu->addItem(text, std::move(action), icon);
        item->setObjectName(name);
        item->setAccessibleName(text);
    };
    switch (role()) {
    case CommentRole::Own:
        entry(editEntry, i18n("buttons.edit"), QStringLiteral("edit"), [this] { openEditSheet(); });
        entry(deleteEntry, i18n("buttons.delete"), QStringLiteral("delete"), [this] { openDeleteDialog(); });
        break;
    case CommentRole::PostAuthor:
        if (isHidden())
            entry(showEntry, i18n(texts_.showEntry), QStringLiteral("visibility"), [this] { openShowDialog(); });
        else
            entry(collapseEntry, i18n("buttons.collapse"), QStringLiteral("close"), [this] { openCollapseDialog(); });
        break;
    case CommentRole::Reader:
        entry(reportEntry, i18n("buttons.report"), QStringLiteral("outlined_flag"), [this] { openReportDialog(); });
        break;
    }
    return menu->popup(menuButton_);
}

// Shared by the report, show and delete dialogs. The name also labels the buttons:
// "deleteCommentDialog" gives "deleteCommentDialogCancel" and "deleteCommentDialogConfirm".
// Without a text the panel gets an empty string and its label is hidden, so that it takes no room.
OverlayLayer* CommentItem::confirm(const QString& name, TextKey title, std::optional<TextKey> text,
                                   TextKey confirmText, const QString& result, std::function<void()> onConfirm)
{
    auto* panel = new AlertPanel(name, i18n(title), text ? i18n(*text) : QString());
    panel->textLabel()->setVisible(text.has_value());
    QPushButton* cancel = panel->addButton(i18n("buttons.cancel"), name + QStringLiteral("Cancel"));
    QPushButton* ok = panel->addButton(i18n(confirmText), name + QStringLiteral("Confirm"));
    OverlayLayer* layer = OverlayStack::of(this).showDialog(panel, false);
    connect(cancel, &QPushButton::clicked, layer, [layer] { layer->finish(cancelled); });
    // The action runs first and the layer finishes after it. For a store operation this means
    // started, not completed: the dialog closes without knowing how it ends.
    connect(ok, &QPushButton::clicked, layer, [layer, result, onConfirm = std::move(onConfirm)] {
        onConfirm();
        layer->finish(result);
    });
    layer->setSafeButton(cancel);
    return layer;
}

// Returns null when nobody is signed in, since a message bar is shown in place of a dialog; a
// caller must check before using the layer.
OverlayLayer* CommentItem::openReportDialog()
{
    // Only members' reports are counted: a reader is asked to sign in first.
    if (!accountService().currentUser()) {
        MessageBars::of(this).showPersistent(i18n("general.pleaseSignInToReport"), i18n("auth.signin"),
                                             [] { Navigator::push(Routes::signInOrUp()); });
        return nullptr;
    }
    // The message bar belongs to the window, which outlives this item.
    QPointer<QWidget> window(this->window());
    // The message is put together when the dialog opens, so the later handler needs only this
    // string and the window to show it.
    const QString thanks = i18n("general.somethingReported", i18n(texts_.noun));
    return confirm(QStringLiteral("reportCommentDialog"), texts_.reportTitle, i18nKey("general.actionCannotBeUndone"),
                   i18nKey("buttons.report"), reported, [this, window, thanks] {
                       // The report is counted whether or not the window still exists; the
                       // QPointer turns null if it has gone, and then only the message is left
                       // out.
                       countReport();
                       if (window)
                           MessageBars::of(window).showSuccess(thanks);
                   });
}

// Has a dialog of its own instead of confirm(), because the chosen reasons must reach the
// operation.
OverlayLayer* CommentItem::openCollapseDialog()
{
    return CollapseDialog::open(this, texts_.collapseTitle,
                                [this](const QString& reasons) { startUnowned(collapse(reasons)); });
}

// No explanation is passed, so the panel shows just its title and the two buttons.
OverlayLayer* CommentItem::openShowDialog()
{
    return confirm(QStringLiteral("showCommentDialog"), texts_.showTitle, std::nullopt, texts_.showEntry, shown,
                   [this] { startUnowned(uncollapse()); });
}

OverlayLayer* CommentItem::openDeleteDialog()
{
    return confirm(QStringLiteral("deleteCommentDialog"), texts_.deleteTitle, texts_.deleteText,
                   i18nKey("buttons.delete"), deleted, [this] { startUnowned(remove()); });
}

void CommentItem::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retext();
    QWidget::changeEvent(event);
}

// The date must be set before the accessible name, which reads it back from the label. Running
// this on a language change keeps the spoken name and the visible date the same.
void CommentItem::retext()
{
    menuButton_->setAccessibleName(i18n("comments.menu"));
    menuButton_->setToolTip(menuButton_->accessibleName());
    date_->setText(formatCommentDate(comment_));
    setAccessibleName(comment_.author.displayName + QStringLiteral(", ") + date_->text());
}

void CommentItem::restyle()
{
    const ThemeTokens& tokens = Theme::tokens();
    // ruleColor_ is a pointer to a member of ThemeTokens, not a colour, so the same item picks the
    // matching colour out of whichever theme is current.
    rule_->setStyleSheet(QStringLiteral("background: %1; border: none;").arg((tokens.*ruleColor_).name()));
    menuButton_->setIcon(Icons::icon(QStringLiteral("more_vert"), tokens.onSurface, menuIconPx));
}

}  // namespace oravel
