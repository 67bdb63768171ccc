#pragma once

#include "content/comments/models/comment_texts.h"
#include "content/models/user_profile_snippet.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QToolButton;

namespace oravel {

class BodyFormField;
class CommentFormActions;
class DiscardButton;
class DraftSaver;
class OverlayLayer;
class PreferenceStore;

// What the response and reply forms share: one body field of up to 2000
// characters whose text is kept as a draft half a second after the member
// pauses (and when the form closes), the discard and send actions, and the
// sign-in gate: a reader who was not signed in when the form opened is told
// to sign in as soon as they type, and the screen holding the form closes.
// A member without a display name is asked to add one, with the way to their
// profile, and keeps their text. A failed send closes that screen and says
// why; the draft stays.
class CommentForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxLength = 2000;
    static constexpr int maxLines = 4;

    ~CommentForm() override;

    BodyFormField* field() const { return field_; }
    DiscardButton* discardButton() const;
    QToolButton* sendButton() const;
    const QString& draftKey() const { return draftKey_; }
    bool wasSignedIn() const { return signedIn_; }
    bool isSending() const { return sending_; }

    // The send action; completes when the store has answered.
    QCoro::Task<> submit();
    // The discard action: asks first unless the field is empty (then null).
    OverlayLayer* discard();

signals:
    // The comment was stored.
    void sent();

protected:
    struct Setup {
        QString name;             // object name and logger name
        QString draftKey;
        QString startText;        // shown when no draft is kept
        std::function<QString()> hint;
        const CommentTexts* texts;
        QString closeResult;      // what the closed screen yields after a refusal or failure
    };

    explicit CommentForm(Setup setup, QWidget* parent = nullptr);

    // Builds the record from the text and the member's snippet and stores it.
    virtual QCoro::Task<> store(QString text, UserProfileSnippet author) = 0;
    // After a confirmed discard, with the draft gone and the field empty.
    virtual void afterDiscard() {}
    // After a successful send while the form is still shown.
    virtual void afterSent() = 0;

    void hideEvent(QHideEvent* event) override;

    // Closes the top-most screen: the top overlay of this window or the router's top page.
    void closeTopMost(const QVariant& value);

private:
    void onEdited(const QString& text);
    void refuseSignedOut();
    void askToCompleteProfile();

    Setup setup_;
    QString draftKey_;
    QPointer<PreferenceStore> store_;
    BodyFormField* field_;
    CommentFormActions* actions_;
    DraftSaver* draft_;
    bool signedIn_;
    bool sending_ = false;
};

}  // namespace oravel
