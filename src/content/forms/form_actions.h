#pragma once

#include "content/forms/form_mode.h"
#include "views/popup_menu.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QToolButton;

namespace oravel {

// The action row of a post form: the mode button (to reviewing, or back to
// writing), the publish button (publish a new post, update an edited one;
// enabled only while reviewing) and a menu whose one entry discards the draft.
class FormActions : public QWidget {
    Q_OBJECT
public:
    static inline const QString discardValue = QStringLiteral("Discard Draft");

    FormActions(FormMode mode, bool isNew, QWidget* parent = nullptr);

    void setMode(FormMode mode);
    FormMode mode() const { return mode_; }

    QPushButton* modeButton() const { return modeButton_; }
    QPushButton* publishButton() const { return publishButton_; }
    QToolButton* menuButton() const { return menuButton_; }
    // The open menu, or nullptr.
    PopupMenu* menu() const { return menu_; }
    // Opens the menu under its button (what a press does).
    PopupMenu* openMenu();

signals:
    void modeRequested();
    void submitRequested();
    // The menu's discard entry was chosen (the menu stays open).
    void discardRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void recolor();

    FormMode mode_;
    bool isNew_;
    QPushButton* modeButton_;
    QPushButton* publishButton_;
    QToolButton* menuButton_;
    QPointer<PopupMenu> menu_;
};

}  // namespace oravel
