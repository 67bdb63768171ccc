#pragma once

#include "auth_fixture.h"

#include "app/location.h"
#include "app/router.h"
#include "core/document.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace oravel::testing {

// The running app with members made through the real account service and
// their profiles in the store, as the profile pages find them.
class ProfilesTest : public AuthTest {
protected:
    void TearDown() override;

    // A profile document as sign-up and username choice leave it.
    static core::ValueMap profileFields(const std::optional<QString>& username, const QString& displayName);
    // A verified member, signed in, whose profile (with the username claimed
    // when given) is in the store and kept locally. Returns the id.
    QString signedInMember(const QString& email, const std::optional<QString>& username = QStringLiteral("Sky.Watcher"),
                           const QString& displayName = QStringLiteral("Sky Watcher"));
    // Claims a name for a member as the server would (another member's doing).
    void seedClaim(const QString& uid, const QString& username) const;

    // Opens a location on top of home; the page it shows, or nullptr.
    template <class Page>
    Page* openAt(const Location& location)
    {
        router().go(QStringLiteral("/"));
        router().open(location);
        return qobject_cast<Page*>(router().currentPage());
    }

    // A document as the server has it now.
    std::optional<core::Document> stored(const QString& path) const;
    QString storedText(const QString& path, const QString& field) const;
    // Types as the member does (edits, not programmatic changes).
    static void retype(QLineEdit* edit, const QString& text);
};

}  // namespace oravel::testing
