#pragma once

#include "content/posts/models/any_post.h"
#include "views/subtitle.h"

#include <optional>

namespace oravel {

// Where a story happened, as a subtitle; hidden for posts that are not
// stories and for places without a country.
class Where : public Subtitle {
    Q_OBJECT
public:
    explicit Where(const AnyPost& post, QWidget* parent = nullptr);

    // None for posts that are not stories.
    static std::optional<QString> textFor(const AnyPost& post);
    // The description without a structured place; else "country > locality
    // [> sublocality]" when country and locality are known, the country alone
    // when only it is, and nothing without a country.
    static QString textFor(const DescriptionPlaceAddress& placeaddress);
};

}  // namespace oravel
