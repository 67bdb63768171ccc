/*
 * Builds one post's card from the options a list hands it and keeps it in step with the translate
 * flag, the interface language and the reading progress. The constructor adds the parts from top
 * to bottom, leaving null those the options omit, then calls retranslate to fill in the words. The
 * list owns the translate flag: the chip and a closed post page only report a wish through
 * onTranslateChanged, and the card changes when setTranslate is called. Progress arrives
 * separately, through a lookup that may answer later.
 */
#include "content/posts/views/post_card.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "content/models/translated.h"
#include "content/posts/views/author.h"
#include "content/posts/views/body.h"
#include "content/posts/views/date_modified.h"
#include "content/posts/views/date_published.h"
#include "content/posts/views/edit_button.h"
#include "content/posts/views/response_count.h"
#include "content/posts/views/title.h"
#include "content/posts/views/view_count.h"
#include "content/posts/views/when.h"
#include "content/posts/views/where.h"
#include "helpers/fire_and_forget.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/system/plugin_registry.h"
#include "views/accessible_role.h"
#include "views/chip.h"
#include "views/linear_progress.h"
#include "theme/style_roles.h"
#include "views/divider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravel {

namespace {

NamedLogger& logger()
{
    return NamedLogger::get(QStringLiteral("PostCard"));
}

bool someoneSignedIn()
{
    // Without an account service nobody can be signed in.
    const auto* accounts = PluginRegistry::global().find<AccountService>();
    return accounts && accounts->currentUser().has_value();
}

QHBoxLayout* row()
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return layout;
}

QString describe(const QVariant& value)
{
    // An invalid QVariant would turn into an empty string, so it is spelled out for the log.
    return value.isValid() ? value.toString() : QStringLiteral("null");
}

}  // namespace

PostCard::PostCard(AnyPost post, PostCardOptions options, QWidget* parent)
    : Card(parent)
    , post_(std::move(post))
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("PostCard"));
    // One group a screen reader names by the post's title; its press action
    // opens the post as the title does.
    AccessibleRole::set(this, QAccessible::Grouping);
    // Decided once, at construction: a member who signs in later gets no bar on this card, and
    // showProgress returns early while progress_ is null.
    if (options_.showProgress && someoneSignedIn()) {
        progress_ = new LinearProgress(this);
        progress_->setValue(0);
        addWidget(progress_);
        showProgress();
    }
    addHeader();
    addStoryLines();
    if (options_.showBody) {
        addWidget(new Divider);
        body_ = new Body(asPost(post_), showsTranslation(), options_.bodyMaxLines, this);
        addWidget(body_);
    }
    if (options_.showAuthor) {
        column()->addSpacing(8);
        addWidget(new Author(asPost(post_).author, this));
    }
    if (options_.showFooter) {
        addWidget(new Divider);
        addFooter();
    }
    // Must come after the parts are added: it uses category_, title_ and chip_ without a null
    // check, and only body_ may be missing.
    retranslate();
}

void PostCard::addHeader()
{
    category_ = new QLabel(this);
    category_->setObjectName(QStringLiteral("category"));
    setTextRole(category_, TextRole::TitleMedium);
    category_->setTextFormat(Qt::PlainText);
    chip_ = new Chip(QString(), QStringLiteral("translate"), this);
    chip_->setObjectName(QStringLiteral("translateChip"));
    connect(chip_, &Chip::clicked, this, [this] {
        // Passes on the opposite of the current flag without storing it; the card's own flag
        // changes in setTranslate.
        if (options_.onTranslateChanged)
            options_.onTranslateChanged(!options_.translate);
    });
    auto* header = row();
    // The stretch of 1 gives the category the free width and pushes the chip and the edit button
    // to the end of the row.
    header->addWidget(category_, 1, Qt::AlignVCenter);
    header->addWidget(chip_, 0, Qt::AlignTop);
    // On the post's own page, where the title opens nothing, no edit button is made here;
    // elsewhere forAuthor returns nullptr for anyone but the author.
    if (auto* edit = options_.titleOpensPost ? EditButton::forAuthor(post_, this) : nullptr)
        header->addWidget(edit, 0, Qt::AlignTop);
    column()->addLayout(header);

    title_ = new Title(asPost(post_), showsTranslation(), this);
    if (options_.titleOpensPost) {
        title_->setCursor(Qt::PointingHandCursor);
        // Lets the keyboard reach the title by Tab, while a click does not take the focus.
        title_->setFocusPolicy(Qt::TabFocus);
        connect(title_, &Title::tapped, this, [this] { fireAndForget(this, openPost()); });
    }
    addWidget(title_);
}

void PostCard::addStoryLines()
{
    // Both hide themselves for news.
    addWidget(new Where(post_, this));
    addWidget(new When(post_, this));
}

void PostCard::addFooter()
{
    const Post& post = asPost(post_);
    auto* dates = row();
    dates->addWidget(new DatePublished(post, false, this), 1);
    // When there is no modified date to show, the publication date has the whole row.
    if (DateModified::appliesTo(post))
        dates->addWidget(new DateModified(post, false, this), 1);
    column()->addLayout(dates);

    auto* counts = row();
    counts->addWidget(new ViewCount(post, this), 1);
    counts->addWidget(new ResponseCount(post, this), 1);
    column()->addLayout(counts);
}

void PostCard::setTranslate(bool translate)
{
    // The flag is stored even if this post has no translation; showsTranslation then stays false
    // and the post keeps its own words.
    options_.translate = translate;
    retranslate();
}

bool PostCard::translatable() const
{
    const Post& post = asPost(post_);
    // One translated part is enough: a post with just its title translated still counts. Each
    // optional is tested before it is dereferenced.
    return (post.titleTranslated && hasTranslation(*post.titleTranslated))
        || (post.bodyTranslated && hasTranslation(*post.bodyTranslated));
}

void PostCard::setProgressLookup(QSharedPointer<ProgressLookup> lookup)
{
    // Drops the wait on the old lookup before it is replaced, so a late answer from it cannot
    // overwrite the new lookup's value in the bar. It has to precede the move, which may release
    // the old lookup.
    if (options_.progressLookup)
        disconnect(options_.progressLookup.data(), nullptr, this, nullptr);
    options_.progressLookup = std::move(lookup);
    showProgress();
}

void PostCard::showProgress()
{
    if (!progress_)
        return;
    const ProgressLookup* lookup = options_.progressLookup.data();
    // A post without an id is looked up under an empty string.
    const QString postId = asPost(post_).postId.value_or(QString());
    // Shows what the lookup knows now, or 0 without a lookup; if it is not done yet, the value is
    // read again when ready arrives.
    progress_->setValue(lookup ? lookup->progressOf(postId) : 0);
    if (lookup && !lookup->isDone()) {
        // The card is the connection's context, so the connection ends with the card, and it fires
        // once at most.
        connect(lookup, &ProgressLookup::ready, this, [this, lookup, postId] { progress_->setValue(lookup->progressOf(postId)); },
                Qt::SingleShotConnection);
    }
}

QCoro::Task<> PostCard::openPost()
{
    // The callback is kept apart from the card: a list may rebuild its cards
    // while the post is open, and the reader's choice still counts.
    const auto onTranslateChanged = options_.onTranslateChanged;
    // The route is built from post_ and the flag before the wait; after it no member is touched,
    // since the card may be gone by then.
    const QVariant result = co_await Navigator::pushForResult(Routes::post(post_, options_.translate));
    logger().debug(QStringLiteral("State returned by push Title: ") + describe(result));
    // The type is tested first because toBool gives false for an invalid result, which would
    // switch the translation off when the page returned nothing.
    if (result.typeId() == QMetaType::Bool && onTranslateChanged)
        onTranslateChanged(result.toBool());
}

void PostCard::retranslate()
{
    category_->setText(Localization::instance().text(QStringLiteral("categories.") + asPost(post_).category));
    // The language decides which translations there are.
    const bool shown = showsTranslation();
    // Compared first so that an unchanged title is not set again. With the flag on but no
    // translation for this language, shown is false: the title keeps the post's own words and the
    // chip is hidden.
    if (title_->translate() != shown)
        title_->setTranslate(shown);
    if (body_ && body_->translate() != shown)
        body_->setTranslate(shown);
    chip_->setVisible(translatable());
    // Uses the raw flag, which equals shown whenever the chip is visible.
    chip_->setText(options_.translate ? i18n("buttons.untranslate") : i18n("buttons.translate"));
    chip_->updateGeometry();
    // Comes after setTranslate, which may have changed the title's words.
    setAccessibleName(title_->text());
}

void PostCard::activate()
{
    if (options_.titleOpensPost)
        fireAndForget(this, openPost());
}

void PostCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    Card::changeEvent(event);
}

}  // namespace oravel
