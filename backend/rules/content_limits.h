#pragma once

#include "core/value.h"

namespace oravel::backend {

// How long the texts of posts and comments may be: what the app's forms
// let a member type, with a small margin, so a client that bypasses the
// forms cannot hand every reader megabytes per post.
class ContentLimits {
 public:
  enum class Kind { Post, Comment };
  // Refuses (PERMISSION_DENIED, naming the field and its limit) a document
  // whose texts are longer than these.
  static void check(const core::ValueMap& fields, Kind kind);

  static constexpr int kTitle = 100;           // the form allows 80
  static constexpr int kPostBody = 12000;      // stories 10,000, news 2,000
  static constexpr int kCommentBody = 2500;    // 2,000
  static constexpr int kWhere = 250;           // 200
  static constexpr int kWhen = 80;             // 50
  static constexpr int kExperience = 3000;     // every name and text of where and when together
  static constexpr int kAttribution = 400;     // the title and a username in a sentence
  static constexpr int kStatusContext = 1000;  // the reasons a comment was collapsed
  static constexpr int kShortText = 40;        // category, status
};

}  // namespace oravel::backend
