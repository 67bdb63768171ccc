/*
 * Reads one stored comment document as both a Response and a Reply and checks what each takes from
 * it and what each writes back. Each test builds a fresh map from the shared helper, changes it
 * where needed, and passes it to fromJson with the document's id. The written side is then checked
 * in two forms, the ordered keys of toJson and the unordered map of toFields.
 */
#include "content/comments/models/reply.h"
#include "content/comments/models/response.h"
#include "content/models/record_format_error.h"
#include "record_values.h"

#include <gtest/gtest.h>

namespace oravel {
namespace {

using namespace oravel::testing;

// The map holds the keys of both kinds at once: a reply reads responseId and a response reads
// replies. It has no dateModified, and its attribution is text that reading is expected to drop.
core::ValueMap commentDocument()
{
    return {
        {"author", map({{"username", text("ann")}, {"displayName", text("Ann")}, {"id", text("u1")}})},
        {"body", text("I saw them too, from the pier.")},
        {"datePublished", stamp(local(2024, 2, 2, 8, 0))},
        {"status", text("published")},
        {"statusContext", text("")},
        {"attribution", text("This comment by @ann released under CC BY 4.0.")},
        {"postId", text("p1")},
        {"responseId", text("r1")},
        {"replies", integer(2)},
    };
}

TEST(CommentCodec, ResponseReadsItsOwnFieldsAndTheDocumentId)
{
    const Response response = Response::fromJson("r9", commentDocument());
    EXPECT_EQ(response.postId, "p1");
    EXPECT_EQ(response.responseId, QString("r9"));  // the document's id, not a stored field
    EXPECT_EQ(response.replies, 2);
    EXPECT_EQ(response.body, "I saw them too, from the pier.");
    EXPECT_EQ(response.author.id, "u1");
    // The document does store an attribution, yet the read object must come back without one.
    EXPECT_FALSE(response.attribution.has_value());
}

TEST(CommentCodec, ReplyReadsItsParentsAndTheDocumentId)
{
    const Reply reply = Reply::fromJson("x9", commentDocument());
    EXPECT_EQ(reply.postId, "p1");
    EXPECT_EQ(reply.responseId, "r1");
    EXPECT_EQ(reply.replyId, QString("x9"));
}

// Missing or mistyped ids and counts never make a comment unreadable.
TEST(CommentCodec, MissingOrMistypedFieldsTakeTheirDefaults)
{
    // Each case alters one key of the full document, so a wrong result points to that key alone.
    struct Case {
        const char* name;
        QString key;
        std::optional<core::Value> stored;  // none = removed
    };
    const Case cases[] = {
        {"no postId", "postId", std::nullopt},
        {"postId a number", "postId", integer(4)},
        {"no responseId", "responseId", std::nullopt},
        {"responseId null", "responseId", core::Value::null()},
        {"replies as text", "replies", text("2")},
        {"replies a double", "replies", real(2.0)},
    };
    for (const Case& c : cases) {
        core::ValueMap document = commentDocument();
        if (c.stored)
            document.insert(c.key, *c.stored);
        else
            document.remove(c.key);
        // Both kinds are read in each case, even where a single one is checked, so a throw from
        // either for a damaged key also fails the test.
        const Response response = Response::fromJson("r", document);
        const Reply reply = Reply::fromJson("x", document);
        if (c.key == "postId") {
            EXPECT_EQ(response.postId, "--") << c.name;
            EXPECT_EQ(reply.postId, "--") << c.name;
        } else if (c.key == "responseId") {
            EXPECT_EQ(reply.responseId, "--") << c.name;
        } else {
            // A count gets no placeholder text: anything but a stored integer leaves it empty, and
            // even the whole double 2.0 is not taken as 2.
            EXPECT_FALSE(response.replies.has_value()) << c.name;
        }
    }
}

TEST(CommentCodec, ABodyThatIsNotTextMakesTheCommentUnreadable)
{
    core::ValueMap document = commentDocument();
    document.insert("body", integer(3));
    EXPECT_THROW(Response::fromJson("r", document), RecordFormatError);
    // The same map goes on without its body, so a body of the wrong kind and an absent one are
    // both covered, one through each type.
    document.remove("body");
    EXPECT_THROW(Reply::fromJson("x", document), RecordFormatError);
}

// The document form: the Content keys, then the comment's own; the ids of
// the comment itself and the reply count are never written.
TEST(CommentCodec, DocumentFormKeepsTheKeyOrderAndLeavesOutWhatTheStoreKeeps)
{
    Response response = Response::fromJson("r9", commentDocument());
    const QStringList contentKeys{"author", "body", "datePublished", "dateModified", "status", "statusContext",
                                  "attribution"};
    // dateModified is listed although the document has none, because an absent value keeps its
    // key. The comment's own keys follow the shared ones.
    EXPECT_EQ(response.toJson().keys(), contentKeys + QStringList({"postId"}));
    const core::ValueMap fields = response.toFields();
    EXPECT_FALSE(fields.contains("replies"));
    EXPECT_FALSE(fields.contains("responseId"));
    EXPECT_FALSE(fields.contains("bodyTranslated"));

    const Reply reply = Reply::fromJson("x9", commentDocument());
    EXPECT_EQ(reply.toJson().keys(), contentKeys + QStringList({"postId", "responseId"}));
    // A reply writes the id of the response it belongs to, which a response does not do for its
    // own id.
    EXPECT_EQ(reply.toFields().value("responseId"), text("r1"));
    EXPECT_FALSE(reply.toFields().contains("replyId"));
}

}  // namespace
}  // namespace oravel
