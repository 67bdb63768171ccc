/*
 * Puts a progress line under a labelled text field and ties both to the form's mode. The inner
 * field holds the text and the message, gets check as its validation function, and has its edited
 * signal passed on as this widget's own. The mode decides whether the whole widget is visible and
 * whether validate consults the field at all.
 */
#include "content/forms/title_form_field.h"

#include "content/forms/labelled_text_field.h"
#include "platform/l10n/localization.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "views/circular_progress.h"
#include "views/keyed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace oravel {

TitleFormField::TitleFormField(FormMode mode, TextKey label, QWidget* parent)
    : QWidget(parent)
    , mode_(mode)
    , field_(new LabelledTextField({QStringLiteral("titleField"), label, std::nullopt, 1, 2, maxLength, &TitleFormField::check},
                                   this))
    , generating_(new QWidget(this))
{
    setObjectName(QStringLiteral("TitleFormField"));
    generating_->setObjectName(QStringLiteral("generatingTitle"));
    auto* progress = new CircularProgress(16, generating_);
    progress->setValue(-1);
    auto* text = new KeyedLabel(i18nKey("posts.generatingTitle"), generating_);
    setTextRole(text, TextRole::BodySmall);
    auto* row = new QHBoxLayout(generating_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::sm);
    row->addWidget(progress);
    row->addWidget(text, 1);
    generating_->setAccessibleName(text->text());
    // Hidden explicitly, so that isGenerating starts out false.
    generating_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    column->addWidget(field_);
    column->addWidget(generating_);

    connect(field_, &LabelledTextField::edited, this, &TitleFormField::edited);
    // The initialiser only stores the mode; this call applies its visibility.
    setMode(mode);
}

std::optional<QString> TitleFormField::check(const QString& title)
{
    if (title.isEmpty())
        return i18n("posts.warnings.writeTitle");
    // The size is taken untrimmed: 4 gives this warning, 5 passes. The upper limit is not tested
    // here but handed to the field as maxLength.
    if (title.size() < minLength)
        return i18n("posts.warnings.aBitLonger");
    return std::nullopt;
}

void TitleFormField::setMode(FormMode mode)
{
    mode_ = mode;
    setVisible(mode == FormMode::Reviewing);
    // A warning from an earlier validation would otherwise still be there when the field is shown
    // again.
    if (mode == FormMode::Focusing)
        field_->clearMessage();
}

QString TitleFormField::text() const
{
    return field_->text();
}

void TitleFormField::setText(const QString& text)
{
    field_->setText(text);
}

bool TitleFormField::validate()
{
    // While focusing the field is not asked, so no message is set on a title the member cannot
    // see.
    return mode_ == FormMode::Focusing || field_->validate();
}

QString TitleFormField::message() const
{
    return field_->message();
}

void TitleFormField::setGenerating(bool generating)
{
    generating_->setVisible(generating);
}

bool TitleFormField::isGenerating() const
{
    // isHidden reads the line's own flag. isVisible would also be false whenever a parent is
    // hidden, as this widget is while focusing.
    return !generating_->isHidden();
}

}  // namespace oravel
