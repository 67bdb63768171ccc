#pragma once

#include "content/forms/form_mode.h"
#include "platform/l10n/text_key.h"

#include <QWidget>

class QLabel;

namespace oravel {

class CircularProgress;
class LabelledTextField;

// The title of a post form. While focusing it shows nothing and is not
// validated; while reviewing it is a field of one or two lines and at most
// 80 characters that must hold at least 5. While a title is being proposed a
// progress line shows beside the field, never inside it, so nothing but the
// member's own text is saved or published.
class TitleFormField : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxLength = 80;
    static constexpr int minLength = 5;

    TitleFormField(FormMode mode, TextKey label, QWidget* parent = nullptr);

    void setMode(FormMode mode);
    FormMode mode() const { return mode_; }

    QString text() const;
    // From code: not a change by the member.
    void setText(const QString& text);
    LabelledTextField* field() const { return field_; }

    // Passes while focusing; while reviewing checks the title and shows why it fails.
    bool validate();
    QString message() const;

    void setGenerating(bool generating);
    bool isGenerating() const;
    QWidget* generatingIndicator() const { return generating_; }

    // The message for a title, none when it is accepted.
    static std::optional<QString> check(const QString& title);

signals:
    void edited(const QString& text);

private:
    FormMode mode_;
    LabelledTextField* field_;
    QWidget* generating_;
};

}  // namespace oravel
