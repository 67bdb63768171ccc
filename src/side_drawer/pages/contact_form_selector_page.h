#pragma once

#include "app/location.h"
#include "platform/l10n/text_key.h"
#include "views/page_scaffold.h"

#include <QList>

#include <qcoro/qcorotask.h>

class QPushButton;

namespace oravel {

// The four ways to write to the site's team, each opening its form; when a
// form comes back having sent its message, a lasting bar thanks the member.
class ContactFormSelectorPage : public PageScaffold {
    Q_OBJECT
public:
    // The value a contact form closes with once its message went out.
    static inline const QString successValue = QStringLiteral("success");

    explicit ContactFormSelectorPage(QWidget* parent = nullptr);

    QList<QPushButton*> buttons() const { return buttons_; }
    // Opens a form and waits for it to close.
    QCoro::Task<> openForm(Location form);
    void showSuccessMessage();

private:
    struct Entry {
        TextKey label;
        TextKey helper;
        Location form;
        QString name;
    };
    QWidget* buildEntry(const Entry& entry);

    QList<QPushButton*> buttons_;
};

}  // namespace oravel
