#include "theme/fonts.h"
#include "theme/style_roles.h"
#include "theme/theme.h"
#include "theme/theme_tokens.h"
#include "views/logo_type.h"
#include "views/popup_menu.h"
#include "views/subtitle.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oravel {
namespace {

// The bundled face each weight the theme asks for must come from: the files
// name their medium and extra-bold faces as families of their own.
struct Face {
    QString family;
    QString style;
};

Face poppinsFace(int weight)
{
    if (weight >= 750)
        return {QStringLiteral("Poppins ExtraBold"), QStringLiteral("Regular")};
    if (weight >= 650)
        return {QStringLiteral("Poppins"), QStringLiteral("Bold")};
    if (weight >= 450)
        return {QStringLiteral("Poppins Medium"), QStringLiteral("Regular")};
    return {QStringLiteral("Poppins"), QStringLiteral("Regular")};
}

struct Sample {
    std::string what;
    QWidget* widget;
    Face face;
};

void expectFace(const Sample& sample)
{
    sample.widget->ensurePolished();
    const QFontInfo info(sample.widget->font());
    EXPECT_EQ(info.family().toStdString(), sample.face.family.toStdString()) << sample.what << " asks for " << sample.widget->font().families().join(',').toStdString()
                                                 << " weight " << sample.widget->font().weight();
    EXPECT_EQ(info.styleName().toStdString(), sample.face.style.toStdString()) << sample.what;
}

TEST(Fonts, EveryWeightOfTheThemeRendersInItsBundledFace)
{
    Fonts::registerBundled();
    for (const ThemeTokens* theme : {&lightThemeData(), &darkThemeData()}) {
        Theme::instance().apply(*theme);
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        std::vector<Sample> samples;
        const auto add = [&](std::string what, QWidget* widget, Face face) {
            layout->addWidget(widget);
            samples.push_back({std::move(what), widget, std::move(face)});
        };
        for (int i = 0; i < textRoleCount; ++i) {
            const auto role = TextRole(i);
            if (role == TextRole::Subtitle || role == TextRole::MetadataValue)
                continue;
            auto* label = new QLabel(QStringLiteral("Sample"));
            setTextRole(label, role);
            add(roleName(role).toStdString(), label, poppinsFace(theme->role(role).weight));
        }
        for (int i = 0; i < buttonRoleCount; ++i) {
            auto* button = new QPushButton(QStringLiteral("Button"));
            setButtonRole(button, ButtonRole(i));
            const int weight = ButtonRole(i) == ButtonRole::MessageBarAction ? 700 : ButtonRole(i) == ButtonRole::Icon ? 400 : 500;
            add("button " + roleName(ButtonRole(i)).toStdString(), button, poppinsFace(weight));
        }
        add("plain label", new QLabel(QStringLiteral("Plain")), poppinsFace(400));
        add("drop-down", new QComboBox, poppinsFace(400));
        layout->addWidget(new LogoType);
        auto* drawerTitle = new QLabel(QStringLiteral("About"));
        drawerTitle->setObjectName(QStringLiteral("drawerEntryTitle"));
        add("drawer entry", drawerTitle, poppinsFace(400));
        auto* menuItem = new QPushButton(QStringLiteral("Entry"));
        setSurfaceRole(menuItem, SurfaceRole::MenuItem);
        add("menu entry", menuItem, poppinsFace(400));
        auto* tabBar = new QFrame;
        tabBar->setObjectName(QStringLiteral("homeTabBar"));
        auto* tab = new QToolButton(tabBar);
        tab->setText(QStringLiteral("Posts"));
        new QHBoxLayout(tabBar);
        tabBar->layout()->addWidget(tab);
        layout->addWidget(tabBar);
        samples.push_back({"tab label", tab, poppinsFace(500)});
        add("subtitle", new Subtitle(QStringLiteral("WHERE")), {QStringLiteral("Montserrat"), QStringLiteral("Regular")});

        page.show();
        for (const Sample& sample : samples)
            expectFace(sample);
        // The logo's word is its inner label.
        auto* word = page.findChild<QLabel*>(QStringLiteral("logoTypeName"));
        ASSERT_NE(word, nullptr);
        expectFace({"logo word label", word, poppinsFace(700)});
    }
    Theme::instance().apply(lightThemeData());
}

}  // namespace
}  // namespace oravel
