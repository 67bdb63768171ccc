/*
 * Pairs a checkbox with a wrapping text and mirrors the checkbox into a stored preference. The
 * stored value is read once, while the row is built; from then on the box holds the state and
 * writes each change back. isAccepted() therefore reads the box and also works when there is no
 * store.
 */
#include "side_drawer/pages/contributor_agreement_row.h"

#include "platform/l10n/localization.h"
#include "platform/preferences/preference_store.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme_tokens.h"
#include "theme/scaled_font.h"
#include "views/buddy_click.h"
#include "views/keyed_label.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>

namespace oravel {

namespace {

constexpr int textPx = 14;

}  // namespace

ContributorAgreementRow::ContributorAgreementRow(PreferenceStore* store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , box_(new QCheckBox(this))
    , text_(new KeyedLabel(i18nKey("sideDrawer.contributorAgreementText"), this))
{
    setObjectName(QStringLiteral("contributorAgreement"));
    // The box carries no text of its own, so its name and description are set for assistive tools.
    box_->setAccessibleName(i18n("sideDrawer.contributorAgreementLabel"));
    box_->setAccessibleDescription(text_->text());
    box_->setFocusPolicy(Qt::StrongFocus);
    // Without a store or a stored value the box starts unticked, so agreement is never assumed.
    // This runs before the connection below, so restoring the value does not write it again.
    box_->setChecked(store_ && store_->getBool(preferenceKey).value_or(false));
    text_->setWordWrap(true);
    text_->setBuddy(box_);
    BuddyClick::attach(text_);
    setTextRole(text_, TextRole::BodyMedium);
    QFont font = text_->font();
    font.setPixelSize(DisplayPreferences::px(textPx));
    text_->setFont(font);
    ScaledFont::apply(text_, textPx);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::sm);
    // Aligned to the top, so the box stays beside the first line when the text wraps.
    row->addWidget(box_, 0, Qt::AlignTop);
    row->addWidget(text_, 1);

    // A change is stored at once and does not wait for the form to be sent.
    connect(box_, &QCheckBox::toggled, this, [this](bool checked) {
        if (store_)
            store_->setBool(preferenceKey, checked);
    });
}

bool ContributorAgreementRow::isAccepted() const
{
    return box_->isChecked();
}

void ContributorAgreementRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        box_->setAccessibleName(i18n("sideDrawer.contributorAgreementLabel"));
        box_->setAccessibleDescription(text_->text());
    }
    QWidget::changeEvent(event);
}

}  // namespace oravel
