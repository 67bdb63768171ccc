#include "helpers/message_bars.h"

#include "helpers/message_bar.h"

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

MessageBar* MessageBars::showPlain(const QString& text, int displayMs)
{
    auto* bar = show(new MessageBar(text, host_));
    timer_->start(displayMs);
    return bar;
}

MessageBar* MessageBars::showPersistent(const QString& text, const QString& actionLabel, std::function<void()> action)
{
    auto* bar = new MessageBar(text, host_);
    bar->setAction(actionLabel, std::move(action));
    connect(bar, &MessageBar::actionUsed, this, &MessageBars::hideCurrent);
    show(bar);
    timer_->stop();  // its display time does not remove it
    return bar;
}

MessageBar* MessageBars::show(MessageBar* bar)
{
    hideCurrent();
    current_ = bar;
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
        current_->deleteLater();
        current_ = nullptr;
    }
}

void MessageBars::place()
{
    if (!current_)
        return;
    const int width = qMin(maxWidth, host_->width() - 2 * margin);
    const int height = current_->heightForWidth(width) > 0 ? current_->heightForWidth(width) : current_->sizeHint().height();
    current_->setGeometry((host_->width() - width) / 2, host_->height() - height - margin, width, height);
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
