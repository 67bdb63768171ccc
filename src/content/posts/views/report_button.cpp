/*
 * Takes a reader from a press on the flag to a counted report. The coroutine report first turns
 * away signed-out readers and posts without an id, then waits for the confirmation and after it
 * for the reasons dialog. Each dialog answers with a string its layer is finished with, and only
 * the expected string leads on to the next step. The button may be destroyed during either wait.
 */
#include "content/posts/views/report_button.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "content/models/failure_message.h"
#include "content/posts/views/report_reasons_dialog.h"
#include "helpers/alert_panel.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/backend/account_service.h"
#include "platform/l10n/localization.h"
#include "views/overlay_stack.h"

#include <QPointer>
#include <QPushButton>

namespace oravel {

ReportButton::ReportButton(QString postId, QWidget* parent)
    : ActionButton(QStringLiteral("outlined_flag"), i18nKey("buttons.report"), 0, parent)
    , postId_(std::move(postId))
{
    setObjectName(QStringLiteral("ReportButton"));
    connect(this, &ActionButton::pressed, this, [this] { fireAndForget(this, report()); });
}

OverlayLayer* ReportButton::confirm()
{
    auto* panel = new AlertPanel(QStringLiteral("reportPostDialog"), i18n("posts.reportPost?"),
                                 i18n("general.actionCannotBeUndone"));
    QPushButton* cancel = panel->addButton(i18n("buttons.cancel"), QStringLiteral("reportPostDialogCancel"));
    QPushButton* report = panel->addButton(i18n("buttons.report"), QStringLiteral("reportPostDialogReport"));
    OverlayLayer* layer = OverlayStack::of(this).showDialog(panel, false);
    // The layer is the connection's context, so the captured pointer is not used once the layer is
    // gone.
    connect(cancel, &QPushButton::clicked, layer, [layer] { layer->finish(cancelled); });
    connect(report, &QPushButton::clicked, layer, [layer] { layer->finish(confirmed); });
    layer->setSafeButton(cancel);
    return layer;
}

QCoro::Task<> ReportButton::report()
{
    // Turns null when the button is destroyed, so it is checked after each wait before any member
    // is used.
    QPointer<ReportButton> self(this);
    // Only members' reports are counted: a reader is asked to sign in first.
    if (!accountService().currentUser()) {
        MessageBars::of(this).showPersistent(i18n("general.pleaseSignInToReport"), i18n("auth.signin"),
                                             [] { Navigator::push(Routes::signInOrUp()); });
        // Signing in does not resume the report; the reader has to press again.
        co_return;
    }
    // A post without an id cannot be counted: refused, as a failed count would be.
    if (postId_.isEmpty()) {
        MessageBars::of(this).showPlain(i18n("content.couldNotUpdate", QStringLiteral("post")));
        co_return;
    }
    try {
        // Kept only while the dialog is awaited, so that confirmation() can return it; cleared
        // once the answer is in.
        confirmation_ = confirm();
        const QVariant answer = co_await confirmation_->result();
        if (!self)
            co_return;
        confirmation_ = nullptr;
        // Any other answer ends the report quietly, an empty one included.
        if (answer.toString() != confirmed)
            co_return;
        OverlayLayer* reasons = ReportReasonsDialog::open(this, postId_);
        const QVariant counted = co_await reasons->result();
        if (!self || counted.toString() != ReportReasonsDialog::reported)
            co_return;
        MessageBars::of(this).showSuccess(i18n("general.somethingReported", i18n("posts.post")));
    } catch (const std::exception& failure) {
        // An exception can also surface after a wait, when the button no longer exists and has no
        // place to show a bar.
        if (self)
            MessageBars::of(self).showFailure(FailureMessage::of(failure));
    }
}

}  // namespace oravel
