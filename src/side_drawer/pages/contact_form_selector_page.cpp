/*
 * Shows a column of entries, each a button with a helper text, and follows a chosen form until it
 * closes. A click starts openForm(), which pushes the form and suspends until the navigator hands
 * back a result. That result is compared with successValue, the string the contact form pops with,
 * so both sides must keep using the same constant. The page may be gone by then, which is checked
 * before anything is shown.
 */
#include "side_drawer/pages/contact_form_selector_page.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "helpers/fire_and_forget.h"
#include "helpers/message_bars.h"
#include "platform/l10n/localization.h"
#include "theme/display_preferences.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "theme/scaled_font.h"
#include "views/keyed_label.h"
#include "views/top_bar.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravel {

namespace {

constexpr int entryGap = 30;
constexpr int helperSize = 13;

// A push button whose text follows the language.
class KeyedButton : public QPushButton {
public:
    // The key is kept beside the translated text, because the text alone could not be looked up
    // again in another language.
    KeyedButton(TextKey key, QWidget* parent)
        : QPushButton(i18n(key), parent)
        , key_(key)
    {
        setAccessibleName(text());
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            setText(i18n(key_));
            // Copied from the button after setText(), so the order of these two lines matters.
            setAccessibleName(text());
        }
        QPushButton::changeEvent(event);
    }

private:
    TextKey key_;
};

}  // namespace

ContactFormSelectorPage::ContactFormSelectorPage(QWidget* parent)
    : PageScaffold(QStringLiteral("ContactFormSelectorPage"), parent)
{
    auto* title = new KeyedLabel(i18nKey("sideDrawer.selector.contactFormTitle"));
    setTextRole(title, TextRole::TitleLarge);
    setTopBar(new TopBar(title, TopBar::DefaultLeading::Back));

    // The last value of an entry names its button and is the stem of its helper's name:
    // "bugReport" gives "bugReportHelper". The order here is the order on the page and in
    // buttons().
    const QList<Entry> entries{
        {i18nKey("sideDrawer.selector.bugReport"), i18nKey("sideDrawer.selector.bugReportHelper"), Routes::bugReport(),
         QStringLiteral("bugReport")},
        {i18nKey("sideDrawer.selector.question"), i18nKey("sideDrawer.selector.questionHelper"), Routes::question(),
         QStringLiteral("question")},
        {i18nKey("sideDrawer.selector.feedback"), i18nKey("sideDrawer.selector.feedbackHelper"), Routes::feedback(),
         QStringLiteral("feedback")},
        {i18nKey("sideDrawer.selector.somethingElse"), i18nKey("sideDrawer.selector.somethingElseHelper"),
         Routes::general(), QStringLiteral("general")},
    };
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("contactFormSelectorContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
    // Automatic spacing is off, so the distance between entries comes from the explicit gaps
    // alone. Four entries get three gaps of 30, with none before the first.
    column->setSpacing(0);
    column->addStretch(1);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            column->addSpacing(entryGap);
        column->addWidget(buildEntry(entries[i]));
    }
    // Together with the stretch at the top, this centres the entries when the page is taller than
    // they are.
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    // The content follows the viewport's width, so helper texts wrap to it, and it can grow to the
    // full height that the stretches share out.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    setBody(scroll);
}

// The box is returned without a parent; adding it to the page's column gives it one, and with it
// an owner.
QWidget* ContactFormSelectorPage::buildEntry(const Entry& entry)
{
    auto* box = new QWidget;
    auto* button = new KeyedButton(entry.label, box);
    button->setObjectName(entry.name);
    button->setCursor(Qt::PointingHandCursor);
    setButtonRole(button, ButtonRole::Outlined);
    buttons_ << button;

    auto* helper = new KeyedLabel(entry.helper, box);
    helper->setObjectName(entry.name + QStringLiteral("Helper"));
    helper->setAlignment(Qt::AlignCenter);
    helper->setWordWrap(true);
    setTextRole(helper, TextRole::BodySmall);
    // The font starts at the size converted by px(), while ScaledFont::apply() is handed the plain
    // 13.
    QFont small = helper->font();
    small.setPixelSize(DisplayPreferences::px(helperSize));
    helper->setFont(small);
    ScaledFont::apply(helper, helperSize);
    button->setAccessibleDescription(helper->text());

    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xs);
    column->addWidget(button);
    column->addWidget(helper);
    // The handler keeps its own copy of the location: the entry belongs to a list local to the
    // constructor and is gone by the time of a click.
    const Location form = entry.form;
    connect(button, &QPushButton::clicked, this, [this, form] { fireAndForget(this, openForm(form)); });
    return box;
}

// The location is taken by value so that it lives in the coroutine while it waits. A form left
// without sending gives back something other than "success", and the page then stays silent.
QCoro::Task<> ContactFormSelectorPage::openForm(Location form)
{
    QPointer<ContactFormSelectorPage> self(this);
    const QVariant outcome = co_await Navigator::pushForResult(form);
    // The pointer is tested first, since isVisible() is called on this page and would touch a
    // destroyed object otherwise.
    if (self && outcome.toString() == successValue && isVisible())
        showSuccessMessage();
}

void ContactFormSelectorPage::showSuccessMessage()
{
    // A lasting bar: it stays until the member presses its action, which hides it.
    MessageBars::of(this).showPersistent(i18n("sideDrawer.contactSuccess"), i18n("buttons.okGreat"), [] {},
                                         MessageBar::Kind::Success);
}

}  // namespace oravel
