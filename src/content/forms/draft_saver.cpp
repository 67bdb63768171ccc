/*
 * Delays writes by holding one waiting text and a single-shot timer. The timeout, a direct call
 * and the destructor all end in flush(), which writes the text if there is one.
 */
#include "content/forms/draft_saver.h"

#include "platform/preferences/preference_store.h"

#include <QTimer>

#include <utility>

namespace oravel {

DraftSaver::DraftSaver(PreferenceStore* store, QString key, QObject* parent)
    : QObject(parent)
    , store_(store)
    , key_(std::move(key))
    , timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(delayMs);
    connect(timer_, &QTimer::timeout, this, &DraftSaver::flush);
}

DraftSaver::~DraftSaver()
{
    flush();
}

QString DraftSaver::stored() const
{
    return store_ ? store_->getString(key_).value_or(QString()) : QString();
}

void DraftSaver::schedule(const QString& text)
{
    if (!store_)
        return;
    pending_ = text;
    // Starting a running timer restarts it: texts at 0 and 300 ms give one write at about 800 ms.
    timer_->start();
}

void DraftSaver::flush()
{
    timer_->stop();
    if (!pending_)
        return;
    // Emptied before the write, so a later flush() does not store the text again.
    const QString text = *std::exchange(pending_, std::nullopt);
    if (store_)
        store_->setString(key_, text);
}

void DraftSaver::forget()
{
    timer_->stop();
    pending_.reset();
    if (store_)
        store_->remove(key_);
}

}  // namespace oravel
