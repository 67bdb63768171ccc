#pragma once

#include "core/document.h"
#include "user_profiles/models/user_profile.h"
#include "views/page_scaffold.h"

#include <QPointer>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravel {

class DeleteAccountButton;
class DocumentWatch;
class EditableDisplayName;
class EditableEmailAddress;
class EditablePassword;
class MapPreference;

// The signed-in member's own account page. It follows the profile document
// live, keeps the locally stored profile in line with every state, and shows
// the username with a link to the public profile, the editors of the
// display name, address and password, the product-updates choice, the map
// preference, account deletion and the app's version.
class PrivateUserProfilePage : public PageScaffold {
    Q_OBJECT
public:
    explicit PrivateUserProfilePage(QWidget* parent = nullptr);
    ~PrivateUserProfilePage() override;

    // The profile of the latest document state, once one arrived.
    const std::optional<UserProfile>& profile() const { return profile_; }
    // The text shown instead of the content (not signed in, loading, an
    // error), or empty while the content shows.
    QString notice() const;

    QLabel* usernameLabel() const { return username_; }
    QPushButton* publicProfileLink() const { return publicLink_; }
    EditableDisplayName* displayName() const { return displayName_; }
    EditableEmailAddress* emailAddress() const { return email_; }
    EditablePassword* password() const { return password_; }
    QCheckBox* productUpdates() const { return productUpdates_; }
    MapPreference* mapPreference() const { return map_; }
    DeleteAccountButton* deleteAccount() const { return delete_; }
    QLabel* versionLine() const { return version_; }

    void openPublicProfile();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showNotice(const char* key);
    void onDocument(const std::optional<core::Document>& document);
    QWidget* buildContent();
    void showProfile(const UserProfile& profile);
    void toggleProductUpdates(bool on);
    void readPackageInfo();
    void retranslate();

    QStackedWidget* host_;
    QLabel* notice_;
    const char* noticeKey_ = nullptr;
    DocumentWatch* watch_ = nullptr;
    QString watchedUid_;
    QWidget* content_ = nullptr;
    std::optional<UserProfile> profile_;
    bool receiveProductUpdates_ = false;
    QString versionText_ = QStringLiteral("Unknown");
    QString buildNumber_ = QStringLiteral("Unknown");

    QLabel* username_ = nullptr;
    QPushButton* publicLink_ = nullptr;
    EditableDisplayName* displayName_ = nullptr;
    EditableEmailAddress* email_ = nullptr;
    EditablePassword* password_ = nullptr;
    QCheckBox* productUpdates_ = nullptr;
    QLabel* productUpdatesText_ = nullptr;
    MapPreference* map_ = nullptr;
    DeleteAccountButton* delete_ = nullptr;
    QLabel* version_ = nullptr;
};

}  // namespace oravel
