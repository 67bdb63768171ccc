/*
 * Stacks the logo above the form's title with the same fixed gap around both, and leaves the title
 * label reachable through title().
 */
#include "auth/auth_header.h"

#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/scaled_font.h"
#include "views/keyed_label.h"
#include "views/logo_mark.h"

#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int logoSize = 50;
constexpr int gap = 20;
constexpr int titleSize = 24;

}  // namespace

AuthHeader::AuthHeader(TextKey title, QWidget* parent)
    : QWidget(parent)
    , title_(new KeyedLabel(title, this))
{
    title_->setObjectName(QStringLiteral("authTitle"));
    title_->setAccessibleName(title_->text());
    setTextRole(title_, TextRole::HeadlineSmall);
    QFont font = title_->font();
    font.setPixelSize(DisplayPreferences::px(titleSize));
    title_->setFont(font);
    ScaledFont::apply(title_, titleSize);
    title_->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(gap);
    // Aligned to the leading edge, the logo keeps its own size instead of being stretched over the
    // column, and it moves to the right in a right-to-left layout.
    column->addWidget(new LogoMark(logoSize, logoSize, this), 0, Qt::AlignLeading);
    column->addSpacing(gap);
    column->addWidget(title_);
    column->addSpacing(gap);
}

}  // namespace oravel
