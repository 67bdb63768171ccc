/*
 * Turns route names into path patterns, builds the locations that lead to them, and reads the
 * arguments back from the state a page is built with. Builders and readers share the key
 * constants, so the two sides must change together. A post, an author snippet or an address
 * travels in the extra map, while a post id travels in the path itself. postArgs and profileArgs
 * check the stored types before converting, so a malformed extra gives no arguments instead of
 * default ones.
 */
#include "app/routes.h"

#include <QUrl>
#include <QVariantMap>

namespace oravel {

namespace {

// The keys of the extra maps, as the pages built from them read them.
const QString postKey = QStringLiteral("post");
const QString translateKey = QStringLiteral("translate");
const QString userKey = QStringLiteral("user");
const QString emailKey = QStringLiteral("email");
// Not a key of an extra map: it names the path parameter, both in the PostById pattern, which
// becomes "/post/:post", and in the lookup by postId.
const QString postIdParameter = QStringLiteral("post");

}  // namespace

QString Routes::pattern(RouteName name)
{
    // Without a default label, compilers can warn when a new name has no case here.
    switch (name) {
    case RouteName::Home: return QStringLiteral("/");
    case RouteName::Posts: return QStringLiteral("/posts");
    case RouteName::MyPosts: return QStringLiteral("/posts/me");
    case RouteName::PostFormForStories: return QStringLiteral("/post-form-for-stories");
    case RouteName::PostFormForNews: return QStringLiteral("/post-form-for-news");
    case RouteName::Post: return QStringLiteral("/post");
    case RouteName::PostById: return QStringLiteral("/post/:") + postIdParameter;
    case RouteName::SignInOrUp: return QStringLiteral("/sign-in-or-up");
    case RouteName::VerifyEmail: return QStringLiteral("/verify-email");
    case RouteName::ChooseUsername: return QStringLiteral("/choose-username");
    case RouteName::PrivateProfile: return QStringLiteral("/private-profile");
    case RouteName::Profile: return QStringLiteral("/profile");
    case RouteName::ForgotPassword: return QStringLiteral("/forgot-password");
    case RouteName::SideDrawer: return QStringLiteral("/side-drawer");
    case RouteName::ContactFormSelector: return QStringLiteral("/contact-form-selector");
    case RouteName::BugReport: return QStringLiteral("/bug-report");
    case RouteName::Feedback: return QStringLiteral("/feedback");
    case RouteName::Question: return QStringLiteral("/question");
    case RouteName::General: return QStringLiteral("/general");
    }
    // No fallback: a value outside the enumeration is undefined behaviour here once assertions are
    // off.
    Q_UNREACHABLE();
}

// Relies on Home being first, General last and the values between them having no gaps, now 0 to
// 18. A name added after General would be left out.
QList<RouteName> Routes::all()
{
    QList<RouteName> names;
    for (int i = int(RouteName::Home); i <= int(RouteName::General); ++i)
        names << RouteName(i);
    return names;
}

Location Routes::home() { return plain(RouteName::Home); }
Location Routes::posts() { return plain(RouteName::Posts); }
Location Routes::myPosts() { return plain(RouteName::MyPosts); }
Location Routes::postFormForStories() { return plain(RouteName::PostFormForStories); }
Location Routes::postFormForNews() { return plain(RouteName::PostFormForNews); }
Location Routes::signInOrUp() { return plain(RouteName::SignInOrUp); }
Location Routes::verifyEmail() { return plain(RouteName::VerifyEmail); }
Location Routes::chooseUsername() { return plain(RouteName::ChooseUsername); }
Location Routes::privateProfile() { return plain(RouteName::PrivateProfile); }
Location Routes::forgotPassword(const QString& email)
{
    // An empty address adds no map; forgotPasswordEmail then reads an empty string.
    if (email.isEmpty())
        return plain(RouteName::ForgotPassword);
    return {pattern(RouteName::ForgotPassword), QVariantMap{{emailKey, email}}};
}
Location Routes::sideDrawer() { return plain(RouteName::SideDrawer); }
Location Routes::contactFormSelector() { return plain(RouteName::ContactFormSelector); }
Location Routes::bugReport() { return plain(RouteName::BugReport); }
Location Routes::feedback() { return plain(RouteName::Feedback); }
Location Routes::question() { return plain(RouteName::Question); }
Location Routes::general() { return plain(RouteName::General); }

Location Routes::post(const AnyPost& post, bool translate)
{
    // The flag is stored even when false, because postArgs refuses a map without it.
    const QVariantMap extra{{postKey, QVariant::fromValue(post)}, {translateKey, translate}};
    return {pattern(RouteName::Post), extra};
}

// The id "a/b" gives "/post/a%2Fb"; unencoded, its slash would start another segment. The encoded
// bytes are plain ASCII, so reading them as Latin-1 loses nothing.
Location Routes::postById(const QString& postId)
{
    // Ids are opaque: whatever they hold stays one path segment.
    return {QStringLiteral("/post/") + QString::fromLatin1(QUrl::toPercentEncoding(postId)), {}};
}

Location Routes::profile(const std::optional<UserProfileSnippet>& user)
{
    // Without a user the map is empty but still a valid extra, so profileArgs accepts it and
    // Router::go builds the page anew.
    QVariantMap extra;
    if (user)
        extra.insert(userKey, QVariant::fromValue(*user));
    return {pattern(RouteName::Profile), extra};
}

std::optional<Routes::PostArgs> Routes::postArgs(const RouteState& state)
{
    if (state.extra.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = state.extra.toMap();
    const QVariant post = map.value(postKey);
    const QVariant translate = map.value(translateKey);
    // A missing key yields an invalid variant and fails here too. The types must match exactly:
    // the text "true" is refused although toBool would convert it.
    if (post.metaType() != QMetaType::fromType<AnyPost>() || translate.typeId() != QMetaType::Bool)
        return std::nullopt;
    return PostArgs{post.value<AnyPost>(), translate.toBool()};
}

std::optional<Routes::ProfileArgs> Routes::profileArgs(const RouteState& state)
{
    if (state.extra.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant user = state.extra.toMap().value(userKey);
    // No user is a valid case and gives arguments with an empty user, whereas a value of another
    // type under the key gives none.
    if (!user.isValid())
        return ProfileArgs{};
    if (user.metaType() != QMetaType::fromType<UserProfileSnippet>())
        return std::nullopt;
    return ProfileArgs{user.value<UserProfileSnippet>()};
}

QString Routes::postId(const RouteState& state)
{
    return state.params.value(postIdParameter);
}

QString Routes::forgotPasswordEmail(const RouteState& state)
{
    // Needs no type check: each conversion turns a missing or unsuitable value into an empty one.
    return state.extra.toMap().value(emailKey).toString();
}

}  // namespace oravel
