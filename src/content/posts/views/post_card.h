#pragma once

#include "content/posts/models/any_post.h"
#include "content/posts/models/progress_lookup.h"
#include "views/card.h"

#include <QSharedPointer>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;

namespace oravel {

class Body;
class Chip;
class LinearProgress;
class Title;

// What a list tells each of its post cards.
struct PostCardOptions {
    bool translate = false;
    QSharedPointer<ProgressLookup> progressLookup = {};  // null = none
    // Asked to set the list's translate flag. It may be called after the card
    // is gone (a list rebuilt while the post was open), so it must guard
    // whatever it captures.
    std::function<void(bool)> onTranslateChanged = {};
    bool showProgress = true;
    bool showBody = true;
    std::optional<int> bodyMaxLines = {};  // none = 10000
    bool showAuthor = true;
    bool showFooter = true;      // the dates and counts under the card
    bool titleOpensPost = true;  // false on the post's own page
};

// One post in a list: the reading progress of a signed-in member, the
// translate chip (only on a post with a translation for the reader's
// language; one without keeps its own text whatever the list's flag), the
// category, the title (a tap opens the post), where and
// when a story happened, optionally the body and the author, the dates and
// the counts. Built without waiting for anything; the progress bar fills in
// when its lookup answers.
class PostCard : public Card {
    Q_OBJECT
public:
    PostCard(AnyPost post, PostCardOptions options, QWidget* parent = nullptr);

    const AnyPost& post() const { return post_; }
    bool translate() const { return options_.translate; }

    // Re-texts the title, the body and the chip in place.
    void setTranslate(bool translate);
    // A fresh lookup at each list rebuild; the bar follows it.
    void setProgressLookup(QSharedPointer<ProgressLookup> lookup);

    // Null where the options leave them out (or nobody was signed in).
    LinearProgress* progressBar() const { return progress_; }
    Chip* translateChip() const { return chip_; }
    Title* title() const { return title_; }
    Body* body() const { return body_; }

    // Pushes the post's page and waits for it to close; a boolean result is
    // the flag the reader left it with, handed to onTranslateChanged.
    QCoro::Task<> openPost();

public slots:
    // Opens the post, as tapping its title does (assistive technology's press).
    void activate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void addHeader();
    void addStoryLines();
    void addFooter();
    void showProgress();
    void retranslate();
    // Whether a translation into the reader's language is stored.
    bool translatable() const;
    // The list's flag as this post can follow it.
    bool showsTranslation() const { return options_.translate && translatable(); }

    AnyPost post_;
    PostCardOptions options_;
    LinearProgress* progress_ = nullptr;
    Chip* chip_ = nullptr;
    QLabel* category_ = nullptr;
    Title* title_ = nullptr;
    Body* body_ = nullptr;
};

}  // namespace oravel
