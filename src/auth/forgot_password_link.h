#pragma once

#include <QWidget>

namespace oravel {

class LinkButton;

// The right-aligned "forgot your password?" link; it opens the reset page on top.
class ForgotPasswordLink : public QWidget {
    Q_OBJECT
public:
    explicit ForgotPasswordLink(QWidget* parent = nullptr);
    LinkButton* link() const { return link_; }

private:
    LinkButton* link_;
};

}  // namespace oravel
