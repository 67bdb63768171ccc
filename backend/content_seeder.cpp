#include "backend/content_seeder.h"

#include <QStringList>
#include <random>

namespace oravel::backend {
namespace {

using core::ResourcePath;
using core::Timestamp;
using core::Value;
using core::ValueMap;
using core::Write;

const QStringList kLanguages = {"ar", "de", "en", "es", "fr", "ha", "hi", "ja", "nl", "pt", "ru", "sw", "zh"};
const QStringList kFirstNames = {"Ada", "Bruno", "Chiara", "Dmitri", "Esi", "Farid", "Grace", "Hiro", "Ines", "Jonas",
                                 "Kemi", "Lucía", "Mei", "Nadia", "Omar", "Priya", "Quentin", "Rosa", "Sven", "Tariq"};
const QStringList kLastNames = {"Okafor", "Lindqvist", "Moreau", "Tanaka", "Silva", "Haddad", "Novak", "Mensah",
                                "Kowalski", "Reyes", "Nakamura", "Fischer", "Adeyemi", "Rossi", "Petrov"};
struct Place {
  const char* locality;
  const char* country;
  const char* timezone;
  double lat, lng;
};
const Place kPlaces[] = {
    {"Roswell", "US", "America/Denver", 33.3943, -104.5230},    {"Rendlesham", "GB", "Europe/London", 52.1180, 1.4290},
    {"Hessdalen", "NO", "Europe/Oslo", 62.7900, 11.1900},       {"Marfa", "US", "America/Chicago", 30.3094, -104.0206},
    {"Wycliffe Well", "AU", "Australia/Darwin", -20.7953, 134.2378}, {"Varginha", "BR", "America/Sao_Paulo", -21.5514, -45.4303},
    {"Kyoto", "JP", "Asia/Tokyo", 35.0116, 135.7681},           {"Lagos", "NG", "Africa/Lagos", 6.5244, 3.3792},
    {"Valensole", "FR", "Europe/Paris", 43.8378, 5.9836},       {"Voronezh", "RU", "Europe/Moscow", 51.6720, 39.1843},
};
const QStringList kSightings = {"a silent triangle of lights", "a glowing orb that split in two",
                                "a humming sound with no source", "a shadow that moved against the wind",
                                "lights pulsing in a slow rhythm", "a metallic disc hovering over the trees",
                                "a bright point that stopped mid-air", "static on every radio at once"};
const QStringList kWhen = {"just after midnight", "at dusk", "before sunrise", "during a thunderstorm",
                           "on a clear winter night", "at noon, in full daylight"};
const QStringList kDayParts = {"night", "evening", "morning", "afternoon"};
const QStringList kSeasons = {"winter", "spring", "summer", "autumn"};
const QStringList kNewsTopics = {"Pilots report unexplained lights over the coast",
                                 "Observatory releases footage of an unusual meteor",
                                 "Archive of decades-old sighting reports made public",
                                 "Researchers propose a new explanation for ball lightning",
                                 "Town holds a meeting after a week of night-time sightings"};
const QStringList kReactions = {"I saw something very similar near my home.", "Do you remember how long it lasted?",
                                "That sounds like a satellite flare to me.", "Thank you for writing this down so carefully.",
                                "Was anyone else with you at the time?", "The same thing was reported on the local news."};

class Generator {
 public:
  explicit Generator(quint64 seed) : rng_(seed) {}

  qint64 below(qint64 n) { return std::uniform_int_distribution<qint64>(0, n - 1)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  const QString& pick(const QStringList& list) { return list[below(list.size())]; }
  QString id() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out(20, Qt::Uninitialized);
    for (auto& c : out) c = QLatin1Char(kAlphabet[below(62)]);
    return out;
  }
  // Whole count around `average`: its floor, plus one with the fraction's chance.
  qint64 around(double average) {
    const qint64 whole = static_cast<qint64>(average);
    return whole + (chance(average - static_cast<double>(whole)) ? 1 : 0);
  }

 private:
  std::mt19937_64 rng_;
};

struct Member {
  QString id, username, displayName;
  Value snippet() const {
    return Value::map({{"username", Value::string(username)}, {"displayName", Value::string(displayName)}, {"id", Value::string(id)}});
  }
};

Value translations(Generator& g, const QString& text) {
  ValueMap map;
  for (const auto& code : kLanguages) map.insert(code, Value::null());
  if (g.chance(0.3)) {
    const QString code = g.pick(kLanguages);
    map.insert(code, Value::string(QStringLiteral("[%1] ").arg(code) + text));
    map.insert("de", Value::string(QStringLiteral("(Maschinell übersetzt) ") + text));
    map.insert("ja", Value::string(QStringLiteral("（機械翻訳）") + text));
  }
  return Value::map(map);
}

Value content(Generator& g, const Member& author, const QString& body, Timestamp published, const QString& attribution) {
  Q_UNUSED(g);
  return Value::map({{"author", author.snippet()},
                     {"body", Value::string(body)},
                     {"datePublished", Value::timestamp(published)},
                     {"dateModified", Value::null()},
                     {"status", Value::string("published")},
                     {"statusContext", Value::string("")},
                     {"attribution", attribution.isEmpty() ? Value::null() : Value::string(attribution)}});
}

class Batch {
 public:
  Batch(DocumentStore& store) : store_(store) {}
  void add(Write w) {
    writes_.append(std::move(w));
    if (writes_.size() >= DocumentStore::kMaxWritesPerCommit) flush();
  }
  // Keeps a group (a post with its comments and shards) in one commit when it fits.
  void reserve(qsizetype n) {
    if (writes_.size() + n > DocumentStore::kMaxWritesPerCommit) flush();
  }
  void flush() {
    if (writes_.isEmpty()) return;
    store_.commit(writes_);
    writes_.clear();
  }

 private:
  DocumentStore& store_;
  QList<Write> writes_;
};

class Seeding {
 public:
  Seeding(DocumentStore& store, const ContentSeeder::Options& options)
      : options_(options), g_(options.seed), batch_(store) {}

  ContentSeeder::Summary run() {
    const qint64 members = options_.members > 0 ? options_.members : std::max<qint64>(5, options_.posts / 10);
    for (qint64 i = 0; i < members; ++i) addMember(i);
    batch_.flush();
    const qint64 now = Timestamp::now().micros();
    const qint64 span = 3LL * 365 * 24 * 3600 * 1000000;  // three years, oldest first
    for (qint64 i = 0; i < options_.posts; ++i) {
      const qint64 at = now - span + span * i / std::max<qint64>(1, options_.posts) + g_.below(3600LL * 1000000);
      addPost(Timestamp::fromMicros(at));
      if (options_.progress && (i + 1) % 1000 == 0) options_.progress(i + 1);
    }
    batch_.flush();
    if (options_.progress) options_.progress(options_.posts);
    return summary_;
  }

 private:
  void addMember(qint64 i) {
    Member m;
    m.id = g_.id();
    const QString first = g_.pick(kFirstNames), last = g_.pick(kLastNames);
    m.username = QStringLiteral("%1_%2%3").arg(first.toLower().left(5), last.toLower().left(4)).arg(i);
    m.displayName = first + u' ' + last;
    batch_.add(Write::set(ResourcePath::fromSegments({"userProfiles", m.id}),
                          {{"username", Value::string(m.username)}, {"displayName", Value::string(m.displayName)},
                           {"status", Value::string("active")}, {"receiveProductUpdates", Value::boolean(g_.chance(0.3))},
                           {"progress", Value::map({})}}));
    batch_.add(Write::set(ResourcePath::fromSegments({"usernames", m.username.toLower()}), {{"userid", Value::string(m.id)}}));
    members_.append(m);
    ++summary_.members;
  }

  const Member& someone() { return members_[g_.below(members_.size())]; }

  QString storyBody(const Place& place, const QString& sighting, const QString& when) {
    const Member& witness = someone();
    return QStringLiteral("I was near %1 %2 when I noticed %3. It stayed in view for a few minutes and then vanished "
                          "without a sound. The spot was roughly (%4, %5). @%6 was there too and can confirm it. "
                          "I later found a similar report at https://example.org/reports/%7.")
        .arg(QString::fromUtf8(place.locality), when, sighting)
        .arg(place.lat + (g_.below(2000) - 1000) / 100000.0, 0, 'f', 4)
        .arg(place.lng + (g_.below(2000) - 1000) / 100000.0, 0, 'f', 4)
        .arg(witness.username)
        .arg(g_.below(100000));
  }

  ValueMap story(const Member& author, Timestamp at) {
    const Place& place = kPlaces[g_.below(std::size(kPlaces))];
    const QString sighting = g_.pick(kSightings), when = g_.pick(kWhen);
    const QString title = QStringLiteral("%1 over %2").arg(sighting.at(0).toUpper() + sighting.mid(1), QString::fromUtf8(place.locality));
    const bool structured = g_.chance(0.5);
    const Value placeValue = structured ? Value::map({{"country", Value::string(place.country)},
                                                      {"locality", Value::string(place.locality)},
                                                      {"sublocality", Value::null()},
                                                      {"timezone", Value::string(place.timezone)}})
                                        : Value::null();
    const Value experience = Value::map(
        {{"placeaddress", Value::map({{"description", Value::string(QStringLiteral("Outside %1").arg(place.locality))},
                                      {"phrases", structured ? Value::array({Value::string(place.locality)}) : Value::null()},
                                      {"place", placeValue}, {"address", Value::null()}, {"referencePoint", Value::null()}})},
         {"datetime", Value::map({{"description", Value::string(when)},
                                  {"phrases", Value::null()}, {"date", Value::null()}, {"time", Value::null()},
                                  {"timestamp", structured ? Value::timestamp(at) : Value::null()}, {"duration", Value::null()},
                                  {"dayPart", Value::string(g_.pick(kDayParts))}, {"season", Value::string(g_.pick(kSeasons))}})}});
    ValueMap fields = postBase(author, storyBody(place, sighting, when), title, at);
    fields.insert("category", Value::string("story"));
    fields.insert("experience", experience);
    return fields;
  }

  ValueMap news(const Member& author, Timestamp at) {
    const QString title = g_.pick(kNewsTopics);
    const QString body = QStringLiteral("%1. Coverage at https://news.example.com/%2 describes what was seen, and @%3 "
                                        "collected the earlier reports in one place.")
                             .arg(title)
                             .arg(g_.below(1000000))
                             .arg(someone().username);
    ValueMap fields = postBase(author, body, title, at);
    fields.insert("category", Value::string("news"));
    return fields;
  }

  ValueMap postBase(const Member& author, const QString& body, const QString& title, Timestamp at) {
    ValueMap fields = content(g_, author, body, at, QStringLiteral("%1 by @%2 released under CC BY 4.0.").arg(title, author.username)).toMap();
    const qint64 roll = g_.below(100);
    fields.insert("status", Value::string(roll < 90 ? "published" : (roll < 95 ? "hidden" : "deleted")));
    fields.insert("title", Value::string(title));
    fields.insert("bodyTranslated", translations(g_, body));
    fields.insert("titleTranslated", translations(g_, title));
    return fields;
  }

  // Shards carry the counts; the store adds them to the counted document.
  void addShard(const ResourcePath& counted, const char* field, qint64 n) {
    if (n == 0) return;
    batch_.add(Write::set(counted.child("_counter_shards_").child(g_.id()), {{field, Value::integer(n)}}));
    ++summary_.shards;
  }

  void addPost(Timestamp at) {
    const Member& author = someone();
    const ResourcePath post = ResourcePath::fromSegments({"posts", g_.id()});
    const qint64 responses = g_.around(options_.responsesPerPost);
    batch_.reserve(3 + responses * 3);
    batch_.add(Write::set(post, g_.chance(0.6) ? story(author, at) : news(author, at)));
    ++summary_.posts;
    addShard(post, "views", g_.below(500) + responses * 3);
    for (qint64 r = 0; r < responses; ++r) addResponse(post, Timestamp::fromMicros(at.micros() + (r + 1) * 60000000LL + g_.below(3600000000LL)));
    addShard(post, "responses", responses);
  }

  void addResponse(const ResourcePath& post, Timestamp at) {
    const Member& author = someone();
    const ResourcePath response = post.child("responses").child(g_.id());
    ValueMap fields = content(g_, author, g_.pick(kReactions), at,
                              QStringLiteral("This comment by @%1 released under CC BY 4.0.").arg(author.username)).toMap();
    fields.insert("postId", Value::string(post.lastSegment()));
    if (g_.chance(0.03)) {
      fields.insert("status", Value::string("hidden"));
      fields.insert("statusContext", Value::string("offTopic, spam"));
    }
    if (g_.chance(0.1)) fields.insert("bodyTranslated", translations(g_, fields.value("body").toString()));
    batch_.add(Write::set(response, fields));
    ++summary_.responses;
    const qint64 replies = g_.around(options_.repliesPerResponse);
    for (qint64 i = 0; i < replies; ++i) {
      const Member& replier = someone();
      ValueMap reply = content(g_, replier, QStringLiteral("@%1 %2").arg(author.username, g_.pick(kReactions)),
                               Timestamp::fromMicros(at.micros() + (i + 1) * 120000000LL),
                               QStringLiteral("This comment by @%1 released under CC BY 4.0.").arg(replier.username)).toMap();
      reply.insert("postId", Value::string(post.lastSegment()));
      reply.insert("responseId", Value::string(response.lastSegment()));
      batch_.add(Write::set(response.child("replies").child(g_.id()), reply));
      ++summary_.replies;
    }
    addShard(response, "replies", replies);
  }

  ContentSeeder::Options options_;
  Generator g_;
  Batch batch_;
  QList<Member> members_;
  ContentSeeder::Summary summary_;
};

}  // namespace

ContentSeeder::Summary ContentSeeder::seed(DocumentStore& store, const Options& options) {
  return Seeding(store, options).run();
}

}  // namespace oravel::backend
