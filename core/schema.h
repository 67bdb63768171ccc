#pragma once

#include <QString>

// The names of the document store's collections and fields, and the values
// the access rules check, in one place: the app's records, the backend's
// indexes, rules and functions, the seeder and the tests all spell them from
// here, so a renamed field is renamed everywhere at once.
namespace oravel::schema {

using Name = QLatin1String;

namespace collection {
inline constexpr Name kPosts{"posts"};
inline constexpr Name kResponses{"responses"};  // under a post
inline constexpr Name kReplies{"replies"};      // under a response
inline constexpr Name kUserProfiles{"userProfiles"};
inline constexpr Name kUsernames{"usernames"};
inline constexpr Name kCounterShards{"_counter_shards_"};   // under any counted document
inline constexpr Name kDeletedAccounts{"_deletedAccounts"};  // server only
}  // namespace collection

// Fields every post, response and reply carries.
namespace content {
inline constexpr Name kAuthor{"author"};
inline constexpr Name kBody{"body"};
inline constexpr Name kBodyTranslated{"bodyTranslated"};
inline constexpr Name kDatePublished{"datePublished"};
inline constexpr Name kDateModified{"dateModified"};
inline constexpr Name kStatus{"status"};
inline constexpr Name kStatusContext{"statusContext"};
inline constexpr Name kAttribution{"attribution"};
// Path of the author's id inside `author`, as queries and indexes name it.
inline constexpr Name kAuthorIdPath{"author.id"};
}  // namespace content

// The author snippet stored in `author`.
namespace snippet {
inline constexpr Name kUsername{"username"};
inline constexpr Name kDisplayName{"displayName"};
inline constexpr Name kId{"id"};
}  // namespace snippet

namespace post {
inline constexpr Name kCategory{"category"};
inline constexpr Name kTitle{"title"};
inline constexpr Name kTitleTranslated{"titleTranslated"};
inline constexpr Name kExperience{"experience"};
// Counted by shards; the store keeps the totals.
inline constexpr Name kViews{"views"};
inline constexpr Name kResponses{"responses"};
inline constexpr Name kReports{"reports"};
}  // namespace post

// A story's `experience` map and what it holds.
namespace experience {
inline constexpr Name kPlaceAddress{"placeaddress"};
inline constexpr Name kDateTime{"datetime"};
}  // namespace experience

namespace placeAddress {
inline constexpr Name kDescription{"description"};
inline constexpr Name kPhrases{"phrases"};
inline constexpr Name kPlace{"place"};
inline constexpr Name kAddress{"address"};
inline constexpr Name kReferencePoint{"referencePoint"};
}  // namespace placeAddress

namespace place {
inline constexpr Name kCountry{"country"};
inline constexpr Name kLocality{"locality"};
inline constexpr Name kSublocality{"sublocality"};
inline constexpr Name kTimezone{"timezone"};
}  // namespace place

namespace dateTime {
inline constexpr Name kDescription{"description"};
inline constexpr Name kPhrases{"phrases"};
inline constexpr Name kDate{"date"};
inline constexpr Name kTime{"time"};
inline constexpr Name kTimestamp{"timestamp"};
inline constexpr Name kDuration{"duration"};
inline constexpr Name kDayPart{"dayPart"};
inline constexpr Name kSeason{"season"};
}  // namespace dateTime

namespace time {
inline constexpr Name kUtc{"utc"};
inline constexpr Name kSwatch{"swatch"};
}  // namespace time

// Responses and replies.
namespace comment {
inline constexpr Name kPostId{"postId"};
inline constexpr Name kResponseId{"responseId"};  // replies only
inline constexpr Name kReplies{"replies"};        // responses only, counted by shards
}  // namespace comment

namespace profile {
inline constexpr Name kUsername{"username"};
inline constexpr Name kDisplayName{"displayName"};
inline constexpr Name kStatus{"status"};
inline constexpr Name kReceiveProductUpdates{"receiveProductUpdates"};
inline constexpr Name kProgress{"progress"};
inline constexpr Name kDateDeleted{"dateDeleted"};  // written by the server only
}  // namespace profile

// usernames/{lower-cased name}
namespace usernameClaim {
inline constexpr Name kUserId{"userid"};
}  // namespace usernameClaim

// Values of `status` (content and profiles) and `category` (posts).
namespace status {
inline constexpr Name kPublished{"published"};
inline constexpr Name kHidden{"hidden"};
inline constexpr Name kDeleted{"deleted"};
inline constexpr Name kActive{"active"};
}  // namespace status

namespace category {
inline constexpr Name kStory{"story"};
inline constexpr Name kNews{"news"};
}  // namespace category

}  // namespace oravel::schema
