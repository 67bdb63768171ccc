#pragma once

#include "content/posts/forms/post_form.h"
#include "core/document.h"

#include "completions_stand_in.h"
#include "screen_test.h"

#include <QPlainTextEdit>

#include <optional>

namespace oravel {
class BodyFormField;
class LabelledTextField;
}

namespace oravel::testing {

// A signed-in member with a username and display name (their profile on the
// embedded backend and kept locally), forms placed in the test window with
// titles proposed by a stand-in completions service.
class PostFormTest : public ScreenTest {
public:
    // The member's typing: the text goes in as if typed or pasted at the end.
    static void type(LabelledTextField* field, const QString& text);
    static void type(BodyFormField* field, const QString& text);

protected:
    static inline const QString testKey = QStringLiteral("sk-form-test-key");

    void SetUp() override;

    // Signs a member up and gives them a profile; returns their id.
    QString signInMember(const QString& username, const QString& displayName);

    template <class Form, class... Args>
    Form* open(Args&&... args)
    {
        Form* form = place(new Form(std::forward<Args>(args)...));
        form->setTitleGenerator(TitleGenerator(standIn.host(), testKey));
        return form;
    }

    static void clickModeButton(PostForm* form);
    static void clickPublish(PostForm* form);
    // Publishes and waits until the form is done (stored or failed).
    static void publish(PostForm* form);

    std::optional<QString> stored(const QString& key) const;
    // The member's posts in the store, newest first.
    QList<core::Document> postsOfMember() const;
    QString messageBarText() const;

    QString uid;
    CompletionsStandIn standIn;
};

}  // namespace oravel::testing
