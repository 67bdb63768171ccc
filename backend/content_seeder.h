#pragma once

#include <functional>

#include "backend/document_store.h"

namespace oravel::backend {

// Fills a store with realistic generated community content for demos and
// benchmarks: members with profiles and usernames, stories (with where and
// when) and news posts, responses and replies, a few stored translations,
// bodies with coordinates, member tags and links, and counter shards whose
// sums are the posts' and responses' counts. Deterministic for a given seed.
class ContentSeeder {
 public:
  struct Options {
    qint64 posts = 100;
    double responsesPerPost = 3;      // average; the fraction is spread over posts
    double repliesPerResponse = 0.5;  // average
    qint64 members = 0;               // 0: one member per ten posts, at least five
    quint64 seed = 1;
    std::function<void(qint64 postsDone)> progress;  // called after every batch
  };
  struct Summary {
    qint64 members = 0, posts = 0, responses = 0, replies = 0, shards = 0;
  };

  static Summary seed(DocumentStore& store, const Options& options);
};

}  // namespace oravel::backend
