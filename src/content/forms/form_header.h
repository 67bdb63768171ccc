#pragma once

#include "content/forms/form_mode.h"
#include "platform/l10n/text_key.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace oravel {

class KeyedLabel;

// The bar at the top of a post form, 60 high: a cross that closes the form
// (drafts and mode stay stored), the form's title, and the name of the mode
// it is in.
class FormHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 60;

    FormHeader(TextKey title, FormMode mode, QWidget* parent = nullptr);

    void setMode(FormMode mode);
    FormMode mode() const { return mode_; }

    QToolButton* closeButton() const { return close_; }
    KeyedLabel* titleLabel() const { return title_; }
    KeyedLabel* modeLabel() const { return modeName_; }

signals:
    // The cross was pressed; the router has already been asked to go back.
    void closed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void recolor();

    FormMode mode_;
    QToolButton* close_;
    KeyedLabel* title_;
    KeyedLabel* modeName_;
};

}  // namespace oravel
