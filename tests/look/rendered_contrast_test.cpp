// Contrast as it is drawn: a real widget of every text and control role is
// rendered offscreen on the surface it sits on, in both themes, and its
// contrast is measured from the pixels. A token table cannot catch a colour
// the style derives by itself (the stock check box edge), a palette role
// nobody set (the placeholder) or a state the style sheet redraws (a
// disabled button).

#include "auth/auth_action_button.h"
#include "content/forms/body_form_field.h"
#include "content/views/metadata_label.h"
#include "content/views/metadata_value.h"
#include "helpers/message_bar.h"
#include "theme/contrast.h"
#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "views/card.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace oravel {
namespace {

// A placeholder is text (in the response field it is the only prompt), so it
// reads at 4.5:1; typed text stands out from it by at least this factor more.
constexpr double typedOverHint = 1.25;
// Edges of controls, and the label of a disabled one (which WCAG exempts, but
// which still has to be read): the non-text and large-text threshold.
constexpr double edgeNeeded = 3.0;

double ratio(QRgb a, QRgb b)
{
    return ContrastRatio::between(QColor(a), QColor(b));
}

std::string hex(QRgb c)
{
    return QColor(c).name().toStdString();
}

// The colour most pixels have: the fill behind the marks.
QRgb commonest(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return best;
}

struct Mark {
    QRgb ink = 0;
    double ratio = 1;
};

// The pixel that stands out most from the ground: where text is drawn, the
// ink of its glyph stems.
Mark strongest(const QImage& image, QRgb ground)
{
    Mark mark{ground, 1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const double r = ratio(image.pixel(x, y), ground); r > mark.ratio)
                mark = {image.pixel(x, y) | 0xff000000, r};
    return mark;
}

// How well the outline of `rect` stands out: on each side, at its middle,
// the strongest pixel within a few pixels inside the edge; the weakest side
// counts. A mark in the middle of a box does not make its edge visible.
Mark edge(const QImage& image, const QRect& rect, QRgb ground)
{
    constexpr int depth = 4;
    const QPoint centre = rect.center();
    const auto side = [&](QPoint from, QPoint step) {
        Mark best{ground, 1};
        for (int i = 0; i < depth; ++i, from += step)
            if (const double r = ratio(image.pixel(from), ground); r > best.ratio)
                best = {image.pixel(from) | 0xff000000, r};
        return best;
    };
    Mark weakest{ground, 1e9};
    for (const Mark& m : {side({rect.left(), centre.y()}, {1, 0}), side({rect.right(), centre.y()}, {-1, 0}),
                          side({centre.x(), rect.top()}, {0, 1}), side({centre.x(), rect.bottom()}, {0, -1})})
        if (m.ratio < weakest.ratio)
            weakest = m;
    return weakest;
}

enum class Check {
    Text,      // the glyphs against the fill behind them
    Hint,      // a placeholder, then the same field with typed text
    Edge,      // the outline of a control against the surface around it
    Disabled,  // a disabled control, then the same one enabled
};

// One widget to measure: where in it the marks lie, and for Hint and
// Disabled what turns it into its counterpart (typing, enabling).
struct Probe {
    QWidget* widget = nullptr;
    std::function<QRect()> area;  // asked once the widget is laid out
    std::function<void()> flip;
};

struct Role {
    std::string what;
    SurfaceRole surface;  // Page, Card or Dialog
    Check check;
    std::function<Probe()> make;
    double needed = Contrast::text;  // for Text: 3:1 for large labels
};

// A widget's area without its rounded corners and border.
QRect inner(QWidget* widget, int inset = 6)
{
    return widget->rect().adjusted(inset, inset, -inset, -inset);
}

// Where the style puts a part of a check box or radio button.
QRect subElement(QAbstractButton* box, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(element, &option, box);
}

Probe label(QLabel* label)
{
    return {label, [label] { return label->rect(); }};
}

Probe roleLabel(TextRole role)
{
    auto* text = new QLabel(QStringLiteral("Published 18 Dec"));
    setTextRole(text, role);
    return label(text);
}

Probe button(QPushButton* button)
{
    return {button, [button] { return inner(button); }, [button] { button->setEnabled(true); }};
}

Probe rolePushButton(ButtonRole role, bool enabled = true)
{
    auto* b = new QPushButton(QStringLiteral("Publish"));
    setButtonRole(b, role);
    b->setEnabled(enabled);
    return button(b);
}

Probe authButton(bool enabled)
{
    auto* b = new AuthActionButton(i18nKey("auth.checkYourEmail"), [] {}, QStringLiteral("mail"));
    b->setEnabled(enabled);
    return button(b);
}

Probe indicator(QAbstractButton* box, bool checked, bool enabled = true)
{
    box->setChecked(checked);
    box->setEnabled(enabled);
    const bool radio = qobject_cast<QRadioButton*>(box);
    return {box, [box, radio] { return subElement(box, radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator); }};
}

Probe hint(QLineEdit* field)
{
    field->setPlaceholderText(QStringLiteral("Choose a display name"));
    return {field, [field] { return inner(field, 4); }, [field] { field->setText(QStringLiteral("Ana Stargazer")); }};
}

Probe responseHint()
{
    BodyFormField::Setup setup;
    setup.hint = [] { return QStringLiteral("Write a response…"); };
    auto* field = new BodyFormField(setup);
    QPlainTextEdit* editor = field->editor();
    return {editor, [editor] { return editor->viewport()->geometry(); }, [field] { field->setText(QStringLiteral("Thanks for the clear photos")); }};
}

Probe bar(MessageBar::Kind kind)
{
    auto* b = new MessageBar(QStringLiteral("Your post was published"), kind);
    return {b, [b] { return inner(b); }};
}

Probe barAction()
{
    auto* b = new MessageBar(QStringLiteral("Post hidden"));
    b->setAction(QStringLiteral("Undo"), [] {});
    QPushButton* action = b->actionButton();
    return {action, [action] { return action->rect(); }};
}

std::vector<Role> roles()
{
    std::vector<Role> list;
    // Every role of the type scale, on the page and on a card.
    for (int i = 0; i < textRoleCount; ++i)
        for (const SurfaceRole surface : {SurfaceRole::Page, SurfaceRole::Card})
            list.push_back({roleName(TextRole(i)).toStdString() + (surface == SurfaceRole::Page ? " on the page" : " on a card"), surface,
                            Check::Text, [i] { return roleLabel(TextRole(i)); }});
    const auto text = [&](std::string what, SurfaceRole surface, std::function<Probe()> make, double needed = Contrast::text) {
        list.push_back({std::move(what), surface, Check::Text, std::move(make), needed});
    };
    const auto check = [&](std::string what, SurfaceRole surface, Check kind, std::function<Probe()> make) {
        list.push_back({std::move(what), surface, kind, std::move(make)});
    };
    text("text without a role", SurfaceRole::Page, [] { return label(new QLabel(QStringLiteral("Receive product updates"))); });
    text("metadata label", SurfaceRole::Card, [] { return label(new MetadataLabel(QStringLiteral("Published"))); });
    text("metadata value", SurfaceRole::Card, [] { return label(new MetadataValue(QStringLiteral("18 December 2026"))); });
    text("check box label", SurfaceRole::Page, [] {
        auto* box = new QCheckBox(QStringLiteral("Receive product updates"));
        return Probe{box, [box] { return subElement(box, QStyle::SE_CheckBoxContents); }};
    });
    text("outlined button", SurfaceRole::Page, [] { return rolePushButton(ButtonRole::Outlined); });
    text("raised button", SurfaceRole::Page, [] { return rolePushButton(ButtonRole::Raised); });
    text("text button in a dialog", SurfaceRole::Dialog, [] { return rolePushButton(ButtonRole::Text); });
    text("floating action button", SurfaceRole::Page, [] { return rolePushButton(ButtonRole::Fab); });
    text("joining action button", SurfaceRole::Page, [] { return authButton(true); }, Contrast::largeText);
    text("information bar", SurfaceRole::Page, [] { return bar(MessageBar::Kind::Information); });
    text("success bar", SurfaceRole::Page, [] { return bar(MessageBar::Kind::Success); });
    text("failure bar", SurfaceRole::Page, [] { return bar(MessageBar::Kind::Failure); });
    text("message bar action", SurfaceRole::Page, barAction);

    check("placeholder in a line field", SurfaceRole::Page, Check::Hint, [] { return hint(new QLineEdit); });
    check("placeholder in the response field", SurfaceRole::Card, Check::Hint, responseHint);

    for (const SurfaceRole surface : {SurfaceRole::Page, SurfaceRole::Card}) {
        const std::string on = surface == SurfaceRole::Page ? " on the page" : " on a card";
        check("empty check box" + on, surface, Check::Edge, [] { return indicator(new QCheckBox(QStringLiteral("Harassment")), false); });
        check("checked check box" + on, surface, Check::Edge, [] { return indicator(new QCheckBox(QStringLiteral("Harassment")), true); });
        check("empty radio button" + on, surface, Check::Edge, [] { return indicator(new QRadioButton(QStringLiteral("Google Maps")), false); });
        check("chosen radio button" + on, surface, Check::Edge, [] { return indicator(new QRadioButton(QStringLiteral("Google Maps")), true); });
        check("line field" + on, surface, Check::Edge, [] {
            auto* field = new QLineEdit(QStringLiteral("Ana"));
            return Probe{field, [field] { return field->rect(); }};
        });
    }
    check("disabled check box", SurfaceRole::Page, Check::Edge, [] { return indicator(new QCheckBox(QStringLiteral("Harassment")), true, false); });
    check("drop-down", SurfaceRole::Page, Check::Edge, [] {
        auto* box = new QComboBox;
        box->addItem(QStringLiteral("English"));
        return Probe{box, [box] { return box->rect(); }};
    });

    check("disabled outlined button", SurfaceRole::Page, Check::Disabled, [] { return rolePushButton(ButtonRole::Outlined, false); });
    check("disabled raised button", SurfaceRole::Page, Check::Disabled, [] { return rolePushButton(ButtonRole::Raised, false); });
    check("disabled text button in a dialog", SurfaceRole::Dialog, Check::Disabled, [] { return rolePushButton(ButtonRole::Text, false); });
    check("disabled floating action button", SurfaceRole::Page, Check::Disabled, [] { return rolePushButton(ButtonRole::Fab, false); });
    check("disabled \"Check your inbox\"", SurfaceRole::Page, Check::Disabled, [] { return authButton(false); });
    return list;
}

// A page in the theme in force, holding the probe on the role's surface.
class Stage {
public:
    explicit Stage(const Role& role)
    {
        setSurfaceRole(&page_, SurfaceRole::Page);
        page_.resize(460, 220);
        auto* pageColumn = new QVBoxLayout(&page_);
        pageColumn->setContentsMargins(16, 16, 16, 16);
        QVBoxLayout* column = pageColumn;
        ground_ = &page_;
        if (role.surface != SurfaceRole::Page) {
            auto* frame = new QFrame;
            setSurfaceRole(frame, role.surface);
            frame->setAttribute(Qt::WA_StyledBackground);
            column = new QVBoxLayout(frame);
            column->setContentsMargins(16, 16, 16, 16);
            pageColumn->addWidget(frame);
            ground_ = frame;
        }
        probe_ = role.make();
        QWidget* top = probe_.widget;
        while (top->parentWidget())
            top = top->parentWidget();
        column->addWidget(top);
        column->addStretch(1);
        pageColumn->addStretch(1);
        page_.show();
        QApplication::processEvents();
        // A focused field draws its focus border; the roles are measured at rest.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    }

    const Probe& probe() const { return probe_; }

    QImage shot()
    {
        QApplication::processEvents();
        return page_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The probe's area in the page's coordinates.
    QRect area() const
    {
        const QRect area = probe_.area();
        return QRect(probe_.widget->mapTo(&page_, area.topLeft()), area.size());
    }

    // The surface colour, read where nothing lies on it.
    QRgb surface(const QImage& shot) const { return shot.pixel(ground_->mapTo(&page_, QPoint(ground_->width() / 2, 4))); }

private:
    QWidget page_;
    QWidget* ground_ = nullptr;
    Probe probe_;
};

class RenderedContrast : public ::testing::TestWithParam<const ThemeTokens*> {
protected:
    void SetUp() override
    {
        Fonts::registerBundled();
        Theme::instance().apply(*GetParam());
    }
    void TearDown() override { Theme::instance().apply(lightThemeData()); }

    void report(const Role& role, const char* measure, const Mark& mark, QRgb ground)
    {
        std::printf("%s | %s | %s | %s on %s | %.2f\n", GetParam()->dark ? "dark" : "light", role.what.c_str(), measure, hex(mark.ink).c_str(),
                    hex(ground).c_str(), mark.ratio);
    }
};

TEST_P(RenderedContrast, EveryTextAndControlRoleMeetsItsThreshold)
{
    for (const Role& role : roles()) {
        SCOPED_TRACE(role.what);
        Stage stage(role);
        const QImage shot = stage.shot();
        const QRect area = stage.area();
        const QRgb surface = stage.surface(shot);
        switch (role.check) {
        case Check::Text: {
            const QImage part = shot.copy(area);
            const QRgb ground = commonest(part);
            const Mark ink = strongest(part, ground);
            report(role, "text", ink, ground);
            EXPECT_GE(ink.ratio, role.needed) << hex(ink.ink) << " on " << hex(ground);
            break;
        }
        case Check::Hint: {
            const QImage empty = shot.copy(area);
            const QRgb field = commonest(empty);
            const Mark hinted = strongest(empty, field);
            stage.probe().flip();
            const Mark typed = strongest(stage.shot().copy(area), field);
            report(role, "placeholder", hinted, field);
            report(role, "typed", typed, field);
            EXPECT_GE(hinted.ratio, Contrast::text) << hex(hinted.ink) << " on " << hex(field);
            EXPECT_GE(typed.ratio, typedOverHint * hinted.ratio)
                << "typed " << hex(typed.ink) << " must read stronger than the hint " << hex(hinted.ink);
            break;
        }
        case Check::Edge: {
            const Mark outline = edge(shot, area, surface);
            report(role, "edge", outline, surface);
            EXPECT_GE(outline.ratio, edgeNeeded) << hex(outline.ink) << " on " << hex(surface);
            break;
        }
        case Check::Disabled: {
            const QImage off = shot.copy(area);
            const Mark faint = strongest(off, surface);
            stage.probe().flip();
            const QImage on = stage.shot().copy(area);
            const QRgb fill = commonest(on);
            const Mark live = strongest(on, fill);
            report(role, "disabled label", faint, surface);
            report(role, "enabled label", live, fill);
            EXPECT_EQ(hex(commonest(off)), hex(surface)) << "no fill: nothing to press";
            EXPECT_GE(faint.ratio, edgeNeeded) << hex(faint.ink) << " on " << hex(surface);
            EXPECT_LT(faint.ratio, live.ratio) << "weaker than the enabled label";
            break;
        }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothThemes, RenderedContrast, ::testing::Values(&lightThemeData(), &darkThemeData()),
                         [](const auto& info) { return std::string(info.param->dark ? "Dark" : "Light"); });

}  // namespace
}  // namespace oravel
