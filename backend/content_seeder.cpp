/*
 * Fills a document store with generated members, posts, comments, replies and counter shards. A
 * run writes the members first, because posts, comments and tags pick people from that list, and
 * then the posts from oldest to newest, each with its comments. Random choices come from one
 * seeded generator, so adding, removing or moving a draw changes what is generated after it.
 * Writes pass through a batch that commits them in groups up to the store's limit. Counters turn
 * the texts through different forms of links, tags, coordinates and scripts.
 */
#include "backend/content_seeder.h"

#include <QStringList>
#include <cmath>
#include <random>

#include "core/schema.h"

namespace oravel::backend {
namespace {

using core::ResourcePath;
using core::Timestamp;
using core::Value;
using core::ValueMap;
using core::Write;

// A translation map gets one entry for each code here, null where there is no translation.
const QStringList kLanguages = {"ar", "de", "en", "es", "fr", "ha", "hi", "ja", "nl", "pt", "ru", "sw", "zh"};
// "Lucía" has an accent, which the username has to lose.
const QStringList kFirstNames = {"Ada", "Bruno", "Chiara", "Dmitri", "Esi", "Farid", "Grace", "Hiro", "Ines", "Jonas",
                                 "Kemi", "Lucía", "Mei", "Nadia", "Omar", "Priya", "Quentin", "Rosa", "Sven", "Tariq"};
const QStringList kLastNames = {"Okafor", "Lindqvist", "Moreau", "Tanaka", "Silva", "Haddad", "Novak", "Mensah",
                                "Kowalski", "Reyes", "Nakamura", "Fischer", "Adeyemi", "Rossi", "Petrov"};
struct Place {
  const char* locality;
  const char* country;
  const char* timezone;
  // Degrees, with south and west negative.
  double lat, lng;
};
// Both signs occur for latitude and longitude, so the written coordinates show each of the four
// hemisphere letters.
const Place kPlaces[] = {
    {"Roswell", "US", "America/Denver", 33.3943, -104.5230},    {"Rendlesham", "GB", "Europe/London", 52.1180, 1.4290},
    {"Hessdalen", "NO", "Europe/Oslo", 62.7900, 11.1900},       {"Marfa", "US", "America/Chicago", 30.3094, -104.0206},
    {"Wycliffe Well", "AU", "Australia/Darwin", -20.7953, 134.2378}, {"Varginha", "BR", "America/Sao_Paulo", -21.5514, -45.4303},
    {"Kyoto", "JP", "Asia/Tokyo", 35.0116, 135.7681},           {"Lagos", "NG", "Africa/Lagos", 6.5244, 3.3792},
    {"Valensole", "FR", "Europe/Paris", 43.8378, 5.9836},       {"Voronezh", "RU", "Europe/Moscow", 51.6720, 39.1843},
};
// These start in lower case because they stand in the middle of a sentence; `story` capitalises
// the first letter for the title.
const QStringList kSightings = {"a silent triangle of lights", "a glowing orb that split in two",
                                "a humming sound with no source", "a shadow that moved against the wind",
                                "lights pulsing in a slow rhythm", "a metallic disc hovering over the trees",
                                "a bright point that stopped mid-air", "static on every radio at once"};
const QStringList kWhen = {"just after midnight", "at dusk", "before sunrise", "during a thunderstorm",
                           "on a clear winter night", "at noon, in full daylight"};
// Drawn apart from the phrase in the text, so a story set "at dusk" may carry "morning" here.
const QStringList kDayParts = {"night", "evening", "morning", "afternoon"};
const QStringList kSeasons = {"winter", "spring", "summer", "autumn"};
// Used as the title and as the first sentence of the body, which adds the full stop itself.
const QStringList kNewsTopics = {"Pilots report unexplained lights over the coast",
                                 "Observatory releases footage of an unusual meteor",
                                 "Archive of decades-old sighting reports made public",
                                 "Researchers propose a new explanation for ball lightning",
                                 "Town holds a meeting after a week of night-time sightings"};
// Shared by comments and replies; a reply puts a member tag in front.
const QStringList kReactions = {"I saw something very similar near my home.", "Do you remember how long it lasted?",
                                "That sounds like a satellite flare to me.", "Thank you for writing this down so carefully.",
                                "Was anyone else with you at the time?", "The same thing was reported on the local news.",
                                "Same here 😮 (we saw it from the highway)", "Nimeona kitu kama hiki pia! 🙌",
                                "هذا مذهل، شكرًا على المشاركة.", "私も同じ光を見ました。", "यह बहुत दिलचस्प है।",
                                "Wow 👽🛸✨ did you film it?"};
// Passages members write in their own languages, right to left and CJK among them.
const QStringList kPassages = {"رأيت ضوءًا غريبًا فوق التلال ثم اختفى.", "ראיתי אור מוזר מעל הגבעות.",
                               "空に奇妙な光が見えて、すぐに消えました。", "我们全家都看到了那道光。", "하늘에 이상한 빛이 보였어요.",
                               "Tuliona mwanga wa ajabu angani usiku ule.", "हमने आसमान में एक अजीब रोशनी देखी।"};
// Some of these are several code points shown as one sign, such as the family and the flag, which
// matters to code that counts or cuts characters.
const QStringList kEmoji = {"👽", "🛸", "🌌 ✨", "😱", "👨‍👩‍👧 we all saw it", "🇳🇴", "🔭🌠"};

// The single source of randomness in a run. The same seed repeats the same draws with the same
// standard library; the C++ standard does not fix what the distributions make of the engine's
// numbers.
class Generator {
 public:
  explicit Generator(quint64 seed) : rng_(seed) {}

  // Gives 0 to n-1. `n` must be at least 1, so callers must not pass an empty list's size.
  qint64 below(qint64 n) { return std::uniform_int_distribution<qint64>(0, n - 1)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  const QString& pick(const QStringList& list) { return list[below(list.size())]; }
  QString id() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // May start uninitialized because the loop writes each of the 20 characters.
    QString out(20, Qt::Uninitialized);
    for (auto& c : out) c = QLatin1Char(kAlphabet[below(62)]);
    return out;
  }
  // Whole count around `average`: its floor, plus one with the fraction's chance.
  qint64 around(double average) {
    const qint64 whole = static_cast<qint64>(average);
    // An average of 2.3 gives 2, or 3 in about 30% of calls, so many calls average 2.3. A whole
    // average such as 2.0 gives exactly 2 but still uses up a draw.
    return whole + (chance(average - static_cast<double>(whole)) ? 1 : 0);
  }

 private:
  std::mt19937_64 rng_;
};

// What later posts need to know of a member, kept in memory so that the store is not read back.
struct Member {
  QString id, username, displayName;
  // The author as embedded in each post, comment and reply: a copy of the names, not a reference
  // to the profile.
  Value snippet() const {
    return Value::map({{schema::snippet::kUsername, Value::string(username)},
                       {schema::snippet::kDisplayName, Value::string(displayName)},
                       {schema::snippet::kId, Value::string(id)}});
  }
};

// Members whose display name is in their own script; the username is what
// they would type on an ASCII keyboard.
struct NativeName {
  const char* displayName;
  const char* first;
  const char* last;
};
const NativeName kNativeNames[] = {{"ليلى حداد", "Layla", "Haddad"},      {"田中 宏", "Hiro", "Tanaka"},
                                   {"Дмитрий Петров", "Dmitri", "Petrov"}, {"प्रिया शर्मा", "Priya", "Sharma"},
                                   {"נועה כהן", "Noa", "Cohen"},           {"王 美玲", "Meiling", "Wang"}};

// Letters without their accents, and nothing outside A-Z a-z: "Lucía" -> "Lucia".
QString asciiLetters(const QString& name) {
  QString out;
  // Decomposition turns "í" into "i" and a separate accent, and the accent fails the ASCII test. A
  // letter with no decomposition, such as "ø", is dropped altogether.
  for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
    if (c.unicode() < 128 && c.isLetter()) out.append(c);
  }
  return out;
}

// A username the username rule accepts and a member tag takes whole: ASCII
// letters and digits, joined by one "_" or ".", ending in a digit. The
// member's number keeps names distinct in any letter case.
QString usernameFor(const QString& first, const QString& last, qint64 number, qint64 style) {
  // For Ada Okafor with number 7 the four styles give "ada_okaf7", "Ada.Okafor7", "ada7" and
  // "Okafor_A_7". The parts hold letters only, so the digits at the end are exactly the member's
  // number.
  const QString a = asciiLetters(first), b = asciiLetters(last);
  switch (style % 4) {
    case 0: return QStringLiteral("%1_%2%3").arg(a.toLower().left(6), b.toLower().left(4)).arg(number);
    case 1: return QStringLiteral("%1.%2%3").arg(a.left(8), b.left(10)).arg(number);
    case 2: return QStringLiteral("%1%2").arg(a.toLower().left(10)).arg(number);
    default: return QStringLiteral("%1_%2_%3").arg(b.left(10), a.left(1)).arg(number);
  }
}

Value translations(Generator& g, const QString& text) {
  ValueMap map;
  for (const auto& code : kLanguages) map.insert(code, Value::null());
  // About 70% of texts stay untranslated, with a null for each language.
  if (g.chance(0.3)) {
    // The draw may hit "de" or "ja", whose entry is then replaced below. Such a text has two
    // translations, others have three.
    const QString code = g.pick(kLanguages);
    map.insert(code, Value::string(QStringLiteral("[%1] ").arg(code) + text));
    map.insert("de", Value::string(QStringLiteral("(Maschinell übersetzt) ") + text));
    map.insert("ja", Value::string(QStringLiteral("（機械翻訳）") + text));
  }
  return Value::map(map);
}

// The fields that posts, comments and replies share. The status starts as published and callers
// overwrite it where they want another; an empty attribution is stored as null.
Value content(const Member& author, const QString& body, Timestamp published, const QString& attribution) {
  namespace c = schema::content;
  return Value::map({{c::kAuthor, author.snippet()},
                     {c::kBody, Value::string(body)},
                     {c::kDatePublished, Value::timestamp(published)},
                     {c::kDateModified, Value::null()},
                     {c::kStatus, Value::string(schema::status::kPublished)},
                     {c::kStatusContext, Value::string("")},
                     {c::kAttribution, attribution.isEmpty() ? Value::null() : Value::string(attribution)}});
}

// A coordinate in brackets in one of the three notations members use:
// decimal degrees, hemisphere and decimal degrees, degrees-minutes-seconds.
QString coordinate(double lat, double lng, qint64 notation) {
  // Zero counts as north and as east.
  const QChar ns = lat < 0 ? u'S' : u'N', ew = lng < 0 ? u'W' : u'E';
  switch (notation % 3) {
    // For 30.3094, -104.0206 the notations give "(30.3094, -104.0206)", "(N 30.3094 W 104.0206)"
    // and (30°18'33.8"N 104°1'14.2"W).
    case 0: return QStringLiteral("(%1, %2)").arg(lat, 0, 'f', 4).arg(lng, 0, 'f', 4);
    case 1: return QStringLiteral("(%1 %2 %3 %4)").arg(ns).arg(std::abs(lat), 0, 'f', 4).arg(ew).arg(std::abs(lng), 0, 'f', 4);
    default: {
      const auto dms = [](double v, QChar hemisphere) {
        // The hemisphere letter carries the sign, so the figures are taken from the absolute
        // value.
        v = std::abs(v);
        const int degrees = static_cast<int>(v);
        const double minutesAll = (v - degrees) * 60;
        const int minutes = static_cast<int>(minutesAll);
        const double seconds = (minutesAll - minutes) * 60;
        return QStringLiteral("%1°%2'%3\"%4").arg(degrees).arg(minutes).arg(seconds, 0, 'f', 1).arg(hemisphere);
      };
      return QStringLiteral("(%1 %2)").arg(dms(lat, ns), dms(lng, ew));
    }
  }
}

// A web link the way members paste it: bare at a sentence's end, in
// quotes, in parentheses, or without its scheme.
QString linkSentence(qint64 form, const QString& locality, qint64 n) {
  QString slug = locality.toLower();
  // "Wycliffe Well" becomes "wycliffe-well"; a space would end the link early.
  slug.replace(u' ', u'-');
  switch (form % 4) {
    case 0: return QStringLiteral("I later found a similar report at https://example.org/reports/%1.").arg(n);
    case 1: return QStringLiteral("A friend sent me \"https://example.org/reports/%1\" the next day.").arg(n);
    case 2: return QStringLiteral("There is a map of the area (https://maps.example.net/?q=%1&z=12) if you want to look.").arg(slug);
    default: return QStringLiteral("More reports from there: www.sightings.example.org/%1.").arg(slug);
  }
}

// A member tag at the start, at the end of a sentence, before a question
// mark, or before an exclamation mark.
QString tagSentence(qint64 form, const QString& username) {
  switch (form % 4) {
    case 0: return QStringLiteral("@%1 was there too and can confirm it.").arg(username);
    case 1: return QStringLiteral("I was there with @%1.").arg(username);
    case 2: return QStringLiteral("Did you see it too, @%1?").arg(username);
    default: return QStringLiteral("Thanks for the photos, @%1!").arg(username);
  }
}

// Collects writes in order and commits them together. Nothing is committed on destruction, so
// whoever fills a batch must call `flush` at the end, as `run` does.
class Batch {
 public:
  Batch(DocumentStore& store) : store_(store) {}
  void add(Write w) {
    writes_.append(std::move(w));
    // Flushing as soon as the limit is reached keeps a commit from ever exceeding it.
    if (writes_.size() >= DocumentStore::kMaxWritesPerCommit) flush();
  }
  // Keeps a group (a post with its comments and shards) in one commit when it fits.
  void reserve(qsizetype n) {
    // If the limit were 10 with 8 writes waiting, reserving 5 would commit the 8 first. A group
    // larger than the limit is still split by `add`.
    if (writes_.size() + n > DocumentStore::kMaxWritesPerCommit) flush();
  }
  void flush() {
    // Lets callers flush at any time without making an empty commit.
    if (writes_.isEmpty()) return;
    store_.commit(writes_);
    writes_.clear();
  }

 private:
  DocumentStore& store_;
  QList<Write> writes_;
};

// One seeding run with its generator, batch, members and counts; the state is not meant to be used
// for a second run.
class Seeding {
 public:
  Seeding(DocumentStore& store, const ContentSeeder::Options& options)
      : options_(options), g_(options.seed), batch_(store) {}

  ContentSeeder::Summary run() {
    // Without a member count there is one member for every ten posts but at least five: 1000 posts
    // give 100 members, 20 posts give 5. The list is thus never empty when an author is picked.
    const qint64 members = options_.members > 0 ? options_.members : std::max<qint64>(5, options_.posts / 10);
    for (qint64 i = 0; i < members; ++i) addMember(i);
    // Commits the members before any post that names them.
    batch_.flush();
    const qint64 now = Timestamp::now().micros();
    const qint64 span = 3LL * 365 * 24 * 3600 * 1000000;  // three years, oldest first
    for (qint64 i = 0; i < options_.posts; ++i) {
      // Spreads the posts evenly over the span and adds up to an hour at random. Three posts start
      // about three, two and one years back. The times hang on the clock, so they differ between
      // runs with the same seed.
      const qint64 at = now - span + span * i / std::max<qint64>(1, options_.posts) + g_.below(3600LL * 1000000);
      addPost(Timestamp::fromMicros(at));
      // Counts posts generated, the last of which may still wait in the batch. The call after the
      // final flush reports the total, a second time if it is a multiple of 1000.
      if (options_.progress && (i + 1) % 1000 == 0) options_.progress(i + 1);
    }
    batch_.flush();
    if (options_.progress) options_.progress(options_.posts);
    return summary_;
  }

 private:
  void addMember(qint64 i) {
    namespace p = schema::profile;
    Member m;
    m.id = g_.id();
    QString first = g_.pick(kFirstNames), last = g_.pick(kLastNames);
    m.displayName = first + u' ' + last;
    // About a fifth of the members get a name in another script. First and last name are replaced
    // too, so that the username matches the displayed name.
    if (g_.chance(0.2)) {
      const NativeName& native = kNativeNames[g_.below(std::size(kNativeNames))];
      first = QString::fromUtf8(native.first);
      last = QString::fromUtf8(native.last);
      m.displayName = QString::fromUtf8(native.displayName);
    }
    // The index goes into the username and keeps it unique within the run.
    m.username = usernameFor(first, last, i, g_.below(4));
    batch_.add(Write::set(ResourcePath::fromSegments({schema::collection::kUserProfiles, m.id}),
                          {{p::kUsername, Value::string(m.username)}, {p::kDisplayName, Value::string(m.displayName)},
                           {p::kStatus, Value::string(schema::status::kActive)},
                           {p::kReceiveProductUpdates, Value::boolean(g_.chance(0.3))}, {p::kProgress, Value::map({})}}));
    // The claim on the name is a document whose key is the username in lower case, so "Ada7" and
    // "ada7" would meet in the same one. It leads back to the member's id.
    batch_.add(Write::set(ResourcePath::fromSegments({schema::collection::kUsernames, m.username.toLower()}),
                          {{schema::usernameClaim::kUserId, Value::string(m.id)}}));
    members_.append(m);
    ++summary_.members;
  }

  // The reference stays valid while posts are made, because the list grows only in the member
  // phase. Nothing stops the draw from returning the author, so members may tag or answer
  // themselves.
  const Member& someone() { return members_[g_.below(members_.size())]; }

  // Optional extras, in turn: nothing, emoji, a passage in another script.
  QString extra() {
    // Turns 2 and 3 both give a passage, so passages are twice as frequent as emoji. Stories and
    // news share the counter.
    const qint64 kind = extras_++ % 4;
    if (kind == 1) return u' ' + g_.pick(kEmoji);
    if (kind >= 2) return u' ' + g_.pick(kPassages);
    return {};
  }

  // Writes the story's text. The counter is divided differently for each part: the coordinate
  // notation changes with every story, the link form with every second and the tag form with every
  // third. Story 7 uses notation 1, link form 3 and tag form 2.
  QString storyBody(const Place& place, const QString& sighting, const QString& when) {
    const qint64 n = stories_++;
    // Moves the spot by up to 0.01 degrees either way, about a kilometre, so that stories from one
    // place do not share a point.
    const double lat = place.lat + (g_.below(2000) - 1000) / 100000.0;
    const double lng = place.lng + (g_.below(2000) - 1000) / 100000.0;
    const QString locality = QString::fromUtf8(place.locality);
    return QStringLiteral("I was near %1 %2 when I noticed %3. It stayed in view for a few minutes and then vanished "
                          "without a sound. The spot was roughly %4. %5 %6")
               .arg(locality, when, sighting, coordinate(lat, lng, n), tagSentence(n / 3, someone().username),
                    linkSentence(n / 2, locality, g_.below(100000))) +
           extra();
  }

  // Builds a story post whose title, body and experience fields rest on the same place and
  // sighting.
  ValueMap story(const Member& author, Timestamp at) {
    namespace pa = schema::placeAddress;
    namespace dt = schema::dateTime;
    namespace pl = schema::place;
    const Place& place = kPlaces[g_.below(std::size(kPlaces))];
    const QString sighting = g_.pick(kSightings), when = g_.pick(kWhen);
    const QString title = QStringLiteral("%1 over %2").arg(sighting.at(0).toUpper() + sighting.mid(1), QString::fromUtf8(place.locality));
    // Decides for place and time together: half of the stories have place details, phrases and a
    // timestamp, the others only descriptions in words with nulls beside them.
    const bool structured = g_.chance(0.5);
    const Value placeValue = structured ? Value::map({{pl::kCountry, Value::string(place.country)},
                                                      {pl::kLocality, Value::string(place.locality)},
                                                      {pl::kSublocality, Value::null()},
                                                      {pl::kTimezone, Value::string(place.timezone)}})
                                        : Value::null();
    // Unknown parts are written as explicit nulls, so each story has the same set of keys.
    const Value experience = Value::map(
        {{schema::experience::kPlaceAddress,
          Value::map({{pa::kDescription, Value::string(QStringLiteral("Outside %1").arg(place.locality))},
                      {pa::kPhrases, structured ? Value::array({Value::string(place.locality)}) : Value::null()},
                      {pa::kPlace, placeValue}, {pa::kAddress, Value::null()}, {pa::kReferencePoint, Value::null()}})},
         {schema::experience::kDateTime,
          Value::map({{dt::kDescription, Value::string(when)}, {dt::kPhrases, Value::null()}, {dt::kDate, Value::null()},
                      {dt::kTime, Value::null()}, {dt::kTimestamp, structured ? Value::timestamp(at) : Value::null()},
                      {dt::kDuration, Value::null()}, {dt::kDayPart, Value::string(g_.pick(kDayParts))},
                      {dt::kSeason, Value::string(g_.pick(kSeasons))}})}});
    ValueMap fields = postBase(author, storyBody(place, sighting, when), title, at);
    fields.insert(schema::post::kCategory, Value::string(schema::category::kStory));
    fields.insert(schema::post::kExperience, experience);
    return fields;
  }

  ValueMap news(const Member& author, Timestamp at) {
    const QString title = g_.pick(kNewsTopics);
    const qint64 n = news_++;
    // Alternates between a bare link in mid-sentence and one in parentheses.
    const QString source = n % 2 == 0 ? QStringLiteral("Coverage at https://news.example.com/%1 describes what was seen")
                                      : QStringLiteral("The full article (https://news.example.com/%1) describes what was seen");
    const QString body = QStringLiteral("%1. %2, and @%3 collected the earlier reports in one place.")
                             .arg(title, source.arg(g_.below(1000000)), someone().username) +
                         extra();
    ValueMap fields = postBase(author, body, title, at);
    fields.insert(schema::post::kCategory, Value::string(schema::category::kNews));
    return fields;
  }

  // Starts from the shared content fields and adds what both kinds of post have; `story` and
  // `news` then add their category.
  ValueMap postBase(const Member& author, const QString& body, const QString& title, Timestamp at) {
    ValueMap fields = content(author, body, at, QStringLiteral("%1 by @%2 released under CC BY 4.0.").arg(title, author.username)).toMap();
    // Rolls 0 to 89 are published, 90 to 94 hidden and 95 to 99 deleted.
    const qint64 roll = g_.below(100);
    fields.insert(schema::content::kStatus,
                  Value::string(roll < 90 ? schema::status::kPublished : (roll < 95 ? schema::status::kHidden : schema::status::kDeleted)));
    fields.insert(schema::post::kTitle, Value::string(title));
    // Body and title are drawn separately, so one may be translated while the other is not.
    fields.insert(schema::content::kBodyTranslated, translations(g_, body));
    fields.insert(schema::post::kTitleTranslated, translations(g_, title));
    return fields;
  }

  // Shards carry the counts; the store adds them to the counted document.
  void addShard(const ResourcePath& counted, schema::Name field, qint64 n) {
    // A count of zero gets no shard and is not added to the summary.
    if (n == 0) return;
    // The whole count goes into a single shard with a random id beneath the counted document.
    batch_.add(Write::set(counted.child(schema::collection::kCounterShards).child(g_.id()), {{field, Value::integer(n)}}));
    ++summary_.shards;
  }

  void addPost(Timestamp at) {
    const Member& author = someone();
    const ResourcePath post = ResourcePath::fromSegments({schema::collection::kPosts, g_.id()});
    const qint64 responses = g_.around(options_.responsesPerPost);
    // Three writes for the post, its views and its responses, and three for each comment: itself,
    // one reply and its reply count. Four comments reserve 15. This is an estimate; with more
    // replies than that the group may still fall into two commits.
    batch_.reserve(3 + responses * 3);
    // About 60% stories, the rest news.
    batch_.add(Write::set(post, g_.chance(0.6) ? story(author, at) : news(author, at)));
    ++summary_.posts;
    // Three views for each comment on top of the random part keep a post from having more comments
    // than views.
    addShard(post, schema::post::kViews, g_.below(500) + responses * 3);
    // Comment r comes r+1 minutes after the post plus up to an hour, so the second falls between 2
    // and 62 minutes. The random part can put a later comment before an earlier one.
    for (qint64 r = 0; r < responses; ++r) addResponse(post, Timestamp::fromMicros(at.micros() + (r + 1) * 60000000LL + g_.below(3600000000LL)));
    addShard(post, schema::post::kResponses, responses);
  }

  // Writes one comment, then its replies, then the shard with their number.
  void addResponse(const ResourcePath& post, Timestamp at) {
    const Member& author = someone();
    const ResourcePath response = post.child(schema::collection::kResponses).child(g_.id());
    ValueMap fields = content(author, g_.pick(kReactions), at,
                              QStringLiteral("This comment by @%1 released under CC BY 4.0.").arg(author.username)).toMap();
    fields.insert(schema::comment::kPostId, Value::string(post.lastSegment()));
    // About 3% of comments are hidden, with the reasons as a comma-separated text in the status
    // context.
    if (g_.chance(0.03)) {
      fields.insert(schema::content::kStatus, Value::string(schema::status::kHidden));
      fields.insert(schema::content::kStatusContext, Value::string("offTopic, spam"));
    }
    // One comment in ten gets the translations field, and `translations` fills only 30% of those,
    // so about 3% have translated text. The other nine in ten lack the field entirely.
    if (g_.chance(0.1))
      fields.insert(schema::content::kBodyTranslated, translations(g_, fields.value(schema::content::kBody).toString()));
    batch_.add(Write::set(response, fields));
    ++summary_.responses;
    const qint64 replies = g_.around(options_.repliesPerResponse);
    for (qint64 i = 0; i < replies; ++i) {
      const Member& replier = someone();
      // Starts with a tag for the comment's author, as an answer would.
      ValueMap reply = content(replier, QStringLiteral("@%1 %2").arg(author.username, g_.pick(kReactions)),
                               Timestamp::fromMicros(at.micros() + (i + 1) * 120000000LL),
                               QStringLiteral("This comment by @%1 released under CC BY 4.0.").arg(replier.username)).toMap();
      reply.insert(schema::comment::kPostId, Value::string(post.lastSegment()));
      // A reply carries the ids of both its post and its comment, though its path contains them
      // too.
      reply.insert(schema::comment::kResponseId, Value::string(response.lastSegment()));
      batch_.add(Write::set(response.child(schema::collection::kReplies).child(g_.id()), reply));
      ++summary_.replies;
    }
    addShard(response, schema::comment::kReplies, replies);
  }

  ContentSeeder::Options options_;
  Generator g_;
  Batch batch_;
  // Filled by `addMember` and left unchanged once the first post is made.
  QList<Member> members_;
  ContentSeeder::Summary summary_;
  qint64 stories_ = 0, news_ = 0, extras_ = 0;  // turn through the forms of links, tags and extras
};

}  // namespace

// Each call works with a fresh `Seeding`, so nothing carries over between calls. With the same
// seed and options the generated ids repeat.
ContentSeeder::Summary ContentSeeder::seed(DocumentStore& store, const Options& options) {
  return Seeding(store, options).run();
}

}  // namespace oravel::backend
