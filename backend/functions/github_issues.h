#pragma once

#include <QString>

#include "backend/functions/function_settings.h"

namespace oravel::backend {

// Files an issue through the GitHub REST API (POST /repos/{repo}/issues).
class GitHubIssues {
 public:
  explicit GitHubIssues(FunctionSettings settings) : settings_(std::move(settings)) {}

  // The new issue's web address. Throws Error(UNAVAILABLE) when the API
  // cannot be reached or refuses.
  QString file(const QString& title, const QString& body) const;

 private:
  FunctionSettings settings_;
};

}  // namespace oravel::backend
