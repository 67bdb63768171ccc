#pragma once

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace oravel {

class OverlayLayer;
class ReasonRow;

// The reasons of a post report: the reasons to tick (every opening starts
// with none ticked), `buttons.cancel`, which counts nothing, and
// `buttons.report`, which counts the report whether or not a reason was
// ticked. A tap outside closes it and counts nothing.
class ReportReasonsDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString reported = QStringLiteral("Report");
    static inline const QString cancelled = QStringLiteral("Cancel");

    // Opens the dialog over the window of `context`.
    static OverlayLayer* open(QWidget* context, const QString& postId);

    explicit ReportReasonsDialog(QString postId, QWidget* parent = nullptr);

    QList<ReasonRow*> rows() const { return rows_; }
    const QStringList& selection() const { return selection_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* reportButton() const { return report_; }

signals:
    void finished(const QString& result);

private:
    QString postId_;
    QStringList selection_;
    QList<ReasonRow*> rows_;
    QPushButton* cancel_;
    QPushButton* report_;
};

}  // namespace oravel
