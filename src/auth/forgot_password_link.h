#pragma once

#include <QWidget>

#include <functional>

namespace oravel {

class LinkButton;

// The right-aligned "forgot your password?" link; it opens the reset page on
// top, with the address the form holds so far.
class ForgotPasswordLink : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPasswordLink(QWidget* parent = nullptr);
    LinkButton* link() const { return link_; }

    // Where the link reads the address to carry over.
    void setAddress(std::function<QString()> address) { address_ = std::move(address); }

private:
    LinkButton* link_;
    std::function<QString()> address_;
};

}  // namespace oravel
