#pragma once

#include "content/forms/form_mode.h"
#include "content/forms/stored_form_mode.h"
#include "content/models/user_profile_snippet.h"
#include "content/posts/models/title_generator.h"
#include "platform/l10n/text_key.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravel {

class BodyFormField;
class DraftSaver;
class FormActions;
class FormHeader;
class LabelledTextField;
class NamedLogger;
class PreferenceStore;
class TitleFormField;

// What the story and news forms share: writing in focusing mode, then
// reviewing with the title shown (proposed by the completions service for a
// long text), one draft per field saved half a second after the last change
// and stored on close, the mode kept per form kind and post, publishing or
// updating, and discarding. A member without a username and display name
// gets an explanation instead of the form.
class PostForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int titleGenerationMinLength = 500;
    static constexpr int bodyMinLength = 10;
    // The result a failed publish closes the form with.
    static inline const QString failedResult = QStringLiteral("PostForm");

    ~PostForm() override;

    bool isNew() const { return !postId_.has_value(); }
    // False when the member's profile lacks a username or display name.
    bool showsForm() const { return header_ != nullptr; }
    QLabel* profileProblem() const { return profileProblem_; }
    // What the profile problem offers: signing in, or the profile.
    QPushButton* profileAction() const { return profileAction_; }

    FormMode mode() const { return mode_; }
    FormHeader* header() const { return header_; }
    FormActions* actions() const { return actions_; }
    TitleFormField* titleField() const { return title_; }
    BodyFormField* bodyField() const { return body_; }

    // The key a field's draft is kept under: the prefix, then the post id or "null".
    QString keyFor(const QString& prefix) const;
    QStringList keys() const;

    // Where titles are proposed; the build's service with the configured key
    // unless replaced.
    void setTitleGenerator(TitleGenerator generator) { generator_ = std::move(generator); }

    // The mode button: enter reviewing (when the visible fields pass) or go
    // back to focusing.
    void switchMode();
    // The publish button. Completes when the post is stored or has failed.
    QCoro::Task<> submit();
    // Opens the confirmation; yes clears the fields, removes the drafts and
    // closes the form.
    void askToDiscard();
    // What a confirmed discard does (without closing anything).
    void discard();
    // Proposes a title for the current text. Completes when it has come or failed.
    QCoro::Task<> generateTitle();
    bool isGeneratingTitle() const { return generating_; }

signals:
    // A post was stored (added or updated).
    void published();

protected:
    struct Setup {
        QString kind;  // "Story" or "News": part of every key
        QString loggerName;
        TextKey newHeader;
        TextKey editHeader;
        TextKey errorHeader;
        TextKey titleLabel;
        TextKey bodyLabel;
        int bodyMaxLength = 10000;
    };
    // The text of every field, taken when publishing starts.
    struct Values {
        UserProfileSnippet author;
        QString title;
        QString body;
        QString attribution;
        QList<QString> extra;  // the kind's own fields, in their order
    };

    PostForm(Setup setup, std::optional<QString> postId, QString storedTitle, QString storedBody,
             QWidget* parent = nullptr);

    // Called by the kind's constructor once it is complete: builds the screen,
    // asking for the kind's own fields, and fills every field from its draft
    // or the stored post.
    void build();

    // The kind's fields shown between the actions and the title, each with
    // its draft key prefix and stored value, in screen order.
    struct ExtraField {
        LabelledTextField* field;
        QString draftPrefix;
        QString storedValue;
    };
    virtual QList<ExtraField> createExtraFields() { return {}; }
    // Stores the post built from the values (add for a new post, update for
    // an edited one); raises on failure.
    virtual QCoro::Task<> store(Values values) = 0;

    NamedLogger& logger() const;
    const std::optional<QString>& postId() const { return postId_; }

private:
    void buildProfileProblem();
    void buildForm();
    BodyFormField* createBodyField();
    // A field's draft saver; the field starts with its draft, else the stored value.
    DraftSaver* addDraft(const QString& prefix, const QString& storedValue, QString* startText);
    void setMode(FormMode mode);
    bool validateVisible();
    bool validateAll();
    void clearFields();
    void forgetDrafts();
    void closeMenu();
    Values values() const;

    Setup setup_;
    std::optional<QString> postId_;
    QString storedTitle_;
    QString storedBody_;
    std::optional<UserProfileSnippet> author_;
    QPointer<PreferenceStore> store_;
    StoredFormMode storedMode_;
    FormMode mode_ = FormMode::Focusing;
    TitleGenerator generator_;
    bool generating_ = false;

    QVBoxLayout* column_;
    FormHeader* header_ = nullptr;
    FormActions* actions_ = nullptr;
    TitleFormField* title_ = nullptr;
    BodyFormField* body_ = nullptr;
    QList<LabelledTextField*> extraFields_;
    QList<DraftSaver*> drafts_;
    DraftSaver* titleDraft_ = nullptr;
    QLabel* profileProblem_ = nullptr;
    QPushButton* profileAction_ = nullptr;
};

}  // namespace oravel
