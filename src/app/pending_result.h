#pragma once

#include <QObject>
#include <QVariant>

namespace oravel {

// The value a pushed page or an open overlay is closed with, delivered once
// to whoever awaits it.
class PendingResult : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isCompleted() const { return completed_; }
    void complete(const QVariant& value)
    {
        if (completed_)
            return;
        completed_ = true;
        emit completedWith(value);
    }

signals:
    void completedWith(const QVariant& value);

private:
    bool completed_ = false;
};

}  // namespace oravel
