// What a theme change does to what is drawn: a small screen of real widgets
// is switched to the other theme and the colours are read back from its
// rendered pixels, then compared with that theme's tokens. A widget that
// keeps the old theme's colour after a switch shows up here.

#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "views/focus_ring.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace oravel {
namespace {

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels of the image within a small distance of the colour: glyph stems and
// lines drawn in it, with the antialiased edges left out.
int pixelsNear(const QImage& image, const QColor& color, int tolerance = 6)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y), color) <= tolerance)
                ++count;
    return count;
}

// The part of `host`'s rendering that `child` covers, over what lies under it.
QImage renderedArea(QWidget* host, QWidget* child)
{
    const QRect area(child->mapTo(host, QPoint(0, 0)), child->size());
    return host->grab(area).toImage();
}

// Moves the pointer onto the widget, or off it, as the window system does.
void pointAt(QWidget* widget, bool over)
{
    widget->setAttribute(Qt::WA_UnderMouse, over);
    const QPointF at = over ? QPointF(4, widget->height() / 2) : QPointF(-10, -10);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

std::string name(const QColor& c)
{
    return c.name(QColor::HexArgb).toStdString();
}

class ThemeSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fonts::registerBundled();
        Theme::instance().apply(lightThemeData());
        root_.resize(420, 640);
        setSurfaceRole(&root_, SurfaceRole::Page);
        auto* layout = new QVBoxLayout(&root_);

        topBar_ = new QWidget;
        setSurfaceRole(topBar_, SurfaceRole::TopBar);
        auto* barRow = new QVBoxLayout(topBar_);
        barTitle_ = new QLabel(QStringLiteral("WMWMWM"));
        setTextRole(barTitle_, TextRole::HeadlineSmall);
        barRow->addWidget(barTitle_);
        layout->addWidget(topBar_);

        card_ = new QFrame;
        setSurfaceRole(card_, SurfaceRole::Card);
        card_->setMinimumHeight(150);
        auto* cardColumn = new QVBoxLayout(card_);
        headline_ = new QLabel(QStringLiteral("WMWMWM"));
        setTextRole(headline_, TextRole::HeadlineSmall);
        author_ = new QLabel(QStringLiteral("WMWMWM"));
        setTextRole(author_, TextRole::BodyLarge);
        cardColumn->addWidget(headline_);
        cardColumn->addWidget(author_);
        cardColumn->addStretch(1);
        layout->addWidget(card_);

        outlined_ = new QPushButton(QStringLiteral("WMWMWM"));
        setButtonRole(outlined_, ButtonRole::Outlined);
        layout->addWidget(outlined_);
        raised_ = new QPushButton(QStringLiteral("WMWMWM"));
        setButtonRole(raised_, ButtonRole::Raised);
        layout->addWidget(raised_);
        menuItem_ = new QPushButton(QStringLiteral("W"));
        setSurfaceRole(menuItem_, SurfaceRole::MenuItem);
        menuItem_->setMinimumWidth(200);
        layout->addWidget(menuItem_);

        messageBar_ = new QFrame;
        setSurfaceRole(messageBar_, SurfaceRole::MessageBar);
        auto* barLayout = new QVBoxLayout(messageBar_);
        barLayout->setContentsMargins(12, 12, 12, 12);
        message_ = new QLabel(QStringLiteral("WMWMWM"));
        barLayout->addWidget(message_);
        layout->addWidget(messageBar_);

        plain_ = new QLabel(QStringLiteral("WMWMWM"));
        layout->addWidget(plain_);
        field_ = new QLineEdit(QStringLiteral("WMWMWM"));
        layout->addWidget(field_);
        dropDown_ = new QComboBox;
        dropDown_->addItem(QStringLiteral("WMWMWM"));
        layout->addWidget(dropDown_);
        layout->addStretch(1);
        root_.show();
        QApplication::processEvents();
    }

    void TearDown() override { Theme::instance().apply(lightThemeData()); }

    // Both directions: light to dark, then back to light.
    void forEachSwitch(const std::function<void(const ThemeTokens&, const ThemeTokens&)>& check)
    {
        for (const auto& [from, to] : {std::pair{&lightThemeData(), &darkThemeData()}, std::pair{&darkThemeData(), &lightThemeData()}}) {
            Theme::instance().apply(*from);
            QApplication::processEvents();
            root_.grab();  // the old theme has been drawn once, so nothing is only stale in a cache
            Theme::instance().apply(*to);
            SCOPED_TRACE(to->dark ? "switched to dark" : "switched to light");
            check(*to, *from);
        }
    }

    QWidget root_;
    QWidget* topBar_ = nullptr;
    QLabel* barTitle_ = nullptr;
    QFrame* card_ = nullptr;
    QLabel* headline_ = nullptr;
    QLabel* author_ = nullptr;
    QPushButton* outlined_ = nullptr;
    QPushButton* raised_ = nullptr;
    QPushButton* menuItem_ = nullptr;
    QFrame* messageBar_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* plain_ = nullptr;
    QLineEdit* field_ = nullptr;
    QComboBox* dropDown_ = nullptr;
};

TEST_F(ThemeSwitch, FillsTakeTheNewThemesColours)
{
    forEachSwitch([&](const ThemeTokens& t, const ThemeTokens&) {
        struct Fill {
            const char* what;
            QWidget* widget;
            QPoint at;  // inside the widget, clear of text and borders
            QColor expected;
        };
        const QImage page = root_.grab().toImage();
        for (const Fill& fill : {
                 Fill{"card", card_, QPoint(card_->width() / 2, card_->height() - 8), t.card},
                 Fill{"top bar", topBar_, QPoint(2, 2), t.topBarBackground},
                 Fill{"message bar", messageBar_, QPoint(4, messageBar_->height() / 2), t.messageBarBackground},
                 Fill{"outlined button", outlined_, QPoint(4, outlined_->height() / 2), t.outlinedButton.background},
                 Fill{"raised button", raised_, QPoint(4, raised_->height() / 2), t.raisedButton.background},
                 Fill{"text field", field_, QPoint(field_->width() - 6, field_->height() / 2), t.card},
             }) {
            const QImage image = renderedArea(&root_, fill.widget);
            EXPECT_EQ(name(image.pixelColor(fill.at)), name(fill.expected)) << fill.what;
        }
        // The card's outline: a hairline of the highlight where the card has the canvas colour.
        const QImage card = renderedArea(&root_, card_);
        EXPECT_EQ(name(card.pixelColor(card_->width() / 2, 0)), name(t.card == t.canvas ? t.highlight : t.card));
        // The field's outline.
        const QImage field = renderedArea(&root_, field_);
        EXPECT_EQ(name(field.pixelColor(field_->width() / 2, 0)), name(t.outline));
    });
}

TEST_F(ThemeSwitch, TextTakesItsRolesColourInTheNewTheme)
{
    forEachSwitch([&](const ThemeTokens& t, const ThemeTokens&) {
        struct Text {
            const char* what;
            QWidget* host;
            QWidget* widget;
            QColor expected;
        };
        for (const Text& text : {
                 Text{"headline on a card", card_, headline_, t.role(TextRole::HeadlineSmall).color},
                 Text{"author on a card", card_, author_, t.role(TextRole::BodyLarge).color},
                 Text{"title in the top bar", topBar_, barTitle_, t.topBarForeground},
                 Text{"message", messageBar_, message_, t.messageBarText},
                 Text{"outlined button label", &root_, outlined_, t.outlinedButton.text},
                 Text{"raised button label", &root_, raised_, t.raisedButton.text},
                 Text{"menu entry", &root_, menuItem_, t.listText},
                 Text{"drop-down value and arrow", &root_, dropDown_, t.role(TextRole::BodyMedium).color},
                 Text{"text in a field", &root_, field_, t.onSurface},
                 Text{"label with no role", &root_, plain_, t.onSurface},
             }) {
            EXPECT_GE(pixelsNear(renderedArea(text.host, text.widget), text.expected), 8) << text.what << " " << name(text.expected);
        }
        // A role whose weight differs between the themes takes the new one.
        EXPECT_EQ(author_->font().weight(), t.role(TextRole::BodyLarge).weight);
    });
}

TEST_F(ThemeSwitch, StatesDrawnAfterTheSwitchUseTheNewTheme)
{
    forEachSwitch([&](const ThemeTokens& t, const ThemeTokens&) {
        // Under the pointer.
        for (QWidget* widget : {static_cast<QWidget*>(menuItem_), static_cast<QWidget*>(raised_)}) {
            pointAt(widget, true);
            const QImage image = renderedArea(&root_, widget);
            pointAt(widget, false);
            EXPECT_EQ(name(image.pixelColor(4, widget->height() / 2)), name(t.highlight)) << widget->objectName().toStdString();
        }
        pointAt(outlined_, true);
        const QImage hovered = renderedArea(&root_, outlined_);
        pointAt(outlined_, false);
        EXPECT_EQ(name(hovered.pixelColor(4, outlined_->height() / 2)), name(t.outlinedButton.background.lighter(112)));
        // A disabled button's label takes the new theme's disabled colour.
        outlined_->setEnabled(false);
        EXPECT_EQ(outlined_->palette().color(QPalette::Disabled, QPalette::ButtonText).rgba(), t.outline.rgba());
        outlined_->setEnabled(true);
    });
}

TEST_F(ThemeSwitch, FocusShowsInTheNewTheme)
{
    FocusRing::install();
    QApplication::setActiveWindow(&root_);
    forEachSwitch([&](const ThemeTokens& t, const ThemeTokens&) {
        // The field's own focus border.
        field_->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field_->hasFocus());
        const QImage field = renderedArea(&root_, field_);
        EXPECT_EQ(name(field.pixelColor(field_->width() / 2, 0)), name(t.primary));
        // The ring around a button reached with Tab.
        outlined_->setFocus(Qt::TabFocusReason);
        ASSERT_NE(FocusRing::current(), nullptr);
        ASSERT_EQ(FocusRing::current()->target(), outlined_);
        const QRect ring = FocusRing::current()->geometry();
        const QImage image = root_.grab().toImage();
        EXPECT_EQ(name(image.pixelColor(ring.left() + 1, ring.center().y())), name(t.focusRing));
        outlined_->clearFocus();
    });
}

TEST_F(ThemeSwitch, WidgetsMadeOrGivenARoleAfterTheSwitchTakeTheNewTheme)
{
    forEachSwitch([&](const ThemeTokens& t, const ThemeTokens&) {
        // Made after the switch: coloured when first polished.
        auto* late = new QLabel(QStringLiteral("WMWMWM"), card_);
        setTextRole(late, TextRole::HeadlineSmall);
        late->move(8, card_->height() - late->sizeHint().height() - 4);
        late->show();
        EXPECT_GE(pixelsNear(renderedArea(card_, late), t.role(TextRole::HeadlineSmall).color), 8);
        // Polished already, then given another role.
        setTextRole(late, TextRole::LabelSmall);
        EXPECT_EQ(name(late->palette().color(QPalette::WindowText)), name(t.role(TextRole::LabelSmall).color));
        // A plain label with no role: the default text colour.
        auto* plain = new QLabel(QStringLiteral("WMWMWM"), &root_);
        plain->show();
        EXPECT_EQ(name(plain->palette().color(QPalette::WindowText)), name(t.onSurface));
        delete late;
        delete plain;
    });
}

}  // namespace
}  // namespace oravel
