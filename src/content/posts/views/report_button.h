#pragma once

#include "content/posts/views/action_button.h"

#include <qcoro/qcorotask.h>

namespace oravel {

class OverlayLayer;

// Reporting a post: an outlined flag labelled `buttons.report`. A press asks
// for confirmation in a dialog that a tap outside does not close, then opens
// the reasons dialog; the thank-you message bar shows only once the report
// was counted there (a cancel or a tap outside leaves no bar).
class ReportButton : public ActionButton {
    Q_OBJECT
public:
    static inline const QString cancelled = QStringLiteral("Cancel");
    static inline const QString confirmed = QStringLiteral("Report");

    explicit ReportButton(QString postId, QWidget* parent = nullptr);

    // What a press does; completes when the reader is done with the dialogs.
    QCoro::Task<> report();
    // The open confirmation dialog, or null.
    OverlayLayer* confirmation() const { return confirmation_; }

private:
    OverlayLayer* confirm();

    QString postId_;
    OverlayLayer* confirmation_ = nullptr;
};

}  // namespace oravel
