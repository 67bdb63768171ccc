/*
 * Follows the signed-in member's profile document and turns its states into either a notice or the
 * editing page. The constructor starts the watch; each state goes to onDocument, which parses and
 * stores it, and on to showProfile, which builds the content once and afterwards refreshes it.
 * Notice and content share one stacked widget, and noticeKey_ is set while the notice is in front,
 * so that a language change can redo its text. The version arrives separately, through a timer,
 * and waits in two fields until the content exists.
 */
#include "user_profiles/pages/private_user_profile_page.h"

#include "app/navigator.h"
#include "app/platform_services.h"
#include "app/routes.h"
#include "content/models/failure_message.h"
#include "helpers/fire_and_forget.h"
#include "platform/backend/account_service.h"
#include "platform/backend/document_watch.h"
#include "platform/l10n/localization.h"
#include "platform/log/named_logger.h"
#include "platform/system/package_info.h"
#include "platform/system/plugin_registry.h"
#include "theme/display_preferences.h"
#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "theme/scaled_font.h"
#include "user_profiles/models/user_profile_preferences.h"
#include "user_profiles/models/user_profile_store.h"
#include "user_profiles/views/delete_account_button.h"
#include "user_profiles/views/editable_display_name.h"
#include "user_profiles/views/editable_email_address.h"
#include "user_profiles/views/editable_password.h"
#include "user_profiles/views/map_preference.h"
#include "views/buddy_click.h"
#include "views/divider.h"
#include "views/keyed_label.h"
#include "views/top_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int sideMargin = 20;
constexpr int topMargin = 10;
constexpr int smallGap = 10;
constexpr int sectionGap = 30;
constexpr int sectionFontSize = 20;

NamedLogger& log()
{
    return NamedLogger::get(QStringLiteral("PrivateUserProfilePage"));
}

// Made without a parent, since the layout it is added to hands it over to the column. The page's
// retranslate does not touch these labels.
QLabel* helperText(TextKey key, const QString& name)
{
    auto* label = new KeyedLabel(key);
    label->setObjectName(name);
    label->setWordWrap(true);
    setTextRole(label, TextRole::BodySmall);
    return label;
}

// The pixel size goes through DisplayPreferences::px here, while buildContent also hands the plain
// sectionFontSize to ScaledFont::apply; both must start from the same number.
QFont sectionFont()
{
    QFont font(Fonts::montserrat);
    font.setPixelSize(DisplayPreferences::px(sectionFontSize));
    font.setWeight(QFont::Black);
    return font;
}

}  // namespace

// Without a signed-in member the page keeps the notLoggedIn notice and starts neither the watch
// nor the version lookup; otherwise it shows the loading notice until the watch reports. The
// content is not built here, so the accessors for its widgets return null until the first readable
// profile arrives.
PrivateUserProfilePage::PrivateUserProfilePage(QWidget* parent)
    : PageScaffold(QStringLiteral("PrivateUserProfilePage"), parent)
    , host_(new QStackedWidget)
    , notice_(new QLabel)
{
    auto* title = new KeyedLabel(i18nKey("userProfile.userProfile"));
    setTextRole(title, TextRole::TitleLarge);
    setTopBar(new TopBar(title));
    notice_->setObjectName(QStringLiteral("privateProfileNotice"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    host_->addWidget(notice_);
    setBody(host_);

    // The kept profile gives the product-updates box its starting value, which buildContent reads
    // from this field. With no kept profile it stays false.
    if (const auto& kept = UserProfilePreferences::profile())
        receiveProductUpdates_ = kept->receiveProductUpdates;
    const auto& user = accountService().currentUser();
    if (!user) {
        showNotice("userProfile.notLoggedIn");
        return;
    }
    showNotice("general.loading");
    // onDocument compares this uid with the current member's, so it has to be set before the watch
    // starts.
    watchedUid_ = user->uid;
    watch_ = UserProfileStore::watch(user->uid, this);
    // Both signals are connected before start(), so that a state or failure reported straight away
    // is not missed.
    connect(watch_, &DocumentWatch::changed, this, &PrivateUserProfilePage::onDocument);
    connect(watch_, &DocumentWatch::failed, this, [this](const ClientError& error) {
        log().error(FailureMessage::forLog(error));
        showNotice("general.somethingWentWrong");
    });
    watch_->start();
    readPackageInfo();
}

PrivateUserProfilePage::~PrivateUserProfilePage() = default;

// Asks the stack and not the label's text, because notice_ keeps its last text after the content
// has come to the front.
QString PrivateUserProfilePage::notice() const
{
    return host_->currentWidget() == notice_ ? notice_->text() : QString();
}

// Keeps the pointer and not a copy of the characters, because retranslate looks the key up again
// later. Callers must pass text that outlives its use here, such as the string literals in this
// class.
void PrivateUserProfilePage::showNotice(const char* key)
{
    noticeKey_ = key;
    notice_->setText(i18n(key));
    host_->setCurrentWidget(notice_);
}

// A state is stored and shown only once it has parsed completely. Each early return leaves
// profile_ and the kept preferences untouched, and where a notice covers the content, the next
// readable state brings the content back.
void PrivateUserProfilePage::onDocument(const std::optional<core::Document>& document)
{
    // A state that arrives after the member left (signed out, account
    // deleted) must not put their profile back into the cleared preferences.
    const auto& user = accountService().currentUser();
    // The uid is compared as well, because another member may have signed in meanwhile.
    if (!user || user->uid != watchedUid_)
        return;
    if (!document) {
        // Without a profile document there is nothing to show or edit.
        log().error(QStringLiteral("The member has no profile document."));
        showNotice("general.somethingWentWrong");
        return;
    }
    // The document carries its id apart from its fields, so the id is added to a copy of them
    // before parsing.
    core::ValueMap fields = document->fields;
    fields.insert(QStringLiteral("id"), core::Value::string(document->id()));
    UserProfile profile;
    try {
        profile = UserProfile::fromMap(fields);
    } catch (const std::exception& failure) {
        log().error(QStringLiteral("Unreadable profile: ") + QString::fromUtf8(failure.what()));
        showNotice("general.somethingWentWrong");
        return;
    }
    UserProfilePreferences::saveToPreferences(profile);
    showProfile(profile);
}

// profile_ is set first because buildContent reads it. The content is built for the first profile
// only; later calls write new values into the same widgets, so the editors are not replaced under
// the member's hands.
void PrivateUserProfilePage::showProfile(const UserProfile& profile)
{
    profile_ = profile;
    if (!content_) {
        content_ = buildContent();
        host_->addWidget(content_);
        retranslate();  // the texts that wait for the content, the version line among them
    }
    // A username ana shows as @ana with the public link beside it; a member without one gets the
    // noUsername text and no link.
    if (profile.username) {
        username_->setText(u'@' + *profile.username);
        publicLink_->show();
    } else {
        username_->setText(i18n("userProfile.noUsername"));
        publicLink_->hide();
    }
    username_->setAccessibleName(username_->text());
    displayName_->setProfile(profile);
    // With the key cleared, a language change no longer rewrites the hidden notice.
    noticeKey_ = nullptr;
    host_->setCurrentWidget(content_);
}

// Returns the scroll area and not the column inside it, since that is what goes on the stack.
// username_ and version_ are left without text; showProfile and retranslate fill them right after.
QWidget* PrivateUserProfilePage::buildContent()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("privateProfileContent"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the column follow the viewport's width, so that word-wrapped labels have a width to
    // wrap at; there is no horizontal bar to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget;
    scroll->setWidget(column);

    username_ = new QLabel(column);
    username_->setObjectName(QStringLiteral("profileUsername"));
    username_->setFont(sectionFont());
    ScaledFont::apply(username_, sectionFontSize);
    publicLink_ = new QPushButton(i18n("userProfile.viewPublicProfile"), column);
    publicLink_->setObjectName(QStringLiteral("viewPublicProfile"));
    publicLink_->setAccessibleName(publicLink_->text());
    setButtonRole(publicLink_, ButtonRole::Text);
    connect(publicLink_, &QPushButton::clicked, this, &PrivateUserProfilePage::openPublicProfile);
    auto* usernameRow = new QHBoxLayout;
    usernameRow->addWidget(username_, 1);
    usernameRow->addWidget(publicLink_);

    displayName_ = new EditableDisplayName(profile_.value_or(UserProfile{}), column);
    email_ = new EditableEmailAddress(column);
    password_ = new EditablePassword(column);

    // The box and its text apart, so that a long text wraps instead of
    // widening the page.
    productUpdates_ = new QCheckBox(column);
    productUpdates_->setObjectName(QStringLiteral("receiveProductUpdates"));
    productUpdatesText_ = new QLabel(i18n("userProfile.receiveProductUpdates"), column);
    productUpdatesText_->setWordWrap(true);
    productUpdatesText_->setBuddy(productUpdates_);
    BuddyClick::attach(productUpdatesText_);
    // The box has no text of its own, so assistive tools get the label's text as its name.
    // retranslate has to renew both together.
    productUpdates_->setAccessibleName(productUpdatesText_->text());
    auto* productUpdatesRow = new QHBoxLayout;
    productUpdatesRow->setSpacing(Spacing::sm);
    productUpdatesRow->addWidget(productUpdates_, 0, Qt::AlignTop);
    productUpdatesRow->addWidget(productUpdatesText_, 1);
    // The starting value is set before toggled is connected. The other way round, a box that
    // starts checked would call toggleProductUpdates and write the value back to the store.
    productUpdates_->setChecked(receiveProductUpdates_);
    connect(productUpdates_, &QCheckBox::toggled, this, &PrivateUserProfilePage::toggleProductUpdates);

    map_ = new MapPreference(column);
    delete_ = new DeleteAccountButton(column);
    version_ = new QLabel(column);
    version_->setObjectName(QStringLiteral("appVersion"));
    version_->setAlignment(Qt::AlignCenter);
    setTextRole(version_, TextRole::BodySmall);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(sideMargin, topMargin, sideMargin, topMargin);
    // With no spacing of its own, the layout's gaps come from the addSpacing calls. The first
    // divider has 30 / 2 = 15 pixels on either side, the one above the address editor has 10.
    layout->setSpacing(0);
    layout->addSpacing(smallGap);
    layout->addLayout(usernameRow);
    layout->addSpacing(sectionGap / 2);
    layout->addWidget(new Divider(column));
    layout->addSpacing(sectionGap / 2);
    layout->addWidget(displayName_);
    layout->addSpacing(smallGap);
    layout->addWidget(helperText(i18nKey("userProfile.editableDisplayNameHelperText"), QStringLiteral("displayNameHelp")));
    layout->addSpacing(smallGap);
    layout->addWidget(new Divider(column));
    layout->addSpacing(smallGap);
    layout->addWidget(email_);
    layout->addSpacing(smallGap);
    layout->addWidget(helperText(i18nKey("userProfile.editableEmailAddressHelperText"), QStringLiteral("emailHelp")));
    layout->addSpacing(smallGap);
    layout->addWidget(new Divider(column));
    layout->addSpacing(smallGap);
    layout->addWidget(password_);
    layout->addSpacing(smallGap);
    layout->addWidget(helperText(i18nKey("userProfile.editablePasswordHelperText"), QStringLiteral("passwordHelp")));
    layout->addSpacing(smallGap);
    layout->addWidget(new Divider(column));
    layout->addSpacing(sectionGap);
    layout->addLayout(productUpdatesRow);
    layout->addSpacing(sectionGap);
    layout->addWidget(new Divider(column));
    layout->addSpacing(smallGap);
    layout->addWidget(map_);
    layout->addSpacing(smallGap);
    layout->addWidget(new Divider(column));
    layout->addSpacing(sectionGap);
    layout->addWidget(delete_);
    layout->addSpacing(sectionGap);
    layout->addWidget(version_);
    layout->addSpacing(sectionGap);
    // Takes the height left over on a tall page, so that the sections stay together at the top.
    layout->addStretch(1);
    return scroll;
}

// Does nothing before the first profile. Being public, it can also be called while the link is
// hidden for want of a username, and the snippet then carries an empty one.
void PrivateUserProfilePage::openPublicProfile()
{
    if (!profile_)
        return;
    UserProfileSnippet snippet;
    snippet.username = profile_->username.value_or(QString());
    snippet.displayName = profile_->displayName.value_or(QStringLiteral("x"));
    snippet.id = profile_->id;
    Navigator::push(Routes::profile(snippet));
}

// Brings the choice to three places: this page's field, the kept profile and the member's
// document. The write to the document is not awaited, so the box shows the new choice before the
// outcome is known.
void PrivateUserProfilePage::toggleProductUpdates(bool on)
{
    receiveProductUpdates_ = on;
    if (auto kept = UserProfilePreferences::profile()) {
        // In memory only: the next document state refreshes the stored copy.
        kept->receiveProductUpdates = on;
        UserProfilePreferences::setInMemory(*kept);
    }
    if (profile_)
        fireAndForget(this, UserProfileStore::updateReceiveProductUpdates(profile_->id, on));
}

// The timer has the page as its context, so the call is dropped if the page is deleted first.
// Without a PackageInfo plugin both texts stay "Unknown".
void PrivateUserProfilePage::readPackageInfo()
{
    // The platform answers on a later turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        const PackageInfo* info = PluginRegistry::global().find<PackageInfo>();
        if (!info)
            return;
        versionText_ = info->version();
        buildNumber_ = info->buildNumber();
        retranslate();
    });
}

// Runs on a language change, when the version arrives and right after the content is built. These
// can come in different orders, so the notice and the content are each checked before use.
void PrivateUserProfilePage::retranslate()
{
    if (noticeKey_)
        notice_->setText(i18n(noticeKey_));
    if (!content_)
        return;
    // A username is the member's own text and stays as it is; only the placeholder for a missing
    // one is translated.
    if (profile_ && !profile_->username)
        username_->setText(i18n("userProfile.noUsername"));
    publicLink_->setText(i18n("userProfile.viewPublicProfile"));
    publicLink_->setAccessibleName(publicLink_->text());
    productUpdatesText_->setText(i18n("userProfile.receiveProductUpdates"));
    productUpdates_->setAccessibleName(productUpdatesText_->text());
    // Version 2.1.0 with build 34 ends the line in ": 2.1.0+34"; until the package info is read it
    // ends in ": Unknown+Unknown".
    version_->setText(i18n("userProfile.appVersion") + QStringLiteral(": ") + versionText_ + u'+' + buildNumber_);
}

void PrivateUserProfilePage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    PageScaffold::changeEvent(event);
}

}  // namespace oravel
