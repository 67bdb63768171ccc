#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace oravel {

class OverlayLayer;

// Asks whether to throw a draft away: `content.discardDraft?` with
// `buttons.no` and `buttons.yes`; a tap outside closes it like No. Yes runs
// `confirm`, then closes the top-most screen (the dialog itself, unless
// `confirm` closed it already, in which case whatever lies under it: a form's
// sheet or page), then takes the keyboard focus away. Callers that close
// screens inside `confirm` rely on that order. Returns the open dialog.
OverlayLayer* showDiscardDialog(QWidget* context, std::function<void()> confirm);

namespace discard_dialog {
inline const QString name = QStringLiteral("discardDialog");
inline const QString yes = QStringLiteral("Yes");
inline const QString no = QStringLiteral("No");
}  // namespace discard_dialog

}  // namespace oravel
