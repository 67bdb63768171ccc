/*
 * Seeds a store with generated content and checks what was stored: totals against counter shards
 * and child documents, usernames against the app's rule and the claim documents, texts against the
 * links and scripts they should hold. The tests call ContentSeeder::seed first and then read the
 * documents back from the store. linkify splits a text into plain and link elements; one test uses
 * it to show that a tag takes a whole username, another to collect the kinds of link that occur
 * and the characters beside them.
 */
#include <QRegularExpression>
#include <set>

#include "backend/content_seeder.h"
#include "core/schema.h"
#include "core/username_rule.h"
#include "store_fixture.h"

namespace oravel::backend::testing {
namespace {

using core::Query;
using core::Value;
namespace collection = schema::collection;

// Adds up one field over the shards beneath the counted document. Without shards the sum is 0, so
// the document must then show 0 as well.
qint64 sumOf(DocumentStore& store, const core::ResourcePath& counted, schema::Name field) {
  Query q;
  q.parent = counted;
  q.collectionId = collection::kCounterShards;
  qint64 sum = 0;
  for (const auto& shard : store.runQuery(q)) sum += shard.fields.value(field).toInteger();
  return sum;
}

qint64 childCount(DocumentStore& store, const core::ResourcePath& parent, schema::Name name) {
  Query q;
  q.parent = parent;
  q.collectionId = name;
  return store.count(q);
}

QList<core::Document> all(DocumentStore& store, schema::Name name, const core::ResourcePath& parent = {}) {
  Query q;
  q.parent = parent;
  q.collectionId = name;
  return store.runQuery(q);
}

TEST_F(StoreTest, SeededContentIsRealisticAndItsCountsEqualTheirShards) {
  ContentSeeder::Options options;
  options.posts = 40;
  options.responsesPerPost = 2.5;
  options.repliesPerResponse = 1;
  const auto summary = ContentSeeder::seed(*store_, options);
  EXPECT_EQ(summary.posts, 40);
  EXPECT_EQ(summary.members, 5);

  const auto posts = all(*store_, collection::kPosts);
  ASSERT_EQ(posts.size(), 40);
  QSet<QString> categories;
  qint64 responses = 0, translated = 0;
  for (const auto& post : posts) {
    categories.insert(post.fields.value(schema::post::kCategory).toString());
    EXPECT_EQ(post.fields.value(schema::content::kDatePublished).kind(), Value::Kind::Timestamp);
    EXPECT_FALSE(post.fields.value(schema::content::kAuthor).toMap().value(schema::snippet::kId).toString().isEmpty());
    // Only stories are held to this. The lists compare in order and in full, so a further key in
    // the experience map fails the test too.
    if (post.fields.value(schema::post::kCategory) == Value::string(schema::category::kStory)) {
      EXPECT_EQ(post.fields.value(schema::post::kExperience).toMap().keys(),
                (QStringList{schema::experience::kDateTime, schema::experience::kPlaceAddress}));
    }
    EXPECT_EQ(post.fields.value(schema::post::kViews).toInteger(), sumOf(*store_, post.path, schema::post::kViews));
    const qint64 n = childCount(*store_, post.path, collection::kResponses);
    // Three sources must agree: the total on the post, the number of response documents and the
    // sum of the shards. The default of 0 lets a post without responses lack the field.
    EXPECT_EQ(post.fields.value(schema::post::kResponses, Value::integer(0)).toInteger(), n);
    EXPECT_EQ(sumOf(*store_, post.path, schema::post::kResponses), n);
    responses += n;
    for (const auto& code : post.fields.value(schema::content::kBodyTranslated).toMap())
      translated += code.kind() == Value::Kind::String;
  }
  // Set equality asks two things: no post has a third category, and both categories occur among
  // the 40 posts.
  EXPECT_EQ(categories, (QSet<QString>{schema::category::kStory, schema::category::kNews}));
  EXPECT_EQ(responses, summary.responses);
  EXPECT_GT(translated, 0);

  // Reply counts of every response of the first post.
  for (const auto& response : all(*store_, collection::kResponses, posts.first().path)) {
    const qint64 replies = childCount(*store_, response.path, collection::kReplies);
    EXPECT_EQ(response.fields.value(schema::comment::kReplies, Value::integer(0)).toInteger(), replies);
  }
}

// The app's link recognisers, in their order: each pattern is tried on the
// plain text the earlier ones left, and cuts it at its first match.
enum class Kind { Text, Url, Tag, Degrees, DegreesMinutes, DegreesMinutesSeconds };
struct Element {
  Kind kind;
  QString text;
};

QList<Element> linkify(const QString& text) {
  const auto compile = [](const char* pattern) {
    // The \A ties a match to the start of the remaining text, so group 1 holds everything in front
    // of the link; the dot option lets that part run over line breaks.
    return QRegularExpression(QStringLiteral("\\A") + QString::fromUtf8(pattern),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  };
  static const std::pair<Kind, QRegularExpression> kRecognisers[] = {
      {Kind::Url, compile(R"(^(.*?)((?:https?:\/\/|www\.)[^\s/$.?#].[^\s]*))")},
      {Kind::Tag, compile(R"(^(.*?)(?<![\w@])@([\w@]+(?:[.!][\w@]+)*))")},
      {Kind::Degrees, compile(R"((.*?)\(([-+]?(0?\d{1,2})(\.\d{1,8})?\s*,\s*[-+]?(\d{1,3})(\.\d{1,8})?)\))")},
      {Kind::DegreesMinutes, compile(R"((.*?)\((([NS])\s*(0?\d{1,2})(\.\d{1,8})?\s+([EW])\s*(\d{1,3})(\.\d{1,8})?)\))")},
      {Kind::DegreesMinutesSeconds,
       compile("(.*?)\\((((\\d{1,2})°(\\d{1,2})'(\\d{1,2})(\\.\\d{1,8})?\"[NS])\\s+((\\d{1,3})°(\\d{1,2})'(\\d{1,2})(\\.\\d{1,8})?\"[EW]))\\)")},
  };
  QList<Element> elements{{Kind::Text, text}};
  for (const auto& [kind, pattern] : kRecognisers) {
    QList<Element> next;
    for (const Element& e : elements) {
      QString rest = e.text;
      QRegularExpressionMatch m;
      // Elements that are already links skip the loop and are passed on unchanged. The loop ends
      // because group 2 holds at least one character in each pattern, so rest gets shorter with
      // each match.
      while (e.kind == Kind::Text && !rest.isEmpty() && (m = pattern.match(rest)).hasMatch()) {
        if (!m.captured(1).isEmpty()) next.append({Kind::Text, m.captured(1)});
        QString link = m.captured(2);
        QString cut;
        if (kind == Kind::Url && QStringLiteral(".,?)]}>").contains(link.back())) {
          cut = link.back();
          link.chop(1);
        }
        next.append({kind, link});
        if (!cut.isEmpty()) next.append({Kind::Text, cut});
        rest = rest.mid(m.capturedEnd(0));
      }
      if (e.kind != Kind::Text) {
        next.append(e);
      } else if (!rest.isEmpty()) {
        next.append({Kind::Text, rest});
      }
    }
    elements = next;
  }
  return elements;
}

// Works on code points, not on UTF-16 units, so a character stored as a surrogate pair is looked
// up whole.
bool hasScript(const QString& text, std::initializer_list<QChar::Script> scripts) {
  for (const char32_t c : text.toUcs4()) {
    for (const auto script : scripts) {
      if (QChar::script(c) == script) return true;
    }
  }
  return false;
}

bool hasEmoji(const QString& text) {
  for (const char32_t c : text.toUcs4()) {
    if (c >= 0x1F300 && c <= 0x1FAFF) return true;
  }
  return false;
}

TEST_F(StoreTest, GeneratedUsernamesAreOnesTheAppAcceptsAndTagsTakeThemWhole) {
  ContentSeeder::Options options;
  options.posts = 60;
  options.members = 40;
  options.responsesPerPost = 2;
  options.repliesPerResponse = 1;
  ContentSeeder::seed(*store_, options);

  QSet<QString> usernames;
  for (const auto& profile : all(*store_, collection::kUserProfiles)) {
    const QString name = profile.fields.value(schema::profile::kUsername).toString();
    EXPECT_EQ(core::UsernameRule::check(name), core::UsernameRule::Verdict::Valid) << name.toStdString();
    // Must split into "Ask ", the tag and ".". A name with a character the tag pattern does not
    // take would end the tag early, and the text comparison below would fail.
    const QList<Element> tagged = linkify(QStringLiteral("Ask @%1.").arg(name));
    ASSERT_EQ(tagged.size(), 3) << name.toStdString();
    EXPECT_EQ(tagged[1].kind, Kind::Tag);
    EXPECT_EQ(tagged[1].text, name);
    // Claims are stored under the lower-case name. Two names that differ only in case would share
    // one claim, and its user id could match just one of the two profiles.
    const auto claim = store_->get(core::ResourcePath::fromSegments({collection::kUsernames, name.toLower()}));
    ASSERT_TRUE(claim.has_value()) << name.toStdString();
    EXPECT_EQ(claim->fields.value(schema::usernameClaim::kUserId).toString(), profile.id());
    usernames.insert(name);
  }
  EXPECT_EQ(usernames.size(), 40);
}

TEST_F(StoreTest, GeneratedTextsHoldWhatMembersWrite) {
  ContentSeeder::Options options;
  options.posts = 60;
  options.responsesPerPost = 2;
  options.repliesPerResponse = 1;
  ContentSeeder::seed(*store_, options);

  QSet<QString> usernames;
  for (const auto& profile : all(*store_, collection::kUserProfiles))
    usernames.insert(profile.fields.value(schema::profile::kUsername).toString());
  QStringList texts;
  for (const auto& post : all(*store_, collection::kPosts)) {
    texts.append(post.fields.value(schema::content::kBody).toString());
    for (const auto& response : all(*store_, collection::kResponses, post.path)) {
      texts.append(response.fields.value(schema::content::kBody).toString());
      for (const auto& reply : all(*store_, collection::kReplies, response.path))
        texts.append(reply.fields.value(schema::content::kBody).toString());
    }
  }

  std::set<Kind> kinds;
  bool quotedLink = false, bracketedLink = false, linkWithoutScheme = false, tagEndingSentence = false;
  bool emoji = false, rightToLeft = false, cjk = false;
  for (const QString& text : texts) {
    const QList<Element> elements = linkify(text);
    for (qsizetype i = 0; i < elements.size(); ++i) {
      const Element& e = elements[i];
      kinds.insert(e.kind);
      const QString before = i > 0 ? elements[i - 1].text : QString();
      const QString after = i + 1 < elements.size() ? elements[i + 1].text : QString();
      if (e.kind == Kind::Url) {
        quotedLink = quotedLink || before.endsWith(u'"');
        bracketedLink = bracketedLink || (before.endsWith(u'(') && after.startsWith(u')'));
        linkWithoutScheme = linkWithoutScheme || e.text.startsWith(QStringLiteral("www."));
      }
      if (e.kind == Kind::Tag) {
        // A tag cut short by the recogniser would not be among the stored usernames, so this
        // catches wrong splits as well as invented names.
        EXPECT_TRUE(usernames.contains(e.text)) << "tag cut short or unknown: @" << e.text.toStdString();
        tagEndingSentence = tagEndingSentence || after.startsWith(u'.') || after.startsWith(u'?') || after.startsWith(u'!');
      }
    }
    emoji = emoji || hasEmoji(text);
    rightToLeft = rightToLeft || hasScript(text, {QChar::Script_Arabic, QChar::Script_Hebrew});
    cjk = cjk || hasScript(text, {QChar::Script_Han, QChar::Script_Hiragana, QChar::Script_Katakana, QChar::Script_Hangul});
  }
  for (const Kind kind : {Kind::Url, Kind::Tag, Kind::Degrees, Kind::DegreesMinutes, Kind::DegreesMinutesSeconds})
    EXPECT_TRUE(kinds.count(kind)) << "no link of kind " << int(kind);
  EXPECT_TRUE(quotedLink);
  EXPECT_TRUE(bracketedLink);
  EXPECT_TRUE(linkWithoutScheme);
  EXPECT_TRUE(tagEndingSentence);
  EXPECT_TRUE(emoji);
  EXPECT_TRUE(rightToLeft);
  EXPECT_TRUE(cjk);
}

}  // namespace
}  // namespace oravel::backend::testing
