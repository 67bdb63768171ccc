#pragma once

namespace oravel::backend {

// How much one client may write through the access rules. Defaults suit a
// community server; tests choose small ones through the same fields.
struct RuleSettings {
  // Counter increments per client origin (or member, in process) and minute.
  int shardWritesPerMinute = 60;
  // Writes of posts, responses and replies (create, edit, delete).
  int contentWritesPerMemberPerMinute = 30;
  int contentWritesPerOriginPerMinute = 120;
  // New usernames per member and hour.
  int usernameChangesPerHour = 5;
};

}  // namespace oravel::backend
