#pragma once

#include "platform/l10n/text_key.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QAbstractButton;
class QVariantAnimation;

namespace oravel {

class AlertPanel;
class DrawerCloseButton;
class DrawerEntry;

// The drawer of the two home tabs: a header with an animated close button
// and the product's name line, then links to the About box, the site's
// information pages and the contact forms (and, on the embedded backend, its
// local mailbox). The route "/side-drawer" shows it as a page of its own.
class SideDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 65;
    static constexpr int headerAnimationMs = 2000;
    static inline const QString unknown = QStringLiteral("Unknown");

    explicit SideDrawer(QWidget* parent = nullptr);
    ~SideDrawer() override;

    QAbstractButton* closeButton() const;
    QVariantAnimation* headerAnimation() const { return headerAnimation_; }
    QList<DrawerEntry*> entries() const { return entries_; }
    DrawerEntry* entry(const char* titleKey) const;

    // Version and build as the About box shows them: "1.2.0+7"; "Unknown"
    // for each until the package information arrives.
    QString versionText() const;
    bool hasPackageInfo() const { return packageInfoLoaded_; }
    // The open About box's panel, or nullptr.
    AlertPanel* aboutBox() const;

    // The community site's page at a path ("/faq/").
    static QUrl sitePage(const QString& path);

signals:
    void packageInfoLoaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    DrawerEntry* addEntry(const QString& icon, TextKey titleKey, void (SideDrawer::*action)());
    void requestPackageInfo();
    void showAbout();
    void openFaq() { openSitePage(QStringLiteral("/faq/")); }
    void openTos() { openSitePage(QStringLiteral("/tos/")); }
    void openPp() { openSitePage(QStringLiteral("/pp/")); }
    void openSitePage(const QString& path);
    void openContactForms();
    void openMailbox();
    // Closes the drawer: its overlay, or the page it is shown as.
    void closeDrawer();

    DrawerCloseButton* closeButton_;
    QVariantAnimation* headerAnimation_;
    QList<DrawerEntry*> entries_;
    QString version_ = unknown;
    QString buildNumber_ = unknown;
    bool packageInfoLoaded_ = false;
    QPointer<AlertPanel> about_;
};

}  // namespace oravel
