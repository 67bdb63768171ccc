#pragma once

#include <QUrl>
#include <QWidget>

namespace oravel {

class LinkTextView;

// "By continuing you agree to our Terms of Service and Privacy Policy", the
// two names being links to the site's pages, opened in the system browser.
class TermsOfServiceNotice : public QWidget {
    Q_OBJECT
public:
    explicit TermsOfServiceNotice(QWidget* parent = nullptr);
    LinkTextView* text() const { return text_; }

    // The site's page at this path ("/tos", "/pp").
    static QUrl sitePage(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retext();

    LinkTextView* text_;
};

}  // namespace oravel
