#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace oravel {

class TopBar;

// A page of the app: an optional top bar above a body that fills the rest,
// on the page surface. Every routed screen is one, or is made of them.
class PageScaffold : public QWidget {
    Q_OBJECT
public:
    explicit PageScaffold(const QString& name, QWidget* parent = nullptr);

    // Both are taken over; a new one replaces the old.
    void setTopBar(TopBar* bar);
    void setBody(QWidget* body);

    TopBar* topBar() const;
    QWidget* body() const { return body_; }

    // The field a form page starts in: it takes the focus when the page is
    // shown, unless the keyboard is already somewhere on the page.
    void setFirstField(QWidget* field);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focusFirstField();

    QVBoxLayout* column_;
    QPointer<TopBar> topBar_;
    QPointer<QWidget> body_;
    QPointer<QWidget> firstField_;
};

}  // namespace oravel
