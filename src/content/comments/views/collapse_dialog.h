#pragma once

#include "platform/l10n/text_key.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace oravel {

class OverlayLayer;
class ReasonRow;

// Hiding a comment under one's own post: the collapse reasons to tick (every
// opening starts with none ticked), `buttons.cancel` and `buttons.collapse`.
// Confirming hands over the ticked values in the order they were ticked,
// joined by ", " (nothing ticked gives ""). Only its buttons close it.
class CollapseDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString collapsed = QStringLiteral("Collapse");
    static inline const QString cancelled = QStringLiteral("Cancel");

    // Opens the dialog over the window of `context`; `confirm` gets the reasons text.
    static OverlayLayer* open(QWidget* context, TextKey title, std::function<void(const QString&)> confirm);

    explicit CollapseDialog(TextKey title, QWidget* parent = nullptr);

    QList<ReasonRow*> rows() const { return rows_; }
    const QStringList& selection() const { return selection_; }
    QString reasonsText() const { return selection_.join(QStringLiteral(", ")); }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* collapseButton() const { return collapse_; }

signals:
    void finished(const QString& result);

private:
    QStringList selection_;
    QList<ReasonRow*> rows_;
    QPushButton* cancel_;
    QPushButton* collapse_;
};

}  // namespace oravel
