/*
 * Gives each test a member whose profile is both in the store and in the local preferences, then
 * drives the forms on that member's behalf. The id made while signing in is kept in uid, and the
 * post query later filters by it, so SetUp has to run before a test counts posts. Typing and
 * clicking go through the form's own widgets, while publishing calls submit() directly and waits
 * for it, so the store can be read as soon as it returns.
 */
#include "post_form_fixture.h"

#include "content/forms/body_form_field.h"
#include "content/forms/form_actions.h"
#include "content/forms/growing_text_edit.h"
#include "content/forms/labelled_text_field.h"
#include "core/query.h"
#include "core/schema.h"
#include "helpers/message_bar.h"
#include "helpers/message_bars.h"
#include "platform/backend/document_store_service.h"
#include "platform/preferences/preference_store.h"
#include "user_profiles/models/user_profile_preferences.h"

#include "app_services.h"
#include "test_support.h"

#include <QPushButton>
#include <QTest>

namespace oravel::testing {

void PostFormTest::SetUp()
{
    // The base goes first because signInMember() works through services, which this class doesn't
    // create.
    ScreenTest::SetUp();
    uid = signInMember(QStringLiteral("watcher"), QStringLiteral("Night Watcher"));
}

QString PostFormTest::signInMember(const QString& username, const QString& displayName)
{
    const QString id = services->signUp(username + QStringLiteral("@example.com"));
    services->seed(QStringLiteral("userProfiles/") + id,
                   {{"username", core::Value::string(username)},
                    {"displayName", core::Value::string(displayName)},
                    {"status", core::Value::string(QStringLiteral("active"))}});
    // The local copy repeats the seeded username and display name. When the two usernames differ,
    // the backend refuses the member's posts, which the test of a failed publish uses on purpose.
    UserProfile profile;
    profile.id = id;
    profile.username = username;
    profile.displayName = displayName;
    profile.status = QStringLiteral("active");
    UserProfilePreferences::saveToPreferences(profile);
    return id;
}

void PostFormTest::type(LabelledTextField* field, const QString& text)
{
    GrowingTextEdit* editor = field->editor();
    editor->setFocus();
    // Moving to the end also drops any selection, which the insert would otherwise replace. A
    // second call therefore adds to the first: "Lights hov" and then " and more" give "Lights hov
    // and more".
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(text);
}

void PostFormTest::type(BodyFormField* field, const QString& text)
{
    QPlainTextEdit* editor = field->editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(text);
}

void PostFormTest::clickModeButton(PostForm* form)
{
    QTest::mouseClick(form->actions()->modeButton(), Qt::LeftButton);
}

void PostFormTest::clickPublish(PostForm* form)
{
    QTest::mouseClick(form->actions()->publishButton(), Qt::LeftButton);
}

void PostFormTest::publish(PostForm* form)
{
    await(form->submit());
}

std::optional<QString> PostFormTest::stored(const QString& key) const
{
    return services->preferences().getString(key);
}

QList<core::Document> PostFormTest::postsOfMember() const
{
    core::Query query;
    query.collectionId = schema::collection::kPosts;
    query.filters = {{core::FieldPath::parse(schema::content::kAuthorIdPath), core::Query::Operator::Equal,
                      core::Value::string(uid)}};
    return await(services->documents().query(query));
}

QString PostFormTest::messageBarText() const
{
    const MessageBar* bar = MessageBars::of(window.get()).current();
    // A missing bar and a hidden one both read as an empty text.
    return bar && bar->isVisible() ? bar->text() : QString();
}

}  // namespace oravel::testing
