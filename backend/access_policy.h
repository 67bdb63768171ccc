#pragma once

#include <QString>

#include "core/document.h"
#include "core/query.h"
#include "core/write.h"

namespace oravel::backend {

// Who is asking: the bearer token of an HTTP request, or the server itself.
struct Caller {
  QString bearerToken;
  bool server = false;  // in-process server code, beyond the access rules
  QString origin;       // the client's address, for limits per client; empty in-process
  static Caller serverSide() { return {QString(), true, QString()}; }
};

// One read or write the store is about to perform, with everything an
// access rule may look at.
struct AccessRequest {
  enum class Operation { Get, List, Create, Update, Delete };
  Operation operation;
  const Caller& caller;
  core::ResourcePath path;                         // the document, or the queried collection for List
  const core::Document* existing = nullptr;        // stored state, when there is one
  const core::ValueMap* incoming = nullptr;        // state after a create or update
  const core::Query* query = nullptr;              // List only
  const QList<core::Write>* commit = nullptr;      // writes: every write of the same commit
  bool generatedId = false;                        // a create whose id the server chose (`add`)
};

// Decides whether a request may go ahead. The store asks it before every
// read and every write, from one place; a refusal throws
// Error(PERMISSION_DENIED or UNAUTHENTICATED) and the operation changes nothing.
class AccessPolicy {
 public:
  virtual ~AccessPolicy() = default;
  virtual void check(const AccessRequest& request) const = 0;
  // Writes the server adds to the same commit after an allowed write (a
  // count that follows a deletion, say); applied beyond the rules.
  virtual QList<core::Write> effects(const AccessRequest&) const { return {}; }
  // Whether the caller administers the store (an emulator's "owner"): it
  // passes every rule and the requirements made of clients.
  virtual bool administers(const Caller&) const { return false; }
};

}  // namespace oravel::backend
