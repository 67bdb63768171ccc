/*
 * Keeps at most one message bar on show for a host widget. show() builds the new bar and removes
 * the old one, then present() ties the new bar to the top page and places it. A bar goes when its
 * time runs out, its action is used, another replaces it or a page opens over its own. An event
 * filter on the host keeps the bar in position and in front.
 */
#include "helpers/message_bars.h"

#include "helpers/message_bar.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace oravel {

namespace {
constexpr int margin = 12;
constexpr int maxWidth = 600;
}  // namespace

MessageBars::MessageBars(QWidget* host)
    : QObject(host)
    , host_(host)
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("MessageBars"));
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &MessageBars::hideCurrent);
    host_->installEventFilter(this);
}

// The nearest widget upwards that already has bars wins; failing that, the window gets a new
// object, which it owns. The context must not be null: a widget without a parent is a window, so
// the loop returns for any other.
MessageBars& MessageBars::of(QWidget* context)
{
    for (QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* bars = w->findChild<MessageBars*>(QString(), Qt::FindDirectChildrenOnly))
            return *bars;
        if (w->isWindow())
            return *new MessageBars(w);
    }
    Q_UNREACHABLE();
}

MessageBar* MessageBars::show(const Message& message)
{
    // The focus is read before the old bar is hidden, because hiding a focused button moves the
    // focus.
    QWidget* focused = QApplication::focusWidget();
    QWidget* avoided = message.raisedBy ? message.raisedBy.data()
                       : focused && focused->window() == host_->window() ? focused
                                                                         : nullptr;
    auto* bar = new MessageBar(message.text, message.kind, host_);
    if (!message.actionLabel.isEmpty()) {
        bar->setAction(message.actionLabel, message.action);
        connect(bar, &MessageBar::actionUsed, this, &MessageBars::hideCurrent);
    }
    // Stops the old bar's timer, so its remaining time cannot cut the new bar short. It also
    // clears avoided_, which is therefore set afterwards.
    hideCurrent();
    avoided_ = avoided;
    present(bar);
    if (message.displayMs > 0)
        timer_->start(message.displayMs);
    return bar;
}

MessageBar* MessageBars::showPlain(const QString& text, int displayMs)
{
    return show({text, MessageBar::Kind::Information, displayMs});
}

MessageBar* MessageBars::showSuccess(const QString& text, int displayMs)
{
    return show({text, MessageBar::Kind::Success, displayMs});
}

MessageBar* MessageBars::showFailure(const QString& text, int displayMs)
{
    return show({text, MessageBar::Kind::Failure, displayMs});
}

MessageBar* MessageBars::showPersistent(const QString& text, const QString& actionLabel, std::function<void()> action,
                                        MessageBar::Kind kind)
{
    // Its display time does not remove it.
    return show({text, kind, 0, actionLabel, std::move(action)});
}

MessageBar* MessageBars::present(MessageBar* bar)
{
    current_ = bar;
    owner_ = pages_.isEmpty() ? nullptr : pages_.last();
    bar->show();
    place();
    bar->raise();
    return bar;
}

void MessageBars::hideCurrent()
{
    timer_->stop();
    if (current_) {
        current_->hide();
        // Deferred, since this can run inside a click on the bar's own button.
        current_->deleteLater();
        current_ = nullptr;
        owner_ = nullptr;
        avoided_ = nullptr;
    }
}

// The last page counts as the top one. A bar shown on A is hidden when the list becomes A, B; one
// shown on B passes to A when B leaves the list.
void MessageBars::followPages(const QList<QWidget*>& pages)
{
    pages_ = {pages.begin(), pages.end()};
    if (!current_ || pages.isEmpty() || owner_ == pages.last())
        return;
    if (owner_ && pages.contains(owner_.data()))
        hideCurrent();  // covered by a page opened over it
    else
        owner_ = pages.last();  // its page closed: the outcome stays where the member lands
}

void MessageBars::place()
{
    if (!current_)
        return;
    // A host 1000 wide gives a bar 600 wide at x 200; one 400 wide gives 376 at x 12.
    const int width = qMin(maxWidth, host_->width() - 2 * margin);
    const int height = current_->heightForWidth(width) > 0 ? current_->heightForWidth(width) : current_->sizeHint().height();
    QRect place((host_->width() - width) / 2, host_->height() - height - margin, width, height);
    if (avoided_ && avoided_->isVisible() && host_->isAncestorOf(avoided_)) {
        const QRect control(avoided_->mapTo(host_, QPoint(0, 0)), avoided_->size());
        // The same rectangle with its top at the margin. It is used only if it clears the control;
        // otherwise the bar stays at the bottom.
        const QRect atTop = place.translated(0, margin - place.top());
        if (place.intersects(control) && !atTop.intersects(control))
            place = atTop;
    }
    current_->setGeometry(place);
}

bool MessageBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_ && event->type() == QEvent::Resize)
        place();
    // Overlays opened later must not cover the bar.
    if (watched == host_ && event->type() == QEvent::ChildAdded && current_)
        QTimer::singleShot(0, current_.data(), [bar = current_] { if (bar) bar->raise(); });
    return QObject::eventFilter(watched, event);
}

}  // namespace oravel
